// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/GameLoop.h"
#include "Config/Config.h"
#include "Config/Controls.h"
#include "Platform/Input.h"
#include "Platform/PrefsFolder.h"

#include "support/TestInput.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {
    // The default config.ini of a fresh folder, with input and controls up as at program start
    class PerformanceCounterKeyTest : public ::testing::Test {
    protected:
        TestSupport::TempDir mConfigDir;

        void SetUp() override {
            // Set before Config::init() so that the configuration comes from the temporary folder,
            // not from the user's own.
            PrefsFolder::setOverride(mConfigDir.path().string());
            Config::init();
            // Takes its two thresholds from the configuration, so Config::init() has to run first.
            Input::init({ Config::gInputAnalogToDigitalThreshold, Config::gGamepadDeadZone });
            Controls::init();
            Input::update();
            Controls::update();
        }

        // Shuts down in the reverse order of SetUp().
        void TearDown() override {
            Controls::shutdown();
            Input::shutdown();
            Config::shutdown();
            PrefsFolder::setOverride("");
        }
    };
}

TEST_F(PerformanceCounterKeyTest, StepsTheOverlayOnRelease) {
    const PerfCounterMode savedMode = gPerfCounterMode;
    gPerfCounterMode = PerfCounterMode::NONE;
    // The mode after each release, counted from NONE: the third press wraps round to NONE.
    const PerfCounterMode expected[] = { PerfCounterMode::FPS, PerfCounterMode::USEC, PerfCounterMode::NONE };

    for (const PerfCounterMode mode : expected) {
        const PerfCounterMode before = gPerfCounterMode;
        TestInput::pushKeyDown(SDL_SCANCODE_F9);
        // The callback's ga_completed ends the loop, which returns it.
        EXPECT_EQ(
            RunGameLoop(
                nullptr, nullptr, []() noexcept { return ga_completed; }, nullptr),
            ga_completed);
        // Holding the key changes nothing yet: in the second round the mode stays FPS here and
        // turns to USEC after the release.
        EXPECT_EQ(gPerfCounterMode, before);
        TestInput::pushKeyUp(SDL_SCANCODE_F9);
        EXPECT_EQ(
            RunGameLoop(
                nullptr, nullptr, []() noexcept { return ga_completed; }, nullptr),
            ga_completed);
        EXPECT_EQ(gPerfCounterMode, mode);
    }

    // The mode is a global that outlives the test. EXPECT_EQ carries on after a failure, so this
    // line still runs.
    gPerfCounterMode = savedMode;
}
