// SPDX-License-Identifier: GPL-2.0-or-later
#include "SoundFileReader.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace SoundFileReader {
    namespace {
        // Decodes a whole sound file through libsndfile into memory as 8- or 16-bit integer
        // samples. The steps run in order: open, check the header values, read all frames as
        // floats, then scale, round and clamp them. A failed check throws, and the owning pointer
        // with this deleter closes the file on every way out.
        struct SndFileCloser {
            void operator()(SNDFILE* const pFile) const noexcept {
                sf_close(pFile);
            }
        };

        // Companded formats such as u-law have subtypes of their own, so they count as not 8-bit
        // and become 16-bit.
        bool isEightBit(const int format) noexcept {
            const int subtype = format & SF_FORMAT_SUBMASK;
            return (subtype == SF_FORMAT_PCM_S8) || (subtype == SF_FORMAT_PCM_U8);
        }
    }

    AiffWriter::Sound read(const std::string& filePath) {
        // Throws in every case; the return type only lets callers write "return fail(...)".
        const auto fail = [&](const std::string& what) -> AiffWriter::Sound {
            throw DiscWriter::WriterError("'" + filePath + "' " + what);
        };

        // libsndfile expects a zeroed format field when it opens a file for reading.
        SF_INFO info = {};
        const std::unique_ptr<SNDFILE, SndFileCloser> pFile(sf_open(filePath.c_str(), SFM_READ, &info));

        // No handle exists after a failed open, so the reason is asked for with a null one.
        if (!pFile)
            return fail(std::string("cannot be read as a sound file: ") + sf_strerror(nullptr));

        if ((info.channels != 1) && (info.channels != 2))
            return fail("has " + std::to_string(info.channels) + " channels; 1 or 2 are supported");

        if (info.samplerate <= 0)
            return fail("has no sample rate");

        // Halving the limit keeps the sample count of a stereo sound within 32 bits: 2147483647
        // frames give 4294967294 samples.
        if ((info.frames < 0) || ((uint64_t) info.frames > (uint64_t) UINT32_MAX / 2))
            return fail("is too long");

        AiffWriter::Sound sound;
        sound.sampleRate = (uint32_t) info.samplerate;
        sound.numChannels = (uint16_t) info.channels;
        sound.bitDepth = isEightBit(info.format) ? 8 : 16;
        // Every format reads as floats where full scale is 1.0 (integer samples divided by 2^(bits - 1)), so
        // that 8- and 16-bit samples come back exactly when multiplied again
        std::vector<float> values((size_t) info.frames * (size_t) info.channels);
        const sf_count_t numFramesRead = sf_readf_float(pFile.get(), values.data(), info.frames);

        if (numFramesRead < 0)
            return fail(std::string("cannot be decoded: ") + sf_strerror(pFile.get()));

        // Some formats (Ogg) give the length only roughly: keep the frames actually read
        values.resize((size_t) numFramesRead * (size_t) info.channels);
        const float fullScale = (sound.bitDepth == 8) ? 128.0f : 32768.0f;
        sound.samples.resize(values.size());

        for (size_t i = 0; i < values.size(); ++i) {
            // NaN would pass through the clamp, and its conversion to an integer is undefined, so
            // it becomes silence. Clamping must come before the cast: 1.0 scales to 32768, one
            // above the 16-bit maximum, and ends as 32767.
            const float scaled = std::isnan(values[i]) ? 0.0f : std::nearbyint(values[i] * fullScale);
            sound.samples[i] = (int16_t) std::clamp(scaled, -fullScale, fullScale - 1.0f);
        }

        return sound;
    }
}
