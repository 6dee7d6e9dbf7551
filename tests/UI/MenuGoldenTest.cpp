// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/DemoInterfaceData.h"
#include "Config/Config.h"
#include "support/GoldenPicture.h"

#include "Audio/Audio.h"
#include "Base/Random.h"
#include "Config/Controls.h"
#include "GFX/Textures.h"
#include "GFX/Video.h"
#include "Renderer/Renderer.h"
#include "Things/PlayerMove.h"
#include "UI/Menus.h"
#include "UI/StatusBar.h"
#include "UI/TitleScreens.h"
#include "UI/WipeFx.h"
#include "World/Game.h"
#include "World/Setup.h"

#include <gtest/gtest.h>

#include <string>

using TestSupport::FrameBufferScope;

// The screens around play drawn from the demo disc at render scales 1 and 3, compared pixel for pixel with the
// pictures in tests/UI/golden (ZORV_UPDATE_GOLDEN=1 writes them anew)
namespace {
    constexpr uint32_t BACKGROUND = 0x00102030;
    constexpr uint32_t SCALES[] = { 1, 3 };

    class MenuGoldenTest : public ::testing::Test {
    protected:
        DemoInterfaceData mData;

        void SetUp() override {
            // The pictures were made without the fake contrast, whatever config.ini a test before read
            Config::gbDoFakeContrast = false;
            Config::gInputAnalogToDigitalThreshold = 0.5f;
            Renderer::init();
            gStartMap = 3;
            gStartSkill = sk_hard;
            gMaxLevel = 5;
            gTotalGameTicks = 0;
            Audio::setSoundVolume(12);
            Audio::setMusicVolume(7);
        }

        void TearDown() override {
            gStartMap = 1;
            gStartSkill = sk_medium;
            gMaxLevel = 1;
            gbIsPlayingMap = false;
            Audio::setSoundVolume(12);
            Audio::setMusicVolume(Audio::MAX_VOLUME);
            Renderer::shutdown();
        }

        static std::string nameAt(const char* const pName, const uint32_t scale) {
            return std::string(pName) + "_scale" + std::to_string(scale);
        }
    };

    void compareWithGolden(const std::string& name, const std::vector<uint32_t>& pixels) {
        TestSupport::checkGolden(TestSupport::goldenDir("UI"), name, pixels, Video::gScreenWidth, Video::gScreenHeight);
    }

    // The framebuffer as the saved frame holds it: column-major
    std::vector<uint32_t> columnMajor(const std::vector<uint32_t>& pixels) {
        std::vector<uint32_t> columns(pixels.size());
        Video::transposeToColumnMajor(pixels.data(), columns.data(), Video::gScreenWidth, Video::gScreenHeight);
        return columns;
    }

    // One options tick with the given menu actions held (after those of the tick before)
    void optionsTick(const Controls::MenuActionBits held, Controls::MenuActionBits& previous) {
        Controls::TickInput input;
        Controls::TickInput before;
        input.menuActions = held;
        before.menuActions = previous;
        Controls::setTickInput(input, before);
        O_Control(&gPlayer);
        previous = held;
    }
}

TEST_F(MenuGoldenTest, TitleAndMainMenu) {
    for (const uint32_t scale : SCALES) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        FrameBufferScope fb(scale, 0, BACKGROUND);
        TitleScreens::DRAW_Title(false, false);
        compareWithGolden(nameAt("title", scale), fb.pixels);

        M_Start();
        M_Drawer(false, false);
        compareWithGolden(nameAt("main_menu", scale), fb.pixels);
    }
}

// Both pages of the options over the view of demo map 1 and the status bar, as in play
TEST_F(MenuGoldenTest, OptionsOverThePlayView) {
    P_Init();
    gbIsPlayingMap = true;

    for (const uint32_t scale : SCALES) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        FrameBufferScope fb(scale, 0, BACKGROUND);
        Random::forceRunSeed(17);
        G_InitNew(sk_medium, 1);
        ST_Start();
        G_DoLoadLevel();
        PlayerCalcHeight(gPlayer);
        gNewFace = 0;
        O_Init();
        gPlayer.AutomapFlags |= AF_OPTIONSACTIVE;
        Controls::MenuActionBits previous = Controls::MenuActions::NONE;
        optionsTick(Controls::MenuActions::NONE, previous);

        for (const char* const pPage : { "options_volumes", "options_size_quit" }) {
            Renderer::drawPlayerView();
            ST_Drawer();
            O_Drawer(false, false);
            compareWithGolden(nameAt(pPage, scale), fb.pixels);

            // Down twice, to the screen size
            for (int i = 0; i < 2; ++i) {
                optionsTick(Controls::MenuActions::DOWN, previous);
                optionsTick(Controls::MenuActions::NONE, previous);
            }
        }

        Controls::setTickInput({}, {});
        ST_Stop();
        ReleaseMapMemory();
        gPlayer = player_t{};
    }

    Random::clearRunSeed();
    Textures::shutdown();
}

// Half way through the melt from the title to the main menu
TEST_F(MenuGoldenTest, WipeHalfWay) {
    for (const uint32_t scale : SCALES) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        FrameBufferScope fb(scale, 0, BACKGROUND);
        TitleScreens::DRAW_Title(false, false);
        const std::vector<uint32_t> oldPicture = columnMajor(fb.pixels);
        M_Start();
        M_Drawer(false, false);
        const std::vector<uint32_t> newPicture = columnMajor(fb.pixels);

        Random::init(5);
        std::vector<float> offsets = WipeFx::makeStartOffsets(Video::gScreenWidth, (float) scale);

        for (int tick = 0; tick < 30; ++tick) {
            for (float& offset : offsets) {
                WipeFx::advanceColumn(offset, (float) scale, (float) Video::gScreenHeight);
            }
        }

        WipeFx::composeFrame(
            offsets, oldPicture.data(), newPicture.data(), fb.pixels.data(), Video::gScreenWidth, Video::gScreenHeight);
        compareWithGolden(nameAt("wipe_half_way", scale), fb.pixels);
    }
}
