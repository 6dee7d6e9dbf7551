// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

struct player_t;

// The player's use action: the nearest line within 70 units in the facing direction that has a
// special or is closed is used (its special), or, as a plain wall, answers with a complaint
void P_UseLines(player_t& player) noexcept;
