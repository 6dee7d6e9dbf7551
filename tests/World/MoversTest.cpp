// SPDX-License-Identifier: GPL-2.0-or-later
// Lifts, crushers, stairs, the donut and floor changers on small levels
#include "WorldLevel.h"

#include "World/Ceiling.h"
#include "World/Floor.h"
#include "World/LineSpecials.h"
#include "World/Plats.h"
#include "Things/States.h"

#include <vector>

using namespace WorldTest;

namespace {
    // A room with a square sector of the given settings in its middle (128..256 on both axes), and a second
    // square beside it (320..448), each with their own source settings
    std::string roomWithPads(const std::string& pad1, const std::string& pad2 = "floor=0 ceiling=128") {
        return "sector room floor=0 ceiling=128\n  0 0\n  0 512\n  512 512\n  512 0\n  0 0\n"
               "loop\n  128 128\n  256 128\n  256 256\n  128 256\n  128 128\n"
               "loop\n  320 128\n  448 128\n  448 256\n  320 256\n  320 128\nend\n"
               "sector pad1 " +
            pad1 +
            "\n  128 128\n  128 256\n  256 256\n  256 128\n  128 128\nend\n"
            "sector pad2 " +
            pad2 + "\n  320 128\n  320 256\n  448 256\n  448 128\n  320 128\nend\n";
    }

    line_t taggedLine(const uint32_t tag) {
        line_t line = {};
        line.tag = tag;
        line.frontsector = &gpSectors[0];
        return line;
    }
}

// A lift of 64 units at 4 x PLATSPEED (8) lowers in 8 steps, the ninth arriving (an exact multiple costs a
// tick), waits PLATWAIT (180) and returns the same way, then ends
TEST(MoversTest, LiftLowersWaitsAndReturnsOnItsTicks) {
    Level level(roomWithPads("floor=64 ceiling=128 tag=1"));
    sector_t& lift = sectorTagged(1);
    line_t line = taggedLine(1);
    ASSERT_TRUE(EV_DoPlat(line, downWaitUpStay, 0));

    const uint32_t down = 64 / 8 + 1;
    const uint32_t upStart = down + 180;
    const uint32_t top = upStart + 64 / 8 + 1;

    const struct {
        uint32_t tick;
        int32_t floor;
        bool bBusy;
    } EXPECTED[] = {
        { 1, 56, true },      { down - 1, 0, true },    { down, 0, true },     { upStart - 1, 0, true },
        { upStart, 0, true }, { upStart + 1, 8, true }, { top - 1, 64, true }, { top, 64, false },
    };

    uint32_t t = 0;
    for (const auto& e : EXPECTED) {
        while (t < e.tick) {
            tick();
            ++t;
        }
        EXPECT_EQ(lift.floorheight, units(e.floor)) << "tick " << t;
        EXPECT_EQ(lift.specialdata != nullptr, e.bBusy) << "tick " << t;
    }
}

// A lift under a low lintel meets a monster on its way up: it goes back down and waits its full time again
TEST(MoversTest, ABlockedLiftGoesBackDownAndWaitsAgain) {
    Level level(roomWithPads("floor=64 ceiling=100 tag=1"));
    sector_t& lift = sectorTagged(1);
    line_t line = taggedLine(1);
    EV_DoPlat(line, downWaitUpStay, 0);

    for (uint32_t t = 0; t < 9 + 180; ++t) tick();
    ASSERT_EQ(lift.floorheight, 0);
    spawnThing(MT_POSSESSED, 192, 192);    // 56 high: fits up to floor 44

    Fixed highest = 0;
    uint32_t backDown = 0;
    for (uint32_t t = 1; t < 40; ++t) {
        tick();
        highest = std::max(highest, lift.floorheight);
        if ((highest > 0) && (lift.floorheight == 0)) {
            backDown = t;
            break;
        }
    }

    EXPECT_EQ(highest, units(40)) << "the step to 48 is undone";
    ASSERT_GT(backDown, 0u);
    const plat_t& plat = *(const plat_t*) lift.specialdata;

    // Arrives one tick after landing exactly on 0, then waits 180 ticks
    tick();
    EXPECT_EQ(plat.status, waiting);
    for (uint32_t t = 0; t < 179; ++t) tick();
    EXPECT_EQ(plat.status, waiting);
    tick();
    EXPECT_EQ(plat.status, up);
}

// A perpetual lift runs between its lowest and highest neighbour floors until stopped, and starts again where
// it stopped when triggered again
TEST(MoversTest, PerpetualLiftStopsAndRestarts) {
    Level level(roomWithPads("floor=32 ceiling=160 tag=1", "floor=64 ceiling=160"));
    sector_t& lift = sectorTagged(1);
    line_t line = taggedLine(1);
    ASSERT_TRUE(EV_DoPlat(line, perpetualRaise, 0));
    const plat_t& plat = *(const plat_t*) lift.specialdata;
    EXPECT_EQ(plat.low, 0);
    EXPECT_EQ(plat.high, 32 * FRACUNIT);

    Fixed lowest = lift.floorheight, highest = lift.floorheight;
    for (uint32_t t = 0; t < 600; ++t) {
        tick();
        lowest = std::min(lowest, lift.floorheight);
        highest = std::max(highest, lift.floorheight);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, units(32));

    for (uint32_t t = 0; t < 3; ++t) tick();
    EV_StopPlat(line);
    const plat_e before = plat.oldstatus;
    const Fixed stoppedAt = lift.floorheight;
    for (uint32_t t = 0; t < 100; ++t) tick();
    EXPECT_EQ(lift.floorheight, stoppedAt);
    EXPECT_EQ(plat.status, in_stasis);

    EXPECT_FALSE(EV_DoPlat(line, perpetualRaise, 0)) << "no new lift: the frozen one resumes";
    EXPECT_EQ(plat.status, before);
}

// A crusher squeezes what is under it: 10 damage on every tick of the four-times-a-second flag while it does
// not fit, slowing to an eighth of CEILSPEED; a corpse turns to gibs and a dropped item is destroyed
TEST(MoversTest, CrusherDamagesOnTheSlowTicksGibsCorpsesAndDestroysDroppedItems) {
    Level level(roomWithPads("floor=0 ceiling=128 tag=1", "floor=0 ceiling=128 tag=2"));
    mobj_t& monster = spawnThing(MT_BRUISER, 192, 192);    // 64 high, 1000 health
    mobj_t& corpse = spawnThing(MT_POSSESSED, 384, 160);
    mobj_t& clip = spawnThing(MT_CLIP, 384, 224);
    clip.flags |= MF_DROPPED;
    const uint32_t clipGuid = clip.guid;
    corpse.MObjHealth = 0;
    corpse.flags &= ~MF_SHOOTABLE;

    line_t line1 = taggedLine(1), line2 = taggedLine(2);
    ASSERT_TRUE(EV_DoCeiling(line1, crushAndRaise));
    ASSERT_TRUE(EV_DoCeiling(line2, lowerAndCrush));
    const ceiling_t& crusher = *(const ceiling_t*) sectorTagged(1).specialdata;

    std::vector<uint32_t> hurtTicks;
    uint32_t health = monster.MObjHealth;
    for (uint32_t t = 1; t <= 150; ++t) {
        tick();
        if (monster.MObjHealth != health) {
            EXPECT_EQ(health - monster.MObjHealth, 10u) << "tick " << t;
            health = monster.MObjHealth;
            hurtTicks.push_back(t);
        }
    }

    // 128 - 2k is below 64 from k = 33 on; the flag is set on every 15th tick
    EXPECT_EQ(crusher.speed, CEILSPEED / 8);
    EXPECT_EQ(hurtTicks, (std::vector<uint32_t>{ 45, 60, 75, 90, 105, 120, 135, 150 }));
    EXPECT_EQ(corpse.state, &gStates[S_GIBS]);
    EXPECT_EQ(corpse.height, 0);
    EXPECT_FALSE(corpse.flags & MF_SOLID);

    bool bClipLeft = false;
    forEachMObj([&](mobj_t& mobj) noexcept { bClipLeft |= (mobj.guid == clipGuid); });
    EXPECT_FALSE(bClipLeft);
}

// A paused crusher resumes in the direction it had; a crusher without crushing (lowerAndCrush) stops at a
// monster and does not hurt it
TEST(MoversTest, PausedCrusherResumesItsDirection) {
    Level level(roomWithPads("floor=0 ceiling=128 tag=1"));
    line_t line = taggedLine(1);
    sector_t& sec = sectorTagged(1);
    ASSERT_TRUE(EV_DoCeiling(line, fastCrushAndRaise));
    const ceiling_t& crusher = *(const ceiling_t*) sec.specialdata;

    // Down at 4 per tick to the floor (33 ticks), then up
    for (uint32_t t = 0; t < 40; ++t) tick();
    ASSERT_EQ(crusher.direction, 1);
    EXPECT_TRUE(EV_CeilingCrushStop(line));
    EXPECT_FALSE(EV_CeilingCrushStop(line));
    const Fixed pausedAt = sec.ceilingheight;
    for (uint32_t t = 0; t < 20; ++t) tick();
    EXPECT_EQ(sec.ceilingheight, pausedAt);

    EXPECT_FALSE(EV_DoCeiling(line, fastCrushAndRaise)) << "the paused one resumes, no new one starts";
    EXPECT_EQ(crusher.direction, 1);
    tick();
    EXPECT_EQ(sec.ceilingheight, pausedAt + 4 * FRACUNIT);
}

// Stairs rise 8 units per step at 1.5 units per tick through the steps led from front to back with the same
// flat; a step already moving is passed over, and here, with no other way on, ends the stairs
TEST(MoversTest, StairsRiseStepByStep) {
    Level level(
        "sector room floor=0 ceiling=200\n  0 0\n  0 256\n  64 256\n  64 0\n  0 0\nend\n"
        "sector s1 floor=0 ceiling=200 tag=1\n  64 0\n  64 256\n  96 256\n  96 0\n  64 0\nend\n"
        "sector s2 floor=0 ceiling=200\n  96 0\n  96 256\n  128 256\n  128 0\n  96 0\nend\n"
        "sector s3 floor=0 ceiling=200 tag=2\n  128 0\n  128 256\n  160 256\n  160 0\n  128 0\nend\n"
        "sector s4 floor=0 ceiling=200\n  160 0\n  160 256\n  192 256\n  192 0\n  160 0\nend\n"
        "sector other floor=0 ceiling=200 floorpic=CEIL\n  192 0\n  192 256\n  224 256\n  224 0\n  192 0\nend\n");

    line_t busy = taggedLine(2);
    ASSERT_TRUE(EV_DoFloor(busy, raiseFloor24));
    line_t line = taggedLine(1);
    ASSERT_TRUE(EV_BuildStairs(line));
    EXPECT_EQ(gpSectors[4].specialdata, nullptr);

    for (uint32_t t = 0; t < 400; ++t) tick();
    EXPECT_EQ(sectorTagged(1).floorheight, units(8));
    EXPECT_EQ(gpSectors[2].floorheight, units(16));
    EXPECT_EQ(sectorTagged(2).floorheight, units(24)) << "its own mover";
    EXPECT_EQ(gpSectors[4].floorheight, 0);
    EXPECT_EQ(gpSectors[5].floorheight, 0);
}

// The donut: the ring rises to the floor outside it and takes its flat and special 0; the centre lowers to
// the same height
TEST(MoversTest, DonutRaisesTheRingAndLowersTheCentre) {
    Level level(donutSource(
        "floor=0 ceiling=200 special=7", "floor=64 ceiling=200 tag=1", "floor=32 ceiling=200 floorpic=CEIL"));

    line_t line = taggedLine(1);
    ASSERT_TRUE(EV_DoDonut(line));
    for (uint32_t t = 0; t < 100; ++t) tick();
    const sector_t& ring = gpSectors[0];
    EXPECT_EQ(ring.floorheight, units(32));
    EXPECT_EQ(ring.FloorPic, 1u);
    EXPECT_EQ(ring.special, 0u);
    EXPECT_EQ(sectorTagged(1).floorheight, units(32));
    EXPECT_EQ(ring.specialdata, nullptr);
    EXPECT_EQ(sectorTagged(1).specialdata, nullptr);
}

// Floor changers: final heights, flats and specials
TEST(MoversTest, FloorChangersTakeFlatsAndSpecials) {
    const struct {
        floor_e type;
        int32_t floor;
        int32_t expectFloor;
        uint32_t expectPic;
        uint32_t expectSpecial;
    } CASES[] = {
        // The pad's one neighbour is the room: floor 0, ceiling 128
        { lowerFloor, 64, 0, 0, 0 },    // Highest neighbour floor
        { lowerFloorToLowest, 64, 0, 0, 0 },
        { turboLower, 64, 8, 0, 0 },             // Highest + 8
        { raiseFloor, 0, 128, 0, 0 },            // Lowest neighbour ceiling, below its own 160
        { raiseFloorToNearest, -8, 0, 0, 0 },    // Next higher neighbour floor
        { lowerAndChange, 64, 0, 0, 0 },         // The room's flat and special
        { raiseFloor24, 0, 24, 0, 0 },
        { raiseFloor24AndChange, 0, 24, 1, 5 },    // From the line's front sector (pad2), at once
    };

    for (const auto& c : CASES) {
        Level level(roomWithPads(
            "floor=" + std::to_string(c.floor) + " ceiling=160 tag=1", "floor=32 ceiling=120 floorpic=CEIL special=5"));
        line_t line = taggedLine(1);
        line.frontsector = &gpSectors[2];
        ASSERT_TRUE(EV_DoFloor(line, c.type)) << c.type;
        for (uint32_t t = 0; t < 200; ++t) tick();
        const sector_t& sec = sectorTagged(1);
        EXPECT_EQ(sec.floorheight, units(c.expectFloor)) << c.type;
        EXPECT_EQ(sec.FloorPic, c.expectPic) << c.type;
        EXPECT_EQ(sec.special, c.expectSpecial) << c.type;
        EXPECT_EQ(sec.specialdata, nullptr) << c.type;
    }
}

// Lowering and changing beside a damaging liquid takes the liquid's flat and special when it arrives
TEST(MoversTest, LowerAndChangeTakesTheLiquidsFlatAndSpecial) {
    Level level("sector room floor=0 ceiling=128\n  0 0\n  0 512\n  512 512\n  512 0\n  0 0\n"
                "loop\n  128 128\n  384 128\n  384 256\n  128 256\n  128 128\nend\n"
                "sector pad floor=64 ceiling=160 tag=1\n  128 128\n  128 256\n  256 256\n  256 128\n  128 128\nend\n"
                "sector liquid floor=-16 ceiling=160 floorpic=CEIL special=5\n  256 128\n  256 256\n  384 256\n  384 "
                "128\n  256 128\nend\n");
    line_t line = taggedLine(1);
    ASSERT_TRUE(EV_DoFloor(line, lowerAndChange));
    const sector_t& sec = sectorTagged(1);
    tick();
    EXPECT_EQ(sec.FloorPic, 0u) << "the flat changes at the end";
    EXPECT_EQ(sec.special, 0u);
    for (uint32_t t = 0; t < 100; ++t) tick();
    EXPECT_EQ(sec.floorheight, units(-16));
    EXPECT_EQ(sec.FloorPic, 1u);
    EXPECT_EQ(sec.special, 5u);
}
