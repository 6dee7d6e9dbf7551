// SPDX-License-Identifier: GPL-2.0-or-later
#include "Audio/AudioLoader.h"
#include "Base/Endian.h"
#include "discwriter/AiffWriter.h"

#include "support/SeedCorpus.h"

#include <gtest/gtest.h>

#include <map>

using DiscWriter::Bytes;

// The seed corpus of the AIFF fuzz target (fuzz/corpus/aiff_file/) is the AIFF writer's output: one small file
// of each kind the audio fixtures hold, good and bad. Changed on purpose: run this test with
// ZORV_UPDATE_FUZZ_SEEDS=1 in the environment and commit the new files.
namespace {
    std::vector<int16_t> tone(const uint32_t numSamples, const int32_t amplitude) {
        std::vector<int16_t> samples;
        for (uint32_t i = 0; i < numSamples; ++i) {
            samples.push_back((int16_t) (((int32_t) (i * 37) % 200 - 100) * amplitude / 100));
        }
        return samples;
    }

    Bytes build(
        const uint32_t rate,
        const uint16_t channels,
        const uint16_t bits,
        const uint32_t numFrames,
        const AiffWriter::FileFormat format) {
        AiffWriter::Sound sound;
        sound.sampleRate = rate;
        sound.numChannels = channels;
        sound.bitDepth = bits;
        sound.samples = tone(numFrames * channels, (bits == 8) ? 127 : 30000);
        return AiffWriter::build(sound, format);
    }

    // Offset of the first chunk with the id inside the form (files from the writer: the form comes first)
    size_t findChunk(const Bytes& file, const char* const id) {
        size_t offset = 12;
        while (offset + 8 <= file.size()) {
            const uint32_t size = Endian::loadBig32(file.data() + offset + 4);
            if (std::equal(id, id + 4, file.begin() + (ptrdiff_t) offset))
                return offset;
            offset += 8 + size + (size & 1);
        }
        throw DiscWriter::WriterError(std::string("no chunk ") + id);
    }

    Bytes withBitsPerSample(Bytes file, const uint32_t bits) {
        DiscWriter::putU16(file, findChunk(file, "COMM") + 8 + 6, bits);
        return file;
    }

    // A comment chunk after the sound data chunk, inside the form
    Bytes withTrailingComment(Bytes file) {
        const Bytes comment = { 'C', 'O', 'M', 'T', 0, 0, 0, 3, 0, 0, 0, 0 };
        DiscWriter::appendBytes(file, comment);
        DiscWriter::putU32(file, 4, (uint32_t) (file.size() - 8));
        return file;
    }

    std::map<std::string, Bytes> seeds() {
        using F = AiffWriter::FileFormat;
        Bytes truncated = build(22050, 1, 16, 40, F::AIFF);
        truncated.resize(truncated.size() - 10);

        return {
            { "aiff_s8_mono_11025", build(11025, 1, 8, 31, F::AIFF) },    // Odd sound data: a pad byte
            { "aiff_s8_stereo_22050", build(22050, 2, 8, 16, F::AIFF) },
            { "aiff_s16_mono_22050", build(22050, 1, 16, 24, F::AIFF) },
            { "aiff_s16_stereo_11025", build(11025, 2, 16, 12, F::AIFF) },
            { "aifc_none_s16_stereo_22050", build(22050, 2, 16, 12, F::AIFC_NONE) },
            { "aifc_none_s8_mono_11025", build(11025, 1, 8, 15, F::AIFC_NONE) },
            { "sdx2_mono_22050", build(22050, 1, 16, 40, F::AIFC_SDX2) },
            { "sdx2_stereo_22050", build(22050, 2, 16, 20, F::AIFC_SDX2) },
            { "aiff_s8_mono_11025_pad_mid", withTrailingComment(build(11025, 1, 8, 31, F::AIFF)) },
            { "reject_aiff_s24_mono_22050", withBitsPerSample(build(22050, 1, 16, 24, F::AIFF), 24) },
            { "reject_aiff_s16_mono_22050_truncated", truncated },
            { "reject_sdx2_mono_22050_8_bits", withBitsPerSample(build(22050, 1, 16, 40, F::AIFC_SDX2), 8) },
        };
    }
}

TEST(AiffSeeds, CorpusIsTheWritersOutput) {
    TestSupport::expectSeedCorpus("aiff_file", seeds());

    // Good and bad files both: the bad ones are named for their fault
    for (const auto& [name, bytes] : seeds()) {
        const bool bBad = (name.find("s24") != std::string::npos) || (name.find("truncated") != std::string::npos) ||
            (name.find("8_bits") != std::string::npos);
        AudioData data;
        EXPECT_EQ(
            AudioLoader::
                loadFromBuffer(reinterpret_cast<const std::byte*>(bytes.data()), (uint32_t) bytes.size(), data),
            !bBad)
            << name;
    }
}
