// SPDX-License-Identifier: GPL-2.0-or-later
// Things stay between the floor and the ceiling while the planes around them move: under a crusher
// that comes down below their height, and on or above a floor that rises, whether or not the things
// are in the block map
#include "WorldLevel.h"

#include "World/Ceiling.h"
#include "World/Floor.h"
#include "Things/States.h"

#include <string>
#include <vector>

using namespace WorldTest;

namespace {
    // A room with a 128 square sector tagged 1 in the middle (128..256 on both axes)
    std::string roomWithPad(const std::string& pad) {
        return "sector room floor=0 ceiling=128\n  0 0\n  0 512\n  512 512\n  512 0\n  0 0\n"
               "loop\n  128 128\n  256 128\n  256 256\n  128 256\n  128 128\nend\n"
               "sector pad tag=1 " +
            pad + "\n  128 128\n  128 256\n  256 256\n  256 128\n  128 128\nend\n";
    }

    line_t taggedLine(const uint32_t tag) {
        line_t line = {};
        line.tag = tag;
        line.frontsector = &gpSectors[0];
        return line;
    }

    // The map object with this serial number, or null once it is gone
    mobj_t* findThing(const uint32_t guid) {
        mobj_t* pFound = nullptr;
        forEachMObj([&](mobj_t& mobj) noexcept {
            if (mobj.guid == guid) {
                pFound = &mobj;
            }
        });
        return pFound;
    }

    // Every thing that is still there lies between the floor and the ceiling of the sector it stands in;
    // false (with a failure) when one does not
    bool expectInsideTheirSectors(const std::vector<uint32_t>& guids, const uint32_t tick) {
        for (const uint32_t guid : guids) {
            const mobj_t* const pThing = findThing(guid);

            if (!pThing)
                continue;

            const sector_t& sector = *pThing->subsector->sector;

            if ((pThing->z < sector.floorheight) || (pThing->z > sector.ceilingheight)) {
                ADD_FAILURE() << "thing " << getMObjType(*pThing->InfoPtr) << " at z " << pThing->z / 65536.0
                              << " in a sector from " << sector.floorheight / 65536.0 << " to "
                              << sector.ceilingheight / 65536.0 << " after tick " << tick;
                return false;
            }
        }

        return true;
    }
}

// A fast crusher comes down to the floor on the player's body, on a monster floating in the air and on a
// blood splat that falls into it near the bottom: each stays on the floor with its top through the
// ceiling instead of sinking into the floor, by the ceiling's push (the monster), the player's own move
// and a falling thing's meeting with the ceiling (the splat); the player is still crushed
TEST(PlaneFitTest, ThingsUnderACrusherStayOnTheFloor) {
    Level level(roomWithPad("floor=0 ceiling=128"));
    placeThing(player(), 160, 160);
    mobj_t& floater = spawnThing(MT_HEAD, 224, 224);
    floater.z = units(40);
    std::vector<uint32_t> guids = { player().guid, floater.guid };

    line_t line = taggedLine(1);
    ASSERT_TRUE(EV_DoCeiling(line, fastCrushAndRaise));
    const sector_t& pad = sectorTagged(1);
    const int32_t health = gPlayer.health;

    for (uint32_t t = 1; t <= 40; ++t) {
        // 4 units a tick: the ceiling is 16 units above the floor after tick 28
        if (t == 29) {
            guids.push_back(SpawnMObj(units(192), units(192), units(4), gMObjInfo[MT_BLOOD]).guid);
        }

        tick();

        if (!expectInsideTheirSectors(guids, t))
            break;
    }

    // Down to the floor in 33 ticks (arriving exactly costs one), then up for 7
    EXPECT_EQ(pad.ceilingheight, units(28));
    EXPECT_EQ(player().z, 0);
    EXPECT_LT(gPlayer.health, health);
}

// Things kept out of the block map are fitted to a moving plane as well: blood lying on a rising floor
// rides it up, and a missile that a rising floor or a lowering ceiling reaches explodes on it; none is ever left inside the floor or above the ceiling
TEST(PlaneFitTest, ThingsOutsideTheBlockMapFollowMovingPlanes) {
    const struct {
        const char* pName;
        bool bCeiling;    // A lowering ceiling, else a rising floor
        mobjtype_t type;
        int32_t z;    // Above the pad's floor at the start
    } CASES[] = {
        { "blood on a rising floor", false, MT_BLOOD, 0 },
        { "a missile above a rising floor", false, MT_TROOPSHOT, 16 },
        { "a missile below a lowering ceiling", true, MT_TROOPSHOT, 100 },
    };

    for (const auto& c : CASES) {
        SCOPED_TRACE(c.pName);
        Level level(roomWithPad("floor=0 ceiling=128"));
        mobj_t& thing = SpawnMObj(units(192), units(192), units(c.z), gMObjInfo[c.type]);
        const uint32_t guid = thing.guid;
        const sector_t& pad = sectorTagged(1);
        line_t line = taggedLine(1);

        if (c.bCeiling) {
            ASSERT_TRUE(EV_DoCeiling(line, lowerToFloor));
        } else {
            ASSERT_TRUE(EV_DoFloor(line, raiseFloor));
        }

        bool bExploded = false;

        for (uint32_t t = 1; t <= 30; ++t) {
            tick();
            const mobj_t* const pThing = findThing(guid);

            if ((!expectInsideTheirSectors({ guid }, t)) || (!pThing))
                break;

            bExploded |= (!(pThing->flags & MF_MISSILE));

            if (c.type == MT_BLOOD) {
                ASSERT_EQ(pThing->z, pad.floorheight) << "tick " << t;
            }
        }

        if (c.type == MT_TROOPSHOT) {
            EXPECT_TRUE(bExploded);
        }
    }
}

// A missile fired into a ledge too high to fly over explodes at once, at the point its launch took it
// to, over the ledge: it takes the ledge's floor and ceiling and lies between them, not at the heights
// of the floor it was fired from
TEST(PlaneFitTest, AMissileStoppedAtItsLaunchTakesTheHeightsWhereItExplodes) {
    Level level("sector room floor=0 ceiling=128\n  0 0\n  0 512\n  256 512\n  256 0\n  0 0\nend\n"
                "sector ledge floor=64 ceiling=160\n  256 0\n  256 512\n  512 512\n  512 0\n  256 0\nend\n");
    mobj_t& imp = spawnThing(MT_TROOP, 100, 256);
    placeThing(imp, 250, 256);    // By hand: its box reaches over the ledge
    mobj_t& target = spawnThing(MT_POSSESSED, 400, 256);

    P_SpawnMissile(imp, target, gMObjInfo[MT_TROOPSHOT]);
    const mobj_t& shot = *gMObjHead.prev;
    ASSERT_EQ(getMObjType(*shot.InfoPtr), MT_TROOPSHOT);
    ASSERT_FALSE(shot.flags & MF_MISSILE) << "it explodes at its launch";

    const sector_t& ledge = *shot.subsector->sector;
    EXPECT_EQ(ledge.floorheight, units(64)) << "the launch took it over the ledge";
    EXPECT_EQ(shot.floorz, units(64));
    EXPECT_EQ(shot.ceilingz, units(128)) << "the lower ceiling of the two its box overlaps";
    EXPECT_EQ(shot.z, units(64));
}
