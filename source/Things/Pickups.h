// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Things/Player.h"

// The ammunition each weapon uses (am_noammo for the fist and the chainsaw)
extern const ammotype_e gWeaponAmmos[NUMWEAPONS];
