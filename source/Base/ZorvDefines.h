// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

// Screen results: what ended a screen run by RunGameLoop
enum gameaction_e : uint8_t {
    ga_nothing,       // Keep running the screen
    ga_died,          // The player died; title and credit screens also return it when their time runs out
    ga_completed,     // Level completed; the normal end of a logo or movie, the main menu's 'start game'
    ga_secretexit,    // Level left through the secret exit
    ga_warped,        // A warp to another level was requested
    ga_exitdemo,      // A logo, movie, title or credit screen was cut short by the user
    ga_quit           // The program is to quit
};

enum skill_e : uint8_t {
    sk_baby,
    sk_easy,
    sk_medium,
    sk_hard,
    sk_nightmare
};
