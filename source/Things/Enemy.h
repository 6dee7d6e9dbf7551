// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

struct mobj_t;

// Monster behaviour: the actions that monster, barrel and death states call. Monsters walk one step at a
// time in one of eight compass directions; whether they see their target is the MF_SEETARGET flag,
// refreshed at every change of state.

enum dirtype_t : uint32_t {
    DI_EAST,
    DI_NORTHEAST,
    DI_NORTH,
    DI_NORTHWEST,
    DI_WEST,
    DI_SOUTHWEST,
    DI_SOUTH,
    DI_SOUTHEAST,
    DI_NODIR,
    NUMDIRS
};

void A_Look(mobj_t& actor) noexcept;
void A_Chase(mobj_t& actor) noexcept;
void A_FaceTarget(mobj_t& actor) noexcept;
void A_PosAttack(mobj_t& actor) noexcept;
void A_SPosAttack(mobj_t& actor) noexcept;
void A_TroopAttack(mobj_t& actor) noexcept;
void A_SargAttack(mobj_t& actor) noexcept;
void A_HeadAttack(mobj_t& actor) noexcept;
void A_SkullAttack(mobj_t& actor) noexcept;
void A_BruisAttack(mobj_t& actor) noexcept;
void A_Pain(mobj_t& actor) noexcept;
void A_Scream(mobj_t& actor) noexcept;
void A_XScream(mobj_t& actor) noexcept;
void A_Fall(mobj_t& actor) noexcept;
void A_Explode(mobj_t& actor) noexcept;
void A_BossDeath(mobj_t& actor) noexcept;

// Picks and starts a new walking direction toward the target
void P_NewChaseDir(mobj_t& actor) noexcept;

// One step in movedir; on success a new count of steps before the next choice
bool P_TryWalk(mobj_t& actor) noexcept;
