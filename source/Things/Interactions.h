// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Things/Player.h"

#include <cstdint>

struct mobj_t;

// Damage and pickups between map objects

// Normal ammunition limits (a backpack doubles the player's), and one clip of each ammunition type
extern const uint32_t gMaxAmmo[NUMAMMO];
extern const uint32_t CLIP_AMMO[NUMAMMO];

static constexpr uint32_t INVULNTICS = 1800;      // Invulnerability: 30 s
static constexpr uint32_t INVISTICS = 3600;       // Invisibility: 60 s
static constexpr uint32_t IRONTICS = 3600;        // Radiation suit: 60 s
static constexpr uint32_t BONUSADD = 16;          // Gold screen tint added per pickup
static constexpr uint32_t BASETHRESHOLD = 105;    // Chase steps a monster sticks to a new attacker

// Hurts 'target' by 'damage'; 'inflictor' (may be null) gives the push direction, 'source' (may be
// null) is who is to blame. Damage that reaches the target's health kills it.
void DamageMObj(mobj_t& target, mobj_t* pInflictor, mobj_t* pSource, uint32_t damage) noexcept;

// 'toucher' walked onto the item 'special'
void TouchSpecialThing(mobj_t& special, mobj_t& toucher) noexcept;

// Grants a power (also used by the cheats): 1 when given, 0 otherwise
uint32_t GivePower(player_t& player, uint32_t power) noexcept;

// Doubles the ammunition limits once and gives a clip of each ammunition type
void givePlayerABackpack(player_t& player) noexcept;
