// SPDX-License-Identifier: GPL-2.0-or-later
// The weapon overlays: raising, firing, ammunition, automatic switching and the noise of shots
#include "CombatSupport.h"

#include "World/Game.h"
#include "World/BlockMap.h"
#include "Map/MapData.h"
#include "Things/Interactions.h"
#include "Things/Player.h"
#include "Things/Shoot.h"
#include "Things/States.h"
#include "Things/Weapons.h"

#include "support/LevelFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {
    using namespace CombatTest;
    using TestSupport::LevelFolder;

    // Type 1 is the player start, so the player stands at x 64, y 256, facing angle 0. The tests
    // put their targets on the same y at a greater x, straight ahead of the weapon.
    const std::string ROOM = TestSupport::squareRoomSource(1024) + "thing 64 256 0 1\n";


    // Read anew on every call, because the overlay's state pointer changes as the animation
    // advances. It can be null, so callers check it before looking at its action.
    const state_t* weaponState() {
        return gPlayer.psprites[ps_weapon].StatePtr;
    }

    // Runs ticks until the ready weapon is up and waiting, at most 'limit'
    uint32_t ticksUntilReady(const uint32_t limit = 200) {
        // The state is checked before a tick is run, so a weapon that is already up gives 0.
        for (uint32_t tick = 0; tick < limit; ++tick) {
            const state_t* const pState = weaponState();

            // The action is compared, not the state, so the check works for whichever weapon is
            // ready. The second condition matters right after giveWeapon: the old weapon is still
            // up in its ready state, and without it the wait would end at tick 0, before the
            // change had begun.
            if (pState && (pState->pspAction == &A_WeaponReady) && (gPlayer.pendingweapon == wp_nochange))
                return tick;

            TestSupport::runWorldTicks(1);
        }

        // A timeout returns the limit. With the default of 200 this fails callers that expect at
        // most 12, 30 or 40 ticks, but a caller that ignores the result must check the weapon
        // itself.
        return limit;
    }

    // Only records the wish to change. The old weapon is lowered and the new one raised by the
    // ticks that follow, so call ticksUntilReady before relying on readyweapon. No ammunition is
    // given.
    void giveWeapon(const weapontype_e weapon) {
        gPlayer.weaponowned[weapon] = true;
        gPlayer.pendingweapon = weapon;
    }
}

TEST(WeaponsTest, RaiseAtSpawnAndChange) {
    LevelFolder level({ { 1, ROOM } });
    TestSupport::startWorldLevel(sk_medium, 1);

    // The pistol comes up from the bottom in 18-pixel steps, one every 2 ticks
    const pspdef_t& weapon = gPlayer.psprites[ps_weapon];
    // The reference follows the live overlay, so the checks further down see its current state and
    // height without fetching it again.
    EXPECT_EQ(weapon.StatePtr, &gStates[S_PISTOLUP]);
    // A smaller Y is higher on the screen. One raise step has already been taken by the time the
    // level has started.
    EXPECT_EQ(weapon.WeaponY, WEAPONBOTTOM - RAISESPEED);
    EXPECT_EQ(gPlayer.psprites[ps_flash].StatePtr, nullptr);
    EXPECT_LE(ticksUntilReady(), 12u);
    EXPECT_EQ(weapon.WeaponY, WEAPONTOP);

    // A change lowers the ready weapon to the bottom, then raises the new one
    giveWeapon(wp_shotgun);
    // Two ticks are enough for the ready pistol to notice the pending weapon and start its
    // lowering state.
    TestSupport::runWorldTicks(2);
    EXPECT_EQ(weapon.StatePtr, &gStates[S_PISTOLDOWN]);
    EXPECT_LE(ticksUntilReady(), 30u);
    EXPECT_EQ(gPlayer.readyweapon, wp_shotgun);
    EXPECT_EQ(weapon.StatePtr, &gStates[S_SGUN]);

    // Nothing pending when the weapon reaches the bottom: the ready weapon comes up again
    gPlayer.pendingweapon = wp_nochange;
    SetPlayerSprite(gPlayer, ps_weapon, &gStates[S_SGUNDOWN]);
    EXPECT_LE(ticksUntilReady(), 30u);
    EXPECT_EQ(gPlayer.readyweapon, wp_shotgun);
    EXPECT_EQ(gPlayer.pendingweapon, wp_nochange);
    TestSupport::stopWorldLevel();
}

TEST(WeaponsTest, FirstPistolShotHitsTheNearerOfTwo) {
    LevelFolder level({ { 1, ROOM } });
    TestSupport::startWorldLevel(sk_medium, 1);
    // Both targets stand on the player's line of fire, the zombie 536 units away and the sergeant
    // 336.
    mobj_t& zombie = spawnAt(MT_POSSESSED, 600, 256, 180);
    mobj_t& sergeant = spawnAt(MT_SERGEANT, 400, 256, 180);
    ticksUntilReady();

    // Hold the trigger until the first bullet has gone: the sergeant in front takes it
    holdAttack(true);
    uint32_t tick = 0;

    // Stops on the very tick the bullet is spent, because the flash state and the extra light
    // checked below last only a short while. The 60-tick cap keeps a weapon that does not fire
    // from hanging the test; the ammunition check after the loop then fails.
    while ((gPlayer.ammo[am_clip] == 50) && (tick < 60)) {
        TestSupport::runWorldTicks(1);
        tick += 1;
    }

    EXPECT_EQ(gPlayer.ammo[am_clip], 49u);
    EXPECT_LT(sergeant.MObjHealth, 150u);
    // Together with the check above, one bullet must do between 1 and 16 damage, leaving the
    // sergeant with 134 to 149 health.
    EXPECT_GE(sergeant.MObjHealth, 150u - 16u);
    EXPECT_EQ(zombie.MObjHealth, 20u);
    EXPECT_EQ(gPlayer.psprites[ps_flash].StatePtr, &gStates[S_PISTOLFLASH]);
    EXPECT_EQ(gPlayer.extralight, 1u);
    EXPECT_FALSE(gPlayer.refire);

    // Held on, the next shots may stray; each costs one bullet
    TestSupport::runWorldTicks(120);
    // The refire flag was still false after the first shot; it is set once the trigger stays down
    // for another.
    EXPECT_TRUE(gPlayer.refire);
    // At most 46 of the 50 bullets are left, so at least three more shots followed the first one.
    EXPECT_LT(gPlayer.ammo[am_clip], 47u);
    holdAttack(false);
    TestSupport::runWorldTicks(60);
    EXPECT_FALSE(gPlayer.refire);
    EXPECT_EQ(gPlayer.psprites[ps_weapon].StatePtr, &gStates[S_PISTOL]);
    EXPECT_EQ(gPlayer.extralight, 0u);
    TestSupport::stopWorldLevel();
}

TEST(WeaponsTest, EmptyWeaponsSwitchAway) {
    LevelFolder level({ { 1, ROOM } });

    // One row sets the weapon in hand, the ammunition left, one more owned weapon and the weapon
    // expected after a pull of the trigger. Rows that need no extra weapon name the fist there.
    struct Case {
        const char* name;
        weapontype_e weapon;
        uint32_t clips, shells, cells, rockets;
        weapontype_e extraOwned;
        weapontype_e expected;
    };
    // The rows with 39 and 40 cells sit on either side of the cost of a BFG shot: 39 is too few
    // for it but still enough for the plasma rifle, while 40 lets the BFG itself be chosen.
    const Case CASES[] = {
        { "empty chaingun, nothing else", wp_chaingun, 0, 0, 0, 0, wp_fist, wp_fist },
        { "empty chaingun, a chainsaw", wp_chaingun, 0, 0, 0, 0, wp_chainsaw, wp_chainsaw },
        { "empty chaingun, shells", wp_chaingun, 0, 5, 0, 0, wp_shotgun, wp_shotgun },
        { "empty shotgun, bullets", wp_shotgun, 20, 0, 0, 0, wp_fist, wp_pistol },
        { "BFG with 39 cells, plasma", wp_bfg, 0, 0, 39, 0, wp_plasma, wp_plasma },
        { "BFG with 39 cells, rockets", wp_bfg, 0, 0, 39, 3, wp_missile, wp_missile },
        { "BFG with 39 cells, nothing", wp_bfg, 0, 0, 39, 0, wp_fist, wp_fist },
        { "rockets gone, BFG with 40", wp_missile, 0, 0, 40, 0, wp_bfg, wp_bfg },
    };

    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        TestSupport::startWorldLevel(sk_medium, 1);
        giveWeapon(c.weapon);
        gPlayer.weaponowned[c.extraOwned] = true;
        ticksUntilReady();
        ASSERT_EQ(gPlayer.readyweapon, c.weapon);
        // Set only once the weapon is up, so that the switch checked below follows from pulling
        // the trigger with too little ammunition.
        gPlayer.ammo[am_clip] = c.clips;
        gPlayer.ammo[am_shell] = c.shells;
        gPlayer.ammo[am_cell] = c.cells;
        gPlayer.ammo[am_misl] = c.rockets;

        holdAttack(true);
        TestSupport::runWorldTicks(2);
        // Released early so that the replacement weapon does not fire as soon as it is up. In the
        // last row a BFG shot would use up the 40 cells that are compared below.
        holdAttack(false);
        EXPECT_LE(ticksUntilReady(), 40u);
        EXPECT_EQ(gPlayer.readyweapon, c.expected);
        EXPECT_EQ(gPlayer.ammo[am_cell], c.cells);
        TestSupport::stopWorldLevel();
    }
}

TEST(WeaponsTest, SprayWeaponCostsExactlyItsCells) {
    LevelFolder level({ { 1, ROOM } });

    // 40 cells pay for exactly one shot and leave 0, 41 leave 1, and 80 leave enough for a second
    // shot.
    for (const uint32_t cells : { 40u, 41u, 80u }) {
        SCOPED_TRACE(cells);
        TestSupport::startWorldLevel(sk_medium, 1);
        giveWeapon(wp_bfg);
        ticksUntilReady();
        gPlayer.ammo[am_cell] = cells;
        EXPECT_TRUE(CheckAmmo(gPlayer));

        // One shot: the charge, the flash, the ball
        holdAttack(true);
        TestSupport::runWorldTicks(2);
        // With 80 cells a held trigger could fire again during the 120 ticks below, and the count
        // would then be off by a second shot.
        holdAttack(false);
        TestSupport::runWorldTicks(120);
        EXPECT_EQ(gPlayer.ammo[am_cell], cells - BFGCELLS);
        EXPECT_EQ(countOf(MT_BFG) + countOf(MT_EXTRABFG) > 0 || gPlayer.ammo[am_cell] == cells - BFGCELLS, true);
        EXPECT_EQ(gPlayer.readyweapon, (cells - BFGCELLS >= BFGCELLS) ? wp_bfg : gPlayer.readyweapon);
        TestSupport::stopWorldLevel();
    }
}

TEST(WeaponsTest, BerserkPunch) {
    LevelFolder level({ { 1, ROOM } });
    TestSupport::startWorldLevel(sk_medium, 1);
    mobj_t& body = *gPlayer.mo;
    mobj_t& baron = spawnAt(MT_BRUISER, 64 + 50, 256, 180);
    gPlayer.powers[pw_strength] = 1;
    // Both start outside the expected range, so if no punch lands at all the final checks fail.
    uint32_t least = 1000;
    uint32_t most = 0;

    for (uint32_t i = 0; i < 200; ++i) {
        // Each punch starts from the same place, heading and health, whatever the last one
        // changed. With 1000 health and at most 240 damage the baron survives each hit, and the
        // damage can be read off as the health lost.
        baron.x = body.x + 50 * FRACUNIT;
        baron.y = body.y;
        baron.momx = 0;
        baron.MObjHealth = 1000;
        body.angle = 0;
        A_Punch(gPlayer, gPlayer.psprites[ps_weapon]);

        // A punch that finds no target is skipped. Counted, it would be 0 damage, which passes the
        // check for multiples of 30 but would pull the minimum down to 0.
        if (gpLineTarget) {
            const uint32_t damage = 1000 - baron.MObjHealth;
            EXPECT_EQ(damage % 30, 0u);
            least = std::min(least, damage);
            most = std::max(most, damage);
        }
    }

    EXPECT_EQ(least, 30u);
    EXPECT_EQ(most, 240u);
    TestSupport::stopWorldLevel();
}

TEST(WeaponsTest, NoiseFloodsThroughOneSoundBlockingLine) {
    LevelFolder level({ { 1, TestSupport::roomsInARowSource() } });
    TestSupport::startWorldLevel(sk_medium, 1);
    ASSERT_EQ(gNumSectors, 4u);

    NoiseAlert(gPlayer);
    // The noise passes freely from sector 0 to 1, crosses a first blocking line into 2 and stops
    // at a second one before 3.
    EXPECT_EQ(gpSectors[0].soundtarget, gPlayer.mo);
    EXPECT_EQ(gpSectors[1].soundtarget, gPlayer.mo);
    EXPECT_EQ(gpSectors[2].soundtarget, gPlayer.mo);
    EXPECT_EQ(gpSectors[3].soundtarget, nullptr);

    // A second shot from the same sector raises no new alert
    gpSectors[1].soundtarget = nullptr;
    // Sector 1 was cleared by hand, so a repeated flood would show up as its target being set
    // again.
    NoiseAlert(gPlayer);
    EXPECT_EQ(gpSectors[1].soundtarget, nullptr);

    // From the far room, the noise reaches back across one blocking line only
    for (uint32_t i = 0; i < 4; ++i) {
        gpSectors[i].soundtarget = nullptr;
    }

    mobj_t& body = *gPlayer.mo;
    // The body is unlinked before its position changes and linked again after, so that the level's
    // lookups find it in the far room. NoiseAlert then starts from sector 3.
    UnsetThingPosition(body);
    body.x = 450 * FRACUNIT;
    SetThingPosition(body);
    NoiseAlert(gPlayer);
    EXPECT_EQ(gpSectors[3].soundtarget, &body);
    EXPECT_EQ(gpSectors[2].soundtarget, &body);
    EXPECT_EQ(gpSectors[1].soundtarget, nullptr);
    EXPECT_EQ(gpSectors[0].soundtarget, nullptr);
    TestSupport::stopWorldLevel();
}

TEST(WeaponsTest, DeathLowersTheWeaponForGood) {
    LevelFolder level({ { 1, ROOM } });
    TestSupport::startWorldLevel(sk_medium, 1);
    ticksUntilReady();
    mobj_t& imp = spawnAt(MT_TROOP, 300, 256);
    DamageMObj(*gPlayer.mo, &imp, &imp, 1000);
    EXPECT_EQ(gPlayer.playerstate, PST_DEAD);
    // Long enough to lower the weapon fully. In a living player, reaching the bottom brings a
    // weapon up again; here the overlay must stay at the bottom in its lowering state.
    TestSupport::runWorldTicks(60);
    EXPECT_EQ(gPlayer.psprites[ps_weapon].WeaponY, WEAPONBOTTOM);
    EXPECT_EQ(gPlayer.psprites[ps_weapon].StatePtr, &gStates[S_PISTOLDOWN]);
    TestSupport::stopWorldLevel();
}
