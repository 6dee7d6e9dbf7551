// SPDX-License-Identifier: GPL-2.0-or-later
// Every pickup: what it gives, its message, the item counter, and when it stays on the floor
#include "CombatSupport.h"

#include "World/Game.h"
#include "Things/Interactions.h"
#include "Things/Messages.h"
#include "Things/Player.h"
#include "Things/StatusBarRequests.h"

#include "support/LevelFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {
    using namespace CombatTest;
    using TestSupport::LevelFolder;

    // One player start and nothing else, so an item found on the level was put there by the test
    // itself. Each test in this file loads it as map 1.
    const std::string ROOM = TestSupport::squareRoomSource(512) + "thing 64 64 0 1\n";

    // One row of the pickup table. The loop runs setup, touches the item, compares bTaken and the
    // message, then hands the player to check for whatever is special to that item.
    struct PickupCase {
        const char* name;
        mobjtype_t type;
        std::function<void(player_t&)> setup;    // Before the touch
        const char* message;                     // Null: no new message
        // Says whether the item left the level, not whether the player gained something: the row
        // for a blue keycard already held expects true with no message.
        bool bTaken;
        std::function<void(const player_t&)> check;
        // Last and defaulted, so a row can leave it out; only the dropped shotgun and the dropped
        // clip set it.
        bool bDropped = false;
    };

    // Touches a fresh item of 'type' at the player's feet; true if it was taken
    bool touch(const mobjtype_t type, const bool bDropped = false) {
        // Needs a running level, because the player's body is dereferenced without a check.
        mobj_t& body = *gPlayer.mo;
        mobj_t& item = SpawnMObj(body.x, body.y, ONFLOORZ, gMObjInfo[type]);

        // The flag has to be on the item before the touch, since it halves the ammunition given: a
        // shotgun yields 4 shells instead of 8, a clip 5 bullets instead of 10.
        if (bDropped) {
            item.flags |= MF_DROPPED;
        }

        // Counted after the spawn so that the new item is included: a taken one brings the count
        // from 1 to 0. The result is read from the count because the item may no longer exist
        // after the touch. A refused item stays on the level until the caller stops it.
        const uint32_t before = countOf(type);
        TouchSpecialThing(item, body);
        return (countOf(type) < before);
    }
}

// Runs each row on a newly started level, with the checks common to all pickups in the loop and
// the particular ones in the row's own lambda.
TEST(PickupsTest, EveryPickup) {
    LevelFolder level({ { 1, ROOM } });

    // Setup for rows that start from the player as the level start leaves him.
    const auto nothing = [](player_t&) {};
    // The expected totals build on a fresh player with 100 health, 50 bullets and no other
    // ammunition. A clip therefore ends at 50 + 10 = 60, and a box of bullets at 50 + 50 = 100.
    // Medikits add 25, so 20 becomes 45 and 30 becomes 55, with a different message for the lower
    // start.
    const PickupCase CASES[] = {
        { "shotgun",
          MT_SHOTGUN,
          nothing,
          "You got the shotgun!",
          true,
          [](const player_t& p) {
              EXPECT_TRUE(p.weaponowned[wp_shotgun]);
              // A weapon found on the level brings two clips' worth of its ammunition, here 2 x 4
              // shells.
              EXPECT_EQ(p.ammo[am_shell], 8u);
              EXPECT_EQ(p.pendingweapon, wp_shotgun);
              // The loop clears the status bar before each touch, so this face request can only
              // come from this pickup.
              EXPECT_EQ(gStBar.specialFace, f_gotgat);
          } },
        { "dropped shotgun",
          MT_SHOTGUN,
          nothing,
          "You got the shotgun!",
          true,
          [](const player_t& p) { EXPECT_EQ(p.ammo[am_shell], 4u); },
          true },
        { "owned shotgun, shells full",
          MT_SHOTGUN,
          [](player_t& p) {
              // With the weapon owned and shells at their limit of 50 there is nothing left to
              // give, so the shotgun must stay on the floor.
              p.weaponowned[wp_shotgun] = true;
              p.ammo[am_shell] = 50;
          },
          nullptr,
          false,
          [](const player_t& p) { EXPECT_EQ(p.ammo[am_shell], 50u); } },
        { "owned shotgun, room for shells",
          MT_SHOTGUN,
          [](player_t& p) {
              // Owning the weapon is no reason to refuse it while its ammunition has room: 10 + 8
              // = 18 shells.
              p.weaponowned[wp_shotgun] = true;
              p.ammo[am_shell] = 10;
          },
          "You got the shotgun!",
          true,
          [](const player_t& p) { EXPECT_EQ(p.ammo[am_shell], 18u); } },
        { "chaingun",
          MT_CHAINGUN,
          nothing,
          "You got the chaingun!",
          true,
          [](const player_t& p) {
              EXPECT_TRUE(p.weaponowned[wp_chaingun]);
              // The 50 bullets from the start plus two clips of 10.
              EXPECT_EQ(p.ammo[am_clip], 70u);
          } },
        { "rocket launcher",
          MT_MISC27,
          nothing,
          "You got the rocket launcher!",
          true,
          [](const player_t& p) {
              EXPECT_TRUE(p.weaponowned[wp_missile]);
              // A single rocket counts as one clip, so the launcher brings two.
              EXPECT_EQ(p.ammo[am_misl], 2u);
          } },
        { "chainsaw",
          MT_MISC26,
          nothing,
          "A chainsaw!  Find some meat!",
          true,
          [](const player_t& p) {
              EXPECT_TRUE(p.weaponowned[wp_chainsaw]);
              // The chainsaw uses no ammunition, so ownership and the switch to it are all it can
              // give. That is why the next row, with the saw already owned, expects a refusal.
              EXPECT_EQ(p.pendingweapon, wp_chainsaw);
          } },
        { "owned chainsaw",
          MT_MISC26,
          [](player_t& p) { p.weaponowned[wp_chainsaw] = true; },
          nullptr,
          false,
          [](const player_t&) {} },
        { "plasma gun",
          MT_MISC28,
          nothing,
          "You got the plasma gun!",
          true,
          [](const player_t& p) {
              EXPECT_TRUE(p.weaponowned[wp_plasma]);
              // Two energy cells' worth, 2 x 20; the BFG below brings the same.
              EXPECT_EQ(p.ammo[am_cell], 40u);
          } },
        { "BFG",
          MT_MISC25,
          nothing,
          "You got the BFG9000!  Oh, yes.",
          true,
          [](const player_t& p) {
              EXPECT_TRUE(p.weaponowned[wp_bfg]);
              EXPECT_EQ(p.ammo[am_cell], 40u);
          } },
        { "clip",
          MT_CLIP,
          nothing,
          "Picked up a clip.",
          true,
          [](const player_t& p) { EXPECT_EQ(p.ammo[am_clip], 60u); } },
        { "dropped clip",
          MT_CLIP,
          nothing,
          "Picked up a clip.",
          true,
          [](const player_t& p) { EXPECT_EQ(p.ammo[am_clip], 55u); },
          true },
        { "clip, bullets full",
          MT_CLIP,
          [](player_t& p) { p.ammo[am_clip] = 200; },
          nullptr,
          false,
          [](const player_t& p) { EXPECT_EQ(p.ammo[am_clip], 200u); } },
        { "clip near the limit",
          MT_CLIP,
          [](player_t& p) { p.ammo[am_clip] = 195; },
          "Picked up a clip.",
          true,
          [](const player_t& p) { EXPECT_EQ(p.ammo[am_clip], 200u); } },
        { "shells",
          MT_MISC22,
          nothing,
          "Picked up 4 shotgun shells.",
          true,
          [](const player_t& p) { EXPECT_EQ(p.ammo[am_shell], 4u); } },
        { "rocket",
          MT_MISC18,
          nothing,
          "Picked up a rocket.",
          true,
          [](const player_t& p) { EXPECT_EQ(p.ammo[am_misl], 1u); } },
        { "box of rockets",
          MT_MISC19,
          nothing,
          "Picked up a box of rockets.",
          true,
          [](const player_t& p) { EXPECT_EQ(p.ammo[am_misl], 5u); } },
        { "box of bullets",
          MT_MISC17,
          nothing,
          "Picked up a box of bullets.",
          true,
          [](const player_t& p) { EXPECT_EQ(p.ammo[am_clip], 100u); } },
        { "box of shells",
          MT_MISC23,
          nothing,
          "Picked up a box of shotgun shells.",
          true,
          [](const player_t& p) { EXPECT_EQ(p.ammo[am_shell], 20u); } },
        { "energy cell",
          MT_MISC20,
          nothing,
          "Picked up an energy cell.",
          true,
          [](const player_t& p) { EXPECT_EQ(p.ammo[am_cell], 20u); } },
        { "cell pack",
          MT_MISC21,
          nothing,
          "Picked up an energy cell pack.",
          true,
          [](const player_t& p) { EXPECT_EQ(p.ammo[am_cell], 100u); } },
        { "backpack",
          MT_MISC24,
          nothing,
          "Picked up a backpack full of ammo!",
          true,
          [](const player_t& p) {
              EXPECT_TRUE(p.backpack);
              // Each limit doubles, for example bullets from 200 to 400 and shells from 50 to 100.
              EXPECT_EQ(p.maxammo[am_clip], 400u);
              EXPECT_EQ(p.maxammo[am_shell], 100u);
              EXPECT_EQ(p.maxammo[am_cell], 600u);
              EXPECT_EQ(p.maxammo[am_misl], 100u);
              // Besides the limits, the backpack gives one clip of each kind: 50 + 10 bullets, 4
              // shells, 20 cells and 1 rocket.
              EXPECT_EQ(p.ammo[am_clip], 60u);
              EXPECT_EQ(p.ammo[am_shell], 4u);
              EXPECT_EQ(p.ammo[am_cell], 20u);
              EXPECT_EQ(p.ammo[am_misl], 1u);
          } },
        { "second backpack",
          MT_MISC24,
          [](player_t& p) { givePlayerABackpack(p); },
          "Picked up a backpack full of ammo!",
          true,
          [](const player_t& p) {
              // The limits double only once, so a second backpack leaves bullets at 400. It still
              // gives its clips: 50 + 10 from the setup + 10 from the touch = 70.
              EXPECT_EQ(p.maxammo[am_clip], 400u);
              EXPECT_EQ(p.ammo[am_clip], 70u);
          } },
        { "stimpack at 95",
          MT_MISC10,
          [](player_t& p) { p.health = 95; },
          "You pick up a stimpack.",
          true,
          [](const player_t& p) {
              EXPECT_EQ(p.health, 100u);
              // Health is held both in the player and in his body, and healing has to raise the
              // two together.
              EXPECT_EQ(p.mo->MObjHealth, 100u);
          } },
        { "stimpack at 100", MT_MISC10, nothing, nullptr, false, [](const player_t& p) { EXPECT_EQ(p.health, 100u); } },
        { "medikit at 20",
          MT_MISC11,
          [](player_t& p) { p.health = 20; },
          "You pick up a medikit that you REALLY need!",
          true,
          [](const player_t& p) { EXPECT_EQ(p.health, 45u); } },
        { "medikit at 30",
          MT_MISC11,
          [](player_t& p) { p.health = 30; },
          "You pick up a medikit.",
          true,
          [](const player_t& p) { EXPECT_EQ(p.health, 55u); } },
        { "medikit at 100", MT_MISC11, nothing, nullptr, false, [](const player_t&) {} },
        { "health bonus",
          MT_MISC2,
          nothing,
          "You pick up a health bonus.",
          true,
          [](const player_t& p) { EXPECT_EQ(p.health, 102u); } },
        { "health bonus at 199",
          MT_MISC2,
          [](player_t& p) { p.health = 199; },
          "You pick up a health bonus.",
          true,
          [](const player_t& p) { EXPECT_EQ(p.health, 200u); } },
        { "soul sphere",
          MT_MISC12,
          [](player_t& p) { p.health = 150; },
          "Supercharge!",
          true,
          [](const player_t& p) { EXPECT_EQ(p.health, 200u); } },
        { "armour",
          MT_MISC0,
          nothing,
          "You pick up the armor.",
          true,
          [](const player_t& p) {
              EXPECT_EQ(p.armorpoints, 100u);
              EXPECT_EQ(p.armortype, 1u);
          } },
        { "armour at 100",
          MT_MISC0,
          [](player_t& p) {
              // Type 2 makes a wrong exchange visible: at 100 points the plain armour has nothing
              // to add, and taking it would lower the type to 1.
              p.armorpoints = 100;
              p.armortype = 2;
          },
          nullptr,
          false,
          [](const player_t& p) { EXPECT_EQ(p.armortype, 2u); } },
        { "mega armour",
          MT_MISC1,
          [](player_t& p) {
              p.armorpoints = 150;
              p.armortype = 1;
          },
          "You got the MegaArmor!",
          true,
          [](const player_t& p) {
              // The points are set to 200, not added to the 150 already there, and the type rises
              // from 1 to 2.
              EXPECT_EQ(p.armorpoints, 200u);
              EXPECT_EQ(p.armortype, 2u);
          } },
        { "armour bonus",
          MT_MISC3,
          nothing,
          "You pick up an armor bonus.",
          true,
          [](const player_t& p) {
              EXPECT_EQ(p.armorpoints, 2u);
              // A player without armour gets type 1 along with his first 2 points.
              EXPECT_EQ(p.armortype, 1u);
          } },
        { "armour bonus at 199",
          MT_MISC3,
          [](player_t& p) {
              // Starts one below the limit so that 199 + 2 has to be cut to 200, and with type 2
              // to show that a bonus does not lower a better armour.
              p.armorpoints = 199;
              p.armortype = 2;
          },
          "You pick up an armor bonus.",
          true,
          [](const player_t& p) {
              EXPECT_EQ(p.armorpoints, 200u);
              EXPECT_EQ(p.armortype, 2u);
          } },
        { "blue keycard",
          MT_MISC4,
          nothing,
          "You pick up a blue keycard.",
          true,
          [](const player_t& p) {
              EXPECT_TRUE(p.cards[it_bluecard]);
              // A new card counts double: the row below, where the card is already held, ends at
              // 16.
              EXPECT_EQ(p.bonuscount, 32u);
          } },
        { "blue keycard held",
          MT_MISC4,
          [](player_t& p) { p.cards[it_bluecard] = true; },
          nullptr,
          true,
          [](const player_t& p) { EXPECT_EQ(p.bonuscount, 16u); } },
        { "yellow keycard",
          MT_MISC6,
          nothing,
          "You pick up a yellow keycard.",
          true,
          [](const player_t& p) { EXPECT_TRUE(p.cards[it_yellowcard]); } },
        { "red keycard",
          MT_MISC5,
          nothing,
          "You pick up a red keycard.",
          true,
          [](const player_t& p) { EXPECT_TRUE(p.cards[it_redcard]); } },
        { "blue skull key",
          MT_MISC9,
          nothing,
          "You pick up a blue skull key.",
          true,
          [](const player_t& p) { EXPECT_TRUE(p.cards[it_blueskull]); } },
        { "red skull key",
          MT_MISC8,
          nothing,
          "You pick up a red skull key.",
          true,
          [](const player_t& p) { EXPECT_TRUE(p.cards[it_redskull]); } },
        { "yellow skull key",
          MT_MISC7,
          nothing,
          "You pick up a yellow skull key.",
          true,
          [](const player_t& p) { EXPECT_TRUE(p.cards[it_yellowskull]); } },
        { "radiation suit",
          MT_MISC14,
          nothing,
          "Radiation Shielding Suit",
          true,
          [](const player_t& p) { EXPECT_EQ(p.powers[pw_ironfeet], IRONTICS); } },
        { "computer map",
          MT_MISC15,
          nothing,
          "Computer Area Map",
          true,
          [](const player_t& p) { EXPECT_EQ(p.powers[pw_allmap], 1u); } },
        // A counted item that gives nothing stays where it is, uncounted
        { "second computer map",
          MT_MISC15,
          [](player_t& p) { p.powers[pw_allmap] = 1; },
          nullptr,
          false,
          [](const player_t& p) { EXPECT_EQ(p.itemcount, 0u); } },
        { "light visor", MT_MISC16, nothing, nullptr, false, [](const player_t& p) { EXPECT_EQ(p.itemcount, 0u); } },
        { "invisibility",
          MT_INVISIBILITY,
          nothing,
          "Invisibility!",
          true,
          [](const player_t& p) {
              EXPECT_EQ(p.powers[pw_invisibility], INVISTICS);
              // The power also shows on the body, so the flag is checked there and not only in the
              // player's timer.
              EXPECT_TRUE(p.mo->flags & MF_SHADOW);
              EXPECT_EQ(p.itemcount, 1u);
          } },
        { "berserk",
          MT_MISC13,
          [](player_t& p) { p.health = 40; },
          "Berserk!",
          true,
          [](const player_t& p) {
              EXPECT_EQ(p.health, 100u);
              // Expected at 1 and not at a duration constant such as those of the suit or
              // invisibility. Berserk also heals from 40 to 100 and switches to the fists.
              EXPECT_EQ(p.powers[pw_strength], 1u);
              EXPECT_EQ(p.pendingweapon, wp_fist);
          } },
        { "invulnerability",
          MT_INVULNERABILITY,
          nothing,
          "Invulnerability!",
          true,
          [](const player_t& p) { EXPECT_EQ(p.powers[pw_invulnerability], INVULNTICS); } },
    };

    // Restarting the level for each row keeps ammunition, powers, cards and leftover items of one
    // row out of the next, which the exact totals depend on.
    for (const PickupCase& c : CASES) {
        SCOPED_TRACE(c.name);
        TestSupport::startWorldLevel(sk_medium, 1);
        player_t& player = gPlayer;
        // Cleared so that a pending weapon seen by check was chosen by the pickup. This and the
        // status bar reset come before setup, so that a row can still override them.
        player.pendingweapon = wp_nochange;
        gStBar = {};
        c.setup(player);

        if (player.mo) {
            // The setups change only the player's health. The body's copy has to follow before the
            // touch, or a row such as the stimpack at 95 would start with two different values.
            player.mo->MObjHealth = player.health;
        }

        // Read after setup, so that only the touch itself can change it.
        const uint32_t itemsBefore = player.itemcount;
        const bool bTaken = touch(c.type, c.bDropped);
        EXPECT_EQ(bTaken, c.bTaken);
        // Compared as text, not as pointers. Null is replaced first, because a std::string must
        // not be built from a null pointer.
        EXPECT_EQ(
            player.message ? std::string(player.message) : std::string(),
            c.message ? std::string(c.message) : std::string());

        if (c.bTaken) {
            // A lower bound, because some pickups add more than the usual amount, such as a new
            // keycard.
            EXPECT_GE(player.bonuscount, BONUSADD);
        } else {
            EXPECT_EQ(player.itemcount, itemsBefore);
        }

        // Has to run before the level is stopped, since some checks read the player's body.
        c.check(player);
        TestSupport::stopWorldLevel();
    }
}

// Compares sk_baby with two other skills, which act as controls and must give the plain amounts.
TEST(PickupsTest, EasiestSkillDoublesAmmunition) {
    LevelFolder level({ { 1, ROOM } });

    struct Case {
        skill_e skill;
        bool bDropped;
        mobjtype_t type;
        ammotype_e ammo;
        // The total after the touch, including what the player started with: 50 bullets, but no
        // shells or cells.
        uint32_t expected;
    };
    // On sk_baby a clip gives 2 x 10, a dropped one 2 x 5, a cell pack 2 x 100 and a shotgun 2 x
    // 8. The halving for dropped items and the doubling therefore combine. The sk_easy and sk_hard
    // rows stay at 5 and 8.
    const Case CASES[] = {
        { sk_baby, false, MT_CLIP, am_clip, 50 + 20 }, { sk_baby, true, MT_CLIP, am_clip, 50 + 10 },
        { sk_easy, true, MT_CLIP, am_clip, 50 + 5 },   { sk_baby, false, MT_MISC21, am_cell, 200 },
        { sk_baby, false, MT_SHOTGUN, am_shell, 16 },  { sk_hard, false, MT_SHOTGUN, am_shell, 8 },
    };

    for (const Case& c : CASES) {
        SCOPED_TRACE(std::to_string(c.skill) + " " + std::to_string(c.type));
        TestSupport::startWorldLevel(c.skill, 1);
        EXPECT_TRUE(touch(c.type, c.bDropped));
        EXPECT_EQ(gPlayer.ammo[c.ammo], c.expected);
        TestSupport::stopWorldLevel();
    }
}

// Everything here happens on one level, so the item counter and the message list build up from
// step to step and the order of the steps matters.
TEST(PickupsTest, ReachAndCountedItems) {
    LevelFolder level({ { 1, ROOM } });
    TestSupport::startWorldLevel(sk_medium, 1);
    mobj_t& body = *gPlayer.mo;

    // 10 units below the feet is out of reach; 8 below and the body's full height above are in reach
    struct Case {
        // Height of the item above the player's feet in whole units, scaled by FRACUNIT at the
        // spawn.
        int32_t dz;
        bool bTaken;
    };
    const Case CASES[] = { { -10, false }, { -8, true }, { 56, true }, { 57, false } };

    for (const Case& c : CASES) {
        SCOPED_TRACE(c.dz);
        // Spawned directly because touch() puts its item on the floor, while this test needs a
        // chosen height.
        mobj_t& bonus = SpawnMObj(body.x, body.y, body.z + c.dz * FRACUNIT, gMObjInfo[MT_MISC2]);
        const uint32_t before = countOf(MT_MISC2);
        TouchSpecialThing(bonus, body);
        EXPECT_EQ(countOf(MT_MISC2) < before, c.bTaken);

        // Only a missed item may be removed here; a taken one is already gone from the level.
        if (!c.bTaken) {
            P_RemoveMobj(bonus);
        }
    }

    // Only the items at -8 and 56 were taken; the two misses must not count.
    EXPECT_EQ(gPlayer.itemcount, 2u);

    // Messages are listed in order with the tick they were given at
    TestSupport::runWorldTicks(3);
    EXPECT_TRUE(touch(MT_MISC22));
    const auto& messages = Messages::list();
    // Two health bonuses and the shells. A wrong size ends the test here, before the list is
    // indexed beyond its end.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_STREQ(messages[0].text, "You pick up a health bonus.");
    // The bonuses were taken before the 3 ticks ran and the shells after them.
    EXPECT_EQ(messages[2].tick, messages[0].tick + 3);
    EXPECT_STREQ(messages[2].text, "Picked up 4 shotgun shells.");

    // A dead player picks up nothing
    body.MObjHealth = 0;
    // Only the body's health was set to 0, not the player's, so it is the body's value that
    // decides. The shells stay on the floor and the count does not drop.
    EXPECT_FALSE(touch(MT_MISC22));
    TestSupport::stopWorldLevel();
}

// Checks which weapon, if any, a pickup of ammunition brings up, depending on the one in hand and
// those owned.
TEST(PickupsTest, AmmunitionSwitchesFromWeakerWeapons) {
    LevelFolder level({ { 1, ROOM } });

    struct Case {
        const char* name;
        weapontype_e ready;
        // Added to what the player owns from the start; wp_fist stands for no further weapon.
        weapontype_e owned;
        ammotype_e empty;
        mobjtype_t item;
        weapontype_e pending;
    };
    // With fists in hand a clip prefers the chaingun and falls back to the pistol. With the pistol
    // in hand a clip changes nothing even if the chaingun is owned, while shells bring up an owned
    // shotgun. Rockets bring up the launcher from the fists but not from the pistol.
    const Case CASES[] = {
        { "clip with fists, chaingun owned", wp_fist, wp_chaingun, am_clip, MT_CLIP, wp_chaingun },
        { "clip with fists", wp_fist, wp_fist, am_clip, MT_CLIP, wp_pistol },
        { "clip with the pistol", wp_pistol, wp_chaingun, am_clip, MT_CLIP, wp_nochange },
        { "shells with the pistol", wp_pistol, wp_shotgun, am_shell, MT_MISC22, wp_shotgun },
        { "shells, no shotgun", wp_pistol, wp_fist, am_shell, MT_MISC22, wp_nochange },
        { "cells with fists", wp_fist, wp_plasma, am_cell, MT_MISC20, wp_plasma },
        { "rocket with the pistol", wp_pistol, wp_missile, am_misl, MT_MISC18, wp_nochange },
        { "rocket with fists", wp_fist, wp_missile, am_misl, MT_MISC18, wp_missile },
    };

    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        TestSupport::startWorldLevel(sk_medium, 1);
        gPlayer.readyweapon = c.ready;
        // Cleared so that wp_nochange after the touch really means that the pickup asked for no
        // switch.
        gPlayer.pendingweapon = wp_nochange;
        gPlayer.weaponowned[c.owned] = true;
        // The clip rows need this, since the player starts with 50 bullets and they are about
        // ammunition that had run out.
        gPlayer.ammo[c.empty] = 0;
        // Must succeed for the next check to mean anything: a refused item would also leave
        // wp_nochange behind.
        EXPECT_TRUE(touch(c.item));
        EXPECT_EQ(gPlayer.pendingweapon, c.pending);
        TestSupport::stopWorldLevel();
    }
}
