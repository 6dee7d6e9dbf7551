// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

// Game controller inputs as the bindings index them: SDL's game controller
// buttons 0 to 14 in SDL's order, then SDL's six axes in SDL's order, then
// two later buttons of SDL's: the share/capture/microphone button (misc1)
// and the touchpad's click. SDL's paddles are not used.
enum class ControllerInput : uint8_t {
    BTN_A,
    BTN_B,
    BTN_X,
    BTN_Y,
    BTN_BACK,
    BTN_GUIDE,
    BTN_START,
    BTN_LEFT_STICK,
    BTN_RIGHT_STICK,
    BTN_LEFT_SHOULDER,
    BTN_RIGHT_SHOULDER,
    BTN_DPAD_UP,
    BTN_DPAD_DOWN,
    BTN_DPAD_LEFT,
    BTN_DPAD_RIGHT,
    AXIS_LEFT_X,
    AXIS_LEFT_Y,
    AXIS_RIGHT_X,
    AXIS_RIGHT_Y,
    AXIS_TRIG_LEFT,
    AXIS_TRIG_RIGHT,
    BTN_MISC1,
    BTN_TOUCHPAD,
    INVALID
};

constexpr uint8_t NUM_CONTROLLER_INPUTS = (uint8_t) ControllerInput::INVALID;

// SDL game controller button and axis numbers (SDL_GameControllerButton, SDL_GameControllerAxis)
ControllerInput sdlControllerButtonToInput(int button) noexcept;
ControllerInput sdlControllerAxisToInput(int axis) noexcept;
