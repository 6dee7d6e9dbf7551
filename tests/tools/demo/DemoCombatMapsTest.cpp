// SPDX-License-Identifier: GPL-2.0-or-later
// The fighting maps as played: the test arena (map 15 of the arena disc) holds every monster kind, weapon,
// ammunition and power-up and barrels in groups; in the barons' keep (map 8) the way to the exit opens
// when the last baron dies, and a player can walk through it.
#include "support/GameDataFolder.h"
#include "support/PlayLevel.h"
#include "demo/DemoDisc.h"
#include "Config/Controls.h"
#include "World/Game.h"
#include "GFX/Textures.h"
#include "World/BlockMap.h"
#include "Map/MapData.h"
#include "Things/Info.h"
#include "Things/Interactions.h"
#include "Things/MapObj.h"
#include "Things/Player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace {
    constexpr uint32_t KEEP_MAP = 8;
    constexpr uint32_t GATE_TAG = 666;

    class DemoCombatMaps : public ::testing::Test {
    protected:
        void SetUp() override {
            Textures::init();
        }
        void TearDown() override {
            Textures::shutdown();
        }

        // The arena disc: the demo disc with the test arena as map 15
        TestSupport::GameDataFolder mData{ DemoDisc::buildContent(DemoDisc::Variant::ARENA).rez.build() };
    };

    double units(const Fixed value) {
        return (double) value / FRACUNIT;
    }

    const sector_t* sectorWithTag(const uint32_t tag) {
        for (uint32_t i = 0; i < gNumSectors; ++i) {
            if (gpSectors[i].tag == tag)
                return &gpSectors[i];
        }

        return nullptr;
    }

    // Puts the player's body at rest at (x, y), facing east
    void placePlayer(const int32_t x, const int32_t y) {
        mobj_t& mo = *gPlayer.mo;
        UnsetThingPosition(mo);
        mo.x = x * FRACUNIT;
        mo.y = y * FRACUNIT;
        SetThingPosition(mo);
        mo.floorz = mo.subsector->sector->floorheight;
        mo.ceilingz = mo.subsector->sector->ceilingheight;
        mo.z = mo.floorz;
        mo.angle = 0;
        mo.momx = 0;
        mo.momy = 0;
        mo.momz = 0;
    }

    // Holds 'forward' for 'numTicks' ticks; the first game action posted on the way, if any
    gameaction_e walkForward(const uint32_t numTicks) {
        Controls::TickInput input;
        input.gameActions = Controls::GameActions::MOVE_FORWARD;
        Controls::setTickInput(input, input);
        gameaction_e firstAction = ga_nothing;

        for (uint32_t i = 0; (i < numTicks) && (firstAction == ga_nothing); ++i) {
            firstAction = TestSupport::runTicks(1);
        }

        Controls::setTickInput(Controls::TickInput{}, Controls::TickInput{});
        return firstAction;
    }
}

TEST_F(DemoCombatMaps, ArenaHoldsEveryMonsterWeaponAmmunitionAndPowerUpAndBarrelsInGroups) {
    TestSupport::startLevel(sk_medium, DemoDisc::ARENA_MAP);
    std::set<const mobjinfo_t*> kinds;
    std::vector<const mobj_t*> barrels;

    forEachMObj([&](mobj_t& mobj) noexcept {
        kinds.insert(mobj.InfoPtr);
        if (mobj.InfoPtr == &gMObjInfo[MT_BARREL]) {
            barrels.push_back(&mobj);
        }
    });

    // Every placeable monster and every pickup but the keys (which would open nothing here)
    for (uint32_t t = 0; t < NUMMOBJTYPES; ++t) {
        const mobjinfo_t& info = gMObjInfo[t];
        if (info.zorvednum == NOT_PLACED)
            continue;
        const bool bMonster = (info.flags & MF_COUNTKILL) != 0;
        const bool bPickup = ((info.flags & MF_SPECIAL) != 0) && ((info.flags & MF_NOTDMATCH) == 0);
        if (bMonster || bPickup) {
            EXPECT_EQ(kinds.count(&info), 1u) << "thing type " << info.zorvednum << " is missing from the arena";
        }
    }

    // Barrels stand in groups: each has another within a blast's reach
    EXPECT_GE(barrels.size(), 6u);
    for (const mobj_t* const pBarrel : barrels) {
        const bool bNeighbour = std::any_of(barrels.begin(), barrels.end(), [&](const mobj_t* const pOther) {
            return (pOther != pBarrel) &&
                (std::hypot(units(pOther->x - pBarrel->x), units(pOther->y - pBarrel->y)) < 64.0);
        });
        EXPECT_TRUE(bNeighbour) << "a barrel at " << units(pBarrel->x) << ", " << units(pBarrel->y) << " stands alone";
    }

    TestSupport::stopLevel();
}

// On a hard skill, where both barons stand in the hall
TEST_F(DemoCombatMaps, KeepsGateSinksWhenTheLastBaronDiesAndTheWayToTheExitIsOpen) {
    TestSupport::startLevel(sk_hard, KEEP_MAP);
    const sector_t* const pGate = sectorWithTag(GATE_TAG);
    ASSERT_NE(pGate, nullptr);
    const Fixed gateHeight = pGate->floorheight;
    EXPECT_GE(gateHeight, 64 * FRACUNIT);
    gPlayer.AutomapFlags |= AF_GODMODE;

    std::vector<mobj_t*> barons;
    forEachMObj([&](mobj_t& mobj) noexcept {
        if (mobj.InfoPtr == &gMObjInfo[MT_BRUISER]) {
            barons.push_back(&mobj);
        }
    });
    ASSERT_EQ(barons.size(), 2u);

    // While a baron lives the gate stands and stops the player in the doorway
    DamageMObj(*barons[0], gPlayer.mo, gPlayer.mo, 10000);
    TestSupport::runTicks(200);
    EXPECT_EQ(pGate->floorheight, gateHeight);
    placePlayer(700, 384);
    walkForward(120);
    EXPECT_LT(units(gPlayer.mo->x), 768.0);

    // The last baron dies: the gate sinks to the hall's floor and the player walks over it, past the
    // exit line at x 896
    DamageMObj(*barons[1], gPlayer.mo, gPlayer.mo, 10000);
    TestSupport::runTicks(300);
    EXPECT_EQ(pGate->floorheight, 0);
    placePlayer(700, 384);
    const gameaction_e action = walkForward(180);
    EXPECT_TRUE((units(gPlayer.mo->x) > 896.0) || (action != ga_nothing))
        << "the player stopped at x " << units(gPlayer.mo->x);

    gPlayer.AutomapFlags &= ~AF_GODMODE;
    TestSupport::stopLevel();
}
