// SPDX-License-Identifier: GPL-2.0-or-later
#include "Config/Controls.h"
#include "Config/Config.h"
#include "Platform/Input.h"
#include "Platform/PrefsFolder.h"

#include "support/TestInput.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace GA = Controls::GameActions;
namespace MA = Controls::MenuActions;
namespace AX = Controls::Axis;
using TestInput::VirtualController;

namespace {
    // Has the same signature as Input::windowHasMouseAndInputFocus, so it can be put in
    // Input::gpHasMouseAndInputFocusFunc in its place.
    bool alwaysFocused() noexcept {
        return true;
    }

    // Configuration from the default config.ini of a fresh folder, then input and controls
    class ControlsTest : public ::testing::Test {
    protected:
        // Each test gets its own folder, so settings written by one test can't reach the next.
        TestSupport::TempDir mConfigDir;

        // The folder override has to be in place before start() calls Config::init(), or
        // config.ini would not come from the temporary folder. The SDL joystick subsystem is
        // brought up here, not in start(), because a test may create a VirtualController before it
        // calls start().
        void SetUp() override {
            PrefsFolder::setOverride(mConfigDir.path().string());
            TestInput::allowBackgroundJoystickEvents();
            SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        }

        // Kept out of SetUp() so that a test can attach a controller first or pass extra config
        // text. The order matters: Input::init() takes its threshold and dead zone from values
        // that Config::init() has loaded.
        void start(const std::string& extraConfigText = "") {
            Config::init();

            // The first Config::init() has already put the default config.ini on disk. The extra
            // text is appended to it and the second init reads the result, so the defaults stay in
            // force apart from what the text changes.
            if (!extraConfigText.empty()) {
                const std::filesystem::path iniPath = mConfigDir / Config::CONFIG_FILE_NAME;
                TestSupport::writeFileText(iniPath, TestSupport::readFileText(iniPath) + extraConfigText);
                Config::init();
            }

            Input::init({ Config::gInputAnalogToDigitalThreshold, Config::gGamepadDeadZone });
            Controls::init();
            // One tick before the test body, so that a controller attached before start() is
            // already picked up when the test sets its first button.
            frame();
        }

        // One game tick. Input has to be updated first because the actions are worked out from its
        // state; the other way round they would lag one tick behind the pushed events.
        // Just-started and just-ended states last for one such tick.
        static void frame() {
            Input::update();
            Controls::update();
        }

        // Shuts down in the reverse order of start(). This also runs when a test stops at an
        // ASSERT before start(), or has already called Controls::shutdown() itself, so the
        // shutdown functions must accept both cases.
        void TearDown() override {
            // The pointer is global and outlives the fixture, so a test's replacement has to be
            // undone here.
            Input::gpHasMouseAndInputFocusFunc = &Input::windowHasMouseAndInputFocus;
            Controls::shutdown();
            Input::shutdown();
            Config::shutdown();
            PrefsFolder::setOverride("");
        }
    };
}

TEST_F(ControlsTest, EveryDefaultKeyBindingSetsItsActions) {
    // One key with the full set of game and menu actions it should trigger; MA::NONE means the key
    // must leave the menu actions alone.
    struct Binding {
        SDL_Scancode scancode;
        Controls::GameActionBits game;
        Controls::MenuActionBits menu;
    };

    // Several keys may share an action. A new game action needs a row here, and the bit count and
    // the final mask below must grow with it.
    const Binding bindings[] = {
        { SDL_SCANCODE_UP, GA::MOVE_FORWARD, MA::UP },
        { SDL_SCANCODE_W, GA::MOVE_FORWARD, MA::UP },
        { SDL_SCANCODE_DOWN, GA::MOVE_BACKWARD, MA::DOWN },
        { SDL_SCANCODE_S, GA::MOVE_BACKWARD, MA::DOWN },
        { SDL_SCANCODE_LEFT, GA::TURN_LEFT, MA::LEFT },
        { SDL_SCANCODE_RIGHT, GA::TURN_RIGHT, MA::RIGHT },
        { SDL_SCANCODE_A, GA::STRAFE_LEFT, MA::LEFT },
        { SDL_SCANCODE_D, GA::STRAFE_RIGHT, MA::RIGHT },
        { SDL_SCANCODE_LCTRL, GA::ATTACK, MA::NONE },
        { SDL_SCANCODE_RCTRL, GA::ATTACK, MA::NONE },
        { SDL_SCANCODE_SPACE, GA::USE, MA::OK },
        { SDL_SCANCODE_RETURN, GA::USE, MA::OK },
        { SDL_SCANCODE_E, GA::USE, MA::NONE },
        { SDL_SCANCODE_ESCAPE, GA::OPTIONS, MA::BACK },
        { SDL_SCANCODE_BACKSPACE, GA::OPTIONS, MA::BACK },
        { SDL_SCANCODE_LSHIFT, GA::RUN, MA::NONE },
        { SDL_SCANCODE_RSHIFT, GA::RUN, MA::NONE },
        { SDL_SCANCODE_LEFTBRACKET, GA::PREV_WEAPON, MA::NONE },
        { SDL_SCANCODE_COMMA, GA::PREV_WEAPON, MA::NONE },
        { SDL_SCANCODE_RIGHTBRACKET, GA::NEXT_WEAPON, MA::NONE },
        { SDL_SCANCODE_PERIOD, GA::NEXT_WEAPON, MA::NONE },
        { SDL_SCANCODE_PAUSE, GA::PAUSE, MA::NONE },
        { SDL_SCANCODE_1, GA::WEAPON_1, MA::NONE },
        { SDL_SCANCODE_2, GA::WEAPON_2, MA::NONE },
        { SDL_SCANCODE_3, GA::WEAPON_3, MA::NONE },
        { SDL_SCANCODE_4, GA::WEAPON_4, MA::NONE },
        { SDL_SCANCODE_5, GA::WEAPON_5, MA::NONE },
        { SDL_SCANCODE_6, GA::WEAPON_6, MA::NONE },
        { SDL_SCANCODE_7, GA::WEAPON_7, MA::NONE },
        { SDL_SCANCODE_TAB, GA::AUTOMAP_TOGGLE, MA::NONE },
        { SDL_SCANCODE_M, GA::AUTOMAP_TOGGLE, MA::NONE },
        { SDL_SCANCODE_F, GA::AUTOMAP_FREE_CAM_TOGGLE, MA::NONE },
        { SDL_SCANCODE_X, GA::AUTOMAP_FREE_CAM_TOGGLE, MA::NONE },
        { SDL_SCANCODE_MINUS, GA::AUTOMAP_ZOOM_OUT, MA::NONE },
        { SDL_SCANCODE_KP_MINUS, GA::AUTOMAP_ZOOM_OUT, MA::NONE },
        { SDL_SCANCODE_EQUALS, GA::AUTOMAP_ZOOM_IN, MA::NONE },
        { SDL_SCANCODE_KP_PLUS, GA::AUTOMAP_ZOOM_IN, MA::NONE },
        { SDL_SCANCODE_PAGEUP, GA::DEBUG_MOVE_CAMERA_UP, MA::NONE },
        { SDL_SCANCODE_PAGEDOWN, GA::DEBUG_MOVE_CAMERA_DOWN, MA::NONE },
        { SDL_SCANCODE_R, GA::TOGGLE_ALWAYS_RUN, MA::NONE },
        { SDL_SCANCODE_F9, GA::TOGGLE_PERFORMANCE_COUNTERS, MA::NONE },
    };

    start();
    Controls::GameActionBits allGameActions = 0;

    for (const Binding& b : bindings) {
        SCOPED_TRACE(SDL_GetScancodeName(b.scancode));
        // Collects the actions seen so far for the coverage check after the loop.
        allGameActions |= b.game;

        TestInput::pushKeyDown(b.scancode);
        frame();
        EXPECT_TRUE(GA::areActive(b.game));
        EXPECT_TRUE(GA::areJustStarted(b.game));

        // Exactly the bound actions, one bit at a time (a set of bits is active only when all of them are)
        for (uint32_t bit = 0; bit < 28; ++bit) {
            EXPECT_EQ(GA::areActive(1u << bit), (b.game & (1u << bit)) != 0) << "game action bit " << bit;
        }

        // For a row with MA::NONE all six checks expect false, which a single call with the whole
        // mask could not show, since an empty set counts as active.
        for (uint32_t bit = 0; bit < 6; ++bit) {
            EXPECT_EQ(MA::areActive(1u << bit), (b.menu & (1u << bit)) != 0) << "menu action bit " << bit;
        }

        // Releasing the key before the next row keeps its actions from showing up in that row's
        // exact checks.
        TestInput::pushKeyUp(b.scancode);
        frame();
        EXPECT_FALSE(GA::areActive(b.game));
        EXPECT_TRUE(GA::areJustEnded(b.game));

        for (uint32_t bit = 0; bit < 6; ++bit) {
            EXPECT_EQ(MA::areJustEnded(1u << bit), (b.menu & (1u << bit)) != 0) << "menu action bit " << bit;
        }
    }

    // Every game action has a default key
    EXPECT_EQ(allGameActions, 0x0FFFFFFFu);
}

TEST_F(ControlsTest, ActionSetsFromSeveralInputs) {
    start();

    // Two keys bound to one action: releasing one leaves it active and also just ended
    TestInput::pushKeyDown(SDL_SCANCODE_LCTRL);
    TestInput::pushKeyDown(SDL_SCANCODE_RCTRL);
    frame();
    TestInput::pushKeyUp(SDL_SCANCODE_LCTRL);
    frame();
    EXPECT_TRUE(GA::areActive(GA::ATTACK));
    EXPECT_TRUE(GA::areJustEnded(GA::ATTACK));
    // ATTACK is still held through the right Ctrl key, but USE is not, so the pair as a whole is
    // inactive.
    EXPECT_FALSE(GA::areActive(GA::ATTACK | GA::USE));
    // An empty set has no bit that could be missing, so it counts as active.
    EXPECT_TRUE(GA::areActive(GA::NONE));

    // Mouse buttons
    TestInput::pushMouseButton(SDL_BUTTON_RIGHT, true);
    frame();
    EXPECT_TRUE(GA::areActive(GA::ATTACK | GA::USE));
    EXPECT_TRUE(GA::areJustStarted(GA::USE));
    // ATTACK has been held since an earlier tick and got no new press in this one.
    EXPECT_FALSE(GA::areJustStarted(GA::ATTACK));
    // Within a single tick ATTACK passes from the right Ctrl key to the left mouse button, so it
    // stays active, while USE loses its last input.
    TestInput::pushKeyUp(SDL_SCANCODE_RCTRL);
    TestInput::pushMouseButton(SDL_BUTTON_RIGHT, false);
    TestInput::pushMouseButton(SDL_BUTTON_LEFT, true);
    frame();
    EXPECT_TRUE(GA::areActive(GA::ATTACK));
    EXPECT_TRUE(MA::areActive(MA::OK));
    EXPECT_TRUE(GA::areJustEnded(GA::USE));

    // consumeEvents between two ticks: the edges go, the held state stays
    Input::consumeEvents();
    // Input::update() is left out on purpose: it would start a new tick, and the test could not
    // tell what consumeEvents() did.
    Controls::update();
    EXPECT_FALSE(GA::areJustEnded(GA::USE));
    EXPECT_FALSE(GA::areJustStarted(GA::ATTACK));
    EXPECT_TRUE(GA::areActive(GA::ATTACK));

    // The left mouse button is still down at this point, so the action goes inactive through the
    // shutdown and not through a release.
    Controls::shutdown();
    EXPECT_FALSE(GA::areActive(GA::ATTACK));
}

TEST_F(ControlsTest, MouseWheelAxes) {
    start();
    Input::gpHasMouseAndInputFocusFunc = &alwaysFocused;

    TestInput::pushMouseWheel(0, 1);
    frame();
    EXPECT_EQ(AX::getValue(AX::WEAPON_NEXT_PREV), 1.0f);
    // No new wheel event arrived, so the movement of the previous tick must not carry over.
    frame();
    EXPECT_EQ(AX::getValue(AX::WEAPON_NEXT_PREV), 0.0f);

    // These settings are changed after start() without another init, so they must take effect on
    // the next tick.
    Config::gbInvertMouseWheelAxis[1] = true;
    Config::gMouseWheelAxisBindings[0] = AX::TURN_LEFT_RIGHT;
    Config::gGamepadTurnSensitivity = 2.0f;
    TestInput::pushMouseWheel(3, 1);
    frame();
    // The vertical wheel step of 1 is inverted to -1. The horizontal step of 3 is multiplied by
    // the sensitivity of 2.0, giving 6.0 on the next line.
    EXPECT_EQ(AX::getValue(AX::WEAPON_NEXT_PREV), -1.0f);
    EXPECT_EQ(AX::getValue(AX::TURN_LEFT_RIGHT), 6.0f);    // The controller's turn sensitivity applies to the wheel too
    // Asking for two axes at once gives 0, not a sum: the turn axis alone still reads 6.0.
    EXPECT_EQ(AX::getValue(AX::TURN_LEFT_RIGHT | AX::STRAFE_LEFT_RIGHT), 0.0f);
    EXPECT_EQ(AX::getValue(AX::NONE), 0.0f);
}

TEST_F(ControlsTest, ControllerReachesActionsAndAxes) {
    VirtualController pad;
    ASSERT_TRUE(pad.isAttached()) << SDL_GetError();
    start();

    // Button bound to "use, menu_ok"
    pad.setButton(SDL_CONTROLLER_BUTTON_A, true);
    frame();
    EXPECT_TRUE(GA::areJustStarted(GA::USE));
    EXPECT_TRUE(MA::areActive(MA::OK));
    pad.setButton(SDL_CONTROLLER_BUTTON_A, false);
    frame();
    EXPECT_TRUE(MA::areJustEnded(MA::OK));

    // Right trigger bound to "attack": fires beyond the threshold of 0.5
    pad.setTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.4f);
    frame();
    EXPECT_FALSE(GA::areActive(GA::ATTACK));
    pad.setTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.8f);
    frame();
    EXPECT_TRUE(GA::areActive(GA::ATTACK));
    EXPECT_TRUE(GA::areJustStarted(GA::ATTACK));
    pad.setTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
    frame();
    EXPECT_TRUE(GA::areJustEnded(GA::ATTACK));

    // Left stick fully left: "strafe_left_right, menu_left_right"; keyboard left as well still gives -1
    pad.setStick(SDL_CONTROLLER_AXIS_LEFTX, -1.0f);
    TestInput::pushKeyDown(SDL_SCANCODE_LEFT);
    frame();
    EXPECT_EQ(AX::getValue(AX::STRAFE_LEFT_RIGHT), -1.0f);
    EXPECT_EQ(AX::getValue(AX::MENU_LEFT_RIGHT), -1.0f);
    int32_t moveX = 0, moveY = 0;
    // Stick and key both ask for a step left, but the result stays at -1 instead of adding up to
    // -2.
    Controls::gatherAnalogAndDigitalMenuMovements(moveX, moveY);
    EXPECT_EQ(moveX, -1);
    EXPECT_EQ(moveY, 0);
    // Key and stick are both let go so that the later checks of moveX can expect 0.
    TestInput::pushKeyUp(SDL_SCANCODE_LEFT);
    pad.setStick(SDL_CONTROLLER_AXIS_LEFTX, 0.0f);

    // Dead zone, and the menu step against the threshold
    pad.setStick(SDL_CONTROLLER_AXIS_LEFTY, 0.1f);
    frame();
    EXPECT_EQ(AX::getValue(AX::MOVE_FORWARD_BACK), 0.0f);
    pad.setStick(SDL_CONTROLLER_AXIS_LEFTY, 0.4f);
    frame();
    // Beyond the dead zone the value comes through unscaled. The tolerance allows for rounding, as
    // SDL holds axis positions as 16-bit integers.
    EXPECT_NEAR(AX::getValue(AX::MOVE_FORWARD_BACK), 0.4f, 0.001f);
    Controls::gatherAnalogAndDigitalMenuMovements(moveX, moveY);
    // The axis itself reads 0.4, but a menu step needs more than the threshold of 0.5; at 0.6
    // below it becomes a full step of 1, which is down.
    EXPECT_EQ(moveY, 0);
    pad.setStick(SDL_CONTROLLER_AXIS_LEFTY, 0.6f);
    frame();
    Controls::gatherAnalogAndDigitalMenuMovements(moveX, moveY);
    EXPECT_EQ(moveX, 0);
    EXPECT_EQ(moveY, 1);

    // Right stick turns, scaled by the controller's turn sensitivity
    Config::gGamepadTurnSensitivity = 1.5f;
    pad.setStick(SDL_CONTROLLER_AXIS_RIGHTX, 0.5f);
    frame();
    // 0.5 of stick travel times a sensitivity of 1.5 gives 0.75.
    EXPECT_NEAR(AX::getValue(AX::TURN_LEFT_RIGHT), 0.75f, 0.001f);

    // Unplugged: everything the controller held lets go
    pad.unplug();
    // The right stick was still at 0.5 and the left one at 0.6 when the controller went away, so
    // both axes have to drop to 0 without any release.
    frame();
    EXPECT_EQ(AX::getValue(AX::TURN_LEFT_RIGHT), 0.0f);
    EXPECT_EQ(AX::getValue(AX::MOVE_FORWARD_BACK), 0.0f);

    // Another controller works at once
    VirtualController other;
    ASSERT_TRUE(other.isAttached());
    // This tick lets the input code pick up the new controller before its button is pressed.
    frame();
    other.setButton(SDL_CONTROLLER_BUTTON_START, true);
    frame();
    EXPECT_TRUE(GA::areActive(GA::PAUSE));
}

TEST_F(ControlsTest, MenuStepsFromKeysAndAlwaysRunDefault) {
    // The text brings its own section header, so the setting lands in InputGeneral whichever
    // section the default file ends with.
    start("[InputGeneral]\nDefaultAlwaysRun = 1\n");
    EXPECT_TRUE(gbAlwaysRun);

    TestInput::pushKeyDown(SDL_SCANCODE_UP);
    TestInput::pushKeyDown(SDL_SCANCODE_D);
    frame();
    int32_t moveX = 0, moveY = 0;
    Controls::gatherAnalogAndDigitalMenuMovements(moveX, moveY);
    // D is bound to menu right, giving +1, and the up key gives -1, as positive Y points down.
    EXPECT_EQ(moveX, 1);
    EXPECT_EQ(moveY, -1);

    // Up and down together cancel out
    TestInput::pushKeyDown(SDL_SCANCODE_DOWN);
    // The up key is still held from before, so -1 and +1 meet in the same tick.
    frame();
    Controls::gatherAnalogAndDigitalMenuMovements(moveX, moveY);
    EXPECT_EQ(moveY, 0);
}
