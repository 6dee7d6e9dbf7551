// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/ZorvDefines.h"

#include <cstdint>

// The intermission after a completed level, a screen for RunGameLoop: the level's name, the kill, item and
// secret percentages counting up, and the level that follows (gGameMap finished, gNextMap next). It ends with
// ga_died when OK or BACK is let go after its first 30 ticks.
void IN_Start() noexcept;
void IN_Stop() noexcept;
gameaction_e IN_Ticker() noexcept;
void IN_Drawer(bool bPresent, bool bSaveFrameBuffer) noexcept;

// The level names, by map number (1 to 24); an empty name for a number outside them
const char* IN_GetMapName(uint32_t map) noexcept;

// What the intermission shows and counts towards
struct IntermissionCounts {
    uint32_t killValue, itemValue, secretValue;          // Shown
    uint32_t killPercent, itemPercent, secretPercent;    // Targets
};

IntermissionCounts IN_GetCounts() noexcept;
