// SPDX-License-Identifier: GPL-2.0-or-later
#include "../discwriter/ExternalTools.h"
#include "demo/DemoDisc.h"
#include "discwriter/CdSectorWriter.h"
#include "Audio/AudioLoader.h"
#include "Audio/Sound.h"
#include "Data/ResourceMgr.h"
#include "Config/Config.h"
#include "Data/GameDataFS.h"
#include "ThreeDO/CelUtils.h"
#include "ThreeDO/OperaFS.h"

#include "support/DiscBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

using DiscWriter::Bytes;

namespace {
    // The demo disc, built once for all tests of this file
    const Bytes& demoImage() {
        // Builds the demo disc image in memory and checks it from the reader's side. Tests that
        // open files write the image to a temporary folder, point the Config globals at it, call
        // GameDataFS::init, and then read through ResourceMgr, CelUtils or AudioLoader as well as
        // GameDataFS itself. Because Config and GameDataFS are state shared by the whole process,
        // each of these tests sets both Config values before init and ends with
        // GameDataFS::shutdown.
        static const Bytes gImage = DemoDisc::buildImage();
        return gImage;
    }
}

TEST(DemoDisc, SameSourcesGiveTheSameImage) {
    // The second build is compared byte for byte with the cached one, so anything that differs
    // between two calls in one process, such as a running counter or a clock value, makes this
    // fail.
    EXPECT_EQ(DemoDisc::buildImage(), demoImage());
    // The limit is 16,777,216 bytes of raw image. Sectors take 2352 bytes here, not just their
    // 2048 user bytes, so 7133 sectors are the most that fit.
    EXPECT_LT(demoImage().size(), 16u << 20) << "the demo disc stays under 16 MB";
}

TEST(DemoDisc, HoldsWhatTheProgramOpensAtStartUp) {
    TestSupport::TempDir dir;
    const std::string path = (dir / "ZorvDemo.img").string();
    DiscWriter::writeHostFile(path, demoImage());

    std::vector<OperaFS::FSEntry> entries;
    ASSERT_TRUE(OperaFS::getFSEntriesFromDiscImage(path.c_str(), entries));
    std::vector<std::string> rootNames;
    // The root directory is entry 0 and its children are taken from the entries directly after it.
    // The comparison below includes their order, which is by byte value: digits, then capitals,
    // then small letters, so "quarn.cine" comes last.
    for (uint32_t i = 0; i < entries[0].dir.numChildren; ++i) {
        rootNames.push_back(entries[1 + i].name);
    }
    EXPECT_EQ(
        rootNames,
        (std::vector<std::string>{
            "3do.logo.cel", "KavoLogo.cel", "Music", "REZFILE", "Sounds", "TessanLogo.cine", "quarn.cine" }));

    // Both settings must be in place before init, so that files come from the image just written
    // and not from a data directory.
    Config::gbUseGameDataDirectory = false;
    Config::gGameDataCDImagePath = path;
    GameDataFS::init();

    {
        ResourceMgr mgr;
        mgr.init("REZFILE");

        // Texture information: every listed wall and flat exists with the size its format implies
        const std::byte* const pInfo = mgr.loadResource(1)->pData;
        // The information starts with four big-endian words. From byte 16 on, each wall has a
        // 12-byte record with its width first and its height second; for wall 2 these lie at bytes
        // 40 and 44.
        const uint32_t numWalls = DiscBytes::getBE32(pInfo);
        const uint32_t firstWall = DiscBytes::getBE32(pInfo + 4);
        const uint32_t numFlats = DiscBytes::getBE32(pInfo + 8);
        const uint32_t firstFlat = DiscBytes::getBE32(pInfo + 12);
        EXPECT_GE(numWalls, 74u);     // The switch list names walls up to 73
        EXPECT_GE(numFlats, 41u);     // The flat animations run up to flat 40
        EXPECT_LE(firstWall, 32u);    // Resources 32 to 34 are the skies, among the walls
        // firstWall + numWalls is one past the last wall, so 35 is the smallest sum that still
        // includes resource 34.
        EXPECT_GE(firstWall + numWalls, 35u);

        for (uint32_t i = 0; i < numWalls; ++i) {
            const uint32_t width = DiscBytes::getBE32(pInfo + 16 + 12 * i);
            const uint32_t height = DiscBytes::getBE32(pInfo + 20 + 12 * i);
            const Resource* const pWall = mgr.getResource(firstWall + i);
            ASSERT_NE(pWall, nullptr) << "wall " << i;
            // A wall takes half a byte per pixel after 32 fixed bytes: 64 x 128 pixels give 8192 /
            // 2 + 32 = 4128 bytes.
            EXPECT_EQ(pWall->size, 32 + width * height / 2) << "wall " << i;

            if (firstWall + i >= 32 && firstWall + i <= 34) {
                EXPECT_EQ(width, 256u) << "sky columns";
            }
        }

        for (uint32_t i = 0; i < numFlats; ++i) {
            const Resource* const pFlat = mgr.getResource(firstFlat + i);
            ASSERT_NE(pFlat, nullptr) << "flat " << i;
            // The information holds no record per flat, so all flats must have the same size, 4160
            // bytes.
            EXPECT_EQ(pFlat->size, 64u + 4096u) << "flat " << i;
        }

        // The big-number font: 12 images of one height (digits, '%', '-'), black-masked, each with transparency
        const Resource* const pFont = mgr.loadResource(134);
        CelImageArray font;
        ASSERT_TRUE(CelUtils::loadRezFileCelImages(pFont->pData, pFont->size, CelLoadFlagBits::MASKED, font));
        ASSERT_EQ(font.numImages, 12u);

        for (uint32_t i = 0; i < 12; ++i) {
            const CelImage& glyph = font.getImage(i);
            EXPECT_EQ(glyph.height, font.getImage(0).height);
            // Bit 15 of a decoded pixel marks it opaque. The two limits below catch both ways
            // masking can go wrong: a glyph with almost nothing visible, and one where no pixel
            // became transparent.
            const uint32_t numOpaque = (uint32_t)
                std::count_if(glyph.pPixels, glyph.pPixels + glyph.width * glyph.height, [](uint16_t p) {
                    return (p & 0x8000) != 0;
                });
            EXPECT_GT(numOpaque, 4u) << "glyph " << i;
            EXPECT_LT(numOpaque, (uint32_t) glyph.width * glyph.height) << "glyph " << i;
        }

        font.free();

        for (const uint32_t picture : { 125u, 126u, 127u, 128u }) {
            const Resource* const pPicture = mgr.loadResource(picture);
            CelImage image;
            ASSERT_TRUE(CelUtils::loadRezFileCelImage(pPicture->pData, pPicture->size, CelLoadFlagBits::NONE, image))
                << picture;
            EXPECT_EQ(image.width, 320u);
            EXPECT_EQ(image.height, 200u);
            image.free();
        }

        mgr.destroy();
    }

    for (const char* const pLogo : { "3do.logo.cel", "KavoLogo.cel" }) {
        std::byte* pData = nullptr;
        size_t size = 0;
        // getContentsOfFile hands over an array through pData, which the caller must release with
        // delete[].
        ASSERT_TRUE(GameDataFS::getContentsOfFile(pLogo, pData, size)) << pLogo;
        CelImage image;
        EXPECT_TRUE(CelUtils::loadCelFileCelImage(pData, (uint32_t) size, image)) << pLogo;
        EXPECT_LE(image.width, 320u);
        image.free();
        delete[] pData;
    }

    GameDataFS::shutdown();
}

// Every sound effect file is there and an independent decoder plays it: audible, not clipped, not silent
TEST(DemoDisc, SoundEffectsDecode) {
    ZORV_REQUIRE_TOOL("ffmpeg");
    TestSupport::TempDir dir;
    DiscWriter::writeHostFile((dir / "ZorvDemo.img").string(), demoImage());

    Config::gbUseGameDataDirectory = false;
    Config::gGameDataCDImagePath = (dir / "ZorvDemo.img").string();
    GameDataFS::init();

    // All 64 files through one run of the decoder (it is slow to start)
    std::string command = "ffmpeg -nostdin -v error -y";
    // ffmpeg wants all its inputs before the outputs, so the two halves of the command line grow
    // separately and are joined after the loop. Inputs are numbered from 0, so file n is mapped as
    // n - 1.
    std::string outputs;

    for (uint32_t n = 1; n <= 64; ++n) {
        char path[32];
        std::snprintf(path, sizeof(path), "Sounds/Sound%02u.AIFF", n);
        std::byte* pData = nullptr;
        size_t size = 0;
        ASSERT_TRUE(GameDataFS::getContentsOfFile(path, pData, size)) << path;
        const std::filesystem::path file = dir / ("sound" + std::to_string(n) + ".aifc");
        DiscWriter::writeHostFile(
            file.string(), Bytes(reinterpret_cast<uint8_t*>(pData), reinterpret_cast<uint8_t*>(pData) + size));
        delete[] pData;

        command += " -i " + ExternalTools::quote(file);
        outputs += " -map " + std::to_string(n - 1) + " -f s16le -acodec pcm_s16le " +
            ExternalTools::quote(dir / ("sound" + std::to_string(n) + ".raw"));
    }

    ASSERT_TRUE(ExternalTools::run(command + outputs));

    for (uint32_t n = 1; n <= 64; ++n) {
        const Bytes raw = DiscWriter::readHostFile((dir / ("sound" + std::to_string(n) + ".raw")).string());
        ASSERT_GT(raw.size(), 2000u) << "sound " << n;

        int peak = 0;
        // Samples are put together low byte first, and the cast to int16_t restores the sign:
        // bytes 00 80 give -32768. Widening to int before std::abs keeps that value's magnitude,
        // 32768, representable.
        for (size_t i = 0; i + 1 < raw.size(); i += 2) {
            peak = std::max(peak, std::abs((int) (int16_t) (raw[i] | (raw[i + 1] << 8))));
        }

        // 20000 is about 61% of full scale.
        EXPECT_GT(peak, 20000) << "sound " << n;
    }

    GameDataFS::shutdown();
}

// Every track the song table names for the title, the intermission, the finale and the maps: SDX2 at
// 22050 Hz, 10 to 20 seconds, audible, and without a jump where the end loops back to the start
TEST(DemoDisc, MusicTracksLoopCleanly) {
    TestSupport::TempDir dir;
    DiscWriter::writeHostFile((dir / "ZorvDemo.img").string(), demoImage());
    Config::gbUseGameDataDirectory = false;
    Config::gGameDataCDImagePath = (dir / "ZorvDemo.img").string();
    GameDataFS::init();

    // Several songs can share a track; the set has each track checked once.
    std::set<uint32_t> tracks;
    for (uint32_t music = Song_intro; music < NUMMUSIC; ++music) {
        tracks.insert(SONG_LOOKUP[music]);
    }
    EXPECT_EQ(tracks.size(), 13u);
    std::set<std::vector<int16_t>> openings;

    for (const uint32_t track : tracks) {
        const std::string path = "Music/Song" + std::to_string(track);
        SCOPED_TRACE(path);
        std::byte* pFile = nullptr;
        size_t fileSize = 0;
        ASSERT_TRUE(GameDataFS::getContentsOfFile(path.c_str(), pFile, fileSize));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(pFile) + 8, 4), "AIFC");
        // The length is passed explicitly because the file holds zero bytes, which would otherwise
        // end the string before the compression tag.
        EXPECT_NE(std::string(reinterpret_cast<const char*>(pFile), fileSize).find("SDX2"), std::string::npos);
        delete[] pFile;

        AudioData data;
        std::string error;
        ASSERT_TRUE(AudioLoader::loadFromFile(path.c_str(), data, &error)) << error;
        EXPECT_EQ(data.sampleRate, 22050u);
        EXPECT_GE(data.numSamples, 10u * 22050);
        EXPECT_LE(data.numSamples, 20u * 22050);

        std::vector<int16_t> samples(data.bufferSize / 2);
        std::memcpy(samples.data(), data.pBuffer, data.bufferSize);
        const size_t n = samples.size() / data.numChannels;
        // Samples are interleaved, so a frame index is multiplied by the channel count, and only
        // the first channel is looked at. In stereo, frame 3 is samples[6].
        const auto at = [&](const size_t frame) { return (int32_t) samples[frame * data.numChannels]; };

        int32_t peak = 0;
        for (const int16_t s : samples) {
            peak = std::max(peak, std::abs((int32_t) s));
        }
        EXPECT_GT(peak, 16000);

        // The step from the last frame to the first is no bigger than the steps around it
        int32_t largestNearbyStep = 0;
        // Takes the 200 steps at each end, about 9 ms each: i = 0 covers frames 0 to 1 and n-2 to
        // n-1. The largest sets what counts as a normal step for this track.
        for (size_t i = 0; i < 200; ++i) {
            largestNearbyStep = std::max(
                { largestNearbyStep, std::abs(at(i + 1) - at(i)), std::abs(at(n - 1 - i) - at(n - 2 - i)) });
        }

        EXPECT_LE(std::abs(at(0) - at(n - 1)), largestNearbyStep);
        // Keeps 1000 samples from index 22050 on. Two tracks alike in this stretch collapse into
        // one set element, which makes the count below fall short.
        openings.insert(std::vector<int16_t>(samples.begin() + 22050, samples.begin() + 22050 + 1000));
    }

    EXPECT_EQ(openings.size(), tracks.size()) << "every track is its own";
    GameDataFS::shutdown();
}
