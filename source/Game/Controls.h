#pragma once

#include <cstdint>

// Game and menu actions derived from the bound inputs each frame
namespace Controls {
    typedef uint32_t GameActionBits;

    namespace GameActions {
        constexpr GameActionBits NONE = 0;
        constexpr GameActionBits TOGGLE_PERFORMANCE_COUNTERS = 0x8000000;

        bool areActive(GameActionBits gameActions) noexcept;
        bool areJustStarted(GameActionBits gameActions) noexcept;
        bool areJustEnded(GameActionBits gameActions) noexcept;
    }

    void init() noexcept;
    void shutdown() noexcept;
    void update() noexcept;
}
