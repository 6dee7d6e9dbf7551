// SPDX-License-Identifier: GPL-2.0-or-later
// Hitscan shots: what they hit, where puffs and blood appear, and what stops them
#include "CombatSupport.h"

#include "World/Game.h"
#include "Things/Interactions.h"
#include "Things/Shoot.h"

#include "support/LevelFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {
    using namespace CombatTest;
    using TestSupport::LevelFolder;

    // A room 1024 x 512 with a square pillar from x 500 to 564 across the middle line y = 256
    const std::string PILLAR_ROOM = "defaults floorpic=FLOOR ceilingpic=CEIL wall=WALL\n"
                                    "sector room floor=0 ceiling=128 light=160\n"
                                    "  0 0\n  0 512\n  1024 512\n  1024 0\n  0 0\n"
                                    "loop\n  500 224\n  564 224\n  564 288\n  500 288\n  500 224\n"
                                    "end\n"
                                    "thing 64 256 0 1\n";

    // The same room open to the sky
    const std::string SKY_ROOM = "defaults floorpic=FLOOR ceilingpic=SKY wall=WALL\n"
                                 "sector room floor=0 ceiling=128 light=160\n"
                                 "  0 0\n  0 512\n  1024 512\n  1024 0\n  0 0\n"
                                 "end\n"
                                 "thing 64 256 0 1\n";

    double units(const Fixed value) {
        return (double) value / FRACUNIT;
    }

    // The newest puff, or null
    const mobj_t* lastPuff() {
        const mobj_t* pPuff = nullptr;
        forEachMObj([&](mobj_t& mobj) noexcept {
            if (getMObjType(*mobj.InfoPtr) == MT_PUFF) {
                pPuff = &mobj;
            }
        });
        return pPuff;
    }
}

TEST(ShootTest, TheNearerOfTwoInLineIsHit) {
    LevelFolder level({ { 1, PILLAR_ROOM } });
    TestSupport::startWorldLevel(sk_medium, 1);
    mobj_t& body = *gPlayer.mo;
    mobj_t& zombie = spawnAt(MT_POSSESSED, 400, 256);
    mobj_t& imp = spawnAt(MT_TROOP, 200, 256);

    LineAttack(body, 0, MISSILERANGE, AUTO_AIM_SLOPE, 10);
    EXPECT_EQ(gpLineTarget, &imp);
    EXPECT_EQ(imp.MObjHealth, 50u);
    EXPECT_EQ(zombie.MObjHealth, 20u);

    // Blood appears 10 units in front of where the shot crosses the imp's box diagonal (its centre here)
    ASSERT_EQ(countOf(MT_BLOOD), 1u);
    const mobj_t& blood = *findFirst(MT_BLOOD);
    EXPECT_NEAR(units(blood.x), 200 - 10, 0.25);
    EXPECT_NEAR(units(blood.y), 256, 0.5);

    // Aiming finds the same thing and a slope that ends inside it
    const Fixed slope = AimLineAttack(body, 0, MISSILERANGE);
    EXPECT_EQ(gpLineTarget, &imp);
    const double heightAtImp = 28 + 8 + units(slope) * (200 - 64);
    EXPECT_GT(heightAtImp, 0.0);
    EXPECT_LT(heightAtImp, 56.0);
    TestSupport::stopWorldLevel();
}

TEST(ShootTest, WallsStopShotsWithAPuffInFront) {
    LevelFolder level({ { 1, PILLAR_ROOM } });
    TestSupport::startWorldLevel(sk_medium, 1);
    mobj_t& body = *gPlayer.mo;
    mobj_t& hidden = spawnAt(MT_TROOP, 700, 256);

    // The pillar hides the imp: the shot stops at the pillar's face, 4 units in front of it
    LineAttack(body, 0, MISSILERANGE, AUTO_AIM_SLOPE, 10);
    EXPECT_EQ(gpLineTarget, nullptr);
    EXPECT_EQ(hidden.MObjHealth, 60u);
    const mobj_t* pPuff = lastPuff();
    ASSERT_NE(pPuff, nullptr);
    EXPECT_NEAR(units(pPuff->x), 496, 0.25);
    EXPECT_NEAR(units(pPuff->z), 36, 4.01);

    // A shot that passes over a monster in front (the trace looks at its sight line) is still
    // stopped by the wall behind it
    mobj_t& inFront = spawnAt(MT_POSSESSED, 300, 256);
    LineAttack(body, 0, MISSILERANGE, FRACUNIT / 2, 10);
    EXPECT_EQ(inFront.MObjHealth, 20u);
    EXPECT_EQ(hidden.MObjHealth, 60u);
    EXPECT_EQ(countOf(MT_PUFF), 2u);

    // Aiming at nothing answers 0
    body.angle = ANG90;
    EXPECT_EQ(AimLineAttack(body, ANG90, MISSILERANGE), 0);
    EXPECT_EQ(gpLineTarget, nullptr);
    TestSupport::stopWorldLevel();
}

TEST(ShootTest, NoPuffIntoTheSky) {
    LevelFolder level({ { 1, SKY_ROOM }, { 2, PILLAR_ROOM } });

    struct Case {
        uint32_t map;
        Fixed slope;
        bool bPuff;
    };
    const Case CASES[] = {
        { 1, 0, true },                // Level, into the wall below the sky
        { 1, FRACUNIT / 2, false },    // Steeply up: above the wall's top, into the sky
        { 2, FRACUNIT / 2, true },     // The same shot under a ceiling
    };

    for (const Case& c : CASES) {
        SCOPED_TRACE(std::to_string(c.map) + " " + std::to_string(c.slope));
        TestSupport::startWorldLevel(sk_medium, c.map);
        mobj_t& body = *gPlayer.mo;
        body.angle = ANG90;
        LineAttack(body, ANG90, MISSILERANGE, c.slope, 10);
        EXPECT_EQ(countOf(MT_PUFF), c.bPuff ? 1u : 0u);
        TestSupport::stopWorldLevel();
    }
}

TEST(ShootTest, MeleeRangeAndTheShooterItself) {
    LevelFolder level({ { 1, PILLAR_ROOM } });
    TestSupport::startWorldLevel(sk_medium, 1);
    mobj_t& body = *gPlayer.mo;

    // A punch reaches 70 units: a monster 60 units ahead is hit, one 80 units ahead not
    mobj_t& near = spawnAt(MT_POSSESSED, 64 + 60, 256);
    LineAttack(body, 0, MELEERANGE, AUTO_AIM_SLOPE, 5);
    EXPECT_EQ(near.MObjHealth, 15u);
    P_RemoveMobj(near);

    mobj_t& far = spawnAt(MT_POSSESSED, 64 + 80, 256);
    LineAttack(body, 0, MELEERANGE, AUTO_AIM_SLOPE, 5);
    EXPECT_EQ(far.MObjHealth, 20u);

    // A monster does not shoot itself
    mobj_t& imp = spawnAt(MT_TROOP, 300, 100);
    LineAttack(imp, ANG90, MISSILERANGE, AUTO_AIM_SLOPE, 5);
    EXPECT_EQ(imp.MObjHealth, 60u);
    TestSupport::stopWorldLevel();
}
