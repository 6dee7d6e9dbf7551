// SPDX-License-Identifier: GPL-2.0-or-later
#include "AiffWriter.h"

#include <cmath>
#include <cstdlib>

namespace AiffWriter {
    using namespace DiscWriter;

    namespace {
        // Version of the AIFF-C format the files follow (its timestamp, as the format fixes it)
        constexpr uint32_t AIFC_VERSION_1 = 0xA2805140;

        // The decoded value before it is wrapped to 16 bits
        int32_t sdx2Unwrapped(const int8_t byte, const int16_t previous) noexcept {
            // Widening to int32_t first lets -128 through, since its magnitude doesn't fit in
            // int8_t, and keeps the sum exact for the encoder's range test. The low bit picks the
            // mode, for negative bytes too: byte 4 gives 32 whatever came before, while byte 5
            // after 100 gives 50 + 100 = 150.
            const int32_t x = byte;
            return 2 * x * std::abs(x) + ((x & 1) ? previous : 0);
        }

        // Keeps the low 16 bits of the sum, so byte 127 after 1000 gives 33258, which wraps to
        // -32278. Encoder and decoder both advance through this function, which keeps their
        // predictions identical.
        int16_t sdx2Step(const int8_t byte, const int16_t previous) noexcept {
            return (int16_t) (uint16_t) (uint32_t) sdx2Unwrapped(byte, previous);
        }

        // The array reference accepts only four-character literals plus their terminator. The size
        // field leaves out the 8-byte header and the pad byte: a 5-byte body is stored with size 5
        // but takes 14 bytes.
        void appendChunk(Bytes& out, const char (&id)[5], const Bytes& body) {
            appendFourCC(out, id);
            appendU32(out, (uint32_t) body.size());
            appendBytes(out, body);

            if (body.size() & 1) {
                out.push_back(0);    // Chunks start on even offsets
            }
        }

        // The length goes in a single byte, so the text must stay within 255 characters.
        void appendPascalString(Bytes& out, const std::string& text) {
            appendU8(out, (uint32_t) text.size());
            out.insert(out.end(), text.begin(), text.end());

            // The count byte is part of the padded length: "not compressed" has 14 characters, 15
            // with its count, and so gets a pad byte that the count doesn't include.
            if ((text.size() + 1) & 1) {
                out.push_back(0);
            }
        }
    }

    void appendExtendedFloat(Bytes& out, const uint32_t value) {
        // Zero has no set bit, so the normalising loop below would never end.
        if (value == 0) {
            appendZeros(out, 10);
            return;
        }

        // Normalise so that the explicit integer bit is bit 63 of the mantissa
        int exponent = 31;
        // Bit 31 of the value lands on bit 63, which matches the starting exponent of 31. For
        // 44100 the loop shifts 16 times, leaving exponent 15 and a mantissa that starts with
        // AC44.
        uint64_t mantissa = (uint64_t) value << 32;

        while ((mantissa & 0x8000000000000000ull) == 0) {
            mantissa <<= 1;
            --exponent;
        }

        // The exponent is stored with a bias of 16383, and the sign bit above it stays 0 as the
        // value is unsigned.
        appendU16(out, (uint32_t) (16383 + exponent));
        appendU32(out, (uint32_t) (mantissa >> 32));
        appendU32(out, (uint32_t) mantissa);
    }

    // Picks the closest byte for one sample at a time, without looking ahead. Samples are
    // interleaved, so each channel carries its own prediction, starting from 0.
    std::vector<int8_t> encodeSdx2(const std::vector<int16_t>& samples, const uint16_t numChannels) {
        if ((numChannels == 0) || (samples.size() % numChannels != 0))
            throw DiscWriter::WriterError("the sample count is not a multiple of the channel count");

        std::vector<int8_t> bytes(samples.size());
        std::vector<int16_t> previous(numChannels, 0);

        for (size_t i = 0; i < samples.size(); ++i) {
            const size_t ch = i % numChannels;
            int8_t bestByte = 0;
            int32_t bestError = INT32_MAX;

            // Bytes whose sum leaves the 16-bit range are never chosen: the format wraps such sums, but
            // decoders that clamp them instead then still produce the same samples.
            // Even bytes decode to 2x|x| and odd ones to previous + 2x|x|, both rising with x, so the best byte
            // of each kind lies next to the square-root estimate of its step; ties go to the lower byte.
            const auto consider = [&](const int32_t candidate) {
                if ((candidate < -128) || (candidate > 127))
                    return;

                const int32_t value = sdx2Unwrapped((int8_t) candidate, previous[ch]);

                if ((value < INT16_MIN) || (value > INT16_MAX))
                    return;

                const int32_t error = std::abs(value - samples[i]);

                if ((error < bestError) || ((error == bestError) && (candidate < bestByte))) {
                    bestError = error;
                    bestByte = (int8_t) candidate;
                }
            };

            // The first estimate serves the even bytes, the second the odd ones. For sample 1000
            // after 900, the first is 22, decoding to 968; the second is 7, decoding to 900 + 98 =
            // 998, so 7 wins.
            for (const int32_t step : { (int32_t) samples[i], (int32_t) samples[i] - previous[ch] }) {
                // The root is taken of the magnitude, so the sign has to be put back afterwards. A
                // large step can give an estimate beyond a byte, which consider() rejects.
                const int32_t estimate = (int32_t) std::lround(
                    std::copysign(std::sqrt(std::abs(step) / 2.0), (double) step));

                for (int32_t candidate = estimate - 3; candidate <= estimate + 3; ++candidate) {
                    consider(candidate);
                }
            }

            bytes[i] = bestByte;
            // Predict from the decoded value, not the input sample: the decoder has only the
            // former, and rounding errors would otherwise build up.
            previous[ch] = sdx2Step(bestByte, previous[ch]);
        }

        return bytes;
    }

    std::vector<int16_t> decodeSdx2(const std::vector<int8_t>& bytes, const uint16_t numChannels) {
        std::vector<int16_t> samples(bytes.size());
        std::vector<int16_t> previous(numChannels, 0);

        for (size_t i = 0; i < bytes.size(); ++i) {
            const size_t ch = i % numChannels;
            previous[ch] = sdx2Step(bytes[i], previous[ch]);
            samples[i] = previous[ch];
        }

        return samples;
    }

    Bytes build(const Sound& sound, const FileFormat format) {
        if ((sound.numChannels != 1) && (sound.numChannels != 2))
            throw DiscWriter::WriterError("a sound has 1 or 2 channels");

        if ((sound.bitDepth != 8) && (sound.bitDepth != 16))
            throw DiscWriter::WriterError("a sound has 8 or 16 bits per sample");

        if ((format == FileFormat::AIFC_SDX2) && (sound.bitDepth != 16))
            throw DiscWriter::WriterError("SDX2 compresses 16-bit samples only");

        if (sound.sampleRate == 0)
            throw DiscWriter::WriterError("the sample rate must not be 0");

        if (sound.samples.size() % sound.numChannels != 0)
            throw DiscWriter::WriterError("the sample count is not a multiple of the channel count");

        // SDX2 stores one byte per sample, so this count holds for compressed data too.
        const uint32_t numFrames = (uint32_t) (sound.samples.size() / sound.numChannels);

        Bytes soundData;

        if (format == FileFormat::AIFC_SDX2) {
            for (const int8_t byte : encodeSdx2(sound.samples, sound.numChannels)) {
                soundData.push_back((uint8_t) byte);
            }
        } else {
            for (const int16_t sample : sound.samples) {
                if (sound.bitDepth == 8) {
                    if ((sample < -128) || (sample > 127))
                        throw DiscWriter::WriterError("an 8-bit sample is out of range");

                    appendU8(soundData, (uint32_t) (uint16_t) sample);
                } else {
                    appendU16(soundData, (uint32_t) (uint16_t) sample);
                }
            }
        }

        const bool bAifc = (format != FileFormat::AIFF);

        Bytes comm;
        appendU16(comm, sound.numChannels);
        appendU32(comm, numFrames);
        // For SDX2 this remains 16, the depth after decoding, although each stored sample takes 8
        // bits.
        appendU16(comm, sound.bitDepth);
        appendExtendedFloat(comm, sound.sampleRate);

        if (bAifc) {
            if (format == FileFormat::AIFC_SDX2) {
                appendFourCC(comm, "SDX2");
                appendPascalString(comm, "SDX2 2:1 square-root delta");
            } else {
                appendFourCC(comm, "NONE");
                appendPascalString(comm, "not compressed");
            }
        }

        Bytes ssnd;
        appendU32(ssnd, 0);    // Offset
        appendU32(ssnd, 0);    // Block size
        appendBytes(ssnd, soundData);

        Bytes form;
        if (bAifc) {
            appendFourCC(form, "AIFC");
        } else {
            appendFourCC(form, "AIFF");
        }

        if (bAifc) {
            Bytes fver;
            appendU32(fver, AIFC_VERSION_1);
            appendChunk(form, "FVER", fver);
        }

        appendChunk(form, "COMM", comm);
        appendChunk(form, "SSND", ssnd);

        Bytes out;
        // FORM wraps everything else, so it comes last, once the size of its body is known.
        appendChunk(out, "FORM", form);
        return out;
    }
}
