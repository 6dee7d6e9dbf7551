// SPDX-License-Identifier: GPL-2.0-or-later
#include "Things/Pickups.h"

const ammotype_e gWeaponAmmos[NUMWEAPONS] = {
    am_noammo,    // Fist
    am_clip,      // Pistol
    am_shell,     // Shotgun
    am_clip,      // Chaingun
    am_misl,      // Rocket launcher
    am_cell,      // Plasma gun
    am_cell,      // BFG
    am_noammo     // Chainsaw
};
