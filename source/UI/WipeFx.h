// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "UI/GameLoop.h"

#include <cstdint>
#include <vector>

// The melt between two screens: the old picture slides down in vertical strips that start at slightly different
// moments and uncovers the new screen's first picture from the top
namespace WipeFx {
    // Runs the melt from the last saved frame to the picture 'drawFunc' draws (called once as drawFunc(false,
    // true)), at the tick rate, until the old picture has left the screen or a quit is requested. Presses made
    // meanwhile are dropped.
    void doWipe(GameLoopDrawFunc drawFunc) noexcept;

    // The starting offset of every framebuffer column, in framebuffer pixels (negative: not moving yet), from
    // the game's random generator: one draw for each group of trunc(scale) columns, which share an offset
    std::vector<float> makeStartOffsets(uint32_t screenWidth, float scale) noexcept;

    // One tick of one column: false when it had already reached the screen height and did not move
    bool advanceColumn(float& offset, float scale, float screenHeight) noexcept;

    // The frame: in each column the new picture above its offset, the old picture shifted down by it below.
    // Both pictures are column-major (screenHeight pixels per column), the frame row-major.
    void composeFrame(
        const std::vector<float>& offsets,
        const uint32_t* pOldPicture,
        const uint32_t* pNewPicture,
        uint32_t* pFrame,
        uint32_t screenWidth,
        uint32_t screenHeight) noexcept;
}
