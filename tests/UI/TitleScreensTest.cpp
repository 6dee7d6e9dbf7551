// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/IntroLogos.h"
#include "UI/TitleScreens.h"

#include "Config/Config.h"
#include "Config/Controls.h"
#include "Data/GameDataFS.h"
#include "GFX/Video.h"
#include "Platform/Input.h"
#include "Platform/PrefsFolder.h"
#include "Renderer/Renderer.h"
#include "UI/GameLoop.h"
#include "UI/TickCounter.h"
#include "World/Game.h"
#include "discwriter/CelEncoder.h"

#include "support/DiscBytes.h"
#include "support/TestInput.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
    // A clock that moves 3.5 ticks per reading: the screens run as fast as they can
    int64_t gFakeNow;
    int64_t fastClock() noexcept {
        gFakeNow += TickCounter::NS_PER_TICK * 7 / 2;
        return gFakeNow;
    }

    uint32_t gTicksRun;
    bool countTick() noexcept {
        gTicksRun += 1;
        return true;
    }

    // The logos' game data folder, the window (under the dummy video driver), input and controls as at
    // start-up, and a clock that never waits
    class IntroLogosTest : public ::testing::Test {
    protected:
        TestSupport::TempDir mConfigDir;
        TestSupport::TempDir mDataDir;

        void SetUp() override {
            PrefsFolder::setOverride(mConfigDir.path().string());
            Config::init();
            Config::gbFullscreen = false;
            Config::gRenderScale = 1;
            Video::init();
            Renderer::initMathTables();
            Input::init({ Config::gInputAnalogToDigitalThreshold, Config::gGamepadDeadZone });
            Controls::init();
            gFakeNow = 0;
            TickCounter::gpClockFunc = &fastClock;
            gTicksRun = 0;
            gpBeginTickFunc = &countTick;
        }

        void TearDown() override {
            gpBeginTickFunc = nullptr;
            gQuitAfterRunTicks = 0;
            TickCounter::gpClockFunc = &TickCounter::monotonicClockNanoseconds;
            GameDataFS::shutdown();
            Controls::shutdown();
            Input::shutdown();
            Video::shutdown();
            Config::shutdown();
            PrefsFolder::setOverride("");
        }

        void writeLogo(const char* const pFileName) {
            CelEncoder::RgbaImage image;
            image.width = 40;
            image.height = 30;
            image.pixels.assign(40 * 30, 0xFFC08040u);
            DiscBytes::writeFile(
                mDataDir / pFileName, CelEncoder::makeCelFile(CelEncoder::encode(image, { 16, false, true })));
        }

        void openData() {
            Config::gbUseGameDataDirectory = true;
            Config::gGameDataDirectoryPath = mDataDir.path().string();
            GameDataFS::init();
        }
    };
}

// The first logo holds 3 s and fades out in 1 s, the second fades in, holds 2 s and fades out: 242 and 243
// ticks, as the sums of 1/60 s in single precision reach them
TEST_F(IntroLogosTest, EachLogoRunsItsTimeWithoutInput) {
    writeLogo(IntroLogos::FIRST_LOGO_FILE);
    writeLogo(IntroLogos::SECOND_LOGO_FILE);
    openData();
    IntroLogos::run();
    EXPECT_EQ(gTicksRun, 242u + 243u);
    EXPECT_EQ(gTotalGameTicks, 243u);
    EXPECT_EQ(gCurrentScreen, Screen::LOGO);
}

TEST_F(IntroLogosTest, AMissingOrUndecodableLogoIsSkipped) {
    TestSupport::writeFileText(mDataDir / IntroLogos::SECOND_LOGO_FILE, "not a cel file at all");
    openData();
    IntroLogos::run();
    EXPECT_EQ(gTicksRun, 2u) << "each screen ends at its first tick";
    EXPECT_FALSE(Input::isQuitRequested());
}

TEST_F(IntroLogosTest, OkSkipsTheFirstLogoAndTheSecondFollows) {
    writeLogo(IntroLogos::FIRST_LOGO_FILE);
    writeLogo(IntroLogos::SECOND_LOGO_FILE);
    openData();
    TestInput::pushKeyDown(SDL_SCANCODE_RETURN);
    TestInput::pushKeyUp(SDL_SCANCODE_RETURN);
    IntroLogos::run();
    EXPECT_EQ(gTicksRun, 1u + 243u);
    EXPECT_EQ(gTotalGameTicks, 243u);
}

TEST_F(IntroLogosTest, AQuitDuringTheFirstLogoSkipsTheSecond) {
    writeLogo(IntroLogos::FIRST_LOGO_FILE);
    writeLogo(IntroLogos::SECOND_LOGO_FILE);
    openData();
    gQuitAfterRunTicks = gRunTicksElapsed + 100;
    IntroLogos::run();
    EXPECT_TRUE(Input::isQuitRequested());
    EXPECT_EQ(gTicksRun, 100u);
    EXPECT_EQ(gTotalGameTicks, gTicksRun) << "the second logo's screen never started";
}

namespace {
    // Runs a ticker tick by tick, as the screen loop does, until it ends the screen; returns the ticks run
    uint32_t ticksUntilTheEnd(const std::function<gameaction_e()>& ticker, gameaction_e& result) {
        gTotalGameTicks = 0;

        do {
            gTotalGameTicks += 1;
            result = ticker();
        } while ((result == ga_nothing) && (gTotalGameTicks < 10000));

        return gTotalGameTicks;
    }
}

// The title shows 8 s and each credit page 10 s by themselves; OK or BACK held ends either at once
TEST(TitleScreensTest, PagesTimeOutOrEndWhileOkOrBackIsHeld) {
    gameaction_e result = ga_nothing;
    Controls::setTickInput({}, {});
    EXPECT_EQ(ticksUntilTheEnd(TitleScreens::TIC_Abortable, result), 480u);
    EXPECT_EQ(result, ga_died);
    EXPECT_EQ(ticksUntilTheEnd(TitleScreens::TIC_Credits, result), 600u);
    EXPECT_EQ(result, ga_died);

    for (const Controls::MenuActionBits held : { Controls::MenuActions::OK, Controls::MenuActions::BACK }) {
        Controls::TickInput input;
        input.menuActions = held;
        Controls::setTickInput(input, input);    // Held, not just pressed
        EXPECT_EQ(ticksUntilTheEnd(TitleScreens::TIC_Abortable, result), 1u);
        EXPECT_EQ(result, ga_exitdemo);
        EXPECT_EQ(ticksUntilTheEnd(TitleScreens::TIC_Credits, result), 1u);
        EXPECT_EQ(result, ga_exitdemo);
    }

    Controls::setTickInput({}, {});
}

TEST(TitleScreensTest, OnlyTheFirstTitleBeginsWithoutAWipe) {
    TitleScreens::resetFirstTitle();

    for (const bool bExpectedWipe : { false, true, true }) {
        gbDoWipe = true;
        TitleScreens::START_Title();
        EXPECT_EQ(gbDoWipe, bExpectedWipe);
    }
}
