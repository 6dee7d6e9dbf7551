// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

struct line_t;
struct mobj_t;

// Moves a thing that crossed the line from its front to the teleport destination in the line's tagged
// sectors; true if it was moved
bool EV_Teleport(line_t& line, mobj_t& thing) noexcept;

// Whether a thing that has just crossed the line came from its front (it is now on the back side): only such
// a crossing teleports
bool EV_TeleportCrossedFromFront(const line_t& line, const mobj_t& thing) noexcept;
