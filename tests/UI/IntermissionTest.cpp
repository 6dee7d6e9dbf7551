// SPDX-License-Identifier: GPL-2.0-or-later
// The intermission: the counting, the keys that end it, the percentages and what it shows of the next level
#include "support/DemoInterfaceData.h"
#include "support/GoldenPicture.h"
#include "support/ScreenTicks.h"

#include "Audio/Sound.h"
#include "Base/ZorvRez.h"
#include "Config/Controls.h"
#include "Things/MapObj.h"
#include "UI/Intermission.h"
#include "UI/UIUtils.h"
#include "World/Game.h"
#include "World/Specials.h"

#include <gtest/gtest.h>

#include <vector>

using TestSupport::FrameBufferScope;

namespace {
    std::vector<uint32_t> gPistolTicks;

    void logSound(const Fixed*, const uint32_t soundId) noexcept {
        if (soundId == sfx_pistol) {
            gPistolTicks.push_back(gTotalGameTicks);
        }
    }

    // The intermission run tick by tick as the screen loop runs it, with the menu actions held in each tick
    class IntermissionTest : public ::testing::Test {
    protected:
        void SetUp() override {
            gPistolTicks.clear();
            gpSoundStartObserver = &logSound;
            gPlayer = player_t{};
            setLevel({ 10, 10 }, { 0, 0 }, { 0, 0 });
            gGameMap = 1;
            gNextMap = 2;
        }

        void TearDown() override {
            gpSoundStartObserver = nullptr;
            gPlayer = player_t{};
        }

        struct Count {
            uint32_t found;
            uint32_t total;
        };

        static void setLevel(const Count kills, const Count items, const Count secrets) {
            gPlayer.killcount = kills.found;
            gTotalKillsInLevel = kills.total;
            gPlayer.itemcount = items.found;
            gItemsFoundInLevel = items.total;
            gPlayer.secretcount = secrets.found;
            gSecretsFoundInLevel = secrets.total;
        }

        void start() {
            gTotalGameTicks = 0;
            IN_Start();
        }

        gameaction_e tick(const Controls::MenuActionBits held = Controls::MenuActions::NONE) {
            return mTicks.tick(held);
        }

        // Presses a menu action for one tick and lets it go in the next; returns what that tick gave
        gameaction_e press(const Controls::MenuActionBits action) {
            tick(action);
            return tick();
        }

        TestSupport::ScreenTicks mTicks{ IN_Ticker };
    };
}

// 100 % in three counts: 100 steps of two ticks each, all three counting together, the pistol on every fourth
// step; the screen never ends by itself
TEST_F(IntermissionTest, CountsTwoTicksAStepWithAShotEveryFourthStep) {
    start();
    uint32_t lastRaise = 0;
    uint32_t firstRaise = 0;
    IntermissionCounts previous = IN_GetCounts();

    for (uint32_t t = 1; t <= 400; ++t) {
        ASSERT_EQ(tick(), ga_nothing);
        const IntermissionCounts counts = IN_GetCounts();

        if (counts.killValue != previous.killValue) {
            firstRaise = (firstRaise == 0) ? t : firstRaise;
            lastRaise = t;
            EXPECT_EQ(counts.killValue, previous.killValue + 1);
            EXPECT_EQ(counts.itemValue, counts.killValue);
            EXPECT_EQ(counts.secretValue, counts.killValue);
        }

        previous = counts;
    }

    EXPECT_GE(firstRaise, 30u);
    EXPECT_LE(firstRaise, 32u);
    EXPECT_EQ(lastRaise - firstRaise, 99u * 2);
    EXPECT_EQ(previous.killValue, 100u);
    ASSERT_EQ(gPistolTicks.size(), 25u);

    for (uint32_t i = 0; i < gPistolTicks.size(); ++i) {
        EXPECT_EQ(gPistolTicks[i], firstRaise + (4 * i + 3) * 2) << "shot " << i;
    }
}

// OK and BACK do nothing for the first 30 ticks; after that one release shows the final values and leaves
TEST_F(IntermissionTest, OkOrBackAfterTheFirstThirtyTicksCompletesAndLeaves) {
    for (const Controls::MenuActionBits action : { Controls::MenuActions::OK, Controls::MenuActions::BACK }) {
        SCOPED_TRACE(action);
        start();

        while (gTotalGameTicks < 28) {
            EXPECT_EQ(press(action), ga_nothing);
        }

        EXPECT_EQ(IN_GetCounts().killValue, 0u);
        tick();
        EXPECT_EQ(gTotalGameTicks, 29u);
        EXPECT_EQ(press(action), ga_died);
        EXPECT_EQ(gTotalGameTicks, 31u);
        const IntermissionCounts counts = IN_GetCounts();
        EXPECT_EQ(counts.killValue, 100u);
        EXPECT_EQ(counts.itemValue, 100u);
        EXPECT_EQ(counts.secretValue, 100u);
    }

    // Held, not yet let go: the count goes on
    start();
    for (uint32_t t = 0; t < 40; ++t) {
        EXPECT_EQ(tick(Controls::MenuActions::OK), ga_nothing);
    }
}

// Each target is the player's count in 100ths of the level's total, 100 for a level without any
TEST_F(IntermissionTest, PercentagesOfTheLevelsTotals) {
    const struct {
        Count kills, items, secrets;
        uint32_t killPercent, itemPercent, secretPercent;
    } CASES[] = {
        { { 3, 4 }, { 0, 0 }, { 1, 3 }, 75, 100, 33 },
        { { 0, 0 }, { 2, 7 }, { 0, 0 }, 100, 28, 100 },
        { { 0, 5 }, { 7, 7 }, { 2, 2 }, 0, 100, 100 },
        { { 6, 4 }, { 1, 200 }, { 0, 1 }, 150, 0, 0 },    // Monsters spawned in play count too
    };

    for (const auto& c : CASES) {
        setLevel(c.kills, c.items, c.secrets);
        start();
        const IntermissionCounts counts = IN_GetCounts();
        EXPECT_EQ(counts.killPercent, c.killPercent);
        EXPECT_EQ(counts.itemPercent, c.itemPercent);
        EXPECT_EQ(counts.secretPercent, c.secretPercent);
    }
}

namespace {
    class IntermissionDrawingTest : public IntermissionTest {
    protected:
        DemoInterfaceData mData;

        static std::vector<uint32_t> drawIntermission(const uint32_t scale = 1) {
            FrameBufferScope fb(scale, 0, 0xDEADBEEF);
            IN_Drawer(false, false);
            return fb.pixels;
        }
    };
}

// "Entering" and the next level's name fill the rows from y 162 down, except after maps 22 and 23
TEST_F(IntermissionDrawingTest, TheNextLevelIsNamedUnlessItIsTheLast) {
    start();
    FrameBufferScope fb(1, 0, 0xDEADBEEF);
    UIUtils::drawUISprite(0, 0, rBACKGRNDBROWN);
    const std::vector<uint32_t> background = fb.pixels;
    UIUtils::printBigFontCenter(160, 162, "Entering");
    UIUtils::printBigFontCenter(160, 182, "Deimos Anomaly");
    const std::vector<uint32_t> entering9 = fb.pixels;
    constexpr size_t FIRST = 160 * 320;

    const auto bottomRows = [&](const std::vector<uint32_t>& frame) {
        return std::vector<uint32_t>(frame.begin() + FIRST, frame.end());
    };

    gGameMap = 8;
    gNextMap = 9;
    IN_Drawer(false, false);
    EXPECT_EQ(bottomRows(fb.pixels), bottomRows(entering9));

    for (const uint32_t finished : { 22u, 23u }) {
        gGameMap = finished;
        gNextMap = 23;
        IN_Drawer(false, false);
        EXPECT_EQ(bottomRows(fb.pixels), bottomRows(background)) << "after map " << finished;
    }

    EXPECT_STREQ(IN_GetMapName(9), "Deimos Anomaly");
    EXPECT_STREQ(IN_GetMapName(24), "Military Base");
    EXPECT_STREQ(IN_GetMapName(25), "");
}

// Half-way through the count, one value already at its target, at render scales 1 and 3
TEST_F(IntermissionDrawingTest, HalfWayThroughTheCount) {
    setLevel({ 7, 9 }, { 1, 4 }, { 1, 2 });
    gGameMap = 3;
    gNextMap = 4;
    start();

    for (uint32_t t = 0; t < 30 + 2 * 40; ++t) {
        tick();
    }

    const IntermissionCounts counts = IN_GetCounts();
    ASSERT_EQ(counts.killValue, 40u);
    ASSERT_EQ(counts.itemValue, 25u);
    ASSERT_EQ(counts.secretValue, 40u);

    for (const uint32_t scale : { 1u, 3u }) {
        SCOPED_TRACE(scale);
        TestSupport::checkGolden(
            TestSupport::goldenDir("UI"),
            "intermission_counting_scale" + std::to_string(scale),
            drawIntermission(scale),
            320 * scale,
            200 * scale);
    }
}
