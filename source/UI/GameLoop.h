// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "World/Game.h"
#include "Base/ZorvDefines.h"

#include <cstdint>

// A screen is four callbacks run by RunGameLoop; any of them may be null
typedef void (*GameLoopStartFunc)();
typedef void (*GameLoopStopFunc)();
typedef gameaction_e (*GameLoopTickFunc)();
typedef void (*GameLoopDrawFunc)(const bool bPresent, const bool bSaveFrameBuffer);

enum class PerfCounterMode : uint32_t {
    NONE = 0,
    FPS = 1,
    USEC = 2
};

// The program's screens, as the state dump names them
enum class Screen : uint8_t {
    LOGO,
    MOVIE,
    TITLE,
    CREDITS,
    MENU,
    PLAY,
    INTERMISSION,
    FINALE,
    VIEWER,    // The map viewer, a developer tool
};

// The screen being run, or the last one run: set by whoever runs a screen, just before RunGameLoop
extern Screen gCurrentScreen;

// "logo", "movie", "title", "credits", "menu", "play", "intermission", "finale" or "viewer"
const char* getScreenName(Screen screen) noexcept;

// Set to false by a screen's start callback to begin without the melt from the previous screen
extern bool gbDoWipe;
extern PerfCounterMode gPerfCounterMode;
extern uint64_t gPerfCounterAverageUSec;
extern uint64_t gPerfCounterRunningTotal;
extern uint64_t gPerfCounterTicksDone;
extern uint64_t gPerfProfileStartClockCount;

// Ticks run since the program started, over all screens (for scripted runs)
extern uint64_t gRunTicksElapsed;

// When non-zero, a quit is requested once this many ticks of the run have passed
extern uint64_t gQuitAfterRunTicks;

// While no tick is due the loop sleeps until the monotonic clock of TickCounter reads the time the next
// tick is due. Tests put a sleep of their own here (with a clock of their own in TickCounter).
extern void (*gpSleepUntilFunc)(int64_t clockNanoseconds) noexcept;
void sleepUntilForReal(int64_t clockNanoseconds) noexcept;

// When set, told how long each frame of a screen took, from its input poll to the end of its drawing, and how
// many ticks of the screen it ran
typedef void (*FrameTimeObserver)(int64_t numNanoseconds, uint32_t numTicks) noexcept;
extern FrameTimeObserver gpFrameTimeObserver;

// When set, called before every tick of every screen to make the tick's input what the controls report (a
// recording kept or played back). False when the tick must not run: the screen then ends as on a quit.
typedef bool (*BeginTickFunc)() noexcept;
extern BeginTickFunc gpBeginTickFunc;

// Waits until the tick counter has at least one tick due and returns how many (at most
// TickCounter::MAX_TICKS_TO_SIMULATE)
uint32_t waitForDueTicks() noexcept;

// Adds ticks due to gRunTicksElapsed, no more than are left before gQuitAfterRunTicks, and returns how many
// that is (the ticks to run); asks for the program's end once gQuitAfterRunTicks have passed
uint32_t countRunTicks(uint32_t numTicks) noexcept;

// Runs one screen until its ticker ends it, game code posts a warp or a quit is requested. The screen begins
// with the melt wipe from the last frame saved, unless its start callback switched it off, it has no drawer, or
// no frame has been saved yet (the program's first screen).
gameaction_e RunGameLoop(
    const GameLoopStartFunc start,
    const GameLoopStopFunc stop,
    const GameLoopTickFunc ticker,
    const GameLoopDrawFunc drawer) noexcept;
