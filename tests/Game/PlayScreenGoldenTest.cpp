// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/DemoInterfaceData.h"
#include "support/GoldenPicture.h"
#include "Config/Config.h"

#include "Base/Random.h"
#include "Config/Controls.h"
#include "World/Game.h"
#include "Game/PlayScreen.h"
#include "Base/ZorvRez.h"
#include "GFX/CelImages.h"
#include "Renderer/Renderer.h"
#include "Things/MapObj.h"
#include "GFX/Textures.h"
#include "GFX/Video.h"
#include "World/Setup.h"
#include "UI/Automap.h"
#include "UI/StatusBar.h"
#include "UI/UIUtils.h"

#include <gtest/gtest.h>

#include <string>

using TestSupport::FrameBufferScope;

// The play screen of demo map 1 at its start, with the status bar filled in, compared pixel for pixel with the
// pictures in tests/Game/golden (see support/GoldenPicture.h for regenerating them)
namespace {
    constexpr uint32_t BACKGROUND = 0x00102030;

    // The demo disc as the game data, the renderer and the play setup up as at start-up, and a new game on map 1
    class PlayScreenTest : public ::testing::Test {
    protected:
        DemoInterfaceData mData;

        void SetUp() override {
            // The pictures were made without the fake contrast, whatever config.ini a test before read
            Config::gbDoFakeContrast = false;
            Renderer::init();
            P_Init();
            Random::forceRunSeed(17);
            G_InitNew(sk_medium, 1);
        }

        void TearDown() override {
            gPlayer = player_t{};
            Random::clearRunSeed();
            Textures::shutdown();
            Renderer::shutdown();
        }

        // Everything the bar shows, each in a state that tells it apart
        static void fillInThePlayer() {
            gPlayer.health = 67;
            gPlayer.armorpoints = 150;
            gPlayer.ammo[am_clip] = 123;
            gPlayer.readyweapon = wp_chaingun;

            for (bool& bCard : gPlayer.cards) {
                bCard = true;
            }
            for (bool& bOwned : gPlayer.weaponowned) {
                bOwned = true;
            }

            gPlayer.weaponowned[wp_plasma] = false;
            gNewFace = 1;
        }
    };

    // The automap in follow mode after both reveal steps
    void showTheWholeAutomap() {
        Controls::setTickInput(Controls::TickInput{}, Controls::TickInput{});
        gPlayer.AutomapFlags |= AF_ACTIVE;
        AM_Control(gPlayer);
        gShowAllAutomapLines = true;
        gShowAllAutomapThings = true;
    }

    void compareWithGolden(const std::string& name, const std::vector<uint32_t>& pixels) {
        TestSupport::
            checkGolden(TestSupport::goldenDir("Game"), name, pixels, Video::gScreenWidth, Video::gScreenHeight);
    }
}

TEST_F(PlayScreenTest, StatusBarGoldenPictures) {
    for (const uint32_t screenSize : { 0u, 5u }) {
        for (const uint32_t scale : { 1u, 3u }) {
            const std::string name = "play_size" + std::to_string(screenSize) + "_scale" + std::to_string(scale);
            SCOPED_TRACE(name);
            FrameBufferScope fb(scale, screenSize, BACKGROUND);
            P_Start();
            fillInThePlayer();
            P_Drawer(false, false);
            compareWithGolden(name, fb.pixels);
            P_Stop();
        }
    }
}

// The automap of map 1 in follow mode after both reveal steps: the lines the first view saw in their colours,
// the others light grey, the things as triangles, with the status bar below
TEST_F(PlayScreenTest, AutomapGoldenPictures) {
    for (const uint32_t scale : { 1u, 3u }) {
        const std::string name = "automap_scale" + std::to_string(scale);
        SCOPED_TRACE(name);
        FrameBufferScope fb(scale, 0, BACKGROUND);
        P_Start();
        fillInThePlayer();
        P_Drawer(false, false);

        showTheWholeAutomap();
        P_Drawer(false, false);
        compareWithGolden(name, fb.pixels);
        P_Stop();
    }
}

// Frame after frame the automap erases its last drawing instead of filling the map area again: every frame is
// what a drawing of its own gives, as the arrow turns, the view moves and zooms, a message comes and goes and the
// cheat flash fades
TEST_F(PlayScreenTest, AutomapFramesInARowAreDrawingsOfTheirOwn) {
    FrameBufferScope fb(2, 0, BACKGROUND);
    P_Start();
    showTheWholeAutomap();
    P_Drawer(false, false);

    struct Step {
        const char* what;
        void (*change)();
    };

    const Step steps[] = {
        { "standing still", [] {} },
        { "turned", [] { gPlayer.mo->angle += ANG45; } },
        { "moved", [] { gPlayer.automapx += 48 * FRACUNIT; } },
        { "zoomed in", [] { gMapScale = gMapScale * 3 / 2; } },
        { "a message",
          [] {
              gpStatusMessage = "A message over the map";
              gStatusMessageTics = 30;
          } },
        { "the message moved on", [] { gpStatusMessage = "Another"; } },
        { "the message gone", [] { gStatusMessageTics = 0; } },
        { "the flash", [] { gPlayer.cheatFxTicksLeft = 40; } },
        { "the flash fading", [] { gPlayer.cheatFxTicksLeft = 20; } },
        { "the flash gone", [] { gPlayer.cheatFxTicksLeft = 0; } },
        { "the things hidden", [] { gShowAllAutomapThings = false; } },
        { "zoomed out", [] { gMapScale = gMapScale / 3; } },
    };

    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        P_Drawer(false, false);
        const std::vector<uint32_t> frameInARow = fb.pixels;

        // A drawing that follows no drawing of its own fills the map area whole
        ++Video::gNumFramesEnded;
        P_Drawer(false, false);
        size_t numDifferent = 0;

        for (size_t i = 0; i < fb.pixels.size(); ++i) {
            numDifferent += (fb.pixels[i] != frameInARow[i]);
        }

        EXPECT_EQ(numDifferent, 0u);
    }

    gStatusMessageTics = 0;
    P_Stop();
}

// Paused, the play screen draws the pause plaque over the frame it drew last and nothing else
TEST_F(PlayScreenTest, PauseDrawsThePlaqueOverTheLastFrame) {
    for (const uint32_t scale : { 1u, 2u }) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        FrameBufferScope fb(scale, 0, BACKGROUND);
        P_Start();
        P_Drawer(false, false);
        const std::vector<uint32_t> lastFrame = fb.pixels;

        gbGamePaused = true;
        const int32_t oldFaceTics = gFaceTics;
        P_Ticker();
        EXPECT_EQ(gFaceTics, oldFaceTics) << "the status bar stands still while paused";

        // A frame drawn over something else still shows the last frame with the plaque
        fb.pixels = lastFrame;
        P_Drawer(false, false);
        const std::vector<uint32_t> pausedFrame = fb.pixels;

        fb.pixels = lastFrame;
        UIUtils::drawPlaque(rPAUSED);
        EXPECT_EQ(pausedFrame, fb.pixels);

        const PixelBox plaque = findChangedPixels(pausedFrame, lastFrame, Video::gScreenWidth);
        const CelImage& image = CelImages::loadImage(rPAUSED, CelLoadFlagBits::NONE);
        ASSERT_FALSE(plaque.isEmpty());
        EXPECT_GE(plaque.x0, (int32_t) ((160 - image.width / 2) * scale));
        EXPECT_LE(plaque.x1, (int32_t) ((160 - image.width / 2 + image.width) * scale));
        EXPECT_GE(plaque.y0, (int32_t) (80 * scale));
        EXPECT_LE(plaque.y1, (int32_t) ((80 + image.height) * scale));

        // Resumed, the next frame is the game again
        gbGamePaused = false;
        P_Drawer(false, false);
        EXPECT_EQ(findChangedPixels(fb.pixels, lastFrame, Video::gScreenWidth).isEmpty(), true);
        P_Stop();
    }
}

// With a window, the play screen's start shows the loading plaque over the last picture before the level loads
TEST_F(PlayScreenTest, StartShowsTheLoadingPlaque) {
    Config::gbFullscreen = false;
    Config::gRenderScale = 2;
    Video::init();
    Renderer::initMathTables();
    Video::clearScreen(0x10, 0x20, 0x30);
    const std::vector<uint32_t>
        lastPicture(Video::gpFrameBuffer, Video::gpFrameBuffer + (size_t) Video::gScreenWidth * Video::gScreenHeight);

    P_Start();
    const std::vector<uint32_t>
        shown(Video::gpFrameBuffer, Video::gpFrameBuffer + (size_t) Video::gScreenWidth * Video::gScreenHeight);
    P_Stop();
    Video::shutdown();

    FrameBufferScope fb(2, 0, 0x00102030);
    UIUtils::drawPlaque(rLOADING);
    EXPECT_EQ(shown, fb.pixels);
    EXPECT_FALSE(findChangedPixels(fb.pixels, lastPicture, Video::gScreenWidth).isEmpty());
}
