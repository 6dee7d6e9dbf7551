// SPDX-License-Identifier: GPL-2.0-or-later
#include "Game/TimeDemo.h"

#include "Config/Config.h"
#include "World/Game.h"
#include "UI/GameLoop.h"
#include "Game/PlayScreen.h"
#include "GFX/DrawThreads.h"
#include "Platform/Input.h"

#include <algorithm>
#include <chrono>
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

void G_RunTimeDemo() noexcept {
    using Clock = std::chrono::steady_clock;
    std::vector<double> frameTimesMs;
    frameTimesMs.reserve(1 << 16);
    uint64_t numTicks = 0;

    gTotalGameTicks = 0;
    gCurrentScreen = Screen::PLAY;
    P_Start();
    const double cpuStartMs = processCpuMs();

    while (true) {
        Input::update();

        if (Input::isQuitRequested())
            break;

        const Clock::time_point start = Clock::now();
        gTotalGameTicks += 1;
        numTicks += 1;
        const gameaction_e result = P_Ticker();
        P_Drawer(true, false);
        frameTimesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());

        if (result != ga_nothing)
            break;

        if ((gQuitAfterRunTicks != 0) && (numTicks >= gQuitAfterRunTicks)) {
            Input::requestQuit();
            break;
        }
    }

    const double cpuMs = processCpuMs() - cpuStartMs;

    // The run ends with the timed play, however the level ended (the player's death, an exit)
    Input::requestQuit();
    P_Stop();

    const FrameTimeFigures figures = getFrameTimeFigures(frameTimesMs);
    std::printf(
        "timedemo: %llu ticks, %zu frames, median frame %.3f ms, worst frame %.3f ms (render scale %u)\n",
        (unsigned long long) numTicks,
        frameTimesMs.size(),
        figures.median,
        figures.worst,
        Config::gRenderScale);

    // A frame whose threads wait by spinning costs more processor time than its wall time shows
    const double numFrames = (double) std::max<size_t>(frameTimesMs.size(), 1);
    std::printf(
        "timedemo: 95th percentile %.3f ms, 99th percentile %.3f ms, first frame %.3f ms, "
        "processor time %.3f ms a frame (%u drawing threads)\n",
        figures.percentile95,
        figures.percentile99,
        frameTimesMs.empty() ? 0.0 : frameTimesMs.front(),
        cpuMs / numFrames,
        DrawThreads::getNumThreads());
}
