// SPDX-License-Identifier: GPL-2.0-or-later
// Damage: push, armour, invulnerability, pain and retaliation, kills, drops, and removal of the dead
#include "CombatSupport.h"

#include "Base/Random.h"
#include "Base/Tables.h"
#include "World/Game.h"
#include "Things/Interactions.h"
#include "Things/Player.h"
#include "Things/States.h"
#include "Things/StatusBarRequests.h"

#include "support/LevelFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {
    using namespace CombatTest;
    using TestSupport::LevelFolder;

    const std::string ROOM = TestSupport::squareRoomSource(1024) + "thing 64 64 0 1\n";
}

TEST(DamageTest, DamageThatReachesHealthKills) {
    LevelFolder level({ { 1, ROOM } });
    TestSupport::startWorldLevel(sk_medium, 1);

    // The imp has 60 health: 59 leaves it alive with 1, the next 1 kills it
    mobj_t& imp = spawnAt(MT_TROOP, 300, 300);
    DamageMObj(imp, nullptr, nullptr, 59);
    EXPECT_EQ(imp.MObjHealth, 1u);
    EXPECT_TRUE(imp.flags & MF_SHOOTABLE);
    DamageMObj(imp, nullptr, nullptr, 1);
    EXPECT_EQ(imp.MObjHealth, 0u);
    EXPECT_FALSE(imp.flags & MF_SHOOTABLE);
    EXPECT_TRUE(imp.flags & MF_CORPSE);
    EXPECT_EQ(imp.height, 14 * FRACUNIT);
    EXPECT_EQ(gPlayer.killcount, 1u);

    // A corpse takes no more damage
    DamageMObj(imp, nullptr, nullptr, 1000);
    EXPECT_EQ(gPlayer.killcount, 1u);

    // Overkill of at least the spawn health gibs, where the kind has a gibbing death
    struct Case {
        mobjtype_t type;
        uint32_t damage;
        bool bGibbed;
    };
    const Case CASES[] = {
        { MT_TROOP, 119, false },
        { MT_TROOP, 120, true },
        { MT_SERGEANT, 1000, false },
    };

    for (const Case& c : CASES) {
        mobj_t& victim = spawnAt(c.type, 500, 500);
        DamageMObj(victim, nullptr, nullptr, c.damage);
        const mobjinfo_t& info = gMObjInfo[c.type];
        const bool bGibState = info.xdeathstate && (victim.state >= info.xdeathstate) &&
            (victim.state < info.xdeathstate + 3);
        EXPECT_EQ(bGibState, c.bGibbed) << c.type << " " << c.damage;
    }

    TestSupport::stopWorldLevel();
}

TEST(DamageTest, DropsOfTheDead) {
    LevelFolder level({ { 1, ROOM } });
    TestSupport::startWorldLevel(sk_medium, 1);

    mobj_t& zombie = spawnAt(MT_POSSESSED, 300, 300);
    mobj_t& sergeant = spawnAt(MT_SHOTGUY, 600, 300);
    spawnAt(MT_TROOP, 800, 300);
    DamageMObj(zombie, nullptr, nullptr, 100);
    DamageMObj(sergeant, nullptr, nullptr, 100);
    DamageMObj(*findFirst(MT_TROOP), nullptr, nullptr, 100);

    ASSERT_EQ(countOf(MT_CLIP), 1u);
    ASSERT_EQ(countOf(MT_SHOTGUN), 1u);
    const mobj_t& clip = *findFirst(MT_CLIP);
    EXPECT_EQ(clip.x, 300 * FRACUNIT);
    EXPECT_TRUE(clip.flags & MF_DROPPED);
    EXPECT_TRUE(findFirst(MT_SHOTGUN)->flags & MF_DROPPED);
    EXPECT_EQ(countOf(MT_CLIP) + countOf(MT_SHOTGUN), 2u);
    TestSupport::stopWorldLevel();
}

TEST(DamageTest, PlayerArmourGodModeAndInvulnerability) {
    LevelFolder level({ { 1, ROOM } });

    struct Case {
        const char* name;
        skill_e skill;
        uint32_t armortype, armorpoints;
        uint32_t damage;
        uint32_t health, armorLeft, typeLeft;
    };
    const Case CASES[] = {
        { "no armour", sk_medium, 0, 0, 20, 80, 0, 0 },
        { "green armour takes a third", sk_medium, 1, 100, 60, 60, 80, 1 },
        { "blue armour takes half", sk_medium, 2, 200, 60, 70, 170, 2 },
        { "10 green points against 60 absorb 10 and are gone", sk_medium, 1, 10, 60, 50, 0, 0 },
        { "easiest skill halves", sk_baby, 0, 0, 30, 85, 0, 0 },
        { "more than the health", sk_medium, 0, 0, 150, 0, 0, 0 },
    };

    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        TestSupport::startWorldLevel(c.skill, 1);
        player_t& player = gPlayer;
        player.armortype = c.armortype;
        player.armorpoints = c.armorpoints;
        mobj_t& imp = spawnAt(MT_TROOP, 300, 64);
        DamageMObj(*player.mo, &imp, &imp, c.damage);
        EXPECT_EQ(player.health, c.health);
        EXPECT_EQ(player.armorpoints, c.armorLeft);
        EXPECT_EQ(player.armortype, c.typeLeft);
        EXPECT_EQ(player.attacker, &imp);

        if (c.health == 0) {
            EXPECT_EQ(player.playerstate, PST_DEAD);
            EXPECT_FALSE(player.mo->flags & MF_SOLID);
            EXPECT_TRUE(gStBar.gotgibbed);
        } else {
            EXPECT_EQ(player.mo->MObjHealth, c.health);
            EXPECT_EQ(player.damagecount, 2 * (100 - c.health));
        }

        TestSupport::stopWorldLevel();
    }

    // God mode and invulnerability: pushed, not hurt
    for (int i = 0; i < 2; ++i) {
        TestSupport::startWorldLevel(sk_medium, 1);
        player_t& player = gPlayer;

        if (i == 0) {
            player.AutomapFlags |= AF_GODMODE;
        } else {
            player.powers[pw_invulnerability] = 100;
        }

        mobj_t& imp = spawnAt(MT_TROOP, 300, 64);
        DamageMObj(*player.mo, &imp, &imp, 50);
        EXPECT_EQ(player.health, 100u);
        EXPECT_LT(player.mo->momx, 0);
        player.AutomapFlags &= ~AF_GODMODE;
        TestSupport::stopWorldLevel();
    }
}

TEST(DamageTest, PushAwayFromTheInflictor) {
    LevelFolder level({ { 1, ROOM } });
    TestSupport::startWorldLevel(sk_medium, 1);

    // 20 damage on mass 100 pushes 5 units per tick, straight away from the inflictor
    mobj_t& imp = spawnAt(MT_TROOP, 500, 500);
    mobj_t& zombie = spawnAt(MT_POSSESSED, 400, 500);
    DamageMObj(imp, &zombie, &zombie, 20);
    EXPECT_NEAR(imp.momx, 5 * gFineCosine[0], 64);
    EXPECT_NEAR(imp.momy, 0, 256);

    // A telefrag's damage gives a bounded push and no overflow
    mobj_t& other = spawnAt(MT_TROOP, 700, 700);
    mobj_t& source = spawnAt(MT_POSSESSED, 700, 600);
    DamageMObj(other, &source, &source, 10000);
    EXPECT_EQ(other.MObjHealth, 0u);
    EXPECT_GT(other.momy, 0);
    EXPECT_LE(other.momy, 400 * FRACUNIT);

    // A chainsaw hit does not push
    gPlayer.readyweapon = wp_chainsaw;
    mobj_t& sawed = spawnAt(MT_SERGEANT, 200, 64);
    DamageMObj(sawed, gPlayer.mo, gPlayer.mo, 10);
    EXPECT_EQ(sawed.momx, 0);
    TestSupport::stopWorldLevel();
}

TEST(DamageTest, KillingBlowFromBelowThrowsTowardTheAttacker) {
    LevelFolder level({ { 1, ROOM } });
    TestSupport::startWorldLevel(sk_medium, 1);

    // Over many tries, half the kills from more than 64 units below fall toward the attacker with four
    // times the push; a kill of 40 or more never does
    uint32_t numToward = 0;

    for (uint32_t i = 0; i < 64; ++i) {
        mobj_t& victim = spawnAt(MT_POSSESSED, 500, 500);
        victim.z = 100 * FRACUNIT;
        mobj_t& shooter = spawnAt(MT_POSSESSED, 400, 500);
        DamageMObj(victim, &shooter, &shooter, 25);

        if (victim.momx < 0) {
            EXPECT_NEAR(victim.momx, -25 * FRACUNIT, 64);    // 25 x 25 / 100 units, four times, toward
            numToward += 1;
        } else {
            EXPECT_NEAR(victim.momx, 6 * FRACUNIT, 64);
        }

        mobj_t& tough = spawnAt(MT_POSSESSED, 500, 700);
        tough.z = 100 * FRACUNIT;
        DamageMObj(tough, &shooter, &shooter, 40);
        EXPECT_GT(tough.momx, 0);
    }

    EXPECT_GT(numToward, 10u);
    EXPECT_LT(numToward, 54u);
    TestSupport::stopWorldLevel();
}

TEST(DamageTest, PainAndRetaliation) {
    LevelFolder level({ { 1, ROOM } });
    TestSupport::startWorldLevel(sk_medium, 1);

    // A monster idle in its spawn state wakes into its see state and sticks to its attacker, even a monster
    mobj_t& imp = spawnAt(MT_TROOP, 500, 500);
    mobj_t& zombie = spawnAt(MT_POSSESSED, 300, 500);
    imp.target = gPlayer.mo;
    DamageMObj(imp, &zombie, &zombie, 1);
    EXPECT_EQ(imp.target, &zombie);
    EXPECT_GE(imp.threshold, BASETHRESHOLD - 1);    // The see state's first chase step may have counted one
    EXPECT_EQ(imp.reactiontime, 0u);
    EXPECT_TRUE((imp.state == gMObjInfo[MT_TROOP].seestate) || (imp.state == gMObjInfo[MT_TROOP].painstate));

    // While the threshold lasts another attacker does not take over
    DamageMObj(imp, gPlayer.mo, gPlayer.mo, 1);
    EXPECT_EQ(imp.target, &zombie);

    // Nothing turns on itself
    mobj_t& barrelVictim = spawnAt(MT_SERGEANT, 800, 800);
    DamageMObj(barrelVictim, &barrelVictim, &barrelVictim, 1);
    EXPECT_EQ(barrelVictim.target, nullptr);

    // The pain state is entered with the kind's chance: a sergeant (180 in 256) mostly, a player always
    uint32_t numPains = 0;

    for (uint32_t i = 0; i < 100; ++i) {
        mobj_t& sergeant = spawnAt(MT_SERGEANT, 200, 800);
        DamageMObj(sergeant, nullptr, nullptr, 1);
        numPains += (sergeant.state == gMObjInfo[MT_SERGEANT].painstate);
        EXPECT_EQ((sergeant.flags & MF_JUSTHIT) != 0, sergeant.state == gMObjInfo[MT_SERGEANT].painstate);
    }

    EXPECT_GT(numPains, 55u);
    EXPECT_LT(numPains, 90u);
    TestSupport::stopWorldLevel();
}

TEST(DamageTest, RemovedMonsterLeavesNoReference) {
    LevelFolder level({ { 1, ROOM } });
    TestSupport::startWorldLevel(sk_medium, 1);

    // The imp is the zombie's target and the player's attacker, and a lost soul charges at it; then the
    // imp is gone through its death and removal, and every reference to it with it
    mobj_t& imp = spawnAt(MT_TROOP, 500, 500);
    mobj_t& zombie = spawnAt(MT_POSSESSED, 300, 500);
    mobj_t& skull = spawnAt(MT_SKULL, 700, 500);
    zombie.target = &imp;
    skull.target = &imp;
    DamageMObj(*gPlayer.mo, &imp, &imp, 1);
    EXPECT_EQ(gPlayer.attacker, &imp);
    P_RemoveMobj(imp);
    EXPECT_EQ(zombie.target, nullptr);
    EXPECT_EQ(skull.target, nullptr);
    EXPECT_EQ(gPlayer.attacker, nullptr);

    // A lost soul that dies runs out its death states and is removed; its victims keep nothing of it
    zombie.target = &skull;
    DamageMObj(skull, gPlayer.mo, gPlayer.mo, 1000);
    TestSupport::runWorldTicks(300);
    EXPECT_EQ(countOf(MT_SKULL), 0u);
    EXPECT_EQ(zombie.target == nullptr || zombie.target == gPlayer.mo, true);
    TestSupport::stopWorldLevel();
}
