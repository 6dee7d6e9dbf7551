// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/ZorvDefines.h"
#include "Things/Player.h"

#include <cstdint>

// Game action posted from inside a tick by game code (level exits, death, warps); every screen start resets it
extern gameaction_e gGameAction;

// The game's start choices and progress, kept between runs in save.ini
extern skill_e gStartSkill;    // Skill the main menu starts a game with
extern uint32_t gStartMap;     // Map the main menu starts a game on, 1 to gMaxLevel
extern uint32_t gMaxLevel;     // Highest map reached so far, 1 to 24

// The game being played
static constexpr uint32_t FIRST_MAP = 1;
static constexpr uint32_t LAST_MAP = 23;      // Its completion ends the game with the finale
static constexpr uint32_t SECRET_MAP = 24;    // Reached only through a secret exit
static constexpr uint32_t MAP_AFTER_SECRET = 4;
static constexpr uint32_t NUM_MAPS = 24;

extern uint32_t gGameMap;    // Map being played, 1 to 24
extern uint32_t gNextMap;    // Map to play after the intermission
extern skill_e gGameSkill;
extern player_t gPlayer;              // The single player
extern bool gbGamePaused;             // Cleared at every level start
extern bool gbQuitToMainRequested;    // Set by the options menu to leave the game for the main menu
extern bool gbIsPlayingMap;           // Between the play screen's start and stop
extern uint32_t gTotalGameTicks;      // Ticks run by the current screen

// Slow-rate flags of the play ticker, for periodic effects
extern bool gbTick1;    // True during one tick in every 60
extern bool gbTick2;    // ... in every 30
extern bool gbTick4;    // ... in every 15

// Is 'map' one of the game's maps (1 to 24)?
inline constexpr bool isValidMapNum(const uint32_t map) noexcept {
    return (map >= FIRST_MAP) && (map <= NUM_MAPS);
}

// Starts a new game: reseeds, sets map and skill, asks for a fresh player and patches the state and
// thing tables for the skill. A map outside 1 to 24 ends the program with an error.
void G_InitNew(skill_e skill, uint32_t map) noexcept;

// Level start (from the play screen): a dead player is reborn, the level of gGameMap is set up
void G_DoLoadLevel() noexcept;

// Strips what does not carry over to the next level
void G_PlayerFinishLevel() noexcept;

// Resets the player to a fresh start (pistol, 50 bullets, 100 health)
void G_PlayerReborn() noexcept;

void G_DoReborn() noexcept;           // gGameAction = ga_died
void G_ExitLevel() noexcept;          // gGameAction = ga_completed
void G_SecretExitLevel() noexcept;    // gGameAction = ga_secretexit

// The map that follows 'gameMap' when it is completed normally: the next one, 4 after the secret map,
// and 23 itself after the last map
uint32_t G_GetMapAfter(uint32_t gameMap) noexcept;
