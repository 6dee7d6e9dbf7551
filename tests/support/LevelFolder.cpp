// SPDX-License-Identifier: GPL-2.0-or-later
#include "LevelFolder.h"

#include "demo/DemoDisc.h"
#include "discwriter/ByteBuffer.h"
#include "discwriter/MapCompiler.h"
#include "discwriter/RezFileWriter.h"
#include "Base/Random.h"
#include "Config/Controls.h"
#include "GFX/Textures.h"
#include "Map/MapData.h"
#include "Things/MapObj.h"
#include "Things/MoveMObj.h"
#include "Things/PlayerMove.h"
#include "Things/Shoot.h"
#include "Things/Slide.h"
#include "World/Game.h"
#include "World/Setup.h"
#include "World/Specials.h"
#include "World/Thinkers.h"

#include <gtest/gtest.h>

namespace TestSupport {
    using DiscWriter::Bytes;

    static constexpr uint32_t INFO_RESOURCE = 1;
    static constexpr uint32_t FIRST_WALL_RESOURCE = 2;
    static constexpr uint32_t NUM_WALL_TEXTURES = 40;    // Covers the sky resources 32 to 34
    static constexpr uint32_t FIRST_FLAT_RESOURCE = FIRST_WALL_RESOURCE + NUM_WALL_TEXTURES;
    static constexpr uint32_t NUM_FLATS = 2;

    static void (*gpStopRunningLevel)() = nullptr;

    // The world's own clock of the slow-rate flags, as the play screen keeps it
    static uint32_t gWorldTimeMark1, gWorldTimeMark2, gWorldTimeMark4;

    // The controls of the last tick run: a tick's edges (just pressed, just let go) are taken against it
    static Controls::TickInput gPreviousTickInput;

    // 16 palette colours, then 4-bit pixels
    static Bytes makeWallTexture(const uint32_t w, const uint32_t h, const uint16_t color) {
        Bytes out;
        for (uint32_t i = 0; i < 16; ++i) DiscWriter::appendU16(out, color);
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

    LevelFolder::LevelFolder(const std::map<uint32_t, std::string>& mapSources) {
        const MapCompiler::TextureNames names = {
            { { "WALL", 0 }, { "WALL2", 1 } },
            { { "FLOOR", 0 }, { "CEIL", 1 } },
        };

        // The play screen starts the status bar, which needs its images
        DemoDisc::Content content;
        DemoDisc::addStatusBar(content);
        RezFileWriter::Builder& rez = content.rez;
        const uint32_t type = RezFileWriter::makeType("TEST");
        Bytes info;
        DiscWriter::appendU32(info, NUM_WALL_TEXTURES);
        DiscWriter::appendU32(info, FIRST_WALL_RESOURCE);
        DiscWriter::appendU32(info, NUM_FLATS);
        DiscWriter::appendU32(info, FIRST_FLAT_RESOURCE);

        for (uint32_t i = 0; i < NUM_WALL_TEXTURES; ++i) {
            DiscWriter::appendU32(info, 64);
            DiscWriter::appendU32(info, 64);
            DiscWriter::appendU32(info, 0);
            rez.add(FIRST_WALL_RESOURCE + i, type, makeWallTexture(64, 64, (uint16_t) (0x8000 | (i * 0x0421))));
        }

        rez.add(INFO_RESOURCE, type, info);
        rez.add(FIRST_FLAT_RESOURCE + 0, type, makeFlat(0x8000 | (8 << 5)));
        rez.add(FIRST_FLAT_RESOURCE + 1, type, makeFlat(0x8000 | 8));

        for (const auto& [mapNum, source] : mapSources) {
            MapCompiler::CompiledMap map;
            std::string error;

            if (!MapCompiler::compile(source, "map" + std::to_string(mapNum) + ".map", names, map, error)) {
                ADD_FAILURE() << error;
                continue;
            }

            for (uint32_t k = 0; k < MapCompiler::NUM_MAP_RESOURCES; ++k) {
                rez.add(getMapResourceNum(mapNum, k), type, Bytes(map.resources[k].begin(), map.resources[k].end()));
            }
        }

        mpData = std::make_unique<GameDataFolder>(rez.build());
        Textures::init();
    }

    LevelFolder::~LevelFolder() {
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
        gPlayer.AutomapFlags &= (AF_NOCLIP | AF_GODMODE);
        gWorldTimeMark1 = 0;
        gWorldTimeMark2 = 0;
        gWorldTimeMark4 = 0;
        G_DoLoadLevel();
        Slide::init();
        Shoot::init();
        Random::init();
        PlayerCalcHeight(gPlayer);

        if (gPlayer.AutomapFlags & AF_NOCLIP) {
            gPlayer.mo->flags |= MF_NOCLIP | MF_SOLID;
        }

        gGameAction = ga_nothing;
        setRunningLevelStop(&stopWorldLevel);
    }

    static void advanceTimeMark(uint32_t& mark, const uint32_t period, bool& bFlag) {
        mark += 1;

        if (mark >= period) {
            mark = 0;
            bFlag = true;
        }
    }

    gameaction_e runWorldTicks(const uint32_t numTicks) {
        gameaction_e action = ga_nothing;

        for (uint32_t i = 0; i < numTicks; ++i) {
            gTotalGameTicks += 1;
            const Controls::TickInput input = Controls::getTickInput();
            Controls::setTickInput(input, gPreviousTickInput);
            gPreviousTickInput = input;

            gGameAction = ga_nothing;
            gbTick1 = false;
            gbTick2 = false;
            gbTick4 = false;
            advanceTimeMark(gWorldTimeMark1, 60, gbTick1);
            advanceTimeMark(gWorldTimeMark2, 30, gbTick2);
            advanceTimeMark(gWorldTimeMark4, 15, gbTick4);

            if (gPlayer.playerstate == PST_REBORN) {
                G_DoReborn();
            }

            P_PlayerThink(gPlayer);

            if (!gPlayer.isOptionsMenuActive()) {
                RunThinkers();
                P_RunMobjBase();
            }

            P_UpdateSpecials();
            action = gGameAction;
        }

        return action;
    }

    void stopWorldLevel() {
        ReleaseMapMemory();
        PurgeLineSpecials();
        setRunningLevelStop(nullptr);
    }

    std::string squareRoomSource(const int32_t size) {
        const std::string s = std::to_string(size);
        return "defaults floorpic=FLOOR ceilingpic=CEIL wall=WALL\n"
               "sector room floor=0 ceiling=128 light=160\n"
               "  0 0\n  0 " +
            s + "\n  " + s + " " + s + "\n  " + s +
            " 0\n  0 0\n"
            "end\n";
    }
}
