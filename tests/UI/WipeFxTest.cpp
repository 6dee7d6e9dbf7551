// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/WipeFx.h"

#include "Base/Random.h"
#include "Config/Config.h"
#include "GFX/Video.h"
#include "Platform/Input.h"
#include "Platform/PrefsFolder.h"
#include "Renderer/Renderer.h"
#include "UI/TickCounter.h"

#include "support/FrameBufferScope.h"
#include "support/TestInput.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
    // The tick on which a column starting at 'offset' reaches the bottom of the screen
    uint32_t ticksToFinish(float offset, const float scale) {
        const float height = 200.0f * scale;
        uint32_t ticks = 0;

        while (WipeFx::advanceColumn(offset, scale, height)) {
            ticks += 1;
        }

        return ticks;
    }
}

// A column at 0 accelerates at once and is done on tick 35; one that just started waiting the longest possible
// (just above -16 reference pixels) is done on tick 57; at every render scale
TEST(WipeFxTest, AColumnTakesTheSameTicksAtEveryScale) {
    for (const float scale : { 1.0f, 2.0f, 3.0f, 12.0f }) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        EXPECT_EQ(ticksToFinish(0.0f, scale), 35u);
        EXPECT_EQ(ticksToFinish(-16.0f * scale + 0.01f * scale, scale), 57u);
    }

    float offset = 200.0f;
    EXPECT_FALSE(WipeFx::advanceColumn(offset, 1.0f, 200.0f)) << "a column at the bottom stays";
}

// One draw of the game's random generator for each group of trunc(scale) columns, which share their offset; the
// offsets wait at most 16 reference pixels' worth and neighbouring groups differ by at most one
TEST(WipeFxTest, StartOffsetsComeFromTheGamesGeneratorInGroups) {
    for (const uint32_t scale : { 1u, 3u }) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        const uint32_t width = 320 * scale;
        Random::init(11);
        const std::vector<float> offsets = WipeFx::makeStartOffsets(width, (float) scale);
        const uint32_t nextDraw = Random::nextU32();

        Random::init(11);

        for (int i = 0; i < 320; ++i) {
            Random::nextFloat();
        }

        EXPECT_EQ(Random::nextU32(), nextDraw) << "320 draws, whatever the scale";

        ASSERT_EQ(offsets.size(), width);

        for (uint32_t x = 0; x < width; ++x) {
            EXPECT_GE(offsets[x], -16.0f * (float) scale);
            EXPECT_LE(offsets[x], 0.0f);

            if (x % scale != 0) {
                EXPECT_EQ(offsets[x], offsets[x - 1]) << "column " << x;
            } else if (x != 0) {
                EXPECT_LE(std::abs(offsets[x] - offsets[x - 1]), (float) scale) << "column " << x;
            }
        }
    }
}

// Each column shows the new picture above its offset and the old one shifted down by it below
TEST(WipeFxTest, FramesComposeTheOldAndNewPictures) {
    constexpr uint32_t W = 4;
    constexpr uint32_t H = 5;
    std::vector<uint32_t> oldPicture(W * H);
    std::vector<uint32_t> newPicture(W * H);

    for (uint32_t i = 0; i < W * H; ++i) {
        oldPicture[i] = 1000 + i;    // Column-major: column i / H, row i % H
        newPicture[i] = 2000 + i;
    }

    const std::vector<float> offsets = { -3.0f, 0.0f, 2.7f, 5.0f };
    std::vector<uint32_t> frame(W * H);
    WipeFx::composeFrame(offsets, oldPicture.data(), newPicture.data(), frame.data(), W, H);

    const uint32_t expected[H][W] = {
        { 1000, 1005, 2010, 2015 }, { 1001, 1006, 2011, 2016 }, { 1002, 1007, 1010, 2017 },
        { 1003, 1008, 1011, 2018 }, { 1004, 1009, 1012, 2019 },
    };

    for (uint32_t y = 0; y < H; ++y) {
        for (uint32_t x = 0; x < W; ++x) {
            EXPECT_EQ(frame[y * W + x], expected[y][x]) << "x " << x << ", y " << y;
        }
    }
}

namespace {
    uint32_t gNumDraws;

    void countingDrawer(const bool bPresent, const bool bSaveFrameBuffer) {
        gNumDraws += 1;
        EXPECT_FALSE(bPresent);
        EXPECT_TRUE(bSaveFrameBuffer);
        Video::endFrame(bPresent, bSaveFrameBuffer);
    }
}

// A quit ends the melt after the input poll that sees it, before anything is shown; the presses of that poll
// are dropped, not passed on to the new screen
TEST(WipeFxTest, AQuitStopsTheMeltAndPressesAreDropped) {
    TestSupport::TempDir configDir;
    PrefsFolder::setOverride(configDir.path().string());
    Config::init();
    Input::init({ Config::gInputAnalogToDigitalThreshold, Config::gGamepadDeadZone });
    TestSupport::FrameBufferScope fb(1, 0);
    std::vector<uint32_t> savedFrame(fb.pixels.size(), 0x00123456);
    uint32_t* const pOldSaved = Video::gpSavedFrameBuffer;
    Video::gpSavedFrameBuffer = savedFrame.data();
    TickCounter::init();

    TestInput::pushKeyDown(SDL_SCANCODE_RETURN);
    Input::requestQuit();
    gNumDraws = 0;
    WipeFx::doWipe(countingDrawer);

    EXPECT_EQ(gNumDraws, 1u) << "the new picture is drawn once, into the saved frame";
    EXPECT_EQ(savedFrame[0], 0xDEADBEEFu);
    EXPECT_EQ(Video::gpFrameBuffer, fb.pixels.data()) << "nothing was presented";
    EXPECT_TRUE(Input::getKeyboardKeysJustPressed().empty());
    EXPECT_TRUE(Input::isKeyboardKeyPressed(SDL_SCANCODE_RETURN));

    Video::gpSavedFrameBuffer = pOldSaved;
    TickCounter::shutdown();
    Input::shutdown();
    Config::shutdown();
    PrefsFolder::setOverride("");
}
