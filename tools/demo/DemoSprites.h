// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "discwriter/ByteBuffer.h"

#include <cstdint>

// The demo disc's thing sprites (resources 393 to 473)
namespace DemoSprites {
    // A picture of a frame that turns with the viewer carries its direction d (0 ... 4) in its top
    // two rows: bit b of d is the 2 x 2 block at column VIEW_CODE_FIRST_COLUMN + 3b, white for 1 and
    // dark for 0 (VIEW_CODE_ONE, VIEW_CODE_ZERO)
    constexpr uint32_t VIEW_CODE_FIRST_COLUMN = 1;
    constexpr uint32_t VIEW_CODE_ONE = 0xFFFFFF;
    constexpr uint32_t VIEW_CODE_ZERO = 0x181414;

    constexpr uint32_t FIRST_RESOURCE_NUM = 393;
    constexpr uint32_t END_RESOURCE_NUM = 474;

    // The sprite resource; throws WriterError for a number outside the demo's sprites
    DiscWriter::Bytes buildDemoSprite(uint32_t resourceNum);
}
