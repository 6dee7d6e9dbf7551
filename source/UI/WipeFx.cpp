// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/WipeFx.h"

#include "Base/Random.h"
#include "GFX/DrawThreads.h"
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

    // Framebuffer columns composed together (a cache line of each row written) and rows to a block
    static constexpr uint32_t COLUMNS_PER_STEP = 16;
    static constexpr uint32_t ROWS_PER_BLOCK = 64;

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
        // Where each column's new picture ends and its shifted old one begins
        std::vector<uint32_t> splits(screenWidth);

        for (uint32_t x = 0; x < screenWidth; ++x) {
            const float offset = offsets[x];
            splits[x] = (offset < 0.0f) ? 0 : std::min(screenHeight, (uint32_t) offset);
        }

        // Blocks of rows by groups of columns, so that the rows written and the column runs read stay few
        // enough for the cache and the address translation at every render scale; the blocks of rows are
        // shared out to the drawing threads
        const uint32_t* const pSplits = splits.data();
        auto composeRows = [=](const uint32_t block) noexcept {
            const uint32_t y0 = block * ROWS_PER_BLOCK;
            const uint32_t y1 = std::min(y0 + ROWS_PER_BLOCK, screenHeight);

            for (uint32_t x0 = 0; x0 < screenWidth; x0 += COLUMNS_PER_STEP) {
                const uint32_t numColumns = std::min(COLUMNS_PER_STEP, screenWidth - x0);

                for (uint32_t y = y0; y < y1; ++y) {
                    uint32_t* const pRow = pFrame + (size_t) y * screenWidth + x0;

                    for (uint32_t i = 0; i < numColumns; ++i) {
                        const uint32_t x = x0 + i;
                        const uint32_t split = pSplits[x];
                        const size_t column = (size_t) x * screenHeight;
                        pRow[i] = (y < split) ? pNewPicture[column + y] : pOldPicture[column + y - split];
                    }
                }
            }
        };

        DrawThreads::forEachPart((screenHeight + ROWS_PER_BLOCK - 1) / ROWS_PER_BLOCK, composeRows);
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

            const uint32_t numTicksRun = countRunTicks(numTicks);

            for (uint32_t tick = 0; (tick < numTicksRun) && (!bDone); ++tick) {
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
