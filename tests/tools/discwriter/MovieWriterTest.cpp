// SPDX-License-Identifier: GPL-2.0-or-later
#include "discwriter/MovieWriter.h"
#include "ThreeDO/ChunkedStreamFileUtils.h"
#include "ThreeDO/MovieDecoder.h"

#include "support/DiscBytes.h"
#include "support/MovieQuality.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>

using CelEncoder::RgbaImage;
using DiscWriter::Bytes;

namespace {
    // Packs an opaque pixel with red in the higher bits, so rgb(90, 140, 60) is 0xFF5A8C3C.
    // Clamping keeps a channel that is out of range from spilling into its neighbour.
    uint32_t rgb(const int32_t r, const int32_t g, const int32_t b) {
        const auto c = [](const int32_t v) { return (uint32_t) std::clamp(v, 0, 255); };
        return 0xFF000000u | (c(r) << 16) | (c(g) << 8) | c(b);
    }

    // A scene with what movies hold: a sky gradient, a textured ground scrolling towards the viewer, a bright disc
    // crossing the picture with sharp edges, and a band of thin stripes
    RgbaImage movingScene(const uint32_t frame) {
        RgbaImage image{ 280, 200, std::vector<uint32_t>(280 * 200) };
        const int32_t discX = 40 + (int32_t) frame * 8;
        for (int32_t y = 0; y < 200; ++y) {
            for (int32_t x = 0; x < 280; ++x) {
                uint32_t color;
                if (y < 90) {
                    color = rgb(30 + y, 40 + y, 120 + y);
                } else {
                    // y is at least 90 here, so the divisor is 10 or more. The value falls from
                    // 200 at the horizon to 16 in the bottom row, which makes the squares grow
                    // towards the viewer.
                    const int32_t depth = 2000 / (y - 80);
                    const int32_t u = (x - 140) * depth / 64;
                    const int32_t v = depth + (int32_t) frame * 3;
                    const bool bCheck = (((u >> 3) ^ (v >> 3)) & 1) != 0;
                    const int32_t shade = 60 + (y - 90);
                    color = bCheck ? rgb(shade + 40, shade, 20) : rgb(shade / 2, shade + 20, shade / 3);
                }
                if ((y >= 20) && (y < 26) && (x % 6 < 3)) {
                    color = rgb(250, 250, 250);
                }
                const int32_t dx = x - discX;
                const int32_t dy = y - 60;
                // A radius of 30 around row 60 keeps the disc in rows 31 to 89, above the ground
                // and below the stripes.
                if (dx * dx + dy * dy < 900) {
                    color = rgb(255, 200 - dy, 40 + dx);
                }
                image.pixels[(uint32_t) (y * 280 + x)] = color;
            }
        }
        return image;
    }

    RgbaImage flatPicture(const uint32_t color) {
        return RgbaImage{ 280, 200, std::vector<uint32_t>(280 * 200, color) };
    }

    AiffWriter::Sound tone(const uint32_t rate, const uint16_t channels, const uint32_t numFrames) {
        AiffWriter::Sound sound;
        sound.sampleRate = rate;
        sound.numChannels = channels;
        for (uint32_t i = 0; i < numFrames * channels; ++i) {
            // The sine runs on over the interleaved samples, so the two channels of a stereo frame
            // differ and swapped channels would show.
            sound.samples.push_back((int16_t) (std::sin(i * 0.05) * 20000.0));
        }
        return sound;
    }

    // The CVID chunk kinds of a frame record, in order
    std::vector<uint16_t> chunkKinds(const Bytes& video, const size_t recordOffset) {
        std::vector<uint16_t> kinds;
        // A frame record has 20 bytes of its own, then a strip with a 12 byte header whose size,
        // at byte 22, counts from the strip's start. Chunks follow from byte 32; each begins with
        // its kind and a size that includes these 4 bytes.
        const size_t stripEnd = recordOffset + 20 + DiscBytes::getBE16(video, recordOffset + 22);
        for (size_t at = recordOffset + 32; at + 4 <= stripEnd; at += DiscBytes::getBE16(video, at + 2)) {
            kinds.push_back((uint16_t) DiscBytes::getBE16(video, at));
        }
        return kinds;
    }
}

TEST(MovieWriter, PicturesAndSoundComeBackThroughTheGamesDecoder) {
    constexpr uint32_t NUM_FRAMES = 30;
    std::vector<RgbaImage> frames;
    for (uint32_t f = 0; f < NUM_FRAMES; ++f) {
        frames.push_back(movingScene(f));
    }
    // At 12 pictures a second, 30 of them last 55125 sound frames; the 100 extra ones check that
    // sound reaching past the last picture is kept.
    const AiffWriter::Sound sound = tone(22050, 2, 22050 * NUM_FRAMES / 12 + 100);

    std::vector<MovieEncoder::FrameStats> stats;
    const Bytes file = MovieWriter::build(frames, sound, {}, &stats);

    const MovieQuality::Psnr quality = MovieQuality::measure(file, frames);
    std::printf("PSNR mean %.2f dB, worst %.2f dB; %zu bytes\n", quality.mean, quality.worst, file.size());
    EXPECT_EQ(quality.numFramesDecoded, NUM_FRAMES);
    // The worst picture is checked, as a mean could hide a single bad one.
    EXPECT_GE(quality.worst, 27.5);

    // A picture of one colour comes back exact but for the rounding of its vector
    const RgbaImage flat = flatPicture(rgb(90, 140, 60));
    EXPECT_GE(MovieQuality::measure(MovieWriter::build({ flat }, sound), { flat }).worst, 45.0);

    // Key frames every 12 frames; the others delta frames
    for (uint32_t f = 0; f < NUM_FRAMES; ++f) {
        EXPECT_EQ(stats[f].bKeyFrame, f % 12 == 0) << f;
    }

    // The sound as written, big-endian
    AudioData audio;
    ASSERT_TRUE(
        MovieDecoder::decodeMovieAudio(reinterpret_cast<const std::byte*>(file.data()), (uint32_t) file.size(), audio));
    EXPECT_EQ(audio.sampleRate, 22050u);
    EXPECT_EQ(audio.numChannels, 2u);
    EXPECT_EQ(audio.bitDepth, 16u);
    // numSamples counts per channel, while the written samples are interleaved, hence the factor
    // for two channels.
    ASSERT_EQ(audio.numSamples * 2, sound.samples.size());
    for (size_t i = 0; i < sound.samples.size(); ++i) {
        // Decoded samples are still big-endian; putting them together from bytes works on a host
        // of either byte order.
        const uint8_t* const p = reinterpret_cast<const uint8_t*>(audio.pBuffer) + 2 * i;
        ASSERT_EQ((int16_t) ((p[0] << 8) | p[1]), sound.samples[i]) << i;
    }
}

namespace {
    // The video sub-stream and the offsets of its frame records
    Bytes filmOf(const Bytes& file, std::vector<size_t>& recordOffsets) {
        std::byte* pData = nullptr;
        uint32_t size = 0;
        EXPECT_TRUE(ChunkedStreamFileUtils::getSubStreamData(
            reinterpret_cast<const std::byte*>(file.data()),
            (uint32_t) file.size(),
            FourCID::make("FILM"),
            pData,
            size));
        // The buffer from getSubStreamData() belongs to the caller, so it is copied before being
        // deleted.
        const Bytes film(reinterpret_cast<uint8_t*>(pData), reinterpret_cast<uint8_t*>(pData) + size);
        delete[] pData;
        size_t at = 20;
        // A record's size word does not count itself, hence the 4. The first record comes after
        // the 20 byte header.
        for (; at < film.size(); at += DiscBytes::getBE32(film, at) + 4) {
            recordOffsets.push_back(at);
        }
        EXPECT_EQ(at, film.size()) << "the records fill the video sub-stream";
        EXPECT_EQ(DiscBytes::getBE32(film, 16), recordOffsets.size()) << "the header counts the frames";
        return film;
    }
}

TEST(MovieWriter, FramesUseEveryKindOfChunk) {
    // The flat picture is frame 0, so the scenes are frames 1 to 13, and frame 12, the second key
    // frame, has a scene to encode.
    std::vector<RgbaImage> frames = { flatPicture(rgb(90, 140, 60)) };
    for (uint32_t f = 0; f < 13; ++f) {
        frames.push_back(movingScene(f));
    }
    std::vector<size_t> records;
    const Bytes film = filmOf(MovieWriter::build(frames, tone(22050, 1, 22050)), records);
    ASSERT_EQ(records.size(), frames.size());

    // A flat picture is all V1 blocks; a scene needs both kinds; delta frames update their codebooks in part
    using Kinds = std::vector<uint16_t>;
    // 0x2200 is a whole V1 codebook and 0x3200 holds vectors for V1 blocks alone, so no V4
    // codebook (0x2000) is written.
    EXPECT_EQ(chunkKinds(film, records[0]), (Kinds{ 0x2200, 0x3200 }));
    EXPECT_EQ(chunkKinds(film, records[12]), (Kinds{ 0x2000, 0x2200, 0x3000 }));
    EXPECT_EQ(film[records[12] + 4], 0) << "key frames clear the codebooks";
    std::set<uint16_t> deltaKinds;
    // Frames 1 to 11 lie between the two key frames. Which codebook changes depends on the
    // picture, so the kinds are collected over all of them.
    for (uint32_t f = 1; f < 12; ++f) {
        EXPECT_EQ(film[records[f] + 4], MovieDecoder::FRAME_FLAG_KEEP_CODEBOOKS) << f;
        EXPECT_EQ(DiscBytes::getBE16(film, records[f] + 20), MovieDecoder::STRIP_TYPE_DELTA_FRAME) << f;
        for (const uint16_t kind : chunkKinds(film, records[f])) {
            deltaKinds.insert(kind);
        }
    }
    EXPECT_TRUE(deltaKinds.count(0x2100) || deltaKinds.count(0x2300));
    EXPECT_TRUE(deltaKinds.count(0x3100));
    EXPECT_FALSE(deltaKinds.count(0x3000) || deltaKinds.count(0x3200));
}

TEST(MovieWriter, ConstantFramesGiveDeltaFramesOfFlagsAlone) {
    // Frame 0 is the key frame; the five copies after it have nothing to change.
    const std::vector<RgbaImage> frames(6, movingScene(3));
    std::vector<MovieEncoder::FrameStats> stats;
    std::vector<size_t> records;
    const Bytes film = filmOf(MovieWriter::build(frames, tone(11025, 1, 6000), {}, &stats), records);
    ASSERT_EQ(records.size(), 6u);

    for (uint32_t f = 1; f < 6; ++f) {
        EXPECT_EQ(chunkKinds(film, records[f]), (std::vector<uint16_t>{ 0x3100 })) << f;
        // One flag bit for each 4 by 4 block: 70 * 50 = 3500 bits fill 110 words of 32 bits. With
        // 32 header bytes and the chunk's own 4 that makes 476 bytes. A bit of 0 leaves the block
        // as it was.
        EXPECT_EQ(DiscBytes::getBE32(film, records[f]) + 4, 32u + 4 + 110 * 4) << f;
        EXPECT_TRUE(std::all_of(
            film.begin() + (ptrdiff_t) records[f] + 36,
            film.begin() + (ptrdiff_t) records[f] + 36 + 440,
            [](uint8_t b) { return b == 0; }));
        EXPECT_EQ(stats[f].numSkippedBlocks, MovieEncoder::NUM_BLOCKS) << f;
    }
}

TEST(MovieWriter, RefusesWhatTheFormatCannotHold) {
    const RgbaImage wrongSize{ 320, 200, std::vector<uint32_t>(320 * 200) };
    EXPECT_THROW(MovieWriter::build({ wrongSize }, tone(22050, 1, 100)), DiscWriter::WriterError);
    // 99 samples divide evenly into 33 frames of three, so the channel count is the only thing
    // wrong.
    AiffWriter::Sound threeChannels = tone(22050, 1, 99);
    threeChannels.numChannels = 3;
    EXPECT_THROW(MovieWriter::build({ flatPicture(0) }, threeChannels), DiscWriter::WriterError);
    // The picture has the right size, so the refusal comes from the sound, which holds no samples.
    EXPECT_THROW(MovieWriter::build({ flatPicture(0) }, AiffWriter::Sound()), DiscWriter::WriterError);
}
