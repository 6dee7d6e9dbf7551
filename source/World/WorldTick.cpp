// SPDX-License-Identifier: GPL-2.0-or-later
#include "World/WorldTick.h"

#include "Base/Random.h"
#include "Things/MapObj.h"
#include "Things/MoveMObj.h"
#include "Things/PlayerMove.h"
#include "Things/Shoot.h"
#include "Things/Slide.h"
#include "World/Game.h"
#include "World/Setup.h"
#include "World/Specials.h"
#include "World/Thinkers.h"

// Tick counters of the slow-rate flags
static uint32_t gTimeMark1;
static uint32_t gTimeMark2;
static uint32_t gTimeMark4;

// Sets the flag on every period-th call: with 60, calls 1 to 59 only count. It never lowers the
// flag, so the caller has to clear it first.
static void advanceTimeMark(uint32_t& mark, const uint32_t period, bool& bFlag) noexcept {
    mark += 1;

    if (mark >= period) {
        mark = 0;
        bFlag = true;
    }
}

void P_StartWorld() noexcept {
    gPlayer.AutomapFlags &= (AF_NOCLIP | AF_GODMODE);
    gTimeMark1 = 0;
    gTimeMark2 = 0;
    gTimeMark4 = 0;
    G_DoLoadLevel();
    Slide::init();
    Shoot::init();
    // Comes after the load, so random draws made while loading do not change the sequence that
    // play starts with.
    Random::init();
    PlayerCalcHeight(gPlayer);

    // No-clip carries over from the last level: through walls, and not solid, as the cheat left the body
    if (gPlayer.AutomapFlags & AF_NOCLIP) {
        gPlayer.mo->flags = (gPlayer.mo->flags | MF_NOCLIP) & ~MF_SOLID;
    }
}

gameaction_e P_RunWorldTick(void (*const pScreenControls)(player_t& player) noexcept) noexcept {
    gGameAction = ga_nothing;
    gbTick1 = false;
    gbTick2 = false;
    gbTick4 = false;
    // The marks advance before the pause test, so the slow-rate clock keeps running while the game
    // is paused.
    advanceTimeMark(gTimeMark1, 60, gbTick1);
    advanceTimeMark(gTimeMark2, 30, gbTick2);
    advanceTimeMark(gTimeMark4, 15, gbTick4);

    if (gbGamePaused)
        return gGameAction;

    if (gPlayer.playerstate == PST_REBORN) {
        G_DoReborn();
    }

    if (pScreenControls) {
        pScreenControls(gPlayer);
    }

    P_PlayerThink(gPlayer);

    // Asked only after the player has acted, so a menu opened or closed during this tick already
    // counts.
    if (!gPlayer.isOptionsMenuActive()) {
        RunThinkers();
        P_RunMobjBase();
    }

    P_UpdateSpecials();
    return gGameAction;
}

void P_StopWorld() noexcept {
    Slide::shutdown();
    Shoot::shutdown();
    ReleaseMapMemory();
    // Frees only the array of pointers and never follows them, so it can come after the map memory
    // is released.
    PurgeLineSpecials();
}
