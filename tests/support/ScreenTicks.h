// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Config/Controls.h"
#include "UI/GameLoop.h"

namespace TestSupport {
    // A screen's ticker run tick by tick as the screen loop runs it, with the menu actions held in each tick: an
    // action starts in the first tick that holds it and ends in the first that does not. Lets go of everything
    // when it goes away.
    class ScreenTicks {
    public:
        explicit ScreenTicks(GameLoopTickFunc ticker) : mTicker(ticker) {}
        ~ScreenTicks();
        ScreenTicks(const ScreenTicks&) = delete;
        ScreenTicks& operator=(const ScreenTicks&) = delete;

        // One tick (gTotalGameTicks counts it) with 'held' held; returns what the ticker gave
        gameaction_e tick(Controls::MenuActionBits held = Controls::MenuActions::NONE);

    private:
        GameLoopTickFunc mTicker;
        Controls::TickInput mPrevious;
    };
}
