// SPDX-License-Identifier: GPL-2.0-or-later
#include "demo/DemoMovies.h"
#include "discwriter/MovieWriter.h"

#include "support/DiscBytes.h"
#include "support/SeedCorpus.h"

#include <gtest/gtest.h>

#include <map>

using DiscWriter::Bytes;

// The seed corpus of the stream file fuzz target (fuzz/corpus/movie_stream/) is the movie writer's output:
// the first frames of both demo movies, a movie of flat pictures, and files damaged in the ways the decoder
// must refuse. Changed on purpose: run this test with ZORV_UPDATE_FUZZ_SEEDS=1 in the environment and commit
// the new files.
namespace {
    AiffWriter::Sound tone(const uint16_t numChannels, const uint16_t bitDepth, const uint32_t numFrames) {
        AiffWriter::Sound sound;
        sound.numChannels = numChannels;
        sound.bitDepth = bitDepth;
        for (uint32_t i = 0; i < numFrames * numChannels; ++i) {
            sound.samples.push_back((int16_t) (((int32_t) (i * 53) % 201 - 100) * ((bitDepth == 8) ? 1 : 300)));
        }
        return sound;
    }

    std::vector<CelEncoder::RgbaImage> demoFrames(const uint32_t movie, const uint32_t first, const uint32_t count) {
        const std::vector<CelEncoder::RgbaImage> frames = DemoDisc::demoMovieFrames(movie);
        return std::vector<CelEncoder::RgbaImage>(frames.begin() + first, frames.begin() + first + count);
    }

    // Every chunk of the type becomes a chunk of another type, which the decoder skips
    Bytes retypeChunks(Bytes file, const char* const pFrom, const char* const pTo) {
        for (size_t at = 244; at + 8 <= file.size(); at += DiscBytes::getBE32(file, at + 4)) {
            if (std::equal(pFrom, pFrom + 4, file.begin() + (ptrdiff_t) at)) {
                std::copy(pTo, pTo + 4, file.begin() + (ptrdiff_t) at);
            }
        }
        return file;
    }

    std::map<std::string, Bytes> seeds() {
        MovieEncoder::Options everyThird;
        everyThird.keyFrameInterval = 3;
        const CelEncoder::RgbaImage flat{ 280, 200, std::vector<uint32_t>(280 * 200, 0xFF306090) };
        const Bytes flatMovie = MovieWriter::build({ flat, flat }, tone(2, 8, 300));

        Bytes truncated = flatMovie;
        truncated.resize(truncated.size() - 100);
        Bytes moreFramesThanRecords = flatMovie;
        DiscBytes::putBE32(moreFramesThanRecords, 244 + 24 + 16, 3);    // The video header's frame count

        return {
            { "quarn_first_frames", MovieWriter::build(demoFrames(0, 0, 4), tone(1, 16, 2205), everyThird) },
            { "tessan_letters", MovieWriter::build(demoFrames(1, 18, 4), tone(2, 16, 1100), everyThird) },
            { "flat_v1_only_8_bit_stereo", flatMovie },
            { "reject_truncated", truncated },
            { "reject_more_frames_than_records", moreFramesThanRecords },
            { "reject_no_sound", retypeChunks(flatMovie, "SNDS", "FILL") },
        };
    }
}

TEST(MovieSeeds, CorpusIsTheWritersOutput) {
    TestSupport::expectSeedCorpus("movie_stream", seeds());
}
