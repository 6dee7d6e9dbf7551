// SPDX-License-Identifier: GPL-2.0-or-later
// Monsters: waking, chasing, attacking, dying; barrels; the boss death of map 8
#include "CombatSupport.h"

#include "World/Game.h"
#include "World/BlockMap.h"
#include "Map/MapData.h"
#include "Things/Enemy.h"
#include "Things/Interactions.h"
#include "Things/Player.h"
#include "Things/States.h"
#include "Things/Weapons.h"

#include "support/LevelFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {
    using namespace CombatTest;
    using TestSupport::LevelFolder;

    const std::string ROOM = TestSupport::squareRoomSource(1024);

    // A big room with a square pillar in the middle, from 448 to 576 on both axes
    const std::string PILLAR_ROOM = TestSupport::pillarRoomSource();

    // The boss room: a raised block tagged 666 stands in it
    const std::string BOSS_ROOM = "defaults floorpic=FLOOR ceilingpic=CEIL wall=WALL\n"
                                  "sector room floor=0 ceiling=256 light=160\n"
                                  "  0 0\n  0 1024\n  1024 1024\n  1024 0\n  0 0\n"
                                  "loop\n  800 800\n  900 800\n  900 900\n  800 900\n  800 800\n"
                                  "end\n"
                                  "sector pedestal floor=128 ceiling=256 light=160 tag=666\n"
                                  "  800 800\n  900 800\n  900 900\n  800 900\n  800 800\n"
                                  "end\n"
                                  "thing 64 64 45 1\n";

    bool isAwake(const mobj_t& monster) {
        const state_t* const pSpawn = monster.InfoPtr->spawnstate;
        return (monster.state != pSpawn) && (monster.state->mobjAction != &A_Look);
    }

    const sector_t* sectorWithTag(const uint32_t tag) {
        for (uint32_t i = 0; i < gNumSectors; ++i) {
            if (gpSectors[i].tag == tag)
                return &gpSectors[i];
        }

        return nullptr;
    }
}

TEST(EnemyTest, MonsterInViewWakesWithinItsStaggerBound) {
    // Each kind placed 400 units east of the player, facing him
    struct Case {
        const char* name;
        uint32_t mapType;
    };
    const Case CASES[] = {
        { "zombie", 3004 }, { "shotgun guy", 9 },  { "imp", 3001 },   { "demon", 3002 },
        { "spectre", 58 },  { "cacodemon", 3005 }, { "baron", 3003 }, { "lost soul", 3006 },
    };

    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        LevelFolder level({ { 1, ROOM + "thing 100 512 0 1\nthing 500 512 180 " + std::to_string(c.mapType) + "\n" } });
        TestSupport::startWorldLevel(sk_medium, 1);
        mobj_t* pMonster = nullptr;
        forEachMObj([&](mobj_t& mobj) noexcept {
            if (mobj.flags & MF_COUNTKILL)
                pMonster = &mobj;
        });
        ASSERT_NE(pMonster, nullptr);

        // Staggered spawn time (1 to 21 ticks), the first look finds the player, the second sees him
        const uint32_t bound = (pMonster->InfoPtr->spawnstate->Time + 1) + pMonster->InfoPtr->spawnstate->Time;
        uint32_t tick = 0;

        while ((!isAwake(*pMonster)) && (tick < 200)) {
            TestSupport::runWorldTicks(1);
            tick += 1;
        }

        EXPECT_LE(tick, bound);
        EXPECT_EQ(pMonster->target, gPlayer.mo);
        EXPECT_EQ(pMonster->threshold > 0 || pMonster->MObjHealth == 0, true);
        TestSupport::stopWorldLevel();
    }
}

TEST(EnemyTest, FacingAwayAndHiddenMonstersStayAsleep) {
    LevelFolder level({ { 1,
                          PILLAR_ROOM +
                              "thing 100 512 0 1\n"
                              "thing 300 512 0 3001\n"            // Facing away, 200 units off
                              "thing 800 512 180 3004\n" } });    // Facing the player, behind the pillar
    TestSupport::startWorldLevel(sk_medium, 1);
    mobj_t& imp = *findFirst(MT_TROOP);
    mobj_t& zombie = *findFirst(MT_POSSESSED);

    TestSupport::runWorldTicks(200);
    EXPECT_FALSE(isAwake(imp));
    EXPECT_FALSE(isAwake(zombie));

    // A shot's noise wakes the one that can see, not the one behind the pillar
    NoiseAlert(gPlayer);
    TestSupport::runWorldTicks(100);
    EXPECT_TRUE(isAwake(imp));
    EXPECT_FALSE(isAwake(zombie));
    TestSupport::stopWorldLevel();
}

TEST(EnemyTest, AwakeMonstersAttackThePlayer) {
    struct Case {
        const char* name;
        uint32_t mapType;
        int32_t distance;
    };
    const Case CASES[] = {
        { "zombie shoots", 3004, 300 }, { "shotgun guy shoots", 9, 300 },   { "imp throws", 3001, 300 },
        { "imp claws", 3001, 60 },      { "demon bites", 3002, 200 },       { "cacodemon spits", 3005, 300 },
        { "baron throws", 3003, 300 },  { "lost soul charges", 3006, 300 },
    };

    // Each monster stands a little off the player's line: a monster spawns walking east, and one due
    // east of its target may not turn straight round, so it would walk away to the far wall first
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        LevelFolder level({ { 1,
                              ROOM + "thing 300 512 0 1\nthing " + std::to_string(300 + c.distance) + " 544 180 " +
                                  std::to_string(c.mapType) + "\n" } });
        TestSupport::startWorldLevel(sk_medium, 1);
        gPlayer.AutomapFlags |= AF_GODMODE;
        uint32_t tick = 0;

        while ((gPlayer.damagecount == 0) && (gPlayer.mo->momx == 0) && (gPlayer.mo->momy == 0) && (tick < 1200)) {
            TestSupport::runWorldTicks(1);
            tick += 1;
        }

        EXPECT_LT(tick, 1200u);
        gPlayer.AutomapFlags &= ~AF_GODMODE;
        TestSupport::stopWorldLevel();
    }
}

TEST(EnemyTest, ChaseDirectionsAndTheLostSoulsCharge) {
    LevelFolder level({ { 1, ROOM + "thing 100 100 0 1\n" } });
    TestSupport::startWorldLevel(sk_medium, 1);

    // 10 units east is east; exactly level is no north-south part
    mobj_t& imp = spawnAt(MT_TROOP, 500, 500);
    mobj_t& goal = spawnAt(MT_MISC2, 510, 500);
    goal.flags |= MF_SHOOTABLE;
    imp.target = &goal;
    imp.movedir = DI_NODIR;
    P_NewChaseDir(imp);
    EXPECT_EQ(imp.movedir, (uint32_t) DI_EAST);
    EXPECT_LE(imp.movecount, 15u);

    // Far north-west of it: the diagonal
    imp.movedir = DI_NODIR;
    UnsetThingPosition(goal);
    goal.x = 300 * FRACUNIT;
    goal.y = 800 * FRACUNIT;
    SetThingPosition(goal);
    P_NewChaseDir(imp);
    EXPECT_EQ(imp.movedir, (uint32_t) DI_NORTHWEST);

    // A lost soul charging a target right above it: no flight time, no climb, no division by zero
    mobj_t& skull = spawnAt(MT_SKULL, 700, 700);
    mobj_t& above = spawnAt(MT_TROOP, 700, 700);
    above.z = 100 * FRACUNIT;
    skull.target = &above;
    A_SkullAttack(skull);
    EXPECT_TRUE(skull.flags & MF_SKULLFLY);
    EXPECT_EQ(skull.momz, 0);
    TestSupport::stopWorldLevel();
}

TEST(EnemyTest, BarrelsChain) {
    LevelFolder level({ { 1,
                          ROOM +
                              "thing 100 100 0 1\n"
                              "thing 400 500 0 2035\nthing 460 500 0 2035\nthing 520 500 0 2035\nthing 580 500 0 2035\n"
                              "thing 900 900 0 2035\n" } });
    TestSupport::startWorldLevel(sk_medium, 1);
    ASSERT_EQ(countOf(MT_BARREL), 5u);
    mobj_t& first = *findFirst(MT_BARREL);
    mobj_t& imp = spawnAt(MT_TROOP, 640, 500);

    DamageMObj(first, gPlayer.mo, gPlayer.mo, 20);
    TestSupport::runWorldTicks(400);

    // The four in a row are gone, the far one stands; the imp beside the last took blast damage
    EXPECT_EQ(countOf(MT_BARREL), 1u);
    EXPECT_LT(imp.MObjHealth, 60u);
    EXPECT_EQ(gPlayer.health, 100u);
    TestSupport::stopWorldLevel();
}

TEST(EnemyTest, BossDeathOpensTheExitOnMap8Only) {
    LevelFolder level({ { 8, BOSS_ROOM }, { 9, BOSS_ROOM } });

    for (const uint32_t map : { 8u, 9u }) {
        SCOPED_TRACE(map);
        TestSupport::startWorldLevel(sk_medium, map);
        const sector_t& pedestal = *sectorWithTag(666);
        mobj_t& first = spawnAt(MT_BRUISER, 300, 600);
        mobj_t& second = spawnAt(MT_BRUISER, 600, 300);
        gPlayer.AutomapFlags |= AF_GODMODE;

        // One dead, one alive: the floor stays
        DamageMObj(first, gPlayer.mo, gPlayer.mo, 2000);
        TestSupport::runWorldTicks(300);
        EXPECT_EQ(pedestal.floorheight, 128 * FRACUNIT);

        // The last one dies: on map 8 the tagged floor goes down to its neighbour's
        DamageMObj(second, gPlayer.mo, gPlayer.mo, 2000);
        TestSupport::runWorldTicks(600);
        EXPECT_EQ(pedestal.floorheight, (map == 8) ? 0 : 128 * FRACUNIT);
        gPlayer.AutomapFlags &= ~AF_GODMODE;
        TestSupport::stopWorldLevel();
    }
}
