// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// The project's icon as a 64 x 64 PNG, drawn from its SVG when the program is built
namespace WindowIcon {
    extern const uint8_t DATA[];
    extern const size_t SIZE;
}
