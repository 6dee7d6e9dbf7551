#pragma once

#include <cstdint>

// Turns wall-clock time into whole game ticks at 60 per second
namespace TickCounter {
    constexpr int64_t NS_PER_TICK = 16666666;                           // 1/60 s, truncated
    constexpr int64_t ADVANCE_SIMULATE_TICK_THRESHOLD = 14166666;       // 85% of a tick
    constexpr int64_t MAX_TICKS_TO_SIMULATE = 10;

    // The wall clock as a nanosecond count; tests put a clock of their own here
    typedef int64_t (*ClockFunc)() noexcept;
    extern ClockFunc gpClockFunc;

    extern int64_t  gLastTime;
    extern bool     gDidFirstUpdate;
    extern int64_t  gUnsimulatedNanoSeconds;

    int64_t systemClockNanoseconds() noexcept;
    void init() noexcept;
    void shutdown() noexcept;

    // How many ticks to run now: 0 to MAX_TICKS_TO_SIMULATE
    uint32_t update() noexcept;
}
