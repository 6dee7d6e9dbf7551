// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

// Mouse buttons as the bindings index them: SDL mouse button n (1 to 5) is n - 1
enum class MouseButton : uint8_t {
    LEFT,
    MIDDLE,
    RIGHT,
    X1,
    X2,
    INVALID
};

constexpr uint8_t NUM_MOUSE_BUTTONS = (uint8_t) MouseButton::INVALID;
