// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Small helpers of the combat tests: things placed by kind, the attack control held or let go
#include "Config/Controls.h"
#include "Things/Info.h"
#include "Things/MapObj.h"

#include <cstdint>

namespace CombatTest {
    // Takes x and y in whole map units and puts the thing on the floor; a test that needs height
    // sets z afterwards.
    inline mobj_t& spawnAt(const mobjtype_t type, const int32_t x, const int32_t y, const uint32_t angleDegrees = 0) {
        mobj_t& mobj = SpawnMObj(x * FRACUNIT, y * FRACUNIT, ONFLOORZ, gMObjInfo[type]);
        // A full turn is 2^32, so 90 degrees gives 0x40000000; the shift needs 64 bits, as 32
        // would lose the value.
        mobj.angle = (angle_t) (((uint64_t) angleDegrees << 32) / 360);
        return mobj;
    }

    inline uint32_t countOf(const mobjtype_t type) {
        uint32_t count = 0;
        // Health is not looked at, so a corpse still in the list counts too.
        forEachMObj([&](mobj_t& mobj) noexcept { count += (getMObjType(*mobj.InfoPtr) == type); });
        return count;
    }

    // Returns null if there is none, so check before dereferencing; the walk runs on after a
    // match, and the null test keeps the first.
    inline mobj_t* findFirst(const mobjtype_t type) {
        mobj_t* pFound = nullptr;
        forEachMObj([&](mobj_t& mobj) noexcept {
            if ((!pFound) && (getMObjType(*mobj.InfoPtr) == type)) {
                pFound = &mobj;
            }
        });
        return pFound;
    }

    inline void holdAttack(const bool bHeld) {
        Controls::TickInput input;
        input.gameActions = bHeld ? Controls::GameActions::ATTACK : Controls::GameActions::NONE;
        // Both arguments get the same input, so the attack bit never differs between them.
        Controls::setTickInput(input, input);
    }
}
