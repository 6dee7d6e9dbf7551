// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/ZorvDefines.h"
#include "Things/Player.h"

// The world's part of the play screen: what a level start, a play tick and a level end do to the simulation,
// without the status bar, the sound, the drawing or the controls' source, so that the play screen and headless
// runs of the world do them in the same order.

// Sets the level of gGameMap up for play: the player's automap flags cleared but no-clip and god mode, the
// slow-rate clock restarted, the level loaded, the sliding, shooting and random-number state reset, the
// player's view height worked out and his no-clip put on his body
void P_StartWorld() noexcept;

// One tick of the world on the tick's controls: the game action cleared and the slow-rate flags set; then,
// unless the game is paused, a dead player who asked for it reborn, 'pScreenControls' (the controls that the
// screens above the world take from the player before he acts, such as the options menu's; may be null),
// the player, the thinkers and the map objects (not while the options menu is up) and the specials.
// Returns the game action the tick posted.
gameaction_e P_RunWorldTick(void (*pScreenControls)(player_t& player) noexcept) noexcept;

// Tears the level's world down: the sliding's and the shots' lists released, the level's memory freed
void P_StopWorld() noexcept;
