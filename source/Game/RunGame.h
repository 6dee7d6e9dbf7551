// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/ZorvDefines.h"

// Plays levels from gGameMap until the game ends: a quit, or the finale after the last map
void G_RunGame() noexcept;

// What follows a level that ended with 'action' (after G_PlayerFinishLevel)
enum class LevelEnd {
    PLAY_AGAIN,      // Death or warp: gGameMap again, no intermission
    INTERMISSION,    // gNextMap is chosen; gMaxLevel raised and saved if it was lower
};

LevelEnd G_LevelEnded(gameaction_e action) noexcept;
