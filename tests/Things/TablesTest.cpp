// SPDX-License-Identifier: GPL-2.0-or-later
// The thing and state tables: links, sprites and the rules the rest of the game relies on
#include "Base/ZorvRez.h"
#include "Things/Enemy.h"
#include "Things/Info.h"
#include "Things/MapObj.h"
#include "Things/States.h"

#include <gtest/gtest.h>

#include <set>

namespace {
    bool isWeaponSprite(const uint32_t spriteNum) {
        return (spriteNum >= rSPR_BIGFISTS) && (spriteNum <= rSPR_BIGCHAINSAW);
    }

    // Follows next states from 'state' until a null state or a state that lasts forever.
    // Returns the last state reached, or null for a chain that ends in a null state.
    // Fails the test on a loop.
    const state_t* followToEnd(const state_t* pState) {
        for (uint32_t steps = 0; steps < NUMSTATES; ++steps) {
            if (pState->Time == TIME_INF)
                return pState;
            if (!pState->nextstate)
                return nullptr;
            pState = pState->nextstate;
        }
        ADD_FAILURE() << "state chain loops from " << getStateNum(*pState);
        return pState;
    }
}

TEST(ThingTablesTest, EveryStateShowsASpriteAndLinksInsideTheTable) {
    for (uint32_t i = 0; i < NUMSTATES; ++i) {
        const state_t& state = gStates[i];
        uint32_t sprite = 0, frame = 0;
        bool bFullBright = false;
        state.decomposeSpriteFrameFieldComponents(sprite, frame, bFullBright);
        EXPECT_GE(sprite, (uint32_t) rFIRSTSPRITE) << "state " << i;
        EXPECT_LT(sprite, (uint32_t) rLASTSPRITE) << "state " << i;
        EXPECT_LT(frame, 32u) << "state " << i;
        EXPECT_EQ(state.SpriteFrame & ~(0xFFFF0000u | FF_FULLBRIGHT | FF_FRAMEMASK), 0u) << "state " << i;

        if (state.nextstate) {
            EXPECT_GE(state.nextstate, &gStates[0]);
            EXPECT_LT(state.nextstate, &gStates[NUMSTATES]);
        }
    }
}

TEST(ThingTablesTest, WeaponStatesNeverFollowMapObjectStates) {
    // A weapon overlay state reached from a map object would call its action with the wrong arguments
    for (uint32_t i = 0; i < NUMSTATES; ++i) {
        const state_t& state = gStates[i];
        if (!state.nextstate)
            continue;
        const bool bWeapon = isWeaponSprite(state.SpriteFrame >> FF_SPRITESHIFT) || (i == S_LIGHTDONE);
        const uint32_t next = getStateNum(*state.nextstate);
        const bool bNextWeapon = isWeaponSprite(state.nextstate->SpriteFrame >> FF_SPRITESHIFT) ||
            (next == S_LIGHTDONE);
        EXPECT_EQ(bWeapon, bNextWeapon) << "state " << i << " -> " << next;
    }

    for (uint32_t t = 0; t < NUMMOBJTYPES; ++t) {
        const mobjinfo_t& info = gMObjInfo[t];
        for (const state_t* pState : { info.spawnstate,
                                       info.seestate,
                                       info.painstate,
                                       info.meleestate,
                                       info.missilestate,
                                       info.deathstate,
                                       info.xdeathstate }) {
            if (pState) {
                EXPECT_FALSE(isWeaponSprite(pState->SpriteFrame >> FF_SPRITESHIFT)) << "type " << t;
            }
        }
    }
}

TEST(ThingTablesTest, PlacedTypeNumbersAreUnique) {
    std::set<uint32_t> numbers;
    uint32_t numPlaced = 0;

    for (uint32_t t = 0; t < NUMMOBJTYPES; ++t) {
        const uint32_t num = gMObjInfo[t].zorvednum;
        if (num == NOT_PLACED)
            continue;
        ++numPlaced;
        EXPECT_TRUE(numbers.insert(num).second) << "type number " << num << " of type " << t;
        EXPECT_NE(num, 1u);    // Player starts are not kinds of thing
        EXPECT_NE(num, 11u);
    }

    EXPECT_EQ(numPlaced, 70u);
}

TEST(ThingTablesTest, DeathsEndInCorpsesExceptForTheSkullAndTheBarrel) {
    for (uint32_t t = 0; t < NUMMOBJTYPES; ++t) {
        const mobjinfo_t& info = gMObjInfo[t];
        if (!(info.flags & MF_COUNTKILL) && (t != MT_BARREL) && (t != MT_PLAYER))
            continue;

        for (const state_t* pDeath : { info.deathstate, info.xdeathstate }) {
            if (!pDeath)
                continue;
            const state_t* const pEnd = followToEnd(pDeath);
            if ((t == MT_SKULL) || (t == MT_BARREL)) {
                EXPECT_EQ(pEnd, nullptr) << "type " << t << " disappears";
            } else {
                ASSERT_NE(pEnd, nullptr) << "type " << t << " leaves a corpse";
                EXPECT_EQ(pEnd->nextstate, nullptr);
            }
        }
    }

    // The boss's last state acts once and then lasts forever
    EXPECT_EQ(gStates[S_BOSS_DIE7].mobjAction, &A_BossDeath);
    EXPECT_EQ(gStates[S_BOSS_DIE7].Time, TIME_INF);
}

TEST(ThingTablesTest, RowsThatShareStates) {
    EXPECT_EQ(gMObjInfo[MT_TELEPORTMAN].spawnstate, nullptr);
    EXPECT_TRUE(gMObjInfo[MT_TELEPORTMAN].flags & MF_NOSECTOR);
    EXPECT_EQ(gStates[S_NULL].Time, TIME_INF);
    EXPECT_EQ(gMObjInfo[MT_TROOP].meleestate, gMObjInfo[MT_TROOP].missilestate);
    EXPECT_EQ(gMObjInfo[MT_BRUISER].meleestate, gMObjInfo[MT_BRUISER].missilestate);

    const mobjinfo_t& demon = gMObjInfo[MT_SERGEANT];
    const mobjinfo_t& spectre = gMObjInfo[MT_SHADOWS];
    EXPECT_EQ(demon.spawnstate, spectre.spawnstate);
    EXPECT_EQ(demon.seestate, spectre.seestate);
    EXPECT_EQ(demon.meleestate, spectre.meleestate);
    EXPECT_EQ(demon.deathstate, spectre.deathstate);
    EXPECT_EQ(demon.flags | MF_SHADOW, spectre.flags);

    // Hanging things start at the ceiling and do not fall
    for (const mobjtype_t t : { MT_MISC41, MT_MISC42 }) {
        EXPECT_EQ(gMObjInfo[t].flags & (MF_SPAWNCEILING | MF_NOGRAVITY), MF_SPAWNCEILING | MF_NOGRAVITY);
    }
}
