// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/ControllerInput.h"

// Maps SDL button and axis numbers to binding inputs, mostly by relying on the enum following
// SDL's order; numbers it has no input for give INVALID.
static constexpr int NUM_MAPPED_BUTTONS = (int) ControllerInput::AXIS_LEFT_X;
// 20 + 1 - 15 = 6 axes.
static constexpr int NUM_MAPPED_AXES = (int) ControllerInput::AXIS_TRIG_RIGHT + 1 - NUM_MAPPED_BUTTONS;

// SDL_CONTROLLER_BUTTON_MISC1 and SDL_CONTROLLER_BUTTON_TOUCHPAD (the paddles lie between them)
static constexpr int SDL_BUTTON_MISC1 = 15;
static constexpr int SDL_BUTTON_TOUCHPAD = 20;

ControllerInput sdlControllerButtonToInput(const int button) noexcept {
    if ((button >= 0) && (button < NUM_MAPPED_BUTTONS))
        return (ControllerInput) button;

    // A plain cast of 15 would give AXIS_LEFT_X, and 20 AXIS_TRIG_RIGHT, so these two are matched
    // by hand.
    if (button == SDL_BUTTON_MISC1)
        return ControllerInput::BTN_MISC1;

    if (button == SDL_BUTTON_TOUCHPAD)
        return ControllerInput::BTN_TOUCHPAD;

    return ControllerInput::INVALID;
}

ControllerInput sdlControllerAxisToInput(const int axis) noexcept {
    if ((axis >= 0) && (axis < NUM_MAPPED_AXES))
        return (ControllerInput) (NUM_MAPPED_BUTTONS + axis);

    return ControllerInput::INVALID;
}
