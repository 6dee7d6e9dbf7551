// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Tiny hand-built AIFF and AIFF-C files for the audio tests: chunks assembled byte by byte, so that a test
// can put any value in any field (or leave fields out).
#include <cstdint>
#include <vector>

namespace AiffBytes {
    using Bytes = std::vector<uint8_t>;

    Bytes operator+(Bytes a, const Bytes& b);

    // The 80-bit extended form of a whole number of Hz: exponent 16383 + e and the number shifted up so that
    // its top bit is bit 63 of the mantissa (the explicit integer bit)
    Bytes rate(uint32_t hz);

    // Raw exponent (with the sign bit) and top mantissa word, for rates that no whole number gives
    Bytes rawRate(uint32_t signAndExponent, uint32_t mantissaHigh);

    // A chunk: id, big-endian size, the data, and a pad byte when the size is odd (unless told not to)
    Bytes chunk(const char* id, const Bytes& data, bool bPad = true);

    // The common chunk; AIFF-C files give a compression type (its name follows as an empty string)
    Bytes comm(
        uint32_t channels,
        uint32_t frames,
        uint32_t bits,
        const Bytes& rateBytes,
        const char* compression = nullptr);

    // The sound data chunk: zero offset and block size, then the sample bytes
    Bytes ssnd(const Bytes& sampleBytes);

    // The form chunk of a type ("AIFF", "AIFC") around its sub-chunks
    Bytes form(const char* type, const Bytes& subChunks);

    // Big-endian bytes of 16-bit samples; bytes of signed 8-bit samples
    Bytes be16(const std::vector<int16_t>& samples);
    Bytes s8(const std::vector<int8_t>& samples);

    // A plain AIFF file of 16-bit samples
    Bytes aiff16(uint32_t hz, uint32_t channels, const std::vector<int16_t>& samples);
}
