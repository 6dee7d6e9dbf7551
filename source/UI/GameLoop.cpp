// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/GameLoop.h"

#include "Config/Config.h"
#include "Config/Controls.h"
#include "GFX/Video.h"
#include "UI/Screenshots.h"
#include "UI/TickCounter.h"
#include "Platform/Input.h"
#include "UI/WipeFx.h"

#include <algorithm>
#include <cerrno>
#include <sys/prctl.h>
#include <time.h>

Screen gCurrentScreen = Screen::LOGO;
bool gbDoWipe;
BeginTickFunc gpBeginTickFunc;
PerfCounterMode gPerfCounterMode = PerfCounterMode::NONE;
uint64_t gPerfCounterAverageUSec;
uint64_t gPerfCounterRunningTotal;
uint64_t gPerfCounterTicksDone;
uint64_t gPerfProfileStartClockCount;
uint64_t gRunTicksElapsed;
uint64_t gQuitAfterRunTicks;
FrameTimeObserver gpFrameTimeObserver;

static constexpr unsigned long TIMER_SLACK_NS = 1000;

// An absolute sleep: however late the thread got here, it wakes when the deadline comes, and a signal
// that interrupts the sleep does not move the deadline
void sleepUntilForReal(const int64_t clockNanoseconds) noexcept {
    // The system may end a sleep up to its timer slack late (50 microseconds by default) to wake
    // several threads at once; the tick wants its time
    static thread_local const bool bSlackSet = (prctl(PR_SET_TIMERSLACK, TIMER_SLACK_NS) == 0);
    (void) bSlackSet;

    const timespec deadline = { (time_t) (clockNanoseconds / 1000000000), (long) (clockNanoseconds % 1000000000) };

    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

void (*gpSleepUntilFunc)(int64_t clockNanoseconds) noexcept = &sleepUntilForReal;

static void stepPerfCounterMode() noexcept {
    switch (gPerfCounterMode) {
        case PerfCounterMode::NONE:
            gPerfCounterMode = PerfCounterMode::FPS;
            break;
        case PerfCounterMode::FPS:
            gPerfCounterMode = PerfCounterMode::USEC;
            break;
        case PerfCounterMode::USEC:
            gPerfCounterMode = PerfCounterMode::NONE;
            break;
    }
}

static void updatePerfCounter(const uint32_t numTicksRun) noexcept {
    const uint64_t now = (uint64_t) TickCounter::monotonicClockNanoseconds();
    gPerfCounterRunningTotal += now - gPerfProfileStartClockCount;

    if (gpFrameTimeObserver) {
        gpFrameTimeObserver((int64_t) (now - gPerfProfileStartClockCount), numTicksRun);
    }

    gPerfCounterTicksDone += 1;

    const uint64_t numFramesToAverage = (Config::gPerfCounterNumFramesToAverage >= 1)
        ? Config::gPerfCounterNumFramesToAverage
        : 1;

    if (gPerfCounterTicksDone >= numFramesToAverage) {
        const uint64_t averageCount = gPerfCounterRunningTotal / numFramesToAverage;
        const double averageSeconds = (double) averageCount / 1000000000.0;
        gPerfCounterAverageUSec = (uint64_t) (averageSeconds * 1000000.0);
        gPerfCounterRunningTotal = 0;
        gPerfCounterTicksDone = 0;
    }
}

// Sleeps until the next tick is due: an idle screen costs next to no processor time
static void waitForNextTick() noexcept {
    gpSleepUntilFunc(TickCounter::getNextTickTime());
}

const char* getScreenName(const Screen screen) noexcept {
    switch (screen) {
        case Screen::LOGO:
            return "logo";
        case Screen::MOVIE:
            return "movie";
        case Screen::TITLE:
            return "title";
        case Screen::CREDITS:
            return "credits";
        case Screen::MENU:
            return "menu";
        case Screen::PLAY:
            return "play";
        case Screen::INTERMISSION:
            return "intermission";
        case Screen::FINALE:
            return "finale";
        case Screen::VIEWER:
            return "viewer";
    }

    return "unknown";
}

uint32_t waitForDueTicks() noexcept {
    while (true) {
        const uint32_t numTicks = TickCounter::update();

        if (numTicks != 0)
            return numTicks;

        waitForNextTick();
    }
}

// The actions of the program around the game, on every screen and also while a recording plays
static void handleProgramActions() noexcept {
    if (Input::takeFullscreenToggleRequest() ||
        Controls::GameActions::areJustEnded(Controls::GameActions::TOGGLE_FULLSCREEN)) {
        Video::toggleFullscreen();
    }

    if (Controls::GameActions::areJustEnded(Controls::GameActions::SCREENSHOT)) {
        Screenshots::request();
    }
}

// A run limited to a number of ticks runs exactly that many, even when a slow frame has several due:
// the ticks beyond the limit are not run, and the quit ends the screen at the next frame
uint32_t countRunTicks(uint32_t numTicks) noexcept {
    if ((gQuitAfterRunTicks != 0) && (gRunTicksElapsed + numTicks > gQuitAfterRunTicks)) {
        numTicks = (uint32_t) (gQuitAfterRunTicks - std::min(gRunTicksElapsed, gQuitAfterRunTicks));
    }

    gRunTicksElapsed += numTicks;

    if ((gQuitAfterRunTicks != 0) && (gRunTicksElapsed >= gQuitAfterRunTicks)) {
        Input::requestQuit();
    }

    return numTicks;
}

gameaction_e RunGameLoop(
    const GameLoopStartFunc start,
    const GameLoopStopFunc stop,
    const GameLoopTickFunc ticker,
    const GameLoopDrawFunc drawer) noexcept {
    gbDoWipe = true;
    gTotalGameTicks = 0;
    TickCounter::init();
    Input::setGameActivity(Input::GameActivity::IN_MENU);    // Until the screen says otherwise

    if (start) {
        start();
    }

    const bool bDoWipe = gbDoWipe;
    gGameAction = ga_nothing;

    if (bDoWipe && drawer && Video::hasSavedFrame()) {
        WipeFx::doWipe(drawer);
    }

    gameaction_e result = ga_nothing;

    while (true) {
        uint32_t numTicks = TickCounter::update();

        if (numTicks == 0) {
            // A quit asked for in the last frame (the menu's, --quit-after-ticks) ends the screen at once
            if (Input::isQuitRequested()) {
                result = ga_quit;
                break;
            }

            waitForNextTick();
            continue;
        }

        gPerfProfileStartClockCount = (uint64_t) TickCounter::monotonicClockNanoseconds();
        Input::update();
        Controls::update();

        if (Controls::GameActions::areJustEnded(Controls::GameActions::TOGGLE_PERFORMANCE_COUNTERS)) {
            stepPerfCounterMode();
        }

        handleProgramActions();

        if (Input::isQuitRequested()) {
            result = ga_quit;
            break;
        }

        numTicks = countRunTicks(numTicks);
        result = ga_nothing;
        uint32_t numTicksRun = 0;

        if (ticker && (numTicks > 0)) {
            while (true) {
                if (gpBeginTickFunc && (!gpBeginTickFunc())) {
                    Input::requestQuit();
                    result = ga_quit;
                    break;
                }

                gTotalGameTicks += 1;
                numTicksRun += 1;
                numTicks -= 1;
                result = ticker();

                if (numTicks == 0)
                    break;

                Input::consumeEvents();
                Controls::update();

                if (result != ga_nothing)
                    break;
            }
        }

        if (gGameAction == ga_warped) {
            result = ga_warped;
        }

        if (drawer) {
            drawer(true, (result != ga_nothing));
            Screenshots::reportOutcome();
        }

        updatePerfCounter(numTicksRun);

        if (result != ga_nothing)
            break;
    }

    if (stop) {
        stop();
    }

    TickCounter::shutdown();
    return result;
}
