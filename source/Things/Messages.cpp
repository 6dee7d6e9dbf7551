// SPDX-License-Identifier: GPL-2.0-or-later
#include "Things/Messages.h"

#include "Things/Player.h"
#include "World/Game.h"

namespace Messages {
    // Keeps the messages given during a level in order: post sets the player's latest and appends
    // it with its tick, clear starts afresh.
    static std::vector<Entry> gList;

    void post(player_t& player, const char* const text) noexcept {
        player.message = text;
        gList.push_back({ gTotalGameTicks, text });
    }

    void clear() noexcept {
        gList.clear();
    }

    const std::vector<Entry>& list() noexcept {
        return gList;
    }
}
