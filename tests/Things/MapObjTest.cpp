// SPDX-License-Identifier: GPL-2.0-or-later
// Map objects on small levels started through the game's own level start
#include "Base/Random.h"
#include "Base/Tables.h"
#include "World/Game.h"
#include "World/BlockMap.h"
#include "Map/MapData.h"
#include "Map/MapUtil.h"
#include "Things/Info.h"
#include "Things/MapObj.h"
#include "Things/Shoot.h"
#include "Things/States.h"

#include "support/LevelFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {
    using TestSupport::LevelFolder;

    // Every kind of a list placed once, by type number
    std::vector<mobjtype_t> typesInWorld() {
        std::vector<mobjtype_t> types;
        forEachMObj([&](mobj_t& mobj) noexcept { types.push_back(getMObjType(*mobj.InfoPtr)); });
        return types;
    }

    uint32_t countOf(const mobjtype_t type) {
        uint32_t count = 0;
        forEachMObj([&](mobj_t& mobj) noexcept { count += (getMObjType(*mobj.InfoPtr) == type); });
        return count;
    }

    mobj_t* findFirst(const mobjtype_t type) {
        mobj_t* pFound = nullptr;
        forEachMObj([&](mobj_t& mobj) noexcept {
            if ((!pFound) && (getMObjType(*mobj.InfoPtr) == type)) {
                pFound = &mobj;
            }
        });
        return pFound;
    }

    const std::string PLACEMENT_MAP = TestSupport::squareRoomSource(1024) +
        "thing 64 64 90 1\n"
        "thing 200 100 0 3004 easy\n"                           // MT_POSSESSED
        "thing 300 100 0 9 normal\n"                            // MT_SHOTGUY
        "thing 400 100 0 3001 hard\n"                           // MT_TROOP
        "thing 500 100 45 3002 easy,normal,hard,ambush\n"       // MT_SERGEANT
        "thing 600 100 0 3005 easy,normal,hard,deathmatch\n"    // MT_HEAD: never
        "thing 700 100 0 3006 0\n"                              // MT_SKULL: on no skill
        "thing 200 300 0 2\n"                                   // Other players' starts and deathmatch starts
        "thing 250 300 0 3\n"
        "thing 300 300 0 4\n"
        "thing 350 300 0 11\n"
        "thing 400 300 0 9999\n"     // Matches no kind
        "thing 500 300 0 53\n"       // MT_MISC41, hangs from the ceiling
        "thing 600 300 0 2014\n"     // MT_MISC2, a counted item
        "thing 700 300 0 2028\n";    // MT_MISC29, lasts forever
}

TEST(MapObjTest, PlacementBySkillAndFlags) {
    LevelFolder level({ { 1, PLACEMENT_MAP } });

    struct Case {
        skill_e skill;
        bool bEasy, bNormal, bHard;
    };
    const Case CASES[] = {
        { sk_baby, true, false, false }, { sk_easy, true, false, false },      { sk_medium, false, true, false },
        { sk_hard, false, false, true }, { sk_nightmare, false, false, true },
    };

    for (const Case& c : CASES) {
        SCOPED_TRACE("skill " + std::to_string((int) c.skill));
        TestSupport::startWorldLevel(c.skill, 1);
        EXPECT_EQ(countOf(MT_POSSESSED), c.bEasy ? 1u : 0u);
        EXPECT_EQ(countOf(MT_SHOTGUY), c.bNormal ? 1u : 0u);
        EXPECT_EQ(countOf(MT_TROOP), c.bHard ? 1u : 0u);
        EXPECT_EQ(countOf(MT_SERGEANT), 1u);
        EXPECT_EQ(countOf(MT_HEAD), 0u);
        EXPECT_EQ(countOf(MT_SKULL), 0u);
        EXPECT_EQ(countOf(MT_PLAYER), 1u);
        EXPECT_EQ(typesInWorld().size(), 5u + (c.bEasy + c.bNormal + c.bHard));

        // Counted monsters and items
        EXPECT_EQ(gTotalKillsInLevel, 2u);
        EXPECT_EQ(gItemsFoundInLevel, 1u);

        const mobj_t& demon = *findFirst(MT_SERGEANT);
        EXPECT_EQ(demon.flags, gMObjInfo[MT_SERGEANT].flags | MF_AMBUSH);
        EXPECT_EQ(demon.angle, ANG45);
        EXPECT_EQ(demon.z, 0);

        const mobj_t& hanging = *findFirst(MT_MISC41);
        EXPECT_EQ(hanging.z, (128 - 52) * FRACUNIT);
        EXPECT_EQ(hanging.z + hanging.height, hanging.ceilingz);

        const mobj_t& column = *findFirst(MT_MISC29);
        EXPECT_EQ(column.tics, TIME_INF);

        // The player's body and start
        ASSERT_NE(gPlayer.mo, nullptr);
        EXPECT_EQ(gPlayer.mo->player, &gPlayer);
        EXPECT_EQ(gPlayer.mo->angle, ANG90);
        EXPECT_EQ(gPlayer.playerstate, PST_LIVE);
        EXPECT_EQ(gPlayer.viewz, VIEWHEIGHT);
        EXPECT_EQ(gPlayerStarts.x, 64 * FRACUNIT);
        TestSupport::stopWorldLevel();
    }
}

TEST(MapObjTest, SpawnStaggerStaysWithinTheStateTime) {
    // Ten identical animated items: each starts 1 to Time + 1 ticks into its first state, whatever the seed
    std::string source = TestSupport::squareRoomSource(1024) + "thing 64 64 0 1\n";
    for (int i = 0; i < 10; ++i) {
        source += "thing " + std::to_string(100 + i * 80) + " 500 0 2014\n";    // S_BON1, 12 ticks
    }

    LevelFolder level({ { 1, source } });
    const uint32_t time = gStates[S_BON1].Time;
    std::map<uint32_t, uint32_t> seen;

    for (uint32_t seed = 0; seed < 60; ++seed) {
        Random::forceRunSeed(seed);
        TestSupport::startWorldLevel(sk_medium, 1);
        forEachMObj([&](mobj_t& mobj) noexcept {
            if (mobj.InfoPtr == &gMObjInfo[MT_MISC2]) {
                EXPECT_GE(mobj.tics, 1u);
                EXPECT_LE(mobj.tics, time + 1);
                seen[mobj.tics] += 1;
            }
        });
        TestSupport::stopWorldLevel();
    }

    Random::clearRunSeed();
    EXPECT_EQ(seen.size(), time + 1) << "every start from 1 to Time + 1 occurs";
}

TEST(MapObjTest, ThingsAnimateThroughTheirStates) {
    LevelFolder level({ { 1, TestSupport::squareRoomSource(512) + "thing 64 64 0 1\nthing 200 200 0 2014\n" } });
    TestSupport::startWorldLevel(sk_medium, 1);
    mobj_t& bonus = *findFirst(MT_MISC2);
    bonus.tics = 1;

    // The next tick enters S_BON1A for its full time, then S_BON1B
    TestSupport::runWorldTicks(1);
    EXPECT_EQ(bonus.state, &gStates[S_BON1A]);
    EXPECT_EQ(bonus.tics, gStates[S_BON1A].Time);
    TestSupport::runWorldTicks(gStates[S_BON1A].Time);
    EXPECT_EQ(bonus.state, &gStates[S_BON1B]);

    // The player's body is not advanced by the map object pass
    EXPECT_EQ(gPlayer.mo->state, &gStates[S_PLAY]);
    TestSupport::stopWorldLevel();
}

TEST(MapObjTest, PuffsAndBlood) {
    LevelFolder level({ { 1, TestSupport::squareRoomSource(512) + "thing 64 64 0 1\n" } });
    TestSupport::startWorldLevel(sk_medium, 1);

    struct BloodCase {
        uint32_t damage;
        statenum_t state;
    };
    for (const BloodCase& c : { BloodCase{ 20, S_BLOOD1 },
                                BloodCase{ 13, S_BLOOD1 },
                                BloodCase{ 12, S_BLOOD2 },
                                BloodCase{ 10, S_BLOOD2 },
                                BloodCase{ 9, S_BLOOD2 },
                                BloodCase{ 8, S_BLOOD3 },
                                BloodCase{ 5, S_BLOOD3 } }) {
        P_SpawnBlood(100 * FRACUNIT, 100 * FRACUNIT, 32 * FRACUNIT, c.damage);
        const mobj_t& blood = *gMObjHead.prev;
        EXPECT_EQ(blood.state, &gStates[c.state]) << "damage " << c.damage;
        EXPECT_EQ(blood.momz, 2 * FRACUNIT);
        EXPECT_LE(std::abs(blood.z - 32 * FRACUNIT), 256 * 1024);
    }

    gAttackRange = MISSILERANGE;
    P_SpawnPuff(100 * FRACUNIT, 100 * FRACUNIT, 32 * FRACUNIT);
    EXPECT_EQ(gMObjHead.prev->state, &gStates[S_PUFF1]);
    EXPECT_EQ(gMObjHead.prev->momz, FRACUNIT);

    gAttackRange = MELEERANGE;
    P_SpawnPuff(100 * FRACUNIT, 100 * FRACUNIT, 32 * FRACUNIT);
    EXPECT_EQ(gMObjHead.prev->state, &gStates[S_PUFF3]);
    gAttackRange = 0;

    // Puffs and blood run out and disappear
    TestSupport::runWorldTicks(200);
    EXPECT_EQ(countOf(MT_PUFF) + countOf(MT_BLOOD), 0u);
    TestSupport::stopWorldLevel();
}

TEST(MapObjTest, Missiles) {
    // The player faces north, away from the imp east of him
    LevelFolder level({ { 1, TestSupport::squareRoomSource(1024) + "thing 64 64 90 1\nthing 800 64 180 3001\n" } });
    TestSupport::startWorldLevel(sk_medium, 1);
    mobj_t& player = *gPlayer.mo;
    mobj_t& imp = *findFirst(MT_TROOP);

    // The player aiming at nothing fires flat along his facing, a launch tick ahead of his body
    SpawnPlayerMissile(player, gMObjInfo[MT_ROCKET]);
    const mobj_t& rocket = *gMObjHead.prev;
    const uint32_t north = ANG90 >> ANGLETOFINESHIFT;
    EXPECT_EQ(rocket.target, &player);
    EXPECT_EQ(rocket.momz, 0);
    EXPECT_EQ(rocket.momx, 40 * gFineCosine[north]);
    EXPECT_EQ(rocket.momy, 40 * gFineSine[north]);
    EXPECT_EQ(rocket.y, player.y + rocket.momy / 2);
    EXPECT_EQ(rocket.z, player.z + 32 * FRACUNIT);

    // A monster's missile heads for its target and climbs or falls to reach its height in time
    player.z = 100 * FRACUNIT;
    P_SpawnMissile(imp, player, gMObjInfo[MT_TROOPSHOT]);
    const mobj_t& ball = *gMObjHead.prev;
    EXPECT_EQ(ball.target, &imp);
    EXPECT_NEAR((double) ball.angle, (double) ANG180, 1.0);
    EXPECT_LT(ball.momx, 0);
    const int32_t ticks = (736 * FRACUNIT) / (20 * FRACUNIT);
    EXPECT_EQ(ball.momz, (player.z - imp.z) / ticks);
    player.z = 0;

    // An exploding missile stops and shows its explosion
    mobj_t& flying = *gMObjHead.prev;
    ExplodeMissile(flying);
    EXPECT_EQ(flying.momx, 0);
    EXPECT_FALSE(flying.flags & MF_MISSILE);
    EXPECT_EQ(flying.state, &gStates[S_TBALLX1]);
    TestSupport::stopWorldLevel();
}

TEST(MapObjTest, MissileLaunchedIntoAWallExplodesWhereItStands) {
    // A pillar from 448 to 576 on both axes; the player stands 18 units before one of its faces,
    // facing it
    const std::string pillarRoom = TestSupport::pillarRoomSource() + "thing 64 64 0 1\n";
    LevelFolder level({ { 1, pillarRoom } });

    struct Case {
        double x, y, angle;
    };
    const Case CASES[] = { { 430, 512, 0 },   { 594, 512, 180 }, { 512, 430, 90 },
                           { 512, 594, 270 }, { 430, 460, 0 },   { 594, 560, 180 } };

    for (const Case& c : CASES) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
        TestSupport::startWorldLevel(sk_medium, 1);
        mobj_t& player = *gPlayer.mo;
        UnsetThingPosition(player);
        player.x = (Fixed) (c.x * FRACUNIT);
        player.y = (Fixed) (c.y * FRACUNIT);
        SetThingPosition(player);
        player.angle = (angle_t) (c.angle / 360.0 * 4294967296.0);

        // The launch tick takes the rocket 20 units on, into the pillar: it explodes there at once, and
        // is linked into the subsector under that point
        SpawnPlayerMissile(player, gMObjInfo[MT_ROCKET]);
        const mobj_t& rocket = *gMObjHead.prev;
        EXPECT_FALSE(rocket.flags & MF_MISSILE);
        EXPECT_EQ(rocket.momx, 0);
        EXPECT_NEAR(std::hypot((double) (rocket.x - player.x), (double) (rocket.y - player.y)), 20.0 * FRACUNIT, 64);
        EXPECT_EQ(&PointInSubsector(rocket.x, rocket.y), rocket.subsector);
        TestSupport::stopWorldLevel();
    }
}

TEST(MapObjTest, RemovedObjectsLeaveNoReferences) {
    LevelFolder level(
        { { 1,
            TestSupport::squareRoomSource(512) + "thing 64 64 0 1\nthing 300 300 0 3006\nthing 200 300 0 3001\n" } });
    TestSupport::startWorldLevel(sk_medium, 1);
    mobj_t& skull = *findFirst(MT_SKULL);
    mobj_t& imp = *findFirst(MT_TROOP);

    // A lost soul that hurt the player and the imp, and made noise, dies and disappears
    imp.target = &skull;
    gPlayer.attacker = &skull;
    gpSectors[0].soundtarget = &skull;
    SetMObjState(skull, &gStates[S_SKULL_DIE6]);
    TestSupport::runWorldTicks(gStates[S_SKULL_DIE6].Time + 1);

    EXPECT_EQ(countOf(MT_SKULL), 0u);

    // The idle imp looks for the player again once its target is gone
    EXPECT_TRUE((imp.target == nullptr) || (imp.target == gPlayer.mo));
    EXPECT_EQ(gPlayer.attacker, nullptr);
    EXPECT_EQ(gpSectors[0].soundtarget, nullptr);

    // The sector and block map lists no longer hold it
    for (mobj_t* pThing = gpSectors[0].thinglist; pThing; pThing = pThing->snext) {
        EXPECT_NE(pThing->InfoPtr, &gMObjInfo[MT_SKULL]);
    }

    TestSupport::stopWorldLevel();
}
