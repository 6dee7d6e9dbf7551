// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/TickCounter.h"

#include <ctime>

namespace TickCounter {
    ClockFunc gpClockFunc = &monotonicClockNanoseconds;
    int64_t gLastTime;
    bool gDidFirstUpdate;
    int64_t gUnsimulatedNanoSeconds;

    int64_t monotonicClockNanoseconds() noexcept {
        timespec now = {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return (int64_t) now.tv_sec * 1000000000 + (int64_t) now.tv_nsec;
    }

    static void clearTimeValues() noexcept {
        gLastTime = 0;
        gDidFirstUpdate = false;
        gUnsimulatedNanoSeconds = 0;
    }

    void init() noexcept {
        clearTimeValues();
    }

    void shutdown() noexcept {
        clearTimeValues();
    }

    uint32_t update() noexcept {
        const int64_t now = gpClockFunc();

        // A screen always gets one tick at once
        if (!gDidFirstUpdate) {
            gLastTime = now;
            gDidFirstUpdate = true;
            return 1;
        }

        gUnsimulatedNanoSeconds += now - gLastTime;
        gLastTime = now;

        if (gUnsimulatedNanoSeconds <= 0)
            return 0;

        const int64_t numTicks = gUnsimulatedNanoSeconds / NS_PER_TICK;

        if (numTicks >= 1) {
            // Time beyond the cap is dropped, so the game resumes at normal speed after a stall
            gUnsimulatedNanoSeconds %= NS_PER_TICK;
            return (uint32_t) ((numTicks < MAX_TICKS_TO_SIMULATE) ? numTicks : MAX_TICKS_TO_SIMULATE);
        }

        // Run a tick slightly early rather than miss the frame; later time pays the balance back
        if (gUnsimulatedNanoSeconds >= ADVANCE_SIMULATE_TICK_THRESHOLD) {
            gUnsimulatedNanoSeconds -= NS_PER_TICK;
            return 1;
        }

        return 0;
    }

    int64_t nanosecondsUntilNextTick() noexcept {
        // The earliest tick runs once the balance reaches the early-tick threshold
        const int64_t remaining = ADVANCE_SIMULATE_TICK_THRESHOLD - gUnsimulatedNanoSeconds;
        return (remaining > 0) ? remaining : 0;
    }

    int64_t getNextTickTime() noexcept {
        return gLastTime + nanosecondsUntilNextTick();
    }
}
