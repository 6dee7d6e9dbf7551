// SPDX-License-Identifier: GPL-2.0-or-later
#include "Game/TimeDemo.h"

#include "Config/Config.h"
#include "World/Game.h"
#include "UI/GameLoop.h"
#include "Game/RunGame.h"
#include "UI/TickCounter.h"
#include "Platform/Input.h"

#include <algorithm>
#include <cstdio>

FrameTimeFigures getFrameTimeFigures(std::vector<double> frameTimesMs) noexcept {
    if (frameTimesMs.empty())
        return { 0.0, 0.0 };

    std::sort(frameTimesMs.begin(), frameTimesMs.end());
    const size_t count = frameTimesMs.size();
    const double median = (count % 2) ? frameTimesMs[count / 2]
                                      : (frameTimesMs[count / 2 - 1] + frameTimesMs[count / 2]) * 0.5;
    return { median, frameTimesMs.back() };
}

namespace {
    // A clock that moves one tick at each reading: every frame of every screen runs exactly one tick, at once
    int64_t gTimedClockNow;

    int64_t oneTickPerReading() noexcept {
        gTimedClockNow += TickCounter::NS_PER_TICK;
        return gTimedClockNow;
    }

    std::vector<double>* gpFrameTimesMs;
    uint64_t gNumTicksTimed;

    void keepFrameTime(const int64_t numNanoseconds, const uint32_t numTicks) noexcept {
        gpFrameTimesMs->push_back((double) numNanoseconds / 1000000.0);
        gNumTicksTimed += numTicks;
    }
}

void G_RunTimeDemo() noexcept {
    std::vector<double> frameTimesMs;
    frameTimesMs.reserve(1 << 16);
    gpFrameTimesMs = &frameTimesMs;
    gTimedClockNow = 0;
    gNumTicksTimed = 0;
    const TickCounter::ClockFunc pOldClock = TickCounter::gpClockFunc;
    TickCounter::gpClockFunc = &oneTickPerReading;
    gpFrameTimeObserver = &keepFrameTime;

    G_RunGame();

    gpFrameTimeObserver = nullptr;
    TickCounter::gpClockFunc = pOldClock;
    gpFrameTimesMs = nullptr;

    // The run ends with the timed play, on whatever screen the recording ended
    Input::requestQuit();

    const FrameTimeFigures figures = getFrameTimeFigures(frameTimesMs);
    std::printf(
        "timedemo: %llu ticks, %zu frames, median frame %.3f ms, worst frame %.3f ms (render scale %u)\n",
        (unsigned long long) gNumTicksTimed,
        frameTimesMs.size(),
        figures.median,
        figures.worst,
        Config::gRenderScale);
}
