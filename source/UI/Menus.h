// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/ZorvDefines.h"

#include <cstdint>

struct player_t;

// The main menu, a screen of its own: the level and difficulty to start a game with, and the options
void M_Start() noexcept;
void M_Stop() noexcept;              // Saves the preferences
gameaction_e M_Ticker() noexcept;    // ga_completed: start a game; ga_died: back to the title
void M_Drawer(bool bPresent, bool bSaveFrameBuffer) noexcept;

// The options menu, shown by the main menu in place of its items and, during play, over the game view: the
// sound and music volumes, the screen size, and leaving the game
void O_Init() noexcept;    // Cursor back to the first item

// One tick of the options menu: 'pPlayer' is the player during play (the menu opens and closes on BACK or the
// options action), null in the main menu (where it is always open)
void O_Control(player_t* pPlayer) noexcept;

// Draws the options over what is in the framebuffer and ends the frame
void O_Drawer(bool bPresent, bool bSaveFrameBuffer) noexcept;

// The idle time after which the main menu goes back to the title
constexpr uint32_t MENU_SLEEP_TICKS = 900;
