// SPDX-License-Identifier: GPL-2.0-or-later
#include "Game/TimeDemo.h"

#include "Config/Config.h"
#include "World/Game.h"
#include "UI/GameLoop.h"
#include "Game/PlayScreen.h"
#include "Platform/Input.h"

#include <algorithm>
#include <chrono>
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

void G_RunTimeDemo() noexcept {
    using Clock = std::chrono::steady_clock;
    std::vector<double> frameTimesMs;
    uint64_t numTicks = 0;

    gTotalGameTicks = 0;
    gCurrentScreen = Screen::PLAY;
    P_Start();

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
}
