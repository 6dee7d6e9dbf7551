// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <vector>

struct player_t;

// The messages the game gives the player (pickups and the like): the latest is the player's 'message',
// which the status bar shows; the whole list of a level, with the tick of each, is kept for the state dump
namespace Messages {
    struct Entry {
        uint32_t tick;       // gTotalGameTicks when it was given
        const char* text;    // A constant string
    };

    // Sets the player's message and appends it to the list
    void post(player_t& player, const char* text) noexcept;

    // Empties the list (at every level start)
    void clear() noexcept;

    const std::vector<Entry>& list() noexcept;
}
