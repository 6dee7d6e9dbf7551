// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "World/Game.h"
#include "Base/ZorvDefines.h"

#include <cstdint>

// The play screen: one level set up, run tick by tick and drawn, then torn down.
// Run as RunGameLoop(P_Start, P_Stop, P_Ticker, P_Drawer).

extern bool gbRefreshDrawn;    // The last frame drawn was a complete game frame

// Sets up the level of gGameMap and starts its music
void P_Start() noexcept;

// Tears the level down
void P_Stop() noexcept;

// One tick of play; returns the action that ends the level, or ga_nothing
gameaction_e P_Ticker() noexcept;

void P_Drawer(bool bPresent, bool bSaveFrameBuffer) noexcept;
