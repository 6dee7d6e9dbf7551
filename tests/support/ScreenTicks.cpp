// SPDX-License-Identifier: GPL-2.0-or-later
#include "ScreenTicks.h"

#include "World/Game.h"

namespace TestSupport {
    // Hands the ticker each tick's input together with the one before, which shows what was just
    // pressed or released; the destructor ends with an empty input.
    ScreenTicks::~ScreenTicks() {
        Controls::setTickInput({}, mPrevious);
    }

    gameaction_e ScreenTicks::tick(const Controls::MenuActionBits held) {
        Controls::TickInput input;
        input.menuActions = held;
        Controls::setTickInput(input, mPrevious);
        mPrevious = input;
        gTotalGameTicks += 1;
        return mTicker();
    }
}
