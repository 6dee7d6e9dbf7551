// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/AudioData.h"
#include "Base/ByteInputStream.h"
#include "Base/FourCID.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Loads AIFF and AIFF-C files (compression "NONE" or "SDX2", the 3DO's 2:1 square-root-delta coding of
// 16-bit audio), mono or stereo, 8 or 16 bits, into host-order PCM. Nothing else is accepted.
namespace AudioLoader {
    // Chunk identifiers, compared as the four bytes stand in the file
    using IffId = FourCID;
    constexpr IffId ID_FORM = IffId::make("FORM");
    constexpr IffId ID_AIFF = IffId::make("AIFF");
    constexpr IffId ID_AIFC = IffId::make("AIFC");
    constexpr IffId ID_COMM = IffId::make("COMM");
    constexpr IffId ID_SSND = IffId::make("SSND");
    constexpr IffId ID_NONE = IffId::make("NONE");
    constexpr IffId ID_SDX2 = IffId::make("SDX2");

    // Rates above this are taken for a damaged header: no sound is recorded this fast, and the mixer's
    // fixed-point step must stay small
    constexpr uint32_t MAX_SAMPLE_RATE = 768000;

    // Chunk header (8 bytes). The data follow, then one pad byte when 'dataSize' is odd.
    struct IffChunkHeader {
        IffId id;
        uint32_t dataSize;

        void convertBigToHostEndian() noexcept;
    };

    static_assert(sizeof(IffChunkHeader) == 8);

    // A chunk in memory: its data inside the file's buffer
    struct IffChunk {
        IffId id;
        uint32_t dataSize;
        const std::byte* pData;

        ByteInputStream toStream() const noexcept {
            return ByteInputStream(pData, dataSize);
        }
    };

    // Common chunk "COMM" (18 bytes; AIFF-C adds a 4-byte compression type and a name that is ignored)
    struct __attribute__((packed)) AiffCommonChunk {
        uint16_t numChannels;
        uint32_t numSampleFrames;
        uint16_t bitsPerSample;
        uint8_t sampleRate[10];    // IEEE 754 80-bit extended precision, big-endian

        void convertBigToHostEndian() noexcept;
    };

    static_assert(sizeof(AiffCommonChunk) == 18);

    // The 80-bit extended-precision number as a double: the exponent re-biased from 16383 to 1023, the top
    // 52 bits of the mantissa after its explicit integer bit kept; exponents beyond the double range give 0
    double readBigEndianExtendedFloat(const uint8_t (&bytes)[10]) noexcept;

    // Reads the whole game file (GameDataFS) and decodes it. False if it cannot be read or decoded; then
    // 'pErrorOut' (if given) names the file and says what is wrong with it (its data, or why it cannot be
    // read), and stays empty when the file is missing.
    bool loadFromFile(const char* filePath, AudioData& audioData, std::string* pErrorOut = nullptr) noexcept;

    // Decodes a file held in memory. On success 'audioData' holds a new buffer; on failure it is cleared
    // and 'pErrorOut' (if given) says what is wrong.
    bool loadFromBuffer(
        const std::byte* pBuffer,
        uint32_t bufferSize,
        AudioData& audioData,
        std::string* pErrorOut = nullptr) noexcept;
}
