// SPDX-License-Identifier: GPL-2.0-or-later
// Combat through the scenario harness: the player's controls drive the weapons, the figures are the
// ones of the rules (ammunition cost, the noise's reach, the first shot's aim)
#include "World/Game.h"
#include "Map/MapData.h"
#include "Things/Info.h"
#include "Things/MapObj.h"
#include "Things/Player.h"
#include "Things/Weapons.h"
#include "UI/StatusBar.h"

#include "support/Scenario.h"

#include <gtest/gtest.h>

#include <string>

namespace {
    using TestSupport::Scenario;


    // The room text comes first, so a test can append further thing lines to this string. Their
    // fields are x, y, angle and type.
    const std::string HALL = TestSupport::squareRoomSource(1024) + "thing 64 512 0 1\n";
}

TEST(CombatScenarioTest, AShotsNoisePassesOneSoundBlockingLineNotTwo) {
    Scenario game(TestSupport::roomsInARowSource());
    game.placePlayer(64, 64, 90);
    game.run(20);
    // Script ticks count from this call, not from the start of the level, so 0-9 are the ten ticks
    // that follow the 20 already run.
    game.play("0-9 attack");
    game.run(30);

    // Stops the test before the fixed indexes below could read past the sector array.
    ASSERT_EQ(gNumSectors, 4u);
    EXPECT_EQ(gpSectors[0].soundtarget, &game.body());
    EXPECT_EQ(gpSectors[1].soundtarget, &game.body());
    EXPECT_EQ(gpSectors[2].soundtarget, &game.body());
    EXPECT_EQ(gpSectors[3].soundtarget, nullptr);
}

TEST(CombatScenarioTest, AmmunitionCostAndSwitchingAway) {
    struct Case {
        const char* name;
        weapontype_e weapon;
        ammotype_e ammo;
        uint32_t count;
        uint32_t left;
        weapontype_e readyAfter;
    };
    // With all other ammunition at zero, the fist is the one weapon left to fall back on, so every
    // row ends there, whether its last rounds were fired or, as with 39 cells, could not be.
    const Case CASES[] = {
        { "BFG with exactly 40 cells fires", wp_bfg, am_cell, 40, 0, wp_fist },
        { "BFG with 39 cells switches away", wp_bfg, am_cell, 39, 39, wp_fist },
        { "plasma gun, 3 cells", wp_plasma, am_cell, 3, 0, wp_fist },
        { "empty chaingun switches to the fist", wp_chaingun, am_clip, 0, 0, wp_fist },
        { "shotgun, one shell", wp_shotgun, am_shell, 1, 0, wp_fist },
        { "rocket launcher, one rocket", wp_missile, am_misl, 1, 0, wp_fist },
    };

    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        Scenario game(HALL);
        game.placePlayer(64, 512, 0);
        player_t& player = game.player();
        player.weaponowned[c.weapon] = true;
        player.pendingweapon = c.weapon;
        // The switch must be complete before the ammunition is taken away, or the weapon under
        // test might never become the ready one.
        game.run(40);
        ASSERT_EQ(player.readyweapon, c.weapon);

        for (uint32_t& ammo : player.ammo) {
            ammo = 0;
        }

        player.ammo[c.ammo] = c.count;
        game.play("0-299 attack");
        // The last 100 ticks run with the attack let go.
        game.run(400);
        EXPECT_EQ(player.ammo[c.ammo], c.left);
        EXPECT_EQ(player.readyweapon, c.readyAfter);
    }
}

TEST(CombatScenarioTest, FirstPistolShotHurtsTheNearerOfTwo) {
    // Both monsters stand on the player's line of fire, y 512, at distances 336 and 636, so a shot
    // without spread must meet the nearer one first.
    Scenario game(HALL + "thing 400 512 180 3002\nthing 700 512 180 3004\n");
    game.placePlayer(64, 512, 0);
    game.run(20);
    game.play("0-5 attack");
    game.run(40);

    mobj_t* pDemon = nullptr;
    mobj_t* pZombie = nullptr;
    forEachMObj([&](mobj_t& mobj) noexcept {
        if (getMObjType(*mobj.InfoPtr) == MT_SERGEANT)
            pDemon = &mobj;
        if (getMObjType(*mobj.InfoPtr) == MT_POSSESSED)
            pZombie = &mobj;
    });

    ASSERT_NE(pDemon, nullptr);
    ASSERT_NE(pZombie, nullptr);
    // One round gone from 50 proves that a single shot was fired, so the damage below cannot come
    // from a less accurate repeat shot.
    EXPECT_EQ(game.player().ammo[am_clip], 49u);
    EXPECT_LT(pDemon->MObjHealth, 150u);
    EXPECT_EQ(pZombie->MObjHealth, 20u);
}

// Holding the attack for more than 119 ticks shows the grim face, whatever the weapon does
TEST(CombatScenarioTest, HoldingTheAttackLongShowsTheMowDownFace) {
    Scenario game(HALL);
    game.placePlayer(512, 512, 90);
    game.play("0-199 attack");
    game.run(119);
    EXPECT_NE(gNewFace, SPECIAL_FACE_SPRITE[f_mowdown]);
    EXPECT_EQ(game.player().attackdown, 119u);
    game.run(1);
    EXPECT_EQ(gNewFace, SPECIAL_FACE_SPRITE[f_mowdown]);
    EXPECT_EQ(gFaceTics, 60);

    // Still held: the face keeps being asked for; let go, it is not
    game.run(59);
    // Tick 179 of the script: a countdown begun once at tick 120 would be down to 1 by now.
    EXPECT_EQ(gFaceTics, 60);
    // Brings the total to 200 ticks, the end of the scripted attack. The 61 that follow outlast
    // the face's 60.
    game.run(21);
    game.run(61);
    EXPECT_EQ(game.player().attackdown, 0u);
    EXPECT_NE(gNewFace, SPECIAL_FACE_SPRITE[f_mowdown]);
}
