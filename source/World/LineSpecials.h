// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

struct line_t;
struct mobj_t;

// Line specials: the actions of lines that are walked over, used and shot. Walked and shot lines of
// one-shot specials lose their special; switches flip their texture.

// The player's body crossed a line with a special
void P_CrossSpecialLine(line_t& line, mobj_t& thing) noexcept;

// A thing uses a line with a special; false only for a monster that may not use it
bool P_UseSpecialLine(mobj_t& thing, line_t& line) noexcept;

// A hitscan shot of 'thing' hit a line with a special
void P_ShootSpecialLine(mobj_t& thing, line_t& line) noexcept;
