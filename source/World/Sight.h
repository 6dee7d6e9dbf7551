// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

struct mobj_t;

// Can t1 see t2? The 2D line between them is traced through the BSP tree, front to back; every
// two-sided line it crosses narrows the vertical window between t1's eyes and t2's body, and a
// one-sided line, a closed opening or a window that closes blocks the sight. With bUseRejectMap the
// level's reject matrix may answer first.
bool CheckSight(const mobj_t& t1, const mobj_t& t2, bool bUseRejectMap) noexcept;
