// SPDX-License-Identifier: GPL-2.0-or-later
#include "Platform/Input.h"
#include "Platform/PrefsFolder.h"
#include "Platform/VideoOutput.h"

#include "support/TestInput.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <fstream>

using TestInput::VirtualController;

namespace {
    // Stands in for the window's focus check, so that mouse movement counts without a focused
    // window.
    bool alwaysFocused() noexcept {
        return true;
    }

    // Counting, rather than just searching, shows when a key is listed twice.
    template <class T>
    size_t countOf(const std::vector<T>& list, const T value) {
        return (size_t) std::count(list.begin(), list.end(), value);
    }

    // The tests pick values around these: 0.1 lies in the dead zone and reads as 0, 0.3 has a
    // value but is no press, and 0.7 is a press.
    constexpr Input::Settings SETTINGS = { 0.5f, 0.125f };    // analog-to-digital threshold, dead zone

    // Points the prefs folder at a temporary one for each test and shuts the input down after it.
    // Input is not started in SetUp: a test calls startInput itself, after it has attached the
    // controllers or written the files that the start should find.
    class InputTest : public ::testing::Test {
    protected:
        TestSupport::TempDir mConfigDir;

        void SetUp() override {
            PrefsFolder::setOverride(mConfigDir.path().string());
            TestInput::allowBackgroundJoystickEvents();
        }

        void startInput() {
            Input::init(SETTINGS);
            Input::update();    // Device-added events of controllers already plugged in
        }

        void TearDown() override {
            // The focus check is a global pointer that the mouse test replaces, so it is put back
            // for the tests that follow.
            Input::gpHasMouseAndInputFocusFunc = &Input::windowHasMouseAndInputFocus;
            Input::shutdown();
            PrefsFolder::setOverride("");
        }
    };
}

TEST_F(InputTest, KeyEdgesFollowTheEventsBetweenUpdates) {
    startInput();
    const uint16_t W = SDL_SCANCODE_W;

    // A repeated key-down while held is another 'just pressed', but the key is held once
    TestInput::pushKeyDown(SDL_SCANCODE_W);
    // Events only take effect in update, and those pushed since the last update count as one
    // frame. The edges asked for afterwards belong to that frame.
    Input::update();
    EXPECT_TRUE(Input::isKeyboardKeyPressed(W));
    EXPECT_TRUE(Input::isKeyboardKeyJustPressed(W));
    EXPECT_FALSE(Input::isKeyboardKeyReleased(W));
    TestInput::pushKeyDown(SDL_SCANCODE_W, true);
    Input::update();
    EXPECT_TRUE(Input::isKeyboardKeyJustPressed(W));
    EXPECT_EQ(countOf(Input::getKeyboardKeysPressed(), W), 1u);
    // An update without events clears the edges, while the key stays held.
    Input::update();
    EXPECT_TRUE(Input::isKeyboardKeyPressed(W));
    EXPECT_FALSE(Input::isKeyboardKeyJustPressed(W));

    // Released and pressed again between two updates: pressed and just pressed only
    TestInput::pushKeyUp(SDL_SCANCODE_W);
    TestInput::pushKeyDown(SDL_SCANCODE_W);
    Input::update();
    EXPECT_TRUE(Input::isKeyboardKeyPressed(W));
    EXPECT_TRUE(Input::isKeyboardKeyJustPressed(W));
    EXPECT_FALSE(Input::isKeyboardKeyJustReleased(W));

    // Pressed and released between two updates: just released only
    const uint16_t E = SDL_SCANCODE_E;
    TestInput::pushKeyUp(SDL_SCANCODE_W);
    TestInput::pushKeyDown(SDL_SCANCODE_E);
    TestInput::pushKeyUp(SDL_SCANCODE_E);
    // W's release and the whole tap of E fall into one frame. The later key-up of E takes back its
    // 'just pressed', so a quick tap shows only as a release.
    Input::update();
    EXPECT_TRUE(Input::isKeyboardKeyJustReleased(E));
    EXPECT_FALSE(Input::isKeyboardKeyJustPressed(E));
    EXPECT_FALSE(Input::isKeyboardKeyPressed(E));
    EXPECT_TRUE(Input::isKeyboardKeyJustReleased(W));
    EXPECT_TRUE(Input::getKeyboardKeysPressed().empty());
    EXPECT_FALSE(Input::areAnyKeysOrButtonsPressed());

    // consumeEvents drops the edges, not what is held
    TestInput::pushKeyDown(SDL_SCANCODE_E);
    Input::update();
    Input::consumeEvents();
    EXPECT_TRUE(Input::getKeyboardKeysJustPressed().empty());
    EXPECT_TRUE(Input::isKeyboardKeyPressed(E));
    EXPECT_TRUE(Input::areAnyKeysOrButtonsPressed());
}

TEST_F(InputTest, MouseButtonsWheelAndMotion) {
    startInput();

    TestInput::pushMouseButton(SDL_BUTTON_LEFT, true);
    TestInput::pushMouseButton(SDL_BUTTON_X2, true);
    TestInput::pushMouseButton(6, true);    // No such button here: dropped
    Input::update();
    EXPECT_TRUE(Input::isMouseButtonJustPressed(MouseButton::LEFT));
    EXPECT_TRUE(Input::isMouseButtonPressed(MouseButton::X2));
    // Two, not three: the unknown button 6 left no entry.
    EXPECT_EQ(Input::getMouseButtonsPressed().size(), 2u);
    TestInput::pushMouseButton(SDL_BUTTON_X2, false);
    Input::update();
    EXPECT_TRUE(Input::isMouseButtonJustReleased(MouseButton::X2));
    EXPECT_TRUE(Input::isMouseButtonReleased(MouseButton::X2));
    // The left button was never let go, so something is still held after X2 is released.
    EXPECT_TRUE(Input::areAnyKeysOrButtonsPressed());

    // Without focus, movement and wheel are 0
    TestInput::pushMouseMotion(400, 300);
    TestInput::pushMouseWheel(0, 1);
    Input::update();
    // The focus check is still the window's own here, and the events pushed above are discarded
    // for lack of focus.
    EXPECT_EQ(Input::getMouseXMovement(), 0.0f);
    EXPECT_EQ(Input::getMouseWheelAxisMovement(1), 0.0f);

    // With focus: movement from the centre of the output, the last event of the frame wins
    const uint32_t savedW = VideoOutput::gOutputWidth;
    const uint32_t savedH = VideoOutput::gOutputHeight;
    // The centre is found by whole division: 641 / 2 = 320 and 400 / 2 = 200, so the motion to
    // (330, 190) gives 10 and -10. An unrounded centre of 320.5 would give 9.5.
    VideoOutput::gOutputWidth = 641;
    VideoOutput::gOutputHeight = 400;
    Input::gpHasMouseAndInputFocusFunc = &alwaysFocused;

    TestInput::pushMouseMotion(10, 10);
    TestInput::pushMouseMotion(330, 190);
    TestInput::pushMouseWheel(2, 5);
    TestInput::pushMouseWheel(-1, 1);
    Input::update();
    EXPECT_EQ(Input::getMouseXMovement(), 10.0f);
    EXPECT_EQ(Input::getMouseYMovement(), -10.0f);
    // The last wheel event replaces the earlier one. Added up they would give 1 and 6.
    EXPECT_EQ(Input::getMouseWheelAxisMovement(0), -1.0f);
    EXPECT_EQ(Input::getMouseWheelAxisMovement(1), 1.0f);
    // The wheel has the axes 0 and 1 only; another index reads as 0.
    EXPECT_EQ(Input::getMouseWheelAxisMovement(2), 0.0f);

    // Both are per frame
    Input::update();
    EXPECT_EQ(Input::getMouseXMovement(), 0.0f);
    EXPECT_EQ(Input::getMouseWheelAxisMovement(1), 0.0f);

    VideoOutput::gOutputWidth = savedW;
    VideoOutput::gOutputHeight = savedH;
}

TEST_F(InputTest, QuitRequestLatchesUntilShutdown) {
    startInput();
    EXPECT_FALSE(Input::isQuitRequested());
    TestInput::pushQuit();
    Input::update();
    EXPECT_TRUE(Input::isQuitRequested());
    Input::update();
    // Unlike the edges, the request outlives an update that brings no new quit event. Only the
    // shutdown clears it.
    EXPECT_TRUE(Input::isQuitRequested());
    Input::shutdown();
    EXPECT_FALSE(Input::isQuitRequested());

    Input::init(SETTINGS);
    // A request made by the program itself counts at once, without an update.
    Input::requestQuit();
    EXPECT_TRUE(Input::isQuitRequested());
}

TEST_F(InputTest, ControllerButtonsTriggersAndSticks) {
    // SDL needs its joystick subsystem running before a virtual controller can be attached, and
    // the pad is attached before the input starts.
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    VirtualController pad;
    ASSERT_TRUE(pad.isAttached()) << SDL_GetError();
    startInput();

    pad.setButton(SDL_CONTROLLER_BUTTON_A, true);
    Input::update();
    EXPECT_TRUE(Input::isControllerInputJustPressed(ControllerInput::BTN_A));
    // Buttons have an analog value as well: 1 while held, 0 otherwise.
    EXPECT_EQ(Input::getControllerInputValue(ControllerInput::BTN_A), 1.0f);
    EXPECT_TRUE(Input::areAnyKeysOrButtonsPressed());
    pad.setButton(SDL_CONTROLLER_BUTTON_A, false);
    Input::update();
    EXPECT_TRUE(Input::isControllerInputJustReleased(ControllerInput::BTN_A));
    EXPECT_FALSE(Input::isControllerInputPressed(ControllerInput::BTN_A));
    EXPECT_EQ(Input::getControllerInputValue(ControllerInput::BTN_A), 0.0f);

    // A trigger crossing the analog-to-digital threshold acts as a button
    pad.setTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.7f);
    Input::update();
    // SDL passes axes as 16-bit integers, so 0.7 comes back slightly rounded and is compared with
    // a tolerance.
    EXPECT_NEAR(Input::getControllerInputValue(ControllerInput::AXIS_TRIG_RIGHT), 0.7f, 0.001f);
    EXPECT_TRUE(Input::isControllerInputPressed(ControllerInput::AXIS_TRIG_RIGHT));
    EXPECT_TRUE(Input::isControllerInputJustPressed(ControllerInput::AXIS_TRIG_RIGHT));
    pad.setTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.1f);
    Input::update();
    EXPECT_EQ(Input::getControllerInputValue(ControllerInput::AXIS_TRIG_RIGHT), 0.0f);    // Inside the dead zone
    EXPECT_TRUE(Input::isControllerInputJustReleased(ControllerInput::AXIS_TRIG_RIGHT));
    EXPECT_FALSE(Input::isControllerInputPressed(ControllerInput::AXIS_TRIG_RIGHT));

    // Sticks: dead zone, then full range both ways
    pad.setStick(SDL_CONTROLLER_AXIS_LEFTX, 0.1f);
    Input::update();
    EXPECT_EQ(Input::getControllerInputValue(ControllerInput::AXIS_LEFT_X), 0.0f);
    pad.setStick(SDL_CONTROLLER_AXIS_LEFTX, 0.3f);
    Input::update();
    // Past the dead zone the value is passed on as it is. Stretching the remaining range would
    // turn 0.3 into (0.3 - 0.125) / 0.875 = 0.2.
    EXPECT_NEAR(Input::getControllerInputValue(ControllerInput::AXIS_LEFT_X), 0.3f, 0.001f);
    EXPECT_FALSE(Input::isControllerInputPressed(ControllerInput::AXIS_LEFT_X));
    pad.setStick(SDL_CONTROLLER_AXIS_LEFTY, -1.0f);
    Input::update();
    EXPECT_EQ(Input::getControllerInputValue(ControllerInput::AXIS_LEFT_Y), -1.0f);
    // The threshold applies to the distance from the centre, so a full push in the negative
    // direction is a press too.
    EXPECT_TRUE(Input::isControllerInputJustPressed(ControllerInput::AXIS_LEFT_Y));

    EXPECT_EQ(Input::getControllerInputValue(ControllerInput::INVALID), 0.0f);
    // A number beyond the known inputs is answered like INVALID.
    EXPECT_EQ(Input::getControllerInputValue((ControllerInput) 200), 0.0f);
}

TEST_F(InputTest, UnpluggingAndPluggingControllers) {
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    startInput();

    // Held by pointer, so that it can be unplugged in the middle of the test by destroying it.
    auto first = std::make_unique<VirtualController>();
    ASSERT_TRUE(first->isAttached()) << SDL_GetError();
    // The device-added event has to be handled first, or the controller would not be open when its
    // button goes down.
    Input::update();
    first->setButton(SDL_CONTROLLER_BUTTON_B, true);
    first->setTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f);
    Input::update();
    ASSERT_TRUE(Input::isControllerInputPressed(ControllerInput::BTN_B));

    // Unplugged while held: nothing stays held and no release is invented
    first.reset();
    Input::update();
    EXPECT_TRUE(Input::getControllerInputsPressed().empty());
    EXPECT_TRUE(Input::getControllerInputsJustReleased().empty());
    EXPECT_EQ(Input::getControllerInputValue(ControllerInput::AXIS_TRIG_LEFT), 0.0f);
    EXPECT_FALSE(Input::areAnyKeysOrButtonsPressed());

    // Another one plugged in becomes the current controller
    VirtualController second;
    ASSERT_TRUE(second.isAttached());
    Input::update();
    second.setButton(SDL_CONTROLLER_BUTTON_X, true);
    Input::update();
    EXPECT_TRUE(Input::isControllerInputJustPressed(ControllerInput::BTN_X));

    // A third one, opened by someone else, is not the current one: its events are ignored
    VirtualController third;
    ASSERT_TRUE(third.isAttached());
    Input::update();
    // SDL sends controller events only for opened controllers, so the third must be open for this
    // check to mean anything. The lookup gives null if nobody has opened it, and it is then opened
    // by the last device index, as it was plugged in last.
    SDL_GameController* const pThirdController = SDL_GameControllerFromInstanceID(third.instanceId());
    SDL_GameController* const pOpened = pThirdController ? pThirdController
                                                         : SDL_GameControllerOpen(SDL_NumJoysticks() - 1);
    ASSERT_NE(pOpened, nullptr);
    third.setButton(SDL_CONTROLLER_BUTTON_Y, true);
    Input::update();
    EXPECT_FALSE(Input::isControllerInputPressed(ControllerInput::BTN_Y));
    // X is still held on the second controller, which therefore stays the current one.
    EXPECT_TRUE(Input::isControllerInputPressed(ControllerInput::BTN_X));
    SDL_GameControllerClose(pOpened);
}

TEST_F(InputTest, ControllerMappingsFileInThePrefsFolderIsLoaded) {
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);

    // A joystick SDL knows no layout for
    SDL_VirtualJoystickDesc desc;
    // Clears the fields that are not set below, which SDL would otherwise read as garbage.
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = 2;
    desc.nbuttons = 4;
    desc.vendor_id = 0x1234;
    desc.product_id = 0x5678;
    desc.name = "Odd pad";
    const int deviceIdx = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(deviceIdx, 0) << SDL_GetError();

    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(deviceIdx), guid, sizeof(guid));
    // A mapping is found by the device's GUID, so the line is built from the one SDL reports. It
    // puts the pad's raw button 2 on A. The file has to exist before startInput, which loads it.
    TestSupport::writeFileText(
        mConfigDir / Input::CONTROLLER_MAPPINGS_FILE_NAME,
        std::string(guid) + ",Odd pad,a:b2,b:b3,leftx:a0,platform:Linux,\n");

    startInput();
    // Setting a virtual button needs a joystick handle, so the test opens one of its own beside
    // the input's.
    SDL_Joystick* const pJoystick = SDL_JoystickOpen(deviceIdx);
    ASSERT_NE(pJoystick, nullptr);
    // Raw button 2 would not be A by SDL's own numbering, where A is 0, so the press below can
    // only come from the file's mapping.
    SDL_JoystickSetVirtualButton(pJoystick, 2, SDL_PRESSED);
    Input::update();
    EXPECT_TRUE(Input::isControllerInputJustPressed(ControllerInput::BTN_A));

    SDL_JoystickClose(pJoystick);
    SDL_JoystickDetachVirtual(deviceIdx);
}

TEST(ControllerInputNames, SdlNamesAndNumbers) {
    // SDL's button numbers are tried at both ends and around the gap: 16 to 19 are the paddles, 20
    // is the touchpad, and 21 and -1 lie outside the range.
    EXPECT_EQ(sdlControllerButtonToInput(0), ControllerInput::BTN_A);
    EXPECT_EQ(sdlControllerButtonToInput(14), ControllerInput::BTN_DPAD_RIGHT);
    EXPECT_EQ(sdlControllerButtonToInput(15), ControllerInput::BTN_MISC1);
    EXPECT_EQ(sdlControllerButtonToInput(16), ControllerInput::INVALID);    // The paddles are not used
    EXPECT_EQ(sdlControllerButtonToInput(20), ControllerInput::BTN_TOUCHPAD);
    EXPECT_EQ(sdlControllerButtonToInput(21), ControllerInput::INVALID);
    EXPECT_EQ(sdlControllerButtonToInput(-1), ControllerInput::INVALID);
    EXPECT_EQ(sdlControllerAxisToInput(0), ControllerInput::AXIS_LEFT_X);
    EXPECT_EQ(sdlControllerAxisToInput(5), ControllerInput::AXIS_TRIG_RIGHT);
    EXPECT_EQ(sdlControllerAxisToInput(6), ControllerInput::INVALID);

    EXPECT_EQ(Input::getControllerButtonFromName("dpup"), ControllerInput::BTN_DPAD_UP);
    // Names are matched without regard to case.
    EXPECT_EQ(Input::getControllerButtonFromName("DpUp"), ControllerInput::BTN_DPAD_UP);
    // SDL knows this name, but its button has no input here, so the result is the same as for an
    // unknown name.
    EXPECT_EQ(Input::getControllerButtonFromName("paddle1"), ControllerInput::INVALID);
    EXPECT_EQ(Input::getControllerButtonFromName("touchpad"), ControllerInput::BTN_TOUCHPAD);
    EXPECT_EQ(Input::getControllerAxisFromName("righttrigger"), ControllerInput::AXIS_TRIG_RIGHT);
    EXPECT_EQ(Input::getScancodeFromName("left ctrl"), SDL_SCANCODE_LCTRL);
    // 0 is SDL's scancode for an unknown key.
    EXPECT_EQ(Input::getScancodeFromName("No such key"), 0);
}
