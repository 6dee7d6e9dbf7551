// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Set by a fuzz target when its reader accepted the input. The corpus replay checks it: every seed must be
// accepted unless its file name starts with "reject_", so a reader that refuses everything fails the replay.
inline bool gFuzzInputAccepted = false;
