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

// While no tick is due the loop sleeps until this long before the next one, then yields its time slice
constexpr int64_t SLEEP_MARGIN_NS = 2000000;

// Sleeps the given time; tests put one of their own here (with a clock of their own in TickCounter)
extern void (*gpSleepFunc)(int64_t numNanoseconds) noexcept;
void sleepNanosecondsForReal(int64_t numNanoseconds) noexcept;

// When set, told how long each frame of a screen took, from its input poll to the end of its drawing
typedef void (*FrameTimeObserver)(int64_t numNanoseconds) noexcept;
extern FrameTimeObserver gpFrameTimeObserver;

gameaction_e RunGameLoop(
    const GameLoopStartFunc start,
    const GameLoopStopFunc stop,
    const GameLoopTickFunc ticker,
    const GameLoopDrawFunc drawer) noexcept;
