// SPDX-License-Identifier: GPL-2.0-or-later
#include "Renderer/Renderer_Internal.h"

#include "Base/FMath.h"
#include "Base/Tables.h"
#include "Config/Config.h"
#include "World/Game.h"
#include "GFX/DrawThreads.h"
#include "GFX/Sprites.h"
#include "GFX/Textures.h"
#include "GFX/Video.h"
#include "Things/MapObj.h"

#include <algorithm>
#include <cmath>
#include <immintrin.h>

namespace Renderer {
    // View geometry that initMathTables derives from the framebuffer width and gScreenSize.
    // Everything else here divides by or indexes with these sizes, so run initMathTables again
    // after either one changes and before the next frame.
    uint32_t gScreenSize;
    float gScaleFactor;
    float gInvScaleFactor;
    uint32_t g3dViewWidth;
    uint32_t g3dViewHeight;
    uint32_t g3dViewXOffset;
    uint32_t g3dViewYOffset;
    float gGunXScale;
    float gGunYScale;
    float gNearPlaneW;
    float gNearPlaneH;
    float gNearPlaneHalfW;
    float gNearPlaneHalfH;
    ProjectionMatrix gProjMatrix;
    // One entry per view column, left to right; its length is g3dViewWidth.
    std::vector<uint32_t> gScreenXToAngleBAM;

    // Indexed by sector light level 0-255 and read through getLightParams, which clamps the index.
    float gLightMins[256];
    float gLightSubs[256];
    float gLightCoefs[256];
    // Muzzle-flash light in sector light units (the level times 64), set by walkView before the
    // walk because addSegToFrame adds it to each seg's light.
    uint32_t gExtraLight;

    // The camera is kept twice: in fixed point for the BSP side test, and in floats for culling,
    // clipping and projection. preDrawSetup sets both, and they must describe the same eye.
    Fixed gViewXFrac;
    Fixed gViewYFrac;
    Fixed gViewZFrac;
    angle_t gViewAngleBAM;
    float gViewX;
    float gViewY;
    float gViewZ;
    float gViewAngle;
    // Despite the names, gViewSin holds the cosine of the view angle and gViewCos the sine. Code
    // that uses them relies on this: depth is dx * gViewSin + dy * gViewCos.
    float gViewSin;
    float gViewCos;
    float gNearPlaneP1x;
    float gNearPlaneP1y;
    float gNearPlaneP2x;
    float gNearPlaneP2y;
    float gNearPlaneTz;
    float gNearPlaneBz;
    float gNearPlaneXStepPerViewCol;
    float gNearPlaneYStepPerViewCol;
    float gNearPlaneZStepPerViewColPixel;

    ColumnBins<WallFragment> gWallFragments;
    ColumnBins<FlatFragment> gFloorFragments;
    ColumnBins<FlatFragment> gCeilFragments;
    ColumnBins<SkyFragment> gSkyFragments;
    // The rows still open in each view column, narrowed as nearer walls are added; resetFrameLists
    // opens them again.
    std::vector<SegClip> gSegClip;
    std::vector<OccludingColumns> gOccludingCols;
    // When this reaches g3dViewWidth, the BSP walk stops, since nothing farther away can show.
    uint32_t gNumFullSegCols;
    // The view stored column after column, each g3dViewHeight pixels long, so drawing down a
    // column is a run through adjacent memory. copyColumnsToView turns it into framebuffer rows.
    std::vector<uint32_t> gViewColumns;

    static constexpr double TWO_PI = 6.283185307179586;

    uint32_t getDefaultNumDrawThreads() noexcept {
        // Measured on the whole frame (the benchmark BM_WholeFrameThreads): another thread shortens the
        // frame by a tenth or more up to about as many threads as the render scale, and up to 2 at
        // render scale 1; past that it costs processor time for little or nothing. Never more threads
        // than processors the game may run on: those would only take turns.
        const uint32_t renderScale = Video::gScreenWidth / Video::REFERENCE_SCREEN_WIDTH;
        // Render scale 1 on eight cores gives 2 threads; scale 6 on four cores gives 4.
        return std::min(std::max(renderScale, 2u), DrawThreads::getNumCores());
    }

    Blit::SpriteBlitArgs<uint16_t>
        getScreenImageBlitArgs(const CelImage& image, const int32_t x, const int32_t y) noexcept {
        const float w = (float) image.width;
        const float h = (float) image.height;
        // The position stays fractional while the size is rounded up: at scale 1.5 an image 7
        // pixels wide covers ceil(10.5) = 11. The framebuffer's address is read at the call, so
        // build the arguments anew when it changes.
        return Blit::SpriteBlitArgs<uint16_t>{ .pSrcPixels = image.pPixels,
                                               .srcPixelsW = image.width,
                                               .srcPixelsH = image.height,
                                               .srcW = w,
                                               .srcH = h,
                                               .pDstPixels = Video::gpFrameBuffer,
                                               .dstPixelsW = Video::gScreenWidth,
                                               .dstPixelsH = Video::gScreenHeight,
                                               .dstPixelsPitch = Video::gScreenWidth,
                                               .dstX = (float) x * gScaleFactor,
                                               .dstY = (float) y * gScaleFactor,
                                               .dstW = std::ceil(w * gScaleFactor),
                                               .dstH = std::ceil(h * gScaleFactor) };
    }

    // The framebuffer's width must be known by now: both the default thread count and
    // initMathTables are computed from it.
    void init() noexcept {
        DrawThreads::init((Config::gNumDrawThreads != 0) ? Config::gNumDrawThreads : getDefaultNumDrawThreads());
        Textures::init();
        Sprites::init();
        Tables::initIDivTable();
        initMathTables();

        gDrawSprites.reserve(128);
    }

    // Sprites decoded outside a level (the finale's cast) are not freed by a level's end
    void shutdown() noexcept {
        Sprites::shutdown();
        DrawThreads::shutdown();
    }

    void initMathTables() noexcept {
        gNearPlaneW = 2.0f;
        gNearPlaneH = 1.0f;
        gNearPlaneHalfW = 1.0f;
        gNearPlaneHalfH = 0.5f;

        // Scale from the 320-wide reference screen to the framebuffer; a width of 1280 gives 4.
        gScaleFactor = (float) Video::gScreenWidth / 320.0f;
        gInvScaleFactor = 1.0f / gScaleFactor;

        // A gScreenSize past the end of the table picks the smallest view instead of reading
        // beyond it.
        const ScreenSize& size = REFERENCE_SCREEN_SIZES[std::min(gScreenSize, NUM_SCREEN_SIZES - 1)];
        g3dViewWidth = (uint32_t) ((float) size.w * gScaleFactor);
        g3dViewHeight = (uint32_t) ((float) size.h * gScaleFactor);
        // Centres the view in the top 160 rows of the reference screen. At scale 4 the 280 x 160
        // view is 1120 x 640 pixels at offset (80, 0).
        g3dViewXOffset = (uint32_t) ((float) ((320 - size.w) / 2) * gScaleFactor);
        g3dViewYOffset = (uint32_t) ((float) ((160 - size.h) / 2) * gScaleFactor);

        gGunXScale = (float) g3dViewWidth / 320.0f;
        gGunYScale = (float) g3dViewHeight / 160.0f;
        // The 1 gives a view 90 degrees wide, so its sides are where |x| equals depth. The -2
        // matches a near plane half as high as it is wide, and its sign makes screen rows grow
        // downwards. The last two turn depth into the value used for near clipping.
        gProjMatrix = { 1.0f, -2.0f, 1.00006103515625f, -1.00006103515625f };

        // Angle of the ray through the centre of each column, relative to the view direction turned
        // by a quarter turn: about 3/8 of a turn at the left edge, 1/8 at the right.
        gScreenXToAngleBAM.resize(g3dViewWidth);
        const float lastCol = (float) g3dViewWidth - 1.0f;

        for (uint32_t x = 0; x < g3dViewWidth; ++x) {
            const float t = ((float) x + 0.5f) / lastCol * 2.0f - 1.0f;
            const float angle = std::atan2(1.0f, t);
            const double turns = std::fmod((double) angle, TWO_PI) / TWO_PI;
            // A full turn is 2^32 in binary angles, so the middle of the view, a quarter turn,
            // becomes 0x40000000.
            gScreenXToAngleBAM[x] = (uint32_t) (turns * 4294967296.0);
        }

        // Brighter sectors fade more slowly: the falloff coefficient runs from 16 at level 0 to 3
        // at level 255. At level 255 and distance 401 the root is 20, so the light is 255 - 60 =
        // 195. Level 128 is capped at 128 and starts to dim only about 180 units away.
        for (uint32_t i = 0; i < 256; ++i) {
            gLightMins[i] = (float) i * 0.2f;
            gLightSubs[i] = (float) i / 255.0f;
            gLightCoefs[i] = 16.0f - ((float) i / 255.0f) * 13.0f;
        }
    }

    LightParams getLightParams(const uint32_t sectorLightLevel) noexcept {
        const uint32_t i = std::min<uint32_t>(sectorLightLevel, 255);
        return LightParams{ gLightMins[i], (float) i, gLightSubs[i], gLightCoefs[i] };
    }

    // Must run before the BSP walk, which reads these globals, and after initMathTables, whose
    // near plane and view sizes it uses.
    void preDrawSetup(const Fixed x, const Fixed y, const Fixed eyeZ, const angle_t angle) noexcept {
        gViewXFrac = x;
        gViewYFrac = y;
        gViewZFrac = eyeZ;
        gViewAngleBAM = angle;
        gViewX = fixed16ToFloat(x);
        gViewY = fixed16ToFloat(y);
        gViewZ = fixed16ToFloat(eyeZ);
        gViewAngle = bamAngleToRadians(angle);

        // Both copies of the eye height move together, and before the near plane's top and bottom
        // are taken from gViewZ.
        if (Config::gbAllowDebugCameraUpDownMovement) {
            gViewZ += gDebugCameraZOffset;
            gViewZFrac += (Fixed) (gDebugCameraZOffset * 65536.0f);
        }

        const float c = std::cos(gViewAngle);
        const float s = std::sin(gViewAngle);
        gViewSin = c;
        gViewCos = s;

        // The near plane lies one unit ahead of the eye; P1 is its left end and P2 its right.
        // Facing angle 0 from the origin, they are (1, 1) and (1, -1).
        gNearPlaneP1x = gViewX + c - s * gNearPlaneHalfW;
        gNearPlaneP1y = gViewY + s + c * gNearPlaneHalfW;
        gNearPlaneP2x = gViewX + c + s * gNearPlaneHalfW;
        gNearPlaneP2y = gViewY + s - c * gNearPlaneHalfW;
        gNearPlaneTz = gViewZ + gNearPlaneHalfH;
        gNearPlaneBz = gViewZ - gNearPlaneHalfH;
        // Steps from P1 to P2 per column and from top to bottom per row, so the Z step is
        // negative.
        gNearPlaneXStepPerViewCol = (gNearPlaneP2x - gNearPlaneP1x) / (float) g3dViewWidth;
        gNearPlaneYStepPerViewCol = (gNearPlaneP2y - gNearPlaneP1y) / (float) g3dViewWidth;
        gNearPlaneZStepPerViewColPixel = (gNearPlaneBz - gNearPlaneTz) / (float) g3dViewHeight;
    }

    void resetFrameLists() noexcept {
        // Every column starts fully open: -1 is the row above the first, and the view height is
        // the row below the last.
        gSegClip.assign(g3dViewWidth, SegClip{ -1, (int16_t) g3dViewHeight });
        gOccludingCols.resize(g3dViewWidth);

        for (OccludingColumns& cols : gOccludingCols) {
            cols.count = 0;
        }

        // Left at the last frame's count, this could end the new walk at its first node.
        gNumFullSegCols = 0;
        // Resizing does not clear: at an unchanged size, the last frame's pixels stay until they
        // are drawn over.
        gViewColumns.resize((size_t) g3dViewWidth * g3dViewHeight);
        gWallFragments.reset(g3dViewWidth);
        gFloorFragments.reset(g3dViewWidth);
        gCeilFragments.reset(g3dViewWidth);
        gSkyFragments.reset(g3dViewWidth);
        gDrawSprites.clear();
    }

    void prepareFrames() noexcept {
        // Most views of a level have up to a few fragments of each kind per column
        constexpr size_t FRAGMENTS_PER_COLUMN = 4;

        resetFrameLists();
        gWallFragments.reserveEach(FRAGMENTS_PER_COLUMN * COLUMNS_PER_BIN);
        gFloorFragments.reserveEach(FRAGMENTS_PER_COLUMN * COLUMNS_PER_BIN);
        gCeilFragments.reserveEach(FRAGMENTS_PER_COLUMN * COLUMNS_PER_BIN);
        gSkyFragments.reserveEach(FRAGMENTS_PER_COLUMN * COLUMNS_PER_BIN);
        Video::touchFrameBuffer();
    }

    static void walkView(
        const Fixed x,
        const Fixed y,
        const Fixed eyeZ,
        const angle_t angle,
        const uint32_t extraLight) noexcept {
        preDrawSetup(x, y, eyeZ, angle);
        resetFrameLists();
        // Level 2 adds 128 to the sector light.
        gExtraLight = extraLight * 64;
        doBspTraversal();
    }

    // Plans no weapons or post effects, unlike drawPlayerView, and so finishes none.
    void drawView(
        const Fixed x,
        const Fixed y,
        const Fixed eyeZ,
        const angle_t angle,
        const uint32_t extraLight) noexcept {
        DrawThreads::beginFrame();
        walkView(x, y, eyeZ, angle, extraLight);
        drawViewColumns();
    }

    // Weapons come first so that the post effects work on pixels that already include them.
    void drawViewOverlays(const ColumnRange& columns) noexcept {
        drawWeaponsInColumns(columns);
        drawPostFxInColumns(columns);
    }

    void finishViewOverlays() noexcept {
        finishWeapons();
        finishPostFx();
    }

    void drawPlayerView() noexcept {
        const player_t& player = gPlayer;

        // Leaves before beginFrame, so the drawing threads are not woken for a frame that has no
        // columns to draw.
        if (!player.mo)
            return;

        // The drawing threads wake while this thread walks the level
        DrawThreads::beginFrame();
        const mobj_t& mo = *player.mo;
        walkView(mo.x, mo.y, player.viewz, mo.angle, player.extralight);
        // Both plans are made after the walk and before the columns are drawn, and are finished
        // only when all columns are done; keep this order.
        planWeapons();
        planPostFx();
        drawViewColumns();
        finishViewOverlays();
    }

    // Copies a rows x cols block of 32-bit pixels, transposed: 4 x 4 tiles through SSE registers,
    // scalar at the edges. The tiles go in bands of 16 source rows, so that each destination
    // cache line (16 pixels) is written whole at once rather than a quarter at a time.
    static void transposePixels(
        const uint32_t* const pSrc,
        const size_t srcPitch,
        uint32_t* const pDst,
        const size_t dstPitch,
        const uint32_t numSrcRows,
        const uint32_t numSrcCols) noexcept {
        constexpr uint32_t BAND_ROWS = 16;
        // Sizes rounded down to multiples of 4. For 1122 x 642, the tiles cover 1120 x 640 and the
        // scalar loops copy the rest.
        const uint32_t rows4 = numSrcRows & ~3u;
        const uint32_t cols4 = numSrcCols & ~3u;

        auto transposeTile = [&](const uint32_t r, const uint32_t c) noexcept {
            const uint32_t* const pS = pSrc + r * srcPitch + c;
            // The casts only relabel the bits as floats and the transpose only moves them, so
            // pixel values pass unchanged. Unaligned loads allow a column range to start anywhere.
            __m128 row0 = _mm_castsi128_ps(_mm_loadu_si128((const __m128i*) pS));
            __m128 row1 = _mm_castsi128_ps(_mm_loadu_si128((const __m128i*) (pS + srcPitch)));
            __m128 row2 = _mm_castsi128_ps(_mm_loadu_si128((const __m128i*) (pS + 2 * srcPitch)));
            __m128 row3 = _mm_castsi128_ps(_mm_loadu_si128((const __m128i*) (pS + 3 * srcPitch)));
            _MM_TRANSPOSE4_PS(row0, row1, row2, row3);
            // Row and column swap here: source (r, c) lands at destination row c, column r.
            uint32_t* const pD = pDst + c * dstPitch + r;
            _mm_storeu_si128((__m128i*) pD, _mm_castps_si128(row0));
            _mm_storeu_si128((__m128i*) (pD + dstPitch), _mm_castps_si128(row1));
            _mm_storeu_si128((__m128i*) (pD + 2 * dstPitch), _mm_castps_si128(row2));
            _mm_storeu_si128((__m128i*) (pD + 3 * dstPitch), _mm_castps_si128(row3));
        };

        for (uint32_t band = 0; band < rows4; band += BAND_ROWS) {
            const uint32_t bandEnd = std::min(band + BAND_ROWS, rows4);

            for (uint32_t c = 0; c < cols4; c += 4) {
                for (uint32_t r = band; r < bandEnd; r += 4) {
                    transposeTile(r, c);
                }
            }

            // Leftover source columns of this band, when the view height is not a multiple of 4.
            for (uint32_t c = cols4; c < numSrcCols; ++c) {
                for (uint32_t r = band; r < bandEnd; ++r) {
                    pDst[c * dstPitch + r] = pSrc[r * srcPitch + c];
                }
            }
        }

        // Leftover source rows, over all columns, so the corner that both remainders share is
        // copied here and only here.
        for (uint32_t r = rows4; r < numSrcRows; ++r) {
            for (uint32_t c = 0; c < numSrcCols; ++c) {
                pDst[c * dstPitch + r] = pSrc[r * srcPitch + c];
            }
        }
    }

    void copyColumnsToView(const ColumnRange& columns) noexcept {
        // Also keeps the unsigned end - begin below from wrapping to a huge row count.
        if (columns.end <= columns.begin)
            return;

        const uint32_t pitch = Video::gScreenWidth;
        uint32_t* const pView = Video::gpFrameBuffer + (size_t) g3dViewYOffset * pitch + g3dViewXOffset + columns.begin;
        // Column n starts at n * g3dViewHeight. Ranges that do not overlap read and write
        // different pixels, so they can be copied independently.
        const uint32_t* const pColumns = gViewColumns.data() + (size_t) columns.begin * g3dViewHeight;
        transposePixels(pColumns, g3dViewHeight, pView, pitch, columns.end - columns.begin, g3dViewHeight);
    }

    void copyColumnsToView() noexcept {
        copyColumnsToView(allViewColumns());
    }
}
