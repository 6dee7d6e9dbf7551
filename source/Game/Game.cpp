/*
 * Defines the shared game action and the game's start choices.
 */
#include "Game.h"

gameaction_e gGameAction;

skill_e     gStartSkill = sk_medium;
uint32_t    gStartMap = 1;
uint32_t    gMaxLevel = 1;
