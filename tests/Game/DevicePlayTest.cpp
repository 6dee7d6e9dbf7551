// SPDX-License-Identifier: GPL-2.0-or-later
// Play driven by the devices themselves, as a player drives it: SDL's events and a virtual game controller
// through Input and Controls into the play ticker, with the default bindings of a fresh config.ini
#include "support/Scenario.h"
#include "support/TestInput.h"
#include "support/TestSupport.h"

#include "Audio/Sound.h"
#include "Config/Config.h"
#include "Config/Controls.h"
#include "Game/Recording.h"
#include "Platform/Input.h"
#include "Platform/PrefsFolder.h"
#include "Things/MapObj.h"
#include "Things/Player.h"
#include "World/Game.h"

#include <gtest/gtest.h>

using namespace TestSupport;

namespace {
    bool alwaysFocused() noexcept {
        return true;
    }

    class DevicePlayTest : public ::testing::Test {
    protected:
        TempDir mConfigDir;

        void SetUp() override {
            PrefsFolder::setOverride(mConfigDir.path().string());
            TestInput::allowBackgroundJoystickEvents();
            SDL_InitSubSystem(SDL_INIT_JOYSTICK);
            Config::init();
            Input::init({ Config::gInputAnalogToDigitalThreshold, Config::gGamepadDeadZone });
            Controls::init();
        }

        void TearDown() override {
            Input::gpHasMouseAndInputFocusFunc = &Input::windowHasMouseAndInputFocus;
            Recording::stop();
            Controls::shutdown();
            Input::shutdown();
            Config::shutdown();
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
            PrefsFolder::setOverride("");
        }

        // One frame of one tick, as the screen loop runs it: the devices, then the tick
        static void tick(Scenario& game, const uint32_t numTicks = 1) {
            for (uint32_t i = 0; i < numTicks; ++i) {
                Input::update();
                Controls::update();
                game.run(1);
            }
        }
    };
}

// A controller plugged in after start-up is picked up; its sticks move and turn the player, its trigger fires
// and its start button pauses play and resumes it
TEST_F(DevicePlayTest, AControllerPlaysAndPauses) {
    Scenario game(squareRoomSource(1024) + "thing 512 512 0 1\n");
    game.placePlayer(256, 512, 0);
    Recording::stop();    // From now on the ticks read the devices
    tick(game);

    TestInput::VirtualController pad;
    ASSERT_TRUE(pad.isAttached()) << SDL_GetError();
    tick(game);

    // Left stick forward: "move_forward_backward"
    pad.setStick(SDL_CONTROLLER_AXIS_LEFTY, -1.0f);
    const double startX = game.body().x / 65536.0;
    tick(game, 30);
    EXPECT_GT(game.body().x / 65536.0, startX + 40.0);
    pad.setStick(SDL_CONTROLLER_AXIS_LEFTY, 0.0f);

    // Right stick: "turn_left_right"
    const angle_t startAngle = game.body().angle;
    pad.setStick(SDL_CONTROLLER_AXIS_RIGHTX, 1.0f);
    tick(game, 10);
    EXPECT_NE(game.body().angle, startAngle);
    pad.setStick(SDL_CONTROLLER_AXIS_RIGHTX, 0.0f);

    // Right trigger: "attack"
    game.clearSounds();
    pad.setTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    tick(game, 20);
    pad.setTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
    tick(game, 40);
    EXPECT_TRUE(game.soundStarted(sfx_pistol));

    // Start: "pause", acting when let go; paused, the stick moves nothing
    pad.setButton(SDL_CONTROLLER_BUTTON_START, true);
    tick(game);
    EXPECT_FALSE(gbGamePaused);
    pad.setButton(SDL_CONTROLLER_BUTTON_START, false);
    tick(game);
    EXPECT_TRUE(gbGamePaused);
    EXPECT_EQ(Input::getGameActivity(), Input::GameActivity::PAUSED);

    const Fixed pausedX = game.body().x;
    pad.setStick(SDL_CONTROLLER_AXIS_LEFTY, -1.0f);
    tick(game, 20);
    EXPECT_EQ(game.body().x, pausedX);

    pad.setButton(SDL_CONTROLLER_BUTTON_START, true);
    tick(game);
    pad.setButton(SDL_CONTROLLER_BUTTON_START, false);
    tick(game, 10);
    EXPECT_FALSE(gbGamePaused);
    EXPECT_EQ(Input::getGameActivity(), Input::GameActivity::PLAYING);
    EXPECT_NE(game.body().x, pausedX);
}

// The window losing its focus pauses play, through the tick's input, so that a recording holds the pause;
// the mouse is free while paused and grabbed again once play resumes
TEST_F(DevicePlayTest, AFocusLossPausesPlayAndFreesTheMouse) {
    Input::gpHasMouseAndInputFocusFunc = &alwaysFocused;
    Scenario game(squareRoomSource(512) + "thing 256 256 0 1\n");
    Recording::stop();
    Recording::startRecording((mConfigDir / "focus.rec").string(), Recording::currentSettings());
    tick(game, 5);
    EXPECT_TRUE(Input::isMouseGrabbed());

    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&event);
    tick(game, 2);
    EXPECT_TRUE(gbGamePaused);
    EXPECT_FALSE(Input::isMouseGrabbed());

    // Back in the window: still paused, the mouse still free, until the pause action resumes play
    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&event);
    tick(game, 3);
    EXPECT_TRUE(gbGamePaused);
    EXPECT_FALSE(Input::isMouseGrabbed());
    TestInput::pushKeyDown(SDL_SCANCODE_PAUSE);
    tick(game);
    TestInput::pushKeyUp(SDL_SCANCODE_PAUSE);
    tick(game, 2);
    EXPECT_FALSE(gbGamePaused);
    EXPECT_TRUE(Input::isMouseGrabbed());

    // The recording holds the pause in the tick the focus was lost, so a playback pauses there too
    ASSERT_TRUE(Recording::writeIfWanted());
    Recording::Recording recorded;
    std::string error;
    ASSERT_TRUE(Recording::load((mConfigDir / "focus.rec").string(), recorded, error)) << error;
    ASSERT_GE(recorded.ticks.size(), 7u);
    EXPECT_EQ(recorded.ticks[4].gameActions, Controls::GameActions::NONE);
    EXPECT_EQ(recorded.ticks[5].gameActions, Controls::GameActions::PAUSE);
    EXPECT_EQ(recorded.ticks[6].gameActions, Controls::GameActions::NONE);
}
