// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/WipeFx.h"

#include "Base/Random.h"
#include "GFX/Video.h"
#include "Platform/Input.h"
#include "Renderer/Renderer.h"
#include "UI/UIUtils.h"

#include <algorithm>

namespace WipeFx {
    // A column waits up to 16 reference pixels' worth of these steps before it moves, doubles its offset until
    // it is 16 reference pixels down, then falls 6 a tick: the melt takes as many ticks at every render scale
    static constexpr float MAX_START_DELAY = 16.0f;
    static constexpr float WAIT_STEP = 0.75f;
    static constexpr float ACCELERATE_UNTIL = 16.0f;
    static constexpr float FALL_STEP = 6.0f;

    // Framebuffer columns composed together, so that each frame row is written eight pixels at a time
    static constexpr uint32_t COLUMNS_PER_STEP = 8;

    static uint32_t getGroupWidth(const float scale) noexcept {
        const uint32_t width = (uint32_t) scale;
        return (width < 1) ? 1 : width;
    }

    std::vector<float> makeStartOffsets(const uint32_t screenWidth, const float scale) noexcept {
        const uint32_t groupWidth = getGroupWidth(scale);
        std::vector<float> offsets(screenWidth);
        float offset = -MAX_START_DELAY * Random::nextFloat() * scale;

        for (uint32_t x = 0; x < screenWidth; x += groupWidth) {
            if (x != 0) {
                offset += (2.0f * Random::nextFloat() - 1.0f) * scale;
                offset = std::clamp(offset, -MAX_START_DELAY * scale, 0.0f);
            }

            std::fill(offsets.begin() + x, offsets.begin() + std::min(x + groupWidth, screenWidth), offset);
        }

        return offsets;
    }

    bool advanceColumn(float& offset, const float scale, const float screenHeight) noexcept {
        if (offset >= screenHeight)
            return false;

        if (offset < 0.0f) {
            offset += WAIT_STEP * scale;
        } else if (offset < ACCELERATE_UNTIL * scale) {
            offset = 2.0f * offset + WAIT_STEP * scale;
        } else {
            offset += FALL_STEP * scale;
        }

        offset = std::min(offset, screenHeight);
        return true;
    }

    void composeFrame(
        const std::vector<float>& offsets,
        const uint32_t* const pOldPicture,
        const uint32_t* const pNewPicture,
        uint32_t* const pFrame,
        const uint32_t screenWidth,
        const uint32_t screenHeight) noexcept {
        for (uint32_t x0 = 0; x0 < screenWidth; x0 += COLUMNS_PER_STEP) {
            const uint32_t numColumns = std::min(COLUMNS_PER_STEP, screenWidth - x0);
            uint32_t splits[COLUMNS_PER_STEP];
            const uint32_t* pOldColumns[COLUMNS_PER_STEP];
            const uint32_t* pNewColumns[COLUMNS_PER_STEP];

            for (uint32_t i = 0; i < numColumns; ++i) {
                const float offset = offsets[x0 + i];
                splits[i] = (offset < 0.0f) ? 0 : std::min(screenHeight, (uint32_t) offset);
                pNewColumns[i] = pNewPicture + (size_t) (x0 + i) * screenHeight;
                pOldColumns[i] = pOldPicture + (size_t) (x0 + i) * screenHeight;
            }

            for (uint32_t y = 0; y < screenHeight; ++y) {
                uint32_t* const pRow = pFrame + (size_t) y * screenWidth + x0;

                for (uint32_t i = 0; i < numColumns; ++i) {
                    pRow[i] = (y < splits[i]) ? pNewColumns[i][y] : pOldColumns[i][y - splits[i]];
                }
            }
        }
    }

    void doWipe(const GameLoopDrawFunc drawFunc) noexcept {
        const uint32_t width = Video::gScreenWidth;
        const uint32_t height = Video::gScreenHeight;
        const float scale = Renderer::gScaleFactor;
        const std::vector<uint32_t>
            oldPicture(Video::gpSavedFrameBuffer, Video::gpSavedFrameBuffer + (size_t) width * height);

        // The new picture takes the old one's place in the saved frame
        drawFunc(false, true);
        const uint32_t* const pNewPicture = Video::gpSavedFrameBuffer;
        std::vector<float> offsets = makeStartOffsets(width, scale);
        bool bDone = false;

        while (!bDone) {
            const uint32_t numTicks = waitForDueTicks();
            Input::update();

            if (Input::isQuitRequested())
                break;

            countRunTicks(numTicks);

            for (uint32_t tick = 0; (tick < numTicks) && (!bDone); ++tick) {
                bool bAdvanced = false;

                for (float& offset : offsets) {
                    bAdvanced |= advanceColumn(offset, scale, (float) height);
                }

                bDone = (!bAdvanced);
            }

            composeFrame(offsets, oldPicture.data(), pNewPicture, Video::gpFrameBuffer, width, height);
            UIUtils::drawPerformanceCounter(0, 0);
            Video::present();
        }

        Input::consumeEvents();
    }
}
