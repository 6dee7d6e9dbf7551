/*
 * Recolours the pixels already in the 3D view's part of the frame buffer, in place, to show the
 * player's state. doPostFx reads the player's counters and chooses one of three results: invert
 * the view, tint it, or leave it alone. A tint turns a level for each colour channel into a 16.16
 * multiplier and applies it with saturation. Both effects run through forEachViewPixel, which
 * splits the view into bands of rows for the drawing threads.
 */
#include "Renderer_Internal.h"

#include "DrawThreads.h"
#include "Video.h"
#include "Base/Fixed.h"
#include "Game/Game.h"
#include "Things/Player.h"

#include <algorithm>

namespace Renderer {
    static constexpr uint32_t MAX_EFFECT_LEVEL = 31;

    // 1.0 at level 0 up to 3.0 at level 31, in 16.16
    static Fixed effectLevelToMul(const uint32_t level) noexcept {
        // Callers keep the level at or below 31, or the result would pass 3.0. Level 15 gives 1 +
        // 2 * 15 / 31, about 1.97.
        return FRACUNIT + 2 * fixed16Div((Fixed) level * FRACUNIT, (Fixed) MAX_EFFECT_LEVEL * FRACUNIT);
    }

    // A power that is on, or flickers in its last ticks
    static bool isPowerShowing(const uint32_t ticksLeft) noexcept {
        // From 240 ticks down, bit 4 switches the effect every 16 ticks: 240 shows, 239 to 224 do
        // not, 223 to 208 do. The last 15 ticks and 0 have the bit clear, so a power that is off
        // does not show.
        return (ticksLeft > 240) || (ticksLeft & 16);
    }

    static uint32_t scaleChannel(const uint32_t channel, const Fixed mul) noexcept {
        // The cap stops a bright channel from spilling into its neighbour when the pixel is packed
        // again: 200 at 2.0 is 400 and becomes 255.
        const uint64_t scaled = ((uint64_t) channel * (uint32_t) mul) >> FRACBITS;
        return (uint32_t) std::min<uint64_t>(scaled, 255);
    }

    // Each pixel changes alone, so bands of rows go to the drawing threads: a tint over the view at
    // a high render scale touches millions of pixels
    static constexpr uint32_t MIN_PIXELS_PER_BAND = 32768;

    template <class PixelFunc>
    static void forEachViewPixel(const PixelFunc& func) noexcept {
        const uint32_t pitch = Video::gScreenWidth;
        const uint32_t viewW = g3dViewWidth;
        const uint32_t viewH = g3dViewHeight;
        uint32_t* const pView = Video::gpFrameBuffer + (size_t) g3dViewYOffset * pitch + g3dViewXOffset;

        const uint64_t numPixels = (uint64_t) viewW * viewH;
        // At least one band, at most four per thread. With enough threads, a 1280 x 800 view gives
        // 1024000 / 32768 = 31 bands of 26 rows, rounded up, and the last band gets the 20 rows
        // left.
        const uint32_t numBands = (uint32_t) std::clamp<uint64_t>(numPixels / MIN_PIXELS_PER_BAND, 1, 4 * (uint64_t) DrawThreads::getNumThreads());
        const uint32_t rowsPerBand = (viewH + numBands - 1) / numBands;

        auto tintBand = [&](const uint32_t band) noexcept {
            // As rowsPerBand is rounded up, late bands can start past the view: 10 rows in 8 bands
            // make 2 rows each, so bands 5 to 7 are clamped to empty ranges.
            const uint32_t beginRow = std::min(viewH, band * rowsPerBand);
            const uint32_t endRow = std::min(viewH, beginRow + rowsPerBand);
            uint32_t* pRow = pView + (size_t) beginRow * pitch;

            for (uint32_t y = beginRow; y < endRow; ++y, pRow += pitch) {
                for (uint32_t x = 0; x < viewW; ++x) {
                    pRow[x] = func(pRow[x]);
                }
            }
        };

        DrawThreads::forEachPart(numBands, tintBand);
    }

    static void doTintEffect(const Fixed rMul, const Fixed gMul, const Fixed bMul) noexcept {
        forEachViewPixel([=](const uint32_t pixel) noexcept {
            const uint32_t r = scaleChannel((pixel >> 16) & 0xFF, rMul);
            const uint32_t g = scaleChannel((pixel >> 8) & 0xFF, gMul);
            const uint32_t b = scaleChannel(pixel & 0xFF, bMul);
            return (r << 16) | (g << 8) | b;
        });
    }

    void doPostFx() noexcept {
        const player_t& player = gPlayer;

        // Inversion replaces the tint altogether, so the other counters have no effect while it
        // shows.
        if (isPowerShowing(player.powers[pw_invulnerability])) {
            forEachViewPixel([](const uint32_t pixel) noexcept { return (~pixel) & 0x00FFFFFFu; });
            return;
        }

        uint32_t red = player.damagecount + player.bonuscount / 2;
        const uint32_t strength = player.powers[pw_strength];

        // Berserk fading out
        if ((strength >= 1) && (strength <= 254)) {
            // Strength 1 adds 15, 239 adds 1, and 240 to 254 add nothing. The range test also
            // keeps the unsigned subtraction from wrapping.
            red += (255 - strength) >> 4;
        }

        red = std::min(red, MAX_EFFECT_LEVEL);
        const uint32_t green = isPowerShowing(player.powers[pw_ironfeet]) ? 15 : std::min(player.bonuscount / 2, MAX_EFFECT_LEVEL);
        const uint32_t cheatFx = player.cheatFxTicksLeft;

        // Three zero levels would multiply by 1.0, so the pass over the pixels is skipped.
        if ((red == 0) && (green == 0) && (cheatFx == 0))
            return;

        // Blue stays at 3.0 while more than 31 ticks are left, then fades with the count.
        const Fixed blueMul = (cheatFx > MAX_EFFECT_LEVEL) ? 3 * FRACUNIT : effectLevelToMul(cheatFx);
        doTintEffect(effectLevelToMul(red), effectLevelToMul(green), blueMul);
    }
}
