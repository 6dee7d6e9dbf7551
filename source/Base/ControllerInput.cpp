// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/ControllerInput.h"

static constexpr int NUM_MAPPED_BUTTONS = (int) ControllerInput::AXIS_LEFT_X;
static constexpr int NUM_MAPPED_AXES = NUM_CONTROLLER_INPUTS - NUM_MAPPED_BUTTONS;

ControllerInput sdlControllerButtonToInput(const int button) noexcept {
    if ((button >= 0) && (button < NUM_MAPPED_BUTTONS))
        return (ControllerInput) button;

    return ControllerInput::INVALID;
}

ControllerInput sdlControllerAxisToInput(const int axis) noexcept {
    if ((axis >= 0) && (axis < NUM_MAPPED_AXES))
        return (ControllerInput) (NUM_MAPPED_BUTTONS + axis);

    return ControllerInput::INVALID;
}
