// SPDX-License-Identifier: GPL-2.0-or-later
#include "demo/DemoDisc.h"
#include "discwriter/ByteBuffer.h"
#include "Audio/Sound.h"
#include "Base/Resource.h"
#include "Base/ZorvRez.h"
#include "Data/ResourceMgr.h"
#include "Map/MapData.h"
#include "ThreeDO/OperaFS.h"

#include "support/DiscBytes.h"
#include "support/RunCommand.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// The demo disc, damaged in one way at a time, through the whole program: start-up, the map viewer on
// every map, and for damaged resources a few hundred ticks of recorded play on maps with doors, lifts
// and crushers. Each run must end normally or with the fatal error line and exit status 1: never a
// signal, a sanitizer report or a hang.
using DiscWriter::Bytes;

namespace {
    constexpr uint32_t NUM_DEMO_MAPS = 4;
    constexpr uint32_t RAW_SECTOR = 2352;
    constexpr uint32_t USER_BYTES = 2048;
    constexpr uint32_t USER_OFFSET = 16;    // Mode 1: the user bytes follow the 16-byte sector header

    // Built on the first call and shared after that, so a damage must work on a copy.
    const Bytes& demoImage() {
        static const Bytes gImage = DemoDisc::buildImage();
        return gImage;
    }

    size_t rawOffset(const uint64_t userOffset) {
        return (size_t) ((userOffset / USER_BYTES) * RAW_SECTOR + USER_OFFSET + userOffset % USER_BYTES);
    }

    // Where things lie on the undamaged disc, as user-data offsets
    struct Layout {
        uint32_t rootDir;          // First block of the root directory
        uint32_t rezFile;          // REZFILE
        uint32_t levelResource;    // Map 1's lines
        uint32_t wallTexture;      // The first wall texture
        uint32_t moverSectors;     // Map 7's sectors: the heights and tags of its crushers
        uint32_t sprite;           // The trooper's sprite
        uint32_t statusBar;        // The status bar's image
        uint32_t moverSound;       // The sound file of moving floors and ceilings
    };

    const Layout& layout() {
        static const Layout gLayout = []() {
            TestSupport::TempDir dir;
            const std::string path = (dir / "demo.img").string();
            DiscWriter::writeHostFile(path, demoImage());
            std::vector<OperaFS::FSEntry> entries;
            EXPECT_TRUE(OperaFS::getFSEntriesFromDiscImage(path.c_str(), entries));

            Layout l = {};
            const Bytes& image = demoImage();
            l.rootDir = DiscBytes::getBE32(image, rawOffset(100)) * USER_BYTES;

            char moverSoundName[32];
            std::snprintf(moverSoundName, sizeof(moverSoundName), "Sound%02u.AIFF", (uint32_t) sfx_stnmov);

            for (const OperaFS::FSEntry& entry : entries) {
                if ((entry.type == OperaFS::FSEntry::TYPE_FILE) && (std::string(entry.name) == "REZFILE")) {
                    l.rezFile = entry.file.offset;
                }

                if ((entry.type == OperaFS::FSEntry::TYPE_FILE) && (std::string(entry.name) == moverSoundName)) {
                    l.moverSound = entry.file.offset;
                }
            }

            EXPECT_NE(l.moverSound, 0u) << moverSoundName;

            // The resource directory: a 12-byte header, then the groups
            const uint32_t dirSize = DiscBytes::getBE32(image, rawOffset(l.rezFile + 8));
            Bytes directory;
            for (uint32_t i = 0; i < dirSize; ++i) {
                directory.push_back(image[rawOffset(l.rezFile + 12 + i)]);
            }

            std::vector<Resource> resources;
            uint32_t end = 0;
            EXPECT_TRUE(
                ResourceMgr::
                    readDirectory(reinterpret_cast<const std::byte*>(directory.data()), dirSize, resources, end));
            const auto offsetOf = [&](const uint32_t number) {
                const auto found = std::find_if(resources.begin(), resources.end(), [&](const Resource& r) {
                    return r.number == number;
                });
                EXPECT_NE(found, resources.end()) << number;
                return (found != resources.end()) ? l.rezFile + found->offset : 0u;
            };

            l.levelResource = offsetOf(getMapResourceNum(1, ML_LINEDEFS));
            const uint32_t textureInfo = offsetOf(1);
            l.wallTexture = offsetOf(DiscBytes::getBE32(image, rawOffset(textureInfo + 4)));
            l.moverSectors = offsetOf(getMapResourceNum(7, ML_SECTORS));
            l.sprite = offsetOf(rSPR_ZOMBIE);
            l.statusBar = offsetOf(rSTBAR);
            return l;
        }();

        return gLayout;
    }

    // Exit status; 128 + n for signal n; 124 or 137 for a run stopped by the time limit
    using RunResult = TestSupport::CommandResult;


    // Start-up alone (map 0), the map viewer on a map, or a recording played for a number of ticks
    struct GameRun {
        uint32_t viewMap = 0;
        std::string recording;
        uint32_t numTicks = 3;
    };

    GameRun viewing(const uint32_t map) {
        GameRun run;
        run.viewMap = map;
        return run;
    }

    GameRun playing(const std::string& recording, const uint32_t numTicks) {
        GameRun run;
        run.recording = recording;
        run.numTicks = numTicks;
        return run;
    }

    RunResult runGame(const std::string& imagePath, const std::string& configDir, const GameRun& what) {
        std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -s KILL 300 " +
            TestSupport::shellQuote(std::string(ZORV_BINARY_DIR) + "/ostrelzorv") + " --cdimage " +
            TestSupport::shellQuote(imagePath) + " --config-dir " + TestSupport::shellQuote(configDir) +
            " --quit-after-ticks " + std::to_string(what.numTicks);

        if (what.viewMap != 0) {
            cmd += " --view-map " + std::to_string(what.viewMap);
        }

        if (!what.recording.empty()) {
            cmd += " --timedemo " + TestSupport::shellQuote(what.recording);
        }

        return TestSupport::runCapturingOutput(cmd);
    }

    struct Damage {
        const char* name;
        std::function<void(Bytes& image)> apply;
    };

    // XOR with a non-zero value changes every byte it touches, whatever was there. Each byte is
    // mapped on its own, so sector headers stay intact even when the range crosses a block
    // boundary.
    void flipBytes(Bytes& image, const uint64_t userOffset, const uint32_t numBytes) {
        for (uint32_t i = 0; i < numBytes; ++i) {
            image[rawOffset(userOffset + i)] ^= 0xA5;
        }
    }

    void zeroRun(Bytes& image, const size_t rawStart, const size_t numBytes) {
        std::fill(
            image.begin() + (std::ptrdiff_t) std::min(rawStart, image.size()),
            image.begin() + (std::ptrdiff_t) std::min(rawStart + numBytes, image.size()),
            0);
    }

    // Runs every damage with every run; gives the runs that ended with the fatal error (the damage was
    // found) and keeps their output
    uint32_t runDamaged(
        const std::vector<Damage>& damages,
        const std::vector<GameRun>& runs,
        std::vector<std::string>* const pOutputs = nullptr) {
        TestSupport::TempDir dir;
        uint32_t numFatal = 0;

        for (const Damage& damage : damages) {
            SCOPED_TRACE(damage.name);
            Bytes image = demoImage();
            damage.apply(image);
            const std::string path = (dir / "damaged.img").string();
            DiscWriter::writeHostFile(path, image);

            for (const GameRun& what : runs) {
                SCOPED_TRACE(
                    (!what.recording.empty()) ? "--timedemo " + what.recording
                        : (what.viewMap == 0) ? std::string("start-up")
                                              : "--view-map " + std::to_string(what.viewMap));
                const RunResult run = runGame(path, (dir / "config").string(), what);
                const bool bFatal = (run.status == 1) && (run.out.find("[FATAL ERROR] ") != std::string::npos);
                EXPECT_TRUE((run.status == 0) || bFatal) << "exit status " << run.status << "\n" << run.out;
                EXPECT_EQ(run.out.find("Sanitizer"), std::string::npos) << run.out;
                EXPECT_EQ(run.out.find("runtime error"), std::string::npos) << run.out;
                numFatal += bFatal ? 1 : 0;

                if (pOutputs) {
                    pOutputs->push_back(run.out);
                }
            }
        }

        return numFatal;
    }

    // Start-up, then the map viewer on the first maps
    uint32_t runDamaged(const std::vector<Damage>& damages) {
        std::vector<GameRun> runs = { GameRun{} };

        for (uint32_t viewMap = 1; viewMap <= NUM_DEMO_MAPS; ++viewMap) {
            runs.push_back(viewing(viewMap));
        }

        return runDamaged(damages, runs);
    }
}

TEST(DemoDiscCorruption, Truncations) {
    const size_t size = demoImage().size();
    EXPECT_GT(
        runDamaged({
            { "cut in the first sector", [](Bytes& image) { image.resize(1000); } },
            { "cut at a quarter", [size](Bytes& image) { image.resize(size / 4); } },
            { "cut at a half", [size](Bytes& image) { image.resize(size / 2); } },
            { "cut at three quarters", [size](Bytes& image) { image.resize(size / 4 * 3); } },
            { "last sector cut short", [size](Bytes& image) { image.resize(size - 1000); } },
        }),
        0u);
}

TEST(DemoDiscCorruption, BitFlips) {
    const Layout& l = layout();
    EXPECT_GT(
        runDamaged({
            { "volume header's block size", [](Bytes& image) { flipBytes(image, 76, 1); } },
            { "volume header's root directory", [](Bytes& image) { flipBytes(image, 100, 4); } },
            { "root directory's first block header", [l](Bytes& image) { flipBytes(image, l.rootDir + 12, 4); } },
            { "root directory's first entry", [l](Bytes& image) { flipBytes(image, l.rootDir + 20 + 16, 8); } },
            { "REZFILE header", [l](Bytes& image) { flipBytes(image, l.rezFile + 4, 8); } },
            { "resource directory's first group", [l](Bytes& image) { flipBytes(image, l.rezFile + 12 + 8, 4); } },
            { "resource directory's first resource", [l](Bytes& image) { flipBytes(image, l.rezFile + 12 + 12, 8); } },
            { "a level resource", [l](Bytes& image) { flipBytes(image, l.levelResource + 4, 12); } },
            { "a level resource's count", [l](Bytes& image) { flipBytes(image, l.levelResource, 4); } },
            { "a wall texture", [l](Bytes& image) { flipBytes(image, l.wallTexture, 64); } },
        }),
        0u);
}

TEST(DemoDiscCorruption, ZeroedRuns) {
    const Layout& l = layout();
    const size_t size = demoImage().size();
    EXPECT_GT(
        runDamaged({
            { "the first sector", [](Bytes& image) { zeroRun(image, 0, RAW_SECTOR); } },
            { "the root directory", [l](Bytes& image) { zeroRun(image, rawOffset(l.rootDir), RAW_SECTOR); } },
            { "REZFILE's directory", [l](Bytes& image) { zeroRun(image, rawOffset(l.rezFile), 4 * RAW_SECTOR); } },
            { "map 1's level data", [l](Bytes& image) { zeroRun(image, rawOffset(l.levelResource), 8 * RAW_SECTOR); } },
            { "64 KB in the middle", [size](Bytes& image) { zeroRun(image, size / 2, 65536); } },
        }),
        0u);
}

// One resource of each kind damaged (a level, a texture, a sprite, an interface image) and a sound file,
// each under a few hundred ticks of play on the maps with doors, lifts and crushers. A damaged sound
// only silences itself, with a line naming it; a damaged status bar image is a fatal error naming it.
TEST(DemoDiscCorruption, DamagedResourcesInPlay) {
    const Layout& l = layout();
    std::vector<GameRun> runs;

    for (const char* const pMap : { "map05", "map06", "map07" }) {
        runs.push_back(playing(std::string(ZORV_SOURCE_DIR) + "/tests/data/playthrough/" + pMap + ".rec", 400));
    }

    std::vector<std::string> outputs;
    runDamaged(
        {
            { "map 7's sectors", [l](Bytes& image) { flipBytes(image, l.moverSectors + 4, 48); } },
            { "a wall texture's pixels", [l](Bytes& image) { flipBytes(image, l.wallTexture + 64, 256); } },
            { "a sprite", [l](Bytes& image) { flipBytes(image, l.sprite, 32); } },
            { "the status bar", [l](Bytes& image) { flipBytes(image, l.statusBar, 16); } },
            { "the sound of movers", [l](Bytes& image) { flipBytes(image, l.moverSound + 8, 16); } },
        },
        runs,
        &outputs);

    ASSERT_EQ(outputs.size(), 5 * runs.size());
    char soundLine[64];
    std::snprintf(soundLine, sizeof(soundLine), "Cannot play the sound file Sounds/Sound%02u.AIFF: ", sfx_stnmov);
    const std::string statusBarLine = "The image in resource " + std::to_string(rSTBAR) +
        " of the resource file cannot be decoded";

    for (size_t i = 0; i < runs.size(); ++i) {
        const std::string& statusBarRun = outputs[3 * runs.size() + i];
        const std::string& soundRun = outputs[4 * runs.size() + i];
        EXPECT_NE(statusBarRun.find(statusBarLine), std::string::npos) << statusBarRun;
        EXPECT_NE(soundRun.find(soundLine), std::string::npos) << soundRun;
    }
}
