// SPDX-License-Identifier: GPL-2.0-or-later
// The player's movement, use and sight on small maps, with the figures taken from each map's geometry

#include "support/Scenario.h"
#include "Audio/Sound.h"
#include "World/Game.h"
#include "World/BlockMap.h"
#include "Map/MapData.h"
#include "World/Sight.h"
#include "Things/Info.h"
#include "Things/MapObj.h"
#include "Things/Player.h"
#include "Things/PlayerMove.h"
#include "Things/Slide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace TestSupport;

namespace {
    constexpr double WALL_CLEARANCE = 24.0;    // The slide keeps the body's centre this far from walls

    // Every map needs a player start; scenarios place the player themselves
    std::string withStart(const std::string& source) {
        return source + "thing 64 64 0 1\n";
    }

    double units(const Fixed value) {
        return value / 65536.0;
    }

    std::string rect(const std::string& name, int x1, int y1, int x2, int y2, const std::string& attrs) {
        const auto p = [](int x, int y) { return "  " + std::to_string(x) + " " + std::to_string(y) + "\n"; };
        return "sector " + name + " " + attrs + "\n" + p(x1, y1) + p(x1, y2) + p(x2, y2) + p(x2, y1) + p(x1, y1) +
            "end\n";
    }

    // Rooms in a row along x: [0, 256], a middle piece [256, 256 + middleWidth] and the rest to 768 if any
    std::string threeRooms(const int middleWidth, const std::string& middleAttrs, const int ceiling = 128) {
        const std::string c = " ceiling=" + std::to_string(ceiling);
        return "defaults floorpic=FLOOR ceilingpic=CEIL wall=WALL\n" + rect("near", 0, 0, 256, 256, "floor=0" + c) +
            rect("middle", 256, 0, 256 + middleWidth, 256, middleAttrs) +
            ((256 + middleWidth < 768) ? rect("far", 256 + middleWidth, 0, 768, 256, "floor=0" + c) : "");
    }
}

TEST(MovementTest, AWallStopsTheBodyAtTheClearance) {
    Scenario game(withStart(squareRoomSource(512)));
    game.placePlayer(256, 256, 0);
    game.play("0-179 forward");
    game.run(180);
    EXPECT_NEAR(units(game.body().x), 512 - WALL_CLEARANCE, 0.01);
    EXPECT_NEAR(units(game.body().y), 256.0, 0.5);    // The fine sine of angle 0 is not quite 0
}

TEST(MovementTest, AWalkAtFortyFiveDegreesIntoAWallSlidesAlongItMoreSlowly) {
    constexpr uint32_t TICKS = 60;

    // The same walk in the open for the free speed
    double freeDistance = 0.0;
    {
        Scenario open(withStart(squareRoomSource(1024)));
        open.placePlayer(100, 100, 45);
        open.play("0-59 forward");
        open.run(TICKS);
        freeDistance = std::hypot(units(open.body().x) - 100, units(open.body().y) - 100);
    }

    Scenario game(withStart(squareRoomSource(1024)));
    game.placePlayer(300, 980, 45);
    game.play("0-59 forward");
    game.run(TICKS);
    const double slid = units(game.body().x) - 300;
    EXPECT_NEAR(units(game.body().y), 1024 - WALL_CLEARANCE, 0.01);
    EXPECT_GT(slid, freeDistance * 0.5);
    EXPECT_LT(slid, freeDistance);
}

TEST(MovementTest, StepsUpToTwentyFourUnitsAreClimbed) {
    struct Case {
        int step;
        bool bClimbed;
    };

    for (const Case c : { Case{ 16, true }, Case{ 24, true }, Case{ 25, false }, Case{ 40, false } }) {
        SCOPED_TRACE("step of " + std::to_string(c.step));
        Scenario game(withStart(threeRooms(512, "floor=" + std::to_string(c.step) + " ceiling=128")));
        game.placePlayer(200, 128, 0);
        game.play("0-119 forward");
        game.run(120);

        if (c.bClimbed) {
            EXPECT_GT(units(game.body().x), 300.0);
            EXPECT_EQ(units(game.body().z), c.step);
        } else {
            EXPECT_NEAR(units(game.body().x), 256 - WALL_CLEARANCE, 0.01);
            EXPECT_EQ(units(game.body().z), 0.0);
        }
    }
}

TEST(MovementTest, OpeningsOfFiftySixUnitsArePassed) {
    struct Case {
        int height;
        bool bPassed;
    };

    for (const Case c : { Case{ 64, true }, Case{ 56, true }, Case{ 55, false }, Case{ 40, false } }) {
        SCOPED_TRACE("opening of " + std::to_string(c.height));
        Scenario game(withStart(threeRooms(64, "floor=0 ceiling=" + std::to_string(c.height))));
        game.placePlayer(200, 128, 0);
        game.play("0-119 forward");
        game.run(120);

        if (c.bPassed) {
            EXPECT_GT(units(game.body().x), 400.0);
        } else {
            EXPECT_LT(units(game.body().x), 256.0);
        }
    }
}

TEST(MovementTest, AHardLandingPlaysTheLandingSound) {
    struct Case {
        double height;
        bool bHard;
    };

    // Falling from rest the speed after n ticks is (n + 1) gravities: faster than 14 after about 69 units
    for (const Case c : { Case{ 20, false }, Case{ 60, false }, Case{ 80, true }, Case{ 300, true } }) {
        SCOPED_TRACE("fall of " + std::to_string(c.height));
        Scenario game(withStart(
            "defaults floorpic=FLOOR ceilingpic=CEIL wall=WALL\n" +
            rect("tall", 0, 0, 512, 512, "floor=0 ceiling=512")));
        game.placePlayer(256, 256, 0, c.height);
        game.run(120);
        EXPECT_EQ(units(game.body().z), 0.0);
        EXPECT_EQ(game.soundStarted(sfx_oof), c.bHard);

        if (c.bHard) {
            EXPECT_EQ(game.sounds().size(), 1u);
            EXPECT_DOUBLE_EQ(game.sounds()[0].x, 256.0);
        }
    }
}

TEST(MovementTest, UseReachesAWallWithinItsRange) {
    struct Case {
        double distance;
        bool bReached;
    };

    // The use ray is 70 units long; its length in whole units is what reaches a line
    for (const Case c : { Case{ 30, true }, Case{ 68.5, true }, Case{ 71, false }, Case{ 100, false } }) {
        SCOPED_TRACE("wall at " + std::to_string(c.distance));
        Scenario game(withStart(squareRoomSource(512)));
        game.placePlayer(512 - c.distance, 256, 0);
        game.play("0 use");
        game.run(3);
        EXPECT_EQ(game.soundStarted(sfx_noway), c.bReached);
    }
}

TEST(MovementTest, UseIgnoresOpenLinesAndEmptySpace) {
    // An open two-sided line in front of the player does not stop the use; the wall beyond is out of reach
    Scenario game(withStart(threeRooms(512, "floor=0 ceiling=128")));
    game.placePlayer(226, 128, 0);
    game.play("0 use");
    game.run(3);
    EXPECT_TRUE(game.sounds().empty());
}

TEST(MovementTest, RunningInPlaceTurnsFastestAfterTenTicks) {
    Scenario game(withStart(squareRoomSource(512)));
    game.placePlayer(256, 256, 0);
    game.play("0-30 turn-left run");
    game.run(15);
    const angle_t before = game.body().angle;
    game.run(1);
    EXPECT_EQ(game.body().angle - before, 900u << 16);
    EXPECT_EQ(game.player().turnheld, 10u);
}

TEST(MovementTest, SightOverASill) {
    struct Case {
        const char* pWhat;
        int sill;
        int windowCeiling;
        int roomCeiling;
        bool bVisible;
    };

    // The eye is 42 units up (three quarters of 56); the target's top is 56 units up
    const Case CASES[] = {
        { "a sill below the eyes", 30, 128, 128, true },
        { "a sill above the target", 60, 128, 128, false },
        { "a closed window", 0, 0, 128, false },
        { "a very tall opening", 30, 1800, 2000, true },
    };

    for (const Case& c : CASES) {
        SCOPED_TRACE(c.pWhat);
        const std::string room = " ceiling=" + std::to_string(c.roomCeiling);
        Scenario game(withStart(
            "defaults floorpic=FLOOR ceilingpic=CEIL wall=WALL\n" + rect("near", 0, 0, 256, 256, "floor=0" + room) +
            rect(
                "window",
                256,
                0,
                272,
                256,
                "floor=" + std::to_string(c.sill) + " ceiling=" + std::to_string(c.windowCeiling)) +
            rect("far", 272, 0, 768, 256, "floor=0" + room)));
        game.placePlayer(100, 128, 0);
        const mobj_t& imp = SpawnMObj(600 << 16, 128 << 16, ONFLOORZ, gMObjInfo[MT_TROOP]);
        EXPECT_EQ(CheckSight(game.body(), imp, false), c.bVisible);
        EXPECT_EQ(CheckSight(imp, game.body(), false), c.bVisible);
    }
}

TEST(MovementTest, SightNearTheEyeAndInsideABlockMapWalk) {
    Scenario game(withStart(squareRoomSource(512)));
    game.placePlayer(100, 100, 0);
    const mobj_t& imp = SpawnMObj(400 << 16, 400 << 16, ONFLOORZ, gMObjInfo[MT_TROOP]);

    // A sight check in the middle of a block map walk leaves the walk's visit stamps alone
    static uint32_t sLinesVisited;
    static const mobj_t* spImp;
    spImp = &imp;
    sLinesVisited = 0;
    gValidCount += 1;

    for (uint32_t by = 0; by < gBlockMapHeight; ++by) {
        for (uint32_t bx = 0; bx < gBlockMapWidth; ++bx) {
            BlockLinesIterator(bx, by, [](line_t&) noexcept {
                sLinesVisited += 1;
                EXPECT_TRUE(CheckSight(*gPlayer.mo, *spImp, false));
                return true;
            });
        }
    }

    EXPECT_EQ(sLinesVisited, gNumLines);
}

TEST(MovementTest, AWalkOverLineCountsOnlyInTheTickThatCrossesIt) {
    // The line at x = 256 between the two rooms has a special
    Scenario game(withStart(
        "defaults floorpic=FLOOR ceilingpic=CEIL wall=WALL\n"
        "sector near floor=0 ceiling=128\n  0 0\n  0 256\n  256 256 special=88 tag=1\n  256 0\n  0 0\nend\n" +
        rect("far", 256, 0, 768, 256, "floor=0 ceiling=128")));
    game.placePlayer(200, 128, 0);
    game.play("0-59 forward");
    uint32_t numCrossings = 0;

    for (uint32_t tick = 0; tick < 60; ++tick) {
        const double before = units(game.body().x);
        game.run(1);
        const double after = units(game.body().x);

        if (Slide::gpSpecialLine) {
            numCrossings += 1;
            EXPECT_EQ(Slide::gpSpecialLine->special, 88u);
            EXPECT_LT(before, 256.0);
            EXPECT_GE(after, 256.0);
        }
    }

    EXPECT_EQ(numCrossings, 1u);
    EXPECT_GT(units(game.body().x), 300.0);
}

// A monster standing across an exit line stops the body short of it: the slide's target goes over the line,
// but the body stays on its side and the exit does not fire until the way is clear
TEST(MovementTest, AWalkOverLineBehindAMonsterStandingOnItFiresOnlyOnceCrossed) {
    Scenario game(withStart(
        "defaults floorpic=FLOOR ceilingpic=CEIL wall=WALL\n"
        "sector near floor=0 ceiling=128\n  0 0\n  0 256\n  256 256 special=52\n  256 0\n  0 0\nend\n" +
        rect("far", 256, 0, 768, 256, "floor=0 ceiling=128")));
    mobj_t& zombie = SpawnMObj(276 << 16, 128 << 16, ONFLOORZ, gMObjInfo[MT_POSSESSED]);
    game.placePlayer(236, 128, 0);
    game.body().momx = 24 << 16;

    EXPECT_EQ(game.run(1), ga_nothing);
    ASSERT_NE(Slide::gpSpecialLine, nullptr);
    line_t& exitLine = *Slide::gpSpecialLine;
    EXPECT_LT(units(game.body().x), 256.0 - 16.0);
    EXPECT_EQ(exitLine.special, 52u);

    P_RemoveMobj(zombie);
    game.play("0-59 forward");
    gameaction_e action = ga_nothing;

    for (uint32_t tick = 0; (tick < 60) && (action == ga_nothing); ++tick) {
        action = game.run(1);
    }

    EXPECT_EQ(action, ga_completed);
    EXPECT_GE(units(game.body().x), 256.0);
    EXPECT_EQ(exitLine.special, 0u);
}

TEST(MovementTest, MouseAndControllerAxesDriveLikeTheKeys) {
    // Where the body is and how it faces after a script
    struct Pose {
        double x;
        double y;
        int32_t angle;
    };

    const auto play = [](const std::string& script) {
        Scenario game(withStart(squareRoomSource(1024)));
        game.placePlayer(300, 500, 0);
        game.play(script);
        game.run(40);
        return Pose{ units(game.body().x), units(game.body().y), (int32_t) game.body().angle };
    };

    // A full axis is a held key
    const Pose keys = play("0-29 forward strafe-right");
    const Pose axes = play("0-29 move=-1 strafe=1");
    EXPECT_EQ(keys.x, axes.x);
    EXPECT_EQ(keys.y, axes.y);
    EXPECT_LT(keys.y, 500.0);    // Strafing right while facing east goes south

    const Pose turnKey = play("0-9 turn-right");
    const Pose turnAxis = play("0-9 turn=1");
    EXPECT_EQ(turnKey.angle, turnAxis.angle);
    EXPECT_LT(turnKey.angle, 0);

    // Mouse motion turns right for positive x, in proportion to the sensitivity of config.ini
    const Pose mouse = play("0 mouse-x=15");
    const Pose mouseDouble = play("mouse-turn-sensitivity 2\n0 mouse-x=15");
    EXPECT_LT(mouse.angle, 0);
    EXPECT_NEAR((double) mouseDouble.angle / mouse.angle, 2.0, 0.01);

    // Half an axis is a slower walk
    const Pose half = play("0-29 move=-0.5");
    const Pose full = play("0-29 move=-1");
    EXPECT_GT(half.x, 300.0);
    EXPECT_LT(half.x - 300.0, (full.x - 300.0) * 0.6);
}
