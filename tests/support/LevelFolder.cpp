// SPDX-License-Identifier: GPL-2.0-or-later
#include "LevelFolder.h"

#include "demo/DemoDisc.h"
#include "discwriter/ByteBuffer.h"
#include "discwriter/MapCompiler.h"
#include "discwriter/RezFileWriter.h"
#include "Config/Controls.h"
#include "GFX/Textures.h"
#include "World/Game.h"
#include "World/WorldTick.h"

#include <gtest/gtest.h>

namespace TestSupport {
    using DiscWriter::Bytes;

    // Builds a small game data set from map sources and runs levels on it without the whole
    // program. The constructor gathers images, a texture table, plain textures and compiled maps
    // into one resource file, opens it and starts the textures. startWorldLevel, runWorldTicks and
    // stopWorldLevel then drive a level over that data. Starting a level registers a stop
    // function, which the destructor calls so that the level ends before its textures and data go.
    static constexpr uint32_t INFO_RESOURCE = 1;
    static constexpr uint32_t FIRST_WALL_RESOURCE = 2;
    static constexpr uint32_t NUM_WALL_TEXTURES = 40;    // Covers the sky resources 32 to 34
    // The walls take resources 2 to 41, which puts the two flats at 42 and 43.
    static constexpr uint32_t FIRST_FLAT_RESOURCE = FIRST_WALL_RESOURCE + NUM_WALL_TEXTURES;
    static constexpr uint32_t NUM_FLATS = 2;

    // Null when there is no level for the destructor to stop.
    static void (*gpStopRunningLevel)() = nullptr;

    // The controls of the last tick run: a tick's edges (just pressed, just let go) are taken against it
    static Controls::TickInput gPreviousTickInput;

    // 16 palette colours, then 4-bit pixels
    static Bytes makeWallTexture(const uint32_t w, const uint32_t h, const uint16_t color) {
        Bytes out;
        for (uint32_t i = 0; i < 16; ++i) DiscWriter::appendU16(out, color);
        // Two pixels share a byte, so a 64 x 64 texture has 2048 bytes after its 32 bytes of
        // palette. The palette holds one colour 16 times, which makes the texture plain.
        out.resize(out.size() + w * h / 2, 0x00);
        return out;
    }

    // 32 palette colours, then 64 x 64 8-bit pixels
    static Bytes makeFlat(const uint16_t color) {
        Bytes out;
        for (uint32_t i = 0; i < 32; ++i) DiscWriter::appendU16(out, color);
        out.resize(out.size() + 64 * 64, 0);
        return out;
    }

    LevelFolder::LevelFolder(const std::map<uint32_t, std::string>& mapSources, const Art art) {
        const MapCompiler::TextureNames names = {
            { { "WALL", 0 }, { "WALL2", 1 } },
            { { "FLOOR", 0 }, { "CEIL", 1 } },
        };

        // The play screen starts the status bar, which needs its images
        DemoDisc::Content content;
        DemoDisc::addStatusBar(content);

        if (art == Art::SCREENS) {
            for (const auto add : { DemoDisc::addTitleAndCredits,
                                    DemoDisc::addMenuArt,
                                    DemoDisc::addLetterFont,
                                    DemoDisc::addPlaques,
                                    DemoDisc::addBigNumberFont,
                                    DemoDisc::addWeapons,
                                    DemoDisc::addViewBorders,
                                    DemoDisc::addSprites }) {
                add(content);
            }
        }

        RezFileWriter::Builder& rez = content.rez;
        const uint32_t type = RezFileWriter::makeType("TEST");
        Bytes info;
        // The table starts with these four numbers, 40, 2, 2 and 42, followed by three for each
        // wall texture.
        DiscWriter::appendU32(info, NUM_WALL_TEXTURES);
        DiscWriter::appendU32(info, FIRST_WALL_RESOURCE);
        DiscWriter::appendU32(info, NUM_FLATS);
        DiscWriter::appendU32(info, FIRST_FLAT_RESOURCE);

        for (uint32_t i = 0; i < NUM_WALL_TEXTURES; ++i) {
            // The size given here has to agree with the one passed to makeWallTexture below.
            DiscWriter::appendU32(info, 64);
            DiscWriter::appendU32(info, 64);
            DiscWriter::appendU32(info, 0);
            // Multiplying by 0x0421 puts the same step in each five-bit channel, so texture 2 is
            // 0x8842 and the first 32 textures all differ.
            rez.add(FIRST_WALL_RESOURCE + i, type, makeWallTexture(64, 64, (uint16_t) (0x8000 | (i * 0x0421))));
        }

        rez.add(INFO_RESOURCE, type, info);
        // The flats have the colours 0x8100 and 0x8008, so one can be told from the other in a
        // picture.
        rez.add(FIRST_FLAT_RESOURCE + 0, type, makeFlat(0x8000 | (8 << 5)));
        rez.add(FIRST_FLAT_RESOURCE + 1, type, makeFlat(0x8000 | 8));

        for (const auto& [mapNum, source] : mapSources) {
            MapCompiler::CompiledMap map;
            std::string error;

            if (!MapCompiler::compile(source, "map" + std::to_string(mapNum) + ".map", names, map, error)) {
                // An ASSERT cannot be used in a constructor. The test is marked as failed, this
                // map is left out and the remaining ones are still added.
                ADD_FAILURE() << error;
                continue;
            }

            for (uint32_t k = 0; k < MapCompiler::NUM_MAP_RESOURCES; ++k) {
                rez.add(getMapResourceNum(mapNum, k), type, Bytes(map.resources[k].begin(), map.resources[k].end()));
            }
        }

        // The data must be open before the textures start; the destructor undoes the two in
        // reverse.
        mpData = std::make_unique<GameDataFolder>(rez.build());
        Textures::init();
    }

    LevelFolder::~LevelFolder() {
        // stopWorldLevel clears the pointer, so a level the test has already stopped is not
        // stopped twice.
        if (gpStopRunningLevel) {
            gpStopRunningLevel();
        }

        Textures::shutdown();
        mpData.reset();
    }

    void setRunningLevelStop(void (*const pStop)()) {
        gpStopRunningLevel = pStop;
    }

    void startWorldLevel(const skill_e skill, const uint32_t map) {
        G_InitNew(skill, map);
        gTotalGameTicks = 0;
        P_StartWorld();
        // Drops any action left over from the start, so the first tick begins with none pending.
        gGameAction = ga_nothing;
        setRunningLevelStop(&stopWorldLevel);
    }

    // Returns the action of the last tick only and does not stop at an earlier one, so a test
    // waiting for an action should run single ticks. With zero ticks the result is ga_nothing.
    gameaction_e runWorldTicks(const uint32_t numTicks) {
        gameaction_e action = ga_nothing;

        for (uint32_t i = 0; i < numTicks; ++i) {
            gTotalGameTicks += 1;
            const Controls::TickInput input = Controls::getTickInput();
            Controls::setTickInput(input, gPreviousTickInput);
            // Kept from call to call, so two calls of one tick see the same edges as one call of
            // two.
            gPreviousTickInput = input;
            action = P_RunWorldTick(nullptr);
        }

        return action;
    }

    void stopWorldLevel() {
        P_StopWorld();
        setRunningLevelStop(nullptr);
    }

    // The outline goes from 0 0 along y first and repeats its first point to close. The size must
    // be positive to keep that direction.
    std::string squareRoomSource(const int32_t size) {
        const std::string s = std::to_string(size);
        return "defaults floorpic=FLOOR ceilingpic=CEIL wall=WALL\n"
               "sector room floor=0 ceiling=128 light=160\n"
               "  0 0\n  0 " +
            s + "\n  " + s + " " + s + "\n  " + s +
            " 0\n  0 0\n"
            "end\n";
    }

    // The inner loop runs the opposite way round to the outer one, which leaves a 128-unit square
    // pillar in the middle: 448 + 128 + 448 = 1024.
    std::string pillarRoomSource() {
        return "defaults floorpic=FLOOR ceilingpic=CEIL wall=WALL\n"
               "sector room floor=0 ceiling=128 light=160\n"
               "  0 0\n  0 1024\n  1024 1024\n  1024 0\n  0 0\n"
               "loop\n  448 448\n  576 448\n  576 576\n  448 576\n  448 448\n"
               "end\n";
    }

    // Four 128-unit rooms stand side by side along x, from a at 0 to d ending at 512. Neighbours
    // list their common edge in opposite directions: 128 128 to 128 0 in a, 128 0 to 128 128 in b.
    // The soundblock flags are at x 256 and 384 only, and the thing stands in the middle of a.
    std::string roomsInARowSource() {
        return "defaults floorpic=FLOOR ceilingpic=CEIL wall=WALL\n"
               "sector a floor=0 ceiling=128 light=160\n  0 0\n  0 128\n  128 128\n  128 0\n  0 0\nend\n"
               "sector b floor=0 ceiling=128 light=160\n  128 0\n  128 128\n  256 128\n  256 0 flags=soundblock\n"
               "  128 0\nend\n"
               "sector c floor=0 ceiling=128 light=160\n  256 0 flags=soundblock\n  256 128\n  384 128\n"
               "  384 0 flags=soundblock\n  256 0\nend\n"
               "sector d floor=0 ceiling=128 light=160\n  384 0 flags=soundblock\n  384 128\n  512 128\n  512 0\n"
               "  384 0\nend\n"
               "thing 64 64 0 1\n";
    }
}
