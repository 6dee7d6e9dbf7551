// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/ControllerInput.h"
#include "Base/MouseButton.h"

#include <cstdint>
#include <vector>

// The per-frame picture of the raw input devices, taken from SDL's events:
// keys, mouse buttons and controller inputs held, just pressed and just
// released since the last update, mouse and wheel movement, the analog value
// of each input of the one game controller in use, and the quit request.
// Knows nothing of actions: Controls maps these onto actions with the bindings.
namespace Input {
    constexpr uint16_t NUM_KEYBOARD_KEYS = 512;    // Only SDL scancodes below this are tracked
    constexpr uint8_t NUM_MOUSE_WHEEL_AXES = 2;    // 0 = horizontal, 1 = vertical

    // Extra controller mappings in SDL's text format, loaded by init from the preferences folder when present
    constexpr const char* CONTROLLER_MAPPINGS_FILE_NAME = "gamecontrollerdb.txt";

    // The analog settings of config.ini that decide what counts as a press
    struct Settings {
        float analogToDigitalThreshold;    // A controller axis at least this far from rest is pressed
        float gamepadDeadZone;             // Axis values nearer rest than this read as 0
    };

    void init(const Settings& settings) noexcept;
    void shutdown() noexcept;
    void update() noexcept;

    // Drops the just-pressed and just-released edges and the wheel movement, so an edge acts on one tick only
    void consumeEvents() noexcept;

    bool isQuitRequested() noexcept;
    void requestQuit() noexcept;
    bool areAnyKeysOrButtonsPressed() noexcept;

    const std::vector<uint16_t>& getKeyboardKeysPressed() noexcept;
    const std::vector<uint16_t>& getKeyboardKeysJustPressed() noexcept;
    const std::vector<uint16_t>& getKeyboardKeysJustReleased() noexcept;
    bool isKeyboardKeyPressed(uint16_t scancode) noexcept;
    bool isKeyboardKeyJustPressed(uint16_t scancode) noexcept;
    bool isKeyboardKeyReleased(uint16_t scancode) noexcept;
    bool isKeyboardKeyJustReleased(uint16_t scancode) noexcept;

    const std::vector<MouseButton>& getMouseButtonsPressed() noexcept;
    const std::vector<MouseButton>& getMouseButtonsJustPressed() noexcept;
    const std::vector<MouseButton>& getMouseButtonsJustReleased() noexcept;
    bool isMouseButtonPressed(MouseButton button) noexcept;
    bool isMouseButtonJustPressed(MouseButton button) noexcept;
    bool isMouseButtonReleased(MouseButton button) noexcept;
    bool isMouseButtonJustReleased(MouseButton button) noexcept;

    const std::vector<ControllerInput>& getControllerInputsPressed() noexcept;
    const std::vector<ControllerInput>& getControllerInputsJustPressed() noexcept;
    const std::vector<ControllerInput>& getControllerInputsJustReleased() noexcept;
    bool isControllerInputPressed(ControllerInput input) noexcept;
    bool isControllerInputJustPressed(ControllerInput input) noexcept;
    bool isControllerInputJustReleased(ControllerInput input) noexcept;

    // 0 or 1 for buttons, -1 to 1 for sticks, 0 to 1 for triggers, after the dead zone; 0 for INVALID
    float getControllerInputValue(ControllerInput input) noexcept;

    float getMouseXMovement() noexcept;
    float getMouseYMovement() noexcept;
    float getMouseWheelAxisMovement(uint8_t axis) noexcept;

    // What the game is doing, which decides whether the mouse is grabbed: held in the window, hidden and read
    // as turning. The screens say it (the play screen every tick); a screen starts in a menu.
    enum class GameActivity : uint8_t {
        PLAYING,                // Play runs
        PAUSED,                 // Play paused
        IN_MENU,                // A menu or another screen around play
        AUTOMAP_FREE_CAMERA,    // The automap's free camera, moved with the controls
    };

    // The rule: the mouse is grabbed only while play runs in a window that has input focus
    constexpr bool isMouseGrabbedWhile(const GameActivity activity, const bool bWindowHasFocus) noexcept {
        return (activity == GameActivity::PLAYING) && bWindowHasFocus;
    }

    void setGameActivity(GameActivity activity) noexcept;
    GameActivity getGameActivity() noexcept;
    bool isMouseGrabbed() noexcept;

    // The window lost input focus since the last update (an edge, dropped by consumeEvents like the others)
    bool wasFocusJustLost() noexcept;

    // True once after Alt+Enter was pressed (the key press itself reaches no binding)
    bool takeFullscreenToggleRequest() noexcept;

    // Whether the program's window has both input and mouse focus. Replaceable
    // so tests can stand in for a focused window, which the dummy video driver never has.
    extern bool (*gpHasMouseAndInputFocusFunc)() noexcept;
    bool windowHasMouseAndInputFocus() noexcept;

    // SDL's names for keys and controller inputs, as the bindings in config.ini use them.
    // Unknown names give scancode 0 and ControllerInput::INVALID. These need no init.
    uint16_t getScancodeFromName(const char* pName) noexcept;
    const char* getScancodeName(uint16_t scancode) noexcept;
    ControllerInput getControllerButtonFromName(const char* pName) noexcept;
    ControllerInput getControllerAxisFromName(const char* pName) noexcept;
}
