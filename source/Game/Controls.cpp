/*
 * Keeps three masks of game actions, which the GameActions queries test and which init and
 * shutdown both set to zero.
 */
#include "Controls.h"

namespace Controls {
    static GameActionBits gGameActionsActive;
    static GameActionBits gGameActionsJustStarted;
    static GameActionBits gGameActionsJustEnded;

    bool GameActions::areActive(const GameActionBits gameActions) noexcept {
        // True only when every bit asked for is set: asking for 0x3 while 0x1 is active gives
        // false. NONE gives true.
        return ((gGameActionsActive & gameActions) == gameActions);
    }

    bool GameActions::areJustStarted(const GameActionBits gameActions) noexcept {
        return ((gGameActionsJustStarted & gameActions) == gameActions);
    }

    bool GameActions::areJustEnded(const GameActionBits gameActions) noexcept {
        return ((gGameActionsJustEnded & gameActions) == gameActions);
    }

    void init() noexcept {
        gGameActionsActive = 0;
        gGameActionsJustStarted = 0;
        gGameActionsJustEnded = 0;
    }

    void shutdown() noexcept {
        init();
    }

    void update() noexcept {}
}
