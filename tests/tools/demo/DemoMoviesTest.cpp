// SPDX-License-Identifier: GPL-2.0-or-later
#include "demo/DemoDisc.h"
#include "demo/DemoMovies.h"
#include "discwriter/MovieWriter.h"
#include "ThreeDO/MovieDecoder.h"

#include "support/MovieQuality.h"

#include <gtest/gtest.h>

#include <cstdio>

using DiscWriter::Bytes;

// Finds each demo movie among the disc's root files, decodes its pictures and its sound, and
// compares both with the frames the movie was built from. The frame count ties the halves
// together: it fixes how many pictures must decode and how many samples the sound must hold.
TEST(DemoMovies, PlayTheirPicturesAndSoundThroughTheGamesDecoder) {
    const DemoDisc::Content content = DemoDisc::buildContent();
    const struct {
        const char* name;
        uint16_t numChannels;
    } movies[] = { { "quarn.cine", 1 }, { "TessanLogo.cine", 2 } };

    // The index picks both the table row and the drawn frames, so the table must keep the order
    // demoMovieFrames() uses.
    for (uint32_t m = 0; m < 2; ++m) {
        const auto file =
            std::find_if(content.rootFiles.begin(), content.rootFiles.end(), [&](const OperaFsWriter::Node& node) {
                return node.name == movies[m].name;
            });
        ASSERT_NE(file, content.rootFiles.end()) << movies[m].name;
        const Bytes& bytes = file->contents;
        const std::vector<DemoArt::Image> frames = DemoDisc::demoMovieFrames(m);

        // Every picture decodes, close to what was drawn
        const MovieQuality::Psnr quality = MovieQuality::measure(bytes, frames);
        std::printf(
            "%s: %zu frames, %zu bytes, PSNR %.2f dB mean, %.2f dB worst\n",
            movies[m].name,
            frames.size(),
            bytes.size(),
            quality.mean,
            quality.worst);
        EXPECT_EQ(quality.numFramesDecoded, frames.size()) << movies[m].name;
        // Bounding the worst frame keeps one bad picture from hiding behind a good mean.
        EXPECT_GE(quality.worst, 28.0) << movies[m].name;

        // The sound lasts as long as the pictures, at 22050 Hz, and is heard
        AudioData sound;
        ASSERT_TRUE(
            MovieDecoder::
                decodeMovieAudio(reinterpret_cast<const std::byte*>(bytes.data()), (uint32_t) bytes.size(), sound))
            << movies[m].name;
        EXPECT_EQ(sound.sampleRate, 22050u);
        EXPECT_EQ(sound.bitDepth, 16u);
        EXPECT_EQ(sound.numChannels, movies[m].numChannels);
        // Multiplying first matters, as 22050 / 12 is 1837.5: 3 frames give 5512 samples, not
        // 5511.
        EXPECT_EQ(sound.numSamples, frames.size() * 22050 / 12) << movies[m].name;
        int32_t peak = 0;
        for (uint32_t i = 0; i + 1 < sound.bufferSize; i += 2) {
            const uint8_t* const p = reinterpret_cast<const uint8_t*>(sound.pBuffer) + i;
            // Samples are big-endian: bytes 80 00 become -32768, widened before abs() so that
            // 32768 fits.
            peak = std::max(peak, std::abs((int32_t) (int16_t) ((p[0] << 8) | p[1])));
        }
        EXPECT_GT(peak, 16000) << movies[m].name;
    }
}
