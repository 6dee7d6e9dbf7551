/*
 * Runs RunGameLoop on a fake clock with small callbacks that record what the loop calls, so tick
 * and frame counts don't depend on real time. The callbacks are plain functions and share their
 * counters, draw log and end condition through globals. SetUp resets these before each test, the
 * test then picks the ending tick and action, and the expectations read the globals once the loop
 * has returned.
 */
#include "Game/GameLoop.h"
#include "Game/TickCounter.h"
#include "Base/Input.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
    // A clock that moves 3.5 ticks per reading, so frames after the first run 3 or 4 ticks
    int64_t gFakeNow;
    int64_t fastClock() noexcept {
        // Multiplying before dividing keeps the half tick: 7 / 2 on its own would truncate to 3.
        gFakeNow += TickCounter::NS_PER_TICK * 7 / 2;
        return gFakeNow;
    }

    struct DrawCall { bool bPresent; bool bSave; uint32_t ticksSoFar; };
    std::vector<DrawCall> gDrawCalls;
    uint32_t gTicksRun;
    // Zero means no ending tick, as the tickers increment gTicksRun before comparing.
    uint32_t gEndOnTick;
    gameaction_e gEndAction;
    uint32_t gNumStarts, gNumStops;

    void onStart() { ++gNumStarts; }
    void onStop() { ++gNumStops; }

    gameaction_e countingTicker() {
        ++gTicksRun;
        return (gTicksRun == gEndOnTick) ? gEndAction : ga_nothing;
    }

    gameaction_e warpingTicker() {
        ++gTicksRun;

        if (gTicksRun == gEndOnTick) {
            // Posted through the global while the ticker still returns ga_nothing, so the loop
            // must notice gGameAction itself.
            gGameAction = ga_warped;
        }

        return ga_nothing;
    }

    void recordingDrawer(const bool bPresent, const bool bSave) {
        gDrawCalls.push_back({ bPresent, bSave, gTicksRun });
    }

    class GameLoopTest : public ::testing::Test {
    protected:
        void SetUp() override {
            gFakeNow = 0;
            TickCounter::gpClockFunc = &fastClock;
            gDrawCalls.clear();
            gTicksRun = 0;
            gEndOnTick = 0;
            gEndAction = ga_nothing;
            gNumStarts = 0;
            gNumStops = 0;
        }

        void TearDown() override {
            // The clock pointer is global and would otherwise leave later tests on fake time.
            TickCounter::gpClockFunc = &TickCounter::monotonicClockNanoseconds;
        }
    };
}

TEST_F(GameLoopTest, FirstFrameRunsOneTickAndAnEndingTickStopsTheFrame) {
    gEndOnTick = 2;     // the second frame has 3 ticks due: only its first one runs
    gEndAction = ga_completed;
    EXPECT_EQ(RunGameLoop(onStart, onStop, countingTicker, recordingDrawer), ga_completed);

    EXPECT_EQ(gNumStarts, 1u);
    EXPECT_EQ(gNumStops, 1u);
    EXPECT_EQ(gTicksRun, 2u);
    EXPECT_EQ(gTotalGameTicks, 2u);
    ASSERT_EQ(gDrawCalls.size(), 2u);
    EXPECT_EQ(gDrawCalls[0].ticksSoFar, 1u);
    EXPECT_FALSE(gDrawCalls[0].bSave);
    EXPECT_TRUE(gDrawCalls[1].bPresent);
    EXPECT_TRUE(gDrawCalls[1].bSave);       // the last frame is kept for the next screen's wipe
}

TEST_F(GameLoopTest, WarpPostedByGameCodeEndsTheScreen) {
    gEndOnTick = 5;
    EXPECT_EQ(RunGameLoop(nullptr, nullptr, warpingTicker, recordingDrawer), ga_warped);
    // A lower bound only: ticks may still run after the one that posts the warp.
    EXPECT_GE(gTicksRun, 5u);
    ASSERT_FALSE(gDrawCalls.empty());
    EXPECT_TRUE(gDrawCalls.back().bSave);

    // The next screen starts with no action posted
    EXPECT_EQ(RunGameLoop(nullptr, nullptr, []() { return ga_died; }, nullptr), ga_died);
    EXPECT_EQ(gGameAction, ga_nothing);
}

TEST_F(GameLoopTest, QuitEndsTheScreenBeforeAnyTickAndRunsStop) {
    Input::requestQuit();
    EXPECT_EQ(RunGameLoop(onStart, onStop, countingTicker, recordingDrawer), ga_quit);
    EXPECT_EQ(gTicksRun, 0u);
    EXPECT_TRUE(gDrawCalls.empty());
    EXPECT_EQ(gNumStops, 1u);
    // Clears the quit request, which would otherwise carry over into later tests.
    Input::shutdown();
    EXPECT_FALSE(Input::isQuitRequested());
}
