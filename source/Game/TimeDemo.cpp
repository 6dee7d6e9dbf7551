// SPDX-License-Identifier: GPL-2.0-or-later
#include "Game/TimeDemo.h"

#include "Config/Config.h"
#include "World/Game.h"
#include "UI/GameLoop.h"
#include "Game/RunGame.h"
#include "GFX/DrawThreads.h"
#include "UI/TickCounter.h"
#include "Platform/Input.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>

FrameTimeFigures getFrameTimeFigures(std::vector<double> frameTimesMs) noexcept {
    if (frameTimesMs.empty())
        return { 0.0, 0.0, 0.0, 0.0 };

    std::sort(frameTimesMs.begin(), frameTimesMs.end());
    const size_t count = frameTimesMs.size();
    const double median = (count % 2) ? frameTimesMs[count / 2]
                                      : (frameTimesMs[count / 2 - 1] + frameTimesMs[count / 2]) * 0.5;

    const auto percentile = [&](const double share) noexcept {
        const size_t rank = (size_t) std::ceil(share * (double) count);
        return frameTimesMs[std::clamp<size_t>(rank, 1, count) - 1];
    };

    return { median, frameTimesMs.back(), percentile(0.95), percentile(0.99) };
}

// Processor time of the whole process, every thread, in user and system mode (milliseconds)
static double processCpuMs() noexcept {
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& tv) noexcept { return (double) tv.tv_sec * 1e3 + (double) tv.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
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

    // The process's processor time at the end of the first frame and of the last: the frames after the first,
    // not the level's loading before it
    double gFirstFrameCpuMs;
    double gLastFrameCpuMs;

    void keepFrameTime(const int64_t numNanoseconds, const uint32_t numTicks) noexcept {
        gpFrameTimesMs->push_back((double) numNanoseconds / 1000000.0);
        gNumTicksTimed += numTicks;
        gLastFrameCpuMs = processCpuMs();

        if (gpFrameTimesMs->size() == 1) {
            gFirstFrameCpuMs = gLastFrameCpuMs;
        }
    }
}

void G_RunTimeDemo() noexcept {
    std::vector<double> frameTimesMs;
    frameTimesMs.reserve(1 << 16);
    gpFrameTimesMs = &frameTimesMs;
    gTimedClockNow = 0;
    gNumTicksTimed = 0;
    gFirstFrameCpuMs = 0.0;
    gLastFrameCpuMs = 0.0;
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

    // A frame whose threads wait by spinning costs more processor time than its wall time shows
    const double numFramesAfterFirst = (double) std::max<size_t>(frameTimesMs.size(), 2) - 1.0;
    std::printf(
        "timedemo: 95th percentile %.3f ms, 99th percentile %.3f ms, first frame %.3f ms, "
        "processor time %.3f ms a frame (%u drawing threads)\n",
        figures.percentile95,
        figures.percentile99,
        frameTimesMs.empty() ? 0.0 : frameTimesMs.front(),
        (gLastFrameCpuMs - gFirstFrameCpuMs) / numFramesAfterFirst,
        DrawThreads::getNumThreads());
}
