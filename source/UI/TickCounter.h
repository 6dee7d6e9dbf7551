// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

// Turns elapsed time into whole game ticks at 60 per second
namespace TickCounter {
    constexpr int64_t NS_PER_TICK = 16666666;                        // 1/60 s, truncated
    constexpr int64_t ADVANCE_SIMULATE_TICK_THRESHOLD = 14166666;    // 85% of a tick
    constexpr int64_t MAX_TICKS_TO_SIMULATE = 10;

    // The monotonic clock (CLOCK_MONOTONIC: setting the system clock does not move it) as a nanosecond
    // count; tests put a clock of their own here
    typedef int64_t (*ClockFunc)() noexcept;
    extern ClockFunc gpClockFunc;

    extern int64_t gLastTime;
    extern bool gDidFirstUpdate;
    extern int64_t gUnsimulatedNanoSeconds;

    int64_t monotonicClockNanoseconds() noexcept;
    void init() noexcept;
    void shutdown() noexcept;

    // How many ticks to run now: 0 to MAX_TICKS_TO_SIMULATE
    uint32_t update() noexcept;

    // After an update that returned 0: how long until an update would return a tick, measured at the
    // time of that update (0 when one is due already)
    int64_t nanosecondsUntilNextTick() noexcept;

    // After an update that returned 0: the clock reading at which an update returns a tick
    int64_t getNextTickTime() noexcept;
}
