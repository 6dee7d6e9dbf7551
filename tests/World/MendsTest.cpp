// SPDX-License-Identifier: GPL-2.0-or-later
// Data on which the world mechanics as first written went wrong: each case here once hung, crashed,
// overflowed or left a sector busy for good
#include "WorldLevel.h"

#include "World/Ceiling.h"
#include "World/Doors.h"
#include "World/Floor.h"
#include "World/LineSpecials.h"
#include "World/Plats.h"
#include "World/Switch.h"
#include "World/Teleport.h"

using namespace WorldTest;

namespace {
    line_t taggedLine(const uint32_t tag) {
        line_t line = {};
        line.tag = tag;
        line.frontsector = &gpSectors[0];
        return line;
    }

    // A room with a 128 square sector of its own settings in the middle
    std::string roomWithPad(const std::string& pad, const std::string& edge = "") {
        return "sector room floor=0 ceiling=128\n  0 0\n  0 512\n  512 512\n  512 0\n  0 0\n"
               "loop\n  128 128\n  256 128\n  256 256\n  128 256\n  128 128\nend\n"
               "sector pad " +
            pad + "\n  128 128" + edge + "\n  128 256\n  256 256\n  256 128\n  128 128\nend\n";
    }

    // A sector alone, with no neighbours, tagged 9, beside the room with the player
    const std::string LONELY =
        "sector room floor=0 ceiling=128\n  0 0\n  0 128\n  128 128\n  128 0\n  0 0\nend\n"
        "sector alone floor=32 ceiling=96 tag=9 special=0\n  256 0\n  256 128\n  384 128\n  384 0\n  256 0\nend\n";
}

// Door specials need a sector behind the line, and re-triggering applies to doors only
TEST(MendsTest, DoorSpecialsOnOneSidedLinesAndOnSectorsOtherMoversMove) {
    Level level("sector room floor=0 ceiling=128\n  0 0\n  0 256 special=1\n  64 256\n  128 256\n  256 256\n  256 0\n  "
                "0 0\nend\n"
                "sector door floor=0 ceiling=64 tag=4\n  64 256\n  64 272\n  128 272\n  128 256\n  64 256\nend\n");

    // The one-sided line of the room's west wall
    line_t& wall = lineWithSpecial(1);
    ASSERT_EQ(wall.backsector, nullptr);
    EXPECT_TRUE(P_UseSpecialLine(player(), wall));

    // The door sector is being lowered as a floor: using its line leaves that mover alone
    line_t* pDoorLine = nullptr;
    for (uint32_t i = 0; i < gNumLines; ++i) {
        if (gpLines[i].backsector == &sectorTagged(4))
            pDoorLine = &gpLines[i];
    }
    ASSERT_NE(pDoorLine, nullptr);
    pDoorLine->special = 1;
    sectorTagged(4).floorheight = units(32);
    line_t tagged = taggedLine(4);
    ASSERT_TRUE(EV_DoFloor(tagged, lowerFloorToLowest));
    const floormove_t& floor = *(const floormove_t*) sectorTagged(4).specialdata;
    P_UseSpecialLine(player(), *pDoorLine);
    EXPECT_EQ(sectorTagged(4).specialdata, &floor);
    EXPECT_EQ(floor.direction, -1);
    for (uint32_t t = 0; t < 20; ++t) tick();
    EXPECT_EQ(sectorTagged(4).floorheight, 0);
    EXPECT_EQ(sectorTagged(4).ceilingheight, units(64));
}

// Two movers on one sector (the donut's ring while it still rises): the first to end leaves the sector busy
// under the other
TEST(MendsTest, TheFirstMoverToEndDoesNotFreeTheSectorUnderTheSecond) {
    Level level(donutSource("floor=0 ceiling=400 tag=2", "floor=64 ceiling=400 tag=1", "floor=200 ceiling=400"));
    sector_t& ring = gpSectors[0];
    line_t ringLine = taggedLine(2), centreLine = taggedLine(1);
    ASSERT_TRUE(EV_DoFloor(ringLine, raiseFloor24));
    ASSERT_TRUE(EV_DoDonut(centreLine));
    const void* const pDonutRing = ring.specialdata;

    for (uint32_t t = 0; t < 10; ++t) tick();
    EXPECT_EQ(ring.specialdata, pDonutRing) << "the raise by 24 has ended";
    EXPECT_FALSE(EV_DoFloor(ringLine, raiseFloor24));
    for (uint32_t t = 0; t < 200; ++t) tick();
    EXPECT_EQ(ring.floorheight, units(200));
    EXPECT_EQ(ring.specialdata, nullptr);
}

// Timed doors: the door that closes after 30 seconds has a top to return to when something is under it;
// a 'close' door bounced by a thing ends open instead of staying busy
TEST(MendsTest, BouncedClosingDoorsEndOpen) {
    Level level(roomWithPad("floor=0 ceiling=100 special=10"));
    sector_t& door = gpSectors[1];
    ASSERT_NE(door.specialdata, nullptr);
    spawnThing(MT_POSSESSED, 192, 192);    // 56 high

    for (uint32_t t = 0; t < 1800; ++t) tick();
    Fixed lowest = door.ceilingheight;
    for (uint32_t t = 0; t < 40; ++t) {
        tick();
        lowest = std::min(lowest, door.ceilingheight);
    }
    EXPECT_GE(lowest, units(56));
    EXPECT_EQ(door.ceilingheight, units(100)) << "back at its top, waiting to try again";
    ASSERT_NE(door.specialdata, nullptr);
    EXPECT_EQ(((const vldoor_t*) door.specialdata)->direction, 0);

    Level second(roomWithPad("floor=0 ceiling=124 tag=3"));
    spawnThing(MT_POSSESSED, 192, 192);
    line_t line = taggedLine(3);
    ASSERT_TRUE(EV_DoDoor(line, vldoor_e::close));
    for (uint32_t t = 0; t < 60; ++t) tick();
    EXPECT_EQ(gpSectors[1].ceilingheight, units(124));
    EXPECT_EQ(gpSectors[1].specialdata, nullptr);
}

// A change-type lift that meets something pushes again on the next tick, never sinking away
TEST(MendsTest, ABlockedChangeLiftRetries) {
    Level level(roomWithPad("floor=0 ceiling=70 tag=5"));
    sector_t& lift = gpSectors[1];
    mobj_t& monster = spawnThing(MT_POSSESSED, 192, 192);    // 56 high: fits up to floor 14
    line_t line = taggedLine(5);
    ASSERT_TRUE(EV_DoPlat(line, raiseAndChange, 32));

    for (uint32_t t = 0; t < 60; ++t) {
        tick();
        EXPECT_GE(lift.floorheight, 0);
        EXPECT_LE(lift.floorheight, units(14));
    }
    EXPECT_EQ(lift.floorheight, units(14));
    EXPECT_EQ(((const plat_t*) lift.specialdata)->status, up);

    P_RemoveMobj(monster);
    for (uint32_t t = 0; t < 30; ++t) tick();
    EXPECT_EQ(lift.floorheight, units(32));
    EXPECT_EQ(lift.specialdata, nullptr);
}

// Movers toward neighbours that do not exist start no move; the raise to the shortest lower texture skips
// numbers past the texture table and saturates its height
TEST(MendsTest, SearchesThatFindNothingStartNoMove) {
    Level level(LONELY);
    line_t line = taggedLine(9);

    for (const floor_e type : { lowerFloor, turboLower, raiseFloorToNearest }) {
        EXPECT_FALSE(EV_DoFloor(line, type)) << type;
    }
    EXPECT_FALSE(EV_DoCeiling(line, raiseToHighest));
    EXPECT_FALSE(EV_DoDoor(line, vldoor_e::normaldoor));
    EXPECT_FALSE(EV_DoDoor(line, vldoor_e::open));
    EXPECT_FALSE(EV_DoPlat(line, raiseToNearestAndChange, 0));
    EXPECT_EQ(sectorTagged(9).specialdata, nullptr);

    // Movers that need no neighbour still run
    EXPECT_TRUE(EV_DoFloor(line, raiseFloor));
    for (uint32_t t = 0; t < 30; ++t) tick();
    EXPECT_EQ(sectorTagged(9).floorheight, units(96));
}

TEST(MendsTest, RaiseToTextureSkipsBadNumbersAndSaturates) {
    Level level(roomWithPad("floor=29000 ceiling=29500 tag=6"));
    sector_t& pad = gpSectors[1];

    // Lower textures: one past the table, one with the no-texture bit
    for (uint32_t i = 0; i < pad.linecount; ++i) {
        for (side_t* pSide : pad.lines[i]->SidePtr) {
            pSide->bottomtexture = (i == 0) ? 0x7FF0 : 0x8001;
        }
    }

    line_t line = taggedLine(6);
    ASSERT_TRUE(EV_DoFloor(line, raiseToTexture));
    const floormove_t& floor = *(const floormove_t*) pad.specialdata;
    EXPECT_EQ(floor.floordestheight, FRACMAX);

    // A real lower texture (the test textures are 64 high) sets the height
    Level second(roomWithPad("floor=0 ceiling=128 tag=6"));
    gpSectors[1].lines[0]->SidePtr[1]->bottomtexture = 3;
    ASSERT_TRUE(EV_DoFloor(line, raiseToTexture));
    EXPECT_EQ(((const floormove_t*) gpSectors[1].specialdata)->floordestheight, units(64));
}

// Steps near the ends of the range saturate instead of overflowing
TEST(MendsTest, PlaneStepsSaturate) {
    Level level(LONELY);
    sector_t& sec = sectorTagged(9);
    sec.ceilingheight = FRACMAX - 5;
    EXPECT_EQ(T_MovePlane(sec, FLOORSPEED, FRACMAX, false, true, 1), moveok);
    EXPECT_EQ(sec.ceilingheight, FRACMAX);
    EXPECT_EQ(T_MovePlane(sec, FLOORSPEED, FRACMAX, false, true, 1), moveok) << "stays at the end of the range";
    EXPECT_EQ(sec.ceilingheight, FRACMAX);
    sec.floorheight = FRACMIN + 5;
    EXPECT_EQ(T_MovePlane(sec, FLOORSPEED, FRACMIN, false, false, -1), moveok);
    EXPECT_EQ(sec.floorheight, FRACMIN);
}

// The donut and the stairs on sectors without the lines they need do nothing
TEST(MendsTest, DonutAndStairsWithoutTheirLines) {
    Level level(LONELY);
    line_t line = taggedLine(9);
    EXPECT_FALSE(EV_DoDonut(line)) << "no line to a ring";
    EXPECT_TRUE(EV_BuildStairs(line)) << "the first step alone";
    for (uint32_t t = 0; t < 10; ++t) tick();
    EXPECT_EQ(sectorTagged(9).floorheight, units(40));

    // A ring with no sector beyond it
    Level second(roomWithPad("floor=64 ceiling=128 tag=9"));
    EXPECT_TRUE(EV_DoDonut(line));
    EXPECT_EQ(gpSectors[0].specialdata, nullptr) << "the room has no outside to rise to";
    EXPECT_EQ(gpSectors[1].specialdata, nullptr);
}

// A button pressed again before it flips back flips back once, to its off texture
TEST(MendsTest, AButtonPressedTwiceDoesNotStickOn) {
    Level level("wall-texture SW1 39\n" + roomWithPad("floor=0 ceiling=128", " wall=SW1"));
    line_t& line = *gpSectors[1].lines[0];
    side_t& side = *line.SidePtr[0];
    side.toptexture = side.midtexture = side.bottomtexture = 39;
    side.toptexture = side.bottomtexture = 0;

    P_ChangeSwitchTexture(line, true);
    EXPECT_EQ(side.midtexture, 44u);
    for (uint32_t t = 0; t < 30; ++t) tick();
    P_ChangeSwitchTexture(line, true);
    EXPECT_EQ(side.midtexture, 44u);
    for (uint32_t t = 0; t < 30; ++t) tick();
    EXPECT_EQ(side.midtexture, 39u);
    for (uint32_t t = 0; t < 120; ++t) tick();
    EXPECT_EQ(side.midtexture, 39u);
}

// Teleports: a one-shot line crossed from behind stays, one crossed from the front is used up even when it
// cannot teleport; a telefrag spares the traveller; a tagged sector without a destination does nothing
TEST(MendsTest, TeleportLinesFromBehindTelefragsAndMissingDestinations) {
    Level level("sector room floor=0 ceiling=128\n  0 0\n  0 256\n  128 256 special=39 tag=7\n  128 0\n  0 0\nend\n"
                "sector pad floor=0 ceiling=128 tag=7\n  128 0\n  128 256\n  256 256\n  256 0\n  128 0\nend\n"
                "sector nowhere floor=0 ceiling=128 tag=8\n  512 0\n  512 256\n  768 256\n  768 0\n  512 0\nend\n"
                "thing 170 128 0 14\n");
    line_t& line = lineWithSpecial(39);
    mobj_t& body = player();

    placeThing(body, 100, 128);
    P_CrossSpecialLine(line, body);
    EXPECT_EQ(line.special, 39u) << "crossed from behind: not used up";

    // The traveller stands next to the destination when it crosses
    placeThing(body, 140, 128);
    const uint32_t health = body.MObjHealth;
    P_CrossSpecialLine(line, body);
    EXPECT_EQ(body.x, units(170));
    EXPECT_EQ(body.MObjHealth, health);
    EXPECT_TRUE(body.flags & MF_SHOOTABLE);
    EXPECT_EQ(line.special, 0u);

    line_t nowhere = line;
    nowhere.tag = 8;
    placeThing(body, 140, 64);
    EXPECT_FALSE(EV_Teleport(nowhere, body));
    EXPECT_EQ(body.x, units(140));
    EXPECT_FALSE(body.flags & MF_TELEPORT);

    // The one-shot line leading nowhere: from behind it stays, from the front it is used up without a move
    line.special = 39;
    line.tag = 8;
    placeThing(body, 100, 64);
    P_CrossSpecialLine(line, body);
    EXPECT_EQ(line.special, 39u);
    placeThing(body, 140, 64);
    P_CrossSpecialLine(line, body);
    EXPECT_EQ(body.x, units(140));
    EXPECT_EQ(line.special, 0u);
}
