// SPDX-License-Identifier: GPL-2.0-or-later
#include "Renderer/Renderer_Internal.h"

#include "GFX/Video.h"
#include "Base/Fixed.h"
#include "World/Game.h"
#include "Things/Player.h"

#include <algorithm>

namespace Renderer {
    static constexpr uint32_t MAX_EFFECT_LEVEL = 31;

    // 1.0 at level 0 up to 3.0 at level 31, in 16.16
    static Fixed effectLevelToMul(const uint32_t level) noexcept {
        return FRACUNIT + 2 * fixed16Div((Fixed) level * FRACUNIT, (Fixed) MAX_EFFECT_LEVEL * FRACUNIT);
    }

    // A power that is on, or flickers in its last ticks
    static bool isPowerShowing(const uint32_t ticksLeft) noexcept {
        return (ticksLeft > 240) || (ticksLeft & 16);
    }

    // A multiplier is at most 3.0 (16.16) and a channel at most 255: the product fits in 32 bits
    static constexpr Fixed MAX_CHANNEL_MUL = 3 * FRACUNIT;
    static_assert((uint64_t) 255 * MAX_CHANNEL_MUL <= UINT32_MAX);

    static uint32_t scaleChannel(const uint32_t channel, const uint32_t mul) noexcept {
        return std::min<uint32_t>((channel * mul) >> FRACBITS, 255);
    }

    // The tint of the frame being drawn
    enum class PostFx : uint8_t {
        NONE,
        INVERT,    // Invulnerability: every colour inverted
        TINT,      // Each channel multiplied, at most 255
    };

    static PostFx gPostFx = PostFx::NONE;
    static uint32_t gTintMuls[3];    // 16.16, at most MAX_CHANNEL_MUL

    void planPostFx() noexcept {
        const player_t& player = gPlayer;
        gPostFx = PostFx::NONE;

        if (isPowerShowing(player.powers[pw_invulnerability])) {
            gPostFx = PostFx::INVERT;
            return;
        }

        uint32_t red = player.damagecount + player.bonuscount / 2;
        const uint32_t strength = player.powers[pw_strength];

        // Berserk fading out
        if ((strength >= 1) && (strength <= 254)) {
            red += (255 - strength) >> 4;
        }

        red = std::min(red, MAX_EFFECT_LEVEL);
        const uint32_t green = isPowerShowing(player.powers[pw_ironfeet])
            ? 15
            : std::min(player.bonuscount / 2, MAX_EFFECT_LEVEL);
        const uint32_t cheatFx = player.cheatFxTicksLeft;

        if ((red == 0) && (green == 0) && (cheatFx == 0))
            return;

        gPostFx = PostFx::TINT;
        gTintMuls[0] = effectLevelToMul(red);
        gTintMuls[1] = effectLevelToMul(green);
        gTintMuls[2] = (cheatFx > MAX_EFFECT_LEVEL) ? MAX_CHANNEL_MUL : effectLevelToMul(cheatFx);
    }

    // Every pixel of the view in the given columns, each changing alone. A whole bin of columns
    // (the usual slice) goes through a loop of fixed width, which the compiler vectorises whole:
    // the rows are many and short.
    template <uint32_t FIXED_WIDTH, class PixelFunc>
    static void forEachViewPixelInRows(uint32_t* pRow, const uint32_t width, const PixelFunc& func) noexcept {
        const uint32_t pitch = Video::gScreenWidth;
        const uint32_t viewH = g3dViewHeight;
        const uint32_t rowWidth = (FIXED_WIDTH != 0) ? FIXED_WIDTH : width;

        for (uint32_t y = 0; y < viewH; ++y, pRow += pitch) {
            for (uint32_t x = 0; x < rowWidth; ++x) {
                pRow[x] = func(pRow[x]);
            }
        }
    }

    template <class PixelFunc>
    static void forEachViewPixel(const ColumnRange& columns, const PixelFunc& func) noexcept {
        const uint32_t end = std::min(columns.end, g3dViewWidth);

        if (end <= columns.begin)
            return;

        uint32_t* const pFirst = Video::gpFrameBuffer + (size_t) g3dViewYOffset * Video::gScreenWidth + g3dViewXOffset +
            columns.begin;

        if (end - columns.begin == COLUMNS_PER_BIN) {
            forEachViewPixelInRows<COLUMNS_PER_BIN>(pFirst, COLUMNS_PER_BIN, func);
        } else {
            forEachViewPixelInRows<0>(pFirst, end - columns.begin, func);
        }
    }

    void drawPostFxInColumns(const ColumnRange& columns) noexcept {
        if (gPostFx == PostFx::INVERT) {
            forEachViewPixel(columns, [](const uint32_t pixel) noexcept { return (~pixel) & 0x00FFFFFFu; });
        } else if (gPostFx == PostFx::TINT) {
            const uint32_t rMul = gTintMuls[0];
            const uint32_t gMul = gTintMuls[1];
            const uint32_t bMul = gTintMuls[2];

            forEachViewPixel(columns, [=](const uint32_t pixel) noexcept {
                const uint32_t r = scaleChannel((pixel >> 16) & 0xFF, rMul);
                const uint32_t g = scaleChannel((pixel >> 8) & 0xFF, gMul);
                const uint32_t b = scaleChannel(pixel & 0xFF, bMul);
                return (r << 16) | (g << 8) | b;
            });
        }
    }

    void finishPostFx() noexcept {
        gPostFx = PostFx::NONE;
    }
}
