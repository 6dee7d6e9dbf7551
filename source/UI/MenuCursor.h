// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Config/Controls.h"

#include <cstdint>

// The skull cursor of the main and options menus, with its blink and the menus' input repeat
struct MenuCursor {
    static constexpr uint32_t BLINK_TICKS = 14;           // The skull changes every 15 ticks
    static constexpr uint32_t PRESS_ACTS_AT_ONCE = 60;    // The move count after a tick with nothing held

    uint32_t pos = 0;
    uint32_t frame = 0;
    uint32_t count = 0;
    uint32_t moveCount = 0;

    void blink() noexcept {
        count += 1;

        if (count > BLINK_TICKS) {
            frame ^= 1;
            count = 0;
        }
    }

    // Whether the held input acts this tick: at once when nothing was held the tick before, then each time it
    // has been held more than 'repeatTicks' ticks
    bool isRepeatDue(const uint32_t repeatTicks) noexcept {
        if (!Controls::isAnyInputHeld()) {
            moveCount = PRESS_ACTS_AT_ONCE;
            return false;
        }

        moveCount += 1;

        if (moveCount <= repeatTicks)
            return false;

        moveCount = 0;
        return true;
    }

    // A step down (y > 0) or up (y < 0) through 'numItems' items, wrapping round; false after a step up, which
    // ends the tick's input
    bool move(const int32_t y, const uint32_t numItems) noexcept {
        if (y > 0) {
            pos = (pos + 1) % numItems;
        } else if (y < 0) {
            pos = (pos + numItems - 1) % numItems;
            return false;
        }

        return true;
    }
};
