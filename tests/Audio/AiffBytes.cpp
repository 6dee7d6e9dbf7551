// SPDX-License-Identifier: GPL-2.0-or-later
#include "AiffBytes.h"

namespace AiffBytes {
    namespace {
        // High byte first, as AIFF stores its numbers: 0x1234 becomes 12 34. Bits above the low 16
        // are dropped.
        void put16(Bytes& out, const uint32_t value) {
            out.push_back((uint8_t) (value >> 8));
            out.push_back((uint8_t) value);
        }

        void put32(Bytes& out, const uint32_t value) {
            put16(out, value >> 16);
            put16(out, value & 0xFFFF);
        }

        // The id must have at least four characters, as exactly four are read.
        void putId(Bytes& out, const char* const id) {
            for (uint32_t i = 0; i < 4; ++i) out.push_back((uint8_t) id[i]);
        }
    }

    Bytes operator+(Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    Bytes rate(const uint32_t hz) {
        // Zero has no set bit, so the search below would never end properly.
        if (hz == 0)
            return Bytes(10, 0);

        // Finds the highest set bit for an 80-bit extended float, whose leading 1 is stored. For
        // 44100 that is bit 15, giving the exponent 16398 and the bytes 40 0E AC 44 followed by
        // six zeros.
        uint32_t e = 31;
        while (((hz >> e) & 1) == 0) {
            --e;
        }

        Bytes out;
        put16(out, 16383 + e);
        const uint64_t mantissa = (uint64_t) hz << (63 - e);
        put32(out, (uint32_t) (mantissa >> 32));
        put32(out, (uint32_t) mantissa);
        return out;
    }

    // Takes the fields as given, without normalising them, so rates that rate() cannot produce can
    // be built.
    Bytes rawRate(const uint32_t signAndExponent, const uint32_t mantissaHigh) {
        Bytes out;
        put16(out, signAndExponent);
        put32(out, mantissaHigh);
        put32(out, 0);
        return out;
    }

    Bytes chunk(const char* const id, const Bytes& data, const bool bPad) {
        Bytes out;
        putId(out, id);
        put32(out, (uint32_t) data.size());
        out = out + data;

        // The pad byte is not counted in the size: 3 data bytes give a size of 3 but a chunk of 12
        // bytes.
        if (bPad && (data.size() & 1)) {
            out.push_back(0);
        }

        return out;
    }

    Bytes comm(
        const uint32_t channels,
        const uint32_t frames,
        const uint32_t bits,
        const Bytes& rateBytes,
        const char* const compression) {
        Bytes data;
        put16(data, channels);
        put32(data, frames);
        put16(data, bits);
        data = data + rateBytes;

        if (compression) {
            putId(data, compression);
            // An empty compression name: a zero length byte and one byte to keep the size even.
            // With a ten-byte rate the data grows from 18 to 24 bytes.
            data.push_back(0);
            data.push_back(0);
        }

        return chunk("COMM", data);
    }

    Bytes ssnd(const Bytes& sampleBytes) {
        // The eight zero bytes are the offset and block size that precede the samples.
        return chunk("SSND", Bytes(8, 0) + sampleBytes);
    }

    Bytes form(const char* const type, const Bytes& subChunks) {
        Bytes data;
        // The type is part of the data, so the FORM size includes its four bytes.
        putId(data, type);
        return chunk("FORM", data + subChunks);
    }

    Bytes be16(const std::vector<int16_t>& samples) {
        Bytes out;
        for (const int16_t s : samples) {
            // Negative samples keep their two's complement bits: -2 becomes FF FE.
            put16(out, (uint16_t) s);
        }
        return out;
    }

    Bytes s8(const std::vector<int8_t>& samples) {
        Bytes out;
        for (const int8_t s : samples) {
            out.push_back((uint8_t) s);
        }
        return out;
    }

    Bytes aiff16(const uint32_t hz, const uint32_t channels, const std::vector<int16_t>& samples) {
        // Samples are interleaved, so 6 samples in 2 channels make 3 frames. The channel count
        // must not be zero.
        return form("AIFF", comm(channels, (uint32_t) (samples.size() / channels), 16, rate(hz)) + ssnd(be16(samples)));
    }
}
