// SPDX-License-Identifier: GPL-2.0-or-later
// Blasts: damage falls with distance from the blast, walls shield, the shooter is not spared
#include "World/Game.h"
#include "World/RadiusAttack.h"
#include "Things/Info.h"
#include "Things/MapObj.h"

#include "support/LevelFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {
    using TestSupport::LevelFolder;

    // A room with a square pillar from 448 to 576 on both axes
    const std::string PILLAR_ROOM = TestSupport::pillarRoomSource() + "thing 64 64 0 1\n";

    mobj_t& spawnAt(const mobjtype_t type, const int32_t x, const int32_t y) {
        return SpawnMObj(x * FRACUNIT, y * FRACUNIT, ONFLOORZ, gMObjInfo[type]);
    }
}

TEST(RadiusAttackTest, DamageFallsWithDistanceFromTheEdge) {
    LevelFolder level({ { 1, PILLAR_ROOM } });
    TestSupport::startWorldLevel(sk_medium, 1);

    // A baron (radius 24) whose edge is d units from the blast takes 128 - d
    struct Case {
        int32_t edgeDistance;
        uint32_t damage;
    };
    const Case CASES[] = { { 0, 128 }, { 100, 28 }, { 127, 1 }, { 128, 0 }, { 200, 0 } };

    for (const Case& c : CASES) {
        SCOPED_TRACE(c.edgeDistance);
        mobj_t& spot = spawnAt(MT_BARREL, 200, 200);
        spot.flags &= ~MF_SHOOTABLE;
        mobj_t& baron = spawnAt(MT_BRUISER, 200 + 24 + c.edgeDistance, 200);
        RadiusAttack(spot, nullptr, 128);
        EXPECT_EQ(1000u - baron.MObjHealth, c.damage);
        P_RemoveMobj(baron);
        P_RemoveMobj(spot);
    }

    TestSupport::stopWorldLevel();
}

TEST(RadiusAttackTest, PillarShieldsAndTheShooterIsHurt) {
    LevelFolder level({ { 1, PILLAR_ROOM } });
    TestSupport::startWorldLevel(sk_medium, 1);

    // The blast west of the pillar; one baron beside it in the open, one hidden east of the pillar
    mobj_t& spot = spawnAt(MT_BARREL, 420, 512);
    spot.flags &= ~MF_SHOOTABLE;
    mobj_t& open = spawnAt(MT_BRUISER, 420, 420);
    mobj_t& hidden = spawnAt(MT_BRUISER, 600, 512);
    RadiusAttack(spot, nullptr, 256);
    EXPECT_LT(open.MObjHealth, 1000u);
    EXPECT_EQ(hidden.MObjHealth, 1000u);

    // The player's own rocket hurts him, and the blast pushes him away from it
    mobj_t& body = *gPlayer.mo;
    mobj_t& rocket = spawnAt(MT_ROCKET, 100, 64);
    rocket.flags &= ~MF_SHOOTABLE;
    RadiusAttack(rocket, &body, 128);
    EXPECT_LT(gPlayer.health, 100u);
    EXPECT_EQ(gPlayer.attacker, &body);
    EXPECT_LT(body.momx, 0);
    TestSupport::stopWorldLevel();
}
