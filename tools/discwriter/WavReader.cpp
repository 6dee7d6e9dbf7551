// SPDX-License-Identifier: GPL-2.0-or-later
#include "WavReader.h"

namespace WavReader {
    namespace {
        // Turns the bytes of a RIFF WAVE file into signed samples by walking the chunks,
        // remembering the first format and data chunks, and checking the format before converting.
        // Both chunks are located before either is interpreted, so their order in the file does
        // not matter. Each check in parse() that fails throws with the given name, so the
        // conversion can rely on all of them.
        uint32_t readLE32(const uint8_t* const p) noexcept {
            return (uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24);
        }

        uint16_t readLE16(const uint8_t* const p) noexcept {
            return (uint16_t) (p[0] | (p[1] << 8));
        }

        bool hasId(const uint8_t* const p, const char (&id)[5]) noexcept {
            return (p[0] == (uint8_t) id[0]) && (p[1] == (uint8_t) id[1]) && (p[2] == (uint8_t) id[2]) &&
                (p[3] == (uint8_t) id[3]);
        }
    }

    AiffWriter::Sound parse(const DiscWriter::Bytes& bytes, const std::string& name) {
        // Never returns normally; the declared return type only lets the checks below be written
        // as "return fail(...)".
        const auto fail = [&](const std::string& what) -> AiffWriter::Sound {
            throw DiscWriter::WriterError("'" + name + "' " + what);
        };

        if ((bytes.size() < 12) || (!hasId(bytes.data(), "RIFF")) || (!hasId(bytes.data() + 8, "WAVE")))
            return fail("is not a RIFF WAVE file");

        const uint8_t* pFmt = nullptr;
        uint32_t fmtSize = 0;
        const uint8_t* pData = nullptr;
        uint32_t dataSize = 0;

        for (size_t offset = 12; offset + 8 <= bytes.size();) {
            const uint8_t* const pChunk = bytes.data() + offset;
            const uint32_t size = readLE32(pChunk + 4);

            // The loop condition guarantees 8 bytes here, so the subtraction cannot wrap, whereas
            // adding a huge size to the offset might.
            if (size > bytes.size() - offset - 8)
                return fail("has a chunk running past the end of the file");

            if (hasId(pChunk, "fmt ") && (!pFmt)) {
                pFmt = pChunk + 8;
                fmtSize = size;
            } else if (hasId(pChunk, "data") && (!pData)) {
                pData = pChunk + 8;
                dataSize = size;
            }

            // Chunks are padded to an even length: a size of 5 advances 8 + 5 + 1 = 14 bytes. If
            // the last pad byte is absent, the loop simply ends.
            offset += 8 + (size_t) size + (size & 1);
        }

        // The fields read below end at byte 16, the last being the bit depth at 14.
        if ((!pFmt) || (fmtSize < 16))
            return fail("has no format chunk");

        if (!pData)
            return fail("has no data chunk");

        const uint16_t formatTag = readLE16(pFmt);
        AiffWriter::Sound sound;
        sound.numChannels = readLE16(pFmt + 2);
        sound.sampleRate = readLE32(pFmt + 4);
        sound.bitDepth = readLE16(pFmt + 14);

        if (formatTag != 1)
            return fail("is not plain PCM (format " + std::to_string(formatTag) + ")");

        if ((sound.numChannels != 1) && (sound.numChannels != 2))
            return fail("has " + std::to_string(sound.numChannels) + " channels; 1 or 2 are supported");

        if ((sound.bitDepth != 8) && (sound.bitDepth != 16))
            return fail("has " + std::to_string(sound.bitDepth) + "-bit samples; 8 or 16 are supported");

        if (sound.sampleRate == 0)
            return fail("has a sample rate of 0");

        const uint32_t bytesPerFrame = sound.numChannels * (sound.bitDepth / 8u);
        // Dividing first drops an incomplete last frame: 10 bytes of 16-bit stereo give 10 / 4 = 2
        // frames, so 4 samples.
        const uint32_t numSamples = dataSize / bytesPerFrame * sound.numChannels;
        sound.samples.resize(numSamples);

        for (uint32_t i = 0; i < numSamples; ++i) {
            // 8-bit values are recentred but not scaled up: 0 becomes -128, 128 becomes 0 and 255
            // becomes 127.
            sound.samples[i] = (sound.bitDepth == 8) ? (int16_t) ((int) pData[i] - 128)
                                                     : (int16_t) readLE16(pData + 2 * i);
        }

        return sound;
    }

    AiffWriter::Sound read(const std::string& filePath) {
        return parse(DiscWriter::readHostFile(filePath), filePath);
    }
}
