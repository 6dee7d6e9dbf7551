// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Small levels for the world mechanics: one level compiled from text, started headless, with finders for
// the sectors and lines its source tags, and things placed by hand.
#include "World/Game.h"
#include "World/BlockMap.h"
#include "Map/MapData.h"
#include "World/Setup.h"
#include "Things/Info.h"
#include "Things/MapObj.h"

#include "support/LevelFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace WorldTest {
    // Sources start with this: the test folder's textures, and the player start at (32, 32)
    inline const std::string HEADER = "defaults floorpic=FLOOR ceilingpic=CEIL wall=WALL light=160\n"
                                      "thing 32 32 90 1\n";

    // A level of map 1 from 'source' (HEADER is prepended), started on the medium skill. A new level ends
    // the one before it, as the game does, so that a test can go on to a second level.
    class Level {
    public:
        explicit Level(const std::string& source) {
            if (gpCurrent) {
                gpCurrent->end();
            }

            mFolder = std::make_unique<TestSupport::LevelFolder>(
                std::map<uint32_t, std::string>{ { 1, HEADER + source } });
            gpCurrent = this;
            P_Init();    // The switch and flat animation tables, as at program start
            TestSupport::startWorldLevel(sk_medium, 1);
        }

        ~Level() {
            if (gpCurrent == this) {
                end();
            }
        }

        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;

    private:
        void end() {
            TestSupport::stopWorldLevel();
            mFolder.reset();
            gpCurrent = nullptr;
        }

        static inline Level* gpCurrent = nullptr;
        std::unique_ptr<TestSupport::LevelFolder> mFolder;
    };

    // A donut: a ring (64..448 on both axes) around a centre square (192..320), inside an outside ring that
    // reaches the edge of a 512 room; each sector with its own source settings
    inline std::string donutSource(const std::string& ring, const std::string& centre, const std::string& outside) {
        const std::string ringEdges = "\n  64 64\n  64 448\n  448 448\n  448 64\n  64 64\n"
                                      "loop\n  192 192\n  320 192\n  320 320\n  192 320\n  192 192\nend\n";
        const std::string centreEdges = "\n  192 192\n  192 320\n  320 320\n  320 192\n  192 192\nend\n";
        const std::string outsideEdges = "\n  0 0\n  0 512\n  512 512\n  512 0\n  0 0\n"
                                         "loop\n  64 64\n  448 64\n  448 448\n  64 448\n  64 64\nend\n";
        return "sector ring " + ring + ringEdges + "sector centre " + centre + centreEdges + "sector outside " +
            outside + outsideEdges;
    }

    inline Fixed units(const int32_t n) noexcept {
        return n * FRACUNIT;
    }

    // The first sector with the tag; fails the test if there is none
    inline sector_t& sectorTagged(const uint32_t tag) {
        for (uint32_t i = 0; i < gNumSectors; ++i) {
            if (gpSectors[i].tag == tag)
                return gpSectors[i];
        }

        ADD_FAILURE() << "no sector with tag " << tag;
        return gpSectors[0];
    }

    // The first line with the special (or, for special 0, with the tag); fails the test if there is none
    inline line_t& lineWithSpecial(const uint32_t special, const uint32_t tag = 0) {
        for (uint32_t i = 0; i < gNumLines; ++i) {
            if ((gpLines[i].special == special) && ((tag == 0) || (gpLines[i].tag == tag)))
                return gpLines[i];
        }

        ADD_FAILURE() << "no line with special " << special;
        return gpLines[0];
    }

    inline mobj_t& spawnThing(const mobjtype_t type, const int32_t x, const int32_t y) {
        return SpawnMObj(units(x), units(y), ONFLOORZ, gMObjInfo[type]);
    }

    inline mobj_t& player() {
        return *gPlayer.mo;
    }

    // Puts a thing down at (x, y) on the floor there, without any movement rules
    inline void placeThing(mobj_t& thing, const int32_t x, const int32_t y) {
        UnsetThingPosition(thing);
        thing.x = units(x);
        thing.y = units(y);
        SetThingPosition(thing);
        thing.floorz = thing.subsector->sector->floorheight;
        thing.ceilingz = thing.subsector->sector->ceilingheight;
        thing.z = thing.floorz;
    }

    // Runs one tick and returns the action it posted
    inline gameaction_e tick() {
        return TestSupport::runWorldTicks(1);
    }
}
