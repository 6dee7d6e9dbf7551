// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "ByteBuffer.h"

// Writes AIFF and AIFF-C files ("NONE" or "SDX2" compression) from interleaved PCM samples.
namespace AiffWriter {
    using DiscWriter::Bytes;

    enum class FileFormat {
        AIFF,         // Plain AIFF, big-endian PCM
        AIFC_NONE,    // AIFF-C, uncompressed
        AIFC_SDX2,    // AIFF-C, 2:1 square-root-delta compressed 16-bit samples
    };

    struct Sound {
        uint32_t sampleRate = 22050;
        uint16_t numChannels = 1;        // 1 or 2
        uint16_t bitDepth = 16;          // 8 or 16 (SDX2: 16)
        std::vector<int16_t> samples;    // Interleaved by channel; 8-bit sounds hold -128..127
    };

    // Throws WriterError for sounds the format cannot hold
    Bytes build(const Sound& sound, FileFormat format);

    // The 80-bit IEEE 754 extended-precision number of an integer rate
    void appendExtendedFloat(Bytes& out, uint32_t value);

    // SDX2: each byte x (signed) decodes to 2 * x * |x|, plus the channel's previous output if x is odd,
    // wrapped to 16 bits; the result becomes the channel's previous output. The encoder tries all 256
    // bytes for each sample and keeps the one whose decoded value is closest to it, following the decoder.
    std::vector<int8_t> encodeSdx2(const std::vector<int16_t>& samples, uint16_t numChannels);

    // The samples the encoder's own model of the decoder produces (for measuring the encoder)
    std::vector<int16_t> decodeSdx2(const std::vector<int8_t>& bytes, uint16_t numChannels);
}
