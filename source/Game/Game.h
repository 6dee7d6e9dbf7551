#pragma once

#include "ZorvDefines.h"

#include <cstdint>

// Game action posted from inside a tick by game code (level exits, death, warps); every screen start resets it
extern gameaction_e gGameAction;

// The game's start choices and progress, kept between runs in save.ini
extern skill_e      gStartSkill;    // Skill the main menu starts a game with
extern uint32_t     gStartMap;      // Map the main menu starts a game on, 1 to gMaxLevel
extern uint32_t     gMaxLevel;      // Highest map reached so far, 1 to 24
