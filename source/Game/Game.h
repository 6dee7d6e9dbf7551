#pragma once

#include "ZorvDefines.h"

#include <cstdint>

// The game's start choices and progress, kept between runs in save.ini
extern skill_e      gStartSkill;    // Skill the main menu starts a game with
extern uint32_t     gStartMap;      // Map the main menu starts a game on, 1 to gMaxLevel
extern uint32_t     gMaxLevel;      // Highest map reached so far, 1 to 24
