// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Renderer/Renderer.h"

#include <algorithm>
#include <cstdint>
#include <emmintrin.h>
#include <vector>

struct ImageData;
struct line_t;
struct mobj_t;
struct node_t;
struct seg_t;

// What the renderer's passes share: camera, per-frame fragment lists and per-column state
namespace Renderer {
    // Camera, set at the start of each frame
    extern Fixed gViewXFrac;
    extern Fixed gViewYFrac;
    extern Fixed gViewZFrac;
    extern angle_t gViewAngleBAM;
    extern float gViewX;
    extern float gViewY;
    extern float gViewZ;
    extern float gViewAngle;
    extern float gViewSin;         // cos(angle): world offsets rotate into view space with these
    extern float gViewCos;         // sin(angle)
    extern float gNearPlaneP1x;    // Near plane in world space: left end
    extern float gNearPlaneP1y;
    extern float gNearPlaneP2x;    // Right end
    extern float gNearPlaneP2y;
    extern float gNearPlaneTz;    // Top and bottom height
    extern float gNearPlaneBz;
    extern float gNearPlaneXStepPerViewCol;
    extern float gNearPlaneYStepPerViewCol;
    extern float gNearPlaneZStepPerViewColPixel;

    // One vertical run of a wall in one view column
    struct WallFragment {
        uint16_t x;
        uint16_t y;
        uint16_t height;
        uint16_t texcoordX;    // Texture column, taken modulo the texture width when drawn
        float texcoordY;       // Texture row at the first pixel
        float texcoordYSubPixelAdjust;
        float texcoordYStep;    // Texture rows per view row
        float lightMul;
        const ImageData* pImageData;
    };

    // One vertical run of a floor or ceiling in one view column
    struct FlatFragment {
        uint16_t x;
        uint16_t y;
        uint16_t height;
        uint8_t sectorLightLevel;
        bool bClampFirstPixel;    // The pixel next to the wall shows the wall's foot
        float depth;
        float worldX;    // The wall's foot in this column
        float worldY;
        float worldZ;    // Height of the plane
        const ImageData* pImageData;
    };

    // Sky from the top of the view down, in one view column
    struct SkyFragment {
        uint16_t x;
        uint16_t height;
    };

    struct SegClip {
        int16_t top;    // The open rows of the column are top + 1 ... bottom - 1
        int16_t bottom;
    };

    // Per column, the openings left by everything up to each occluder, near to far (for sprites)
    struct OccludingColumns {
        static constexpr uint32_t MAX_ENTRIES = 16;

        struct Bounds {
            int16_t top;
            int16_t bottom;
        };

        uint32_t count;
        float depths[MAX_ENTRIES];
        line_t* pLines[MAX_ENTRIES];    // Sprite clipping caches its side test in the line
        Bounds bounds[MAX_ENTRIES];
    };

    // A thing projected to the screen, drawn after the walls
    struct DrawSprite {
        const uint16_t* pPixels;    // Column-major view image
        float worldX;               // The thing's position, for the side-of-line test
        float worldY;
        float screenLx;    // Screen extent, not yet clipped to the view
        float screenRx;
        float screenTy;
        float screenBy;
        float depth;
        float lightMul;
        uint16_t texW;
        uint16_t texH;
        bool bFlip;
        bool bTransparent;    // Drawn as a shadow (MF_SHADOW)
    };

    // One view column of one sprite. Its first row stays in 32 bits until it is clipped: near the
    // viewer at large render scales a sprite's rows reach far outside the 16-bit range.
    struct SpriteFragment {
        uint16_t x;
        uint16_t texH;
        bool isTransparent;
        int32_t y;         // First view row (may be negative)
        int32_t height;    // Rows
        float depth;
        float lightMul;
        float texYStep;
        float texYSubPixelAdjust;
        const uint16_t* pSpriteColPixels;    // The texture column's texH pixels
        float spriteWorldX;
        float spriteWorldY;
    };

    enum class SpriteFlipMode : uint32_t {
        NOT_FLIPPED = 0,
        FLIPPED = 1
    };

    constexpr float MF_SHADOW_COLOR_MULT = 0.1f;
    constexpr float MF_SHADOW_ALPHA = 0.5f;
    constexpr float SPRITE_EXTRA_Z_OFFSET = 4.0f;

    // Fragments are kept in bins of this many neighbouring view columns, each bin in the order its
    // fragments were made, so that drawing a few columns reads only their own fragments
    constexpr uint32_t COLUMN_BIN_SHIFT = 4;
    constexpr uint32_t COLUMNS_PER_BIN = 1u << COLUMN_BIN_SHIFT;

    template <class T>
    struct ColumnBins {
        std::vector<std::vector<T>> bins;    // Kept with their memory from frame to frame

        // Empties every bin; the view is viewW columns wide
        void reset(const uint32_t viewW) noexcept {
            const size_t numBins = (viewW + COLUMNS_PER_BIN - 1) / COLUMNS_PER_BIN;

            if (bins.size() < numBins) {
                bins.resize(numBins);
            }

            for (std::vector<T>& bin : bins) {
                bin.clear();
            }
        }

        // Room in each bin for this many fragments, so that the first frames do not grow them
        void reserveEach(const size_t numFragments) noexcept {
            try {
                for (std::vector<T>& bin : bins) {
                    bin.reserve(numFragments);
                }
            } catch (...) {
                // The bins grow when they must
            }
        }

        // A new fragment in view column x (x < the view width)
        inline T& add(const uint32_t x) noexcept {
            return bins[x >> COLUMN_BIN_SHIFT].emplace_back();
        }

        // Calls func on each fragment of the given columns, in the order they were made
        template <class Func>
        inline void forEachIn(const struct ColumnRange& columns, const Func& func) const noexcept;
    };

    extern ColumnBins<WallFragment> gWallFragments;
    extern ColumnBins<FlatFragment> gFloorFragments;
    extern ColumnBins<FlatFragment> gCeilFragments;
    extern ColumnBins<SkyFragment> gSkyFragments;
    extern std::vector<DrawSprite> gDrawSprites;
    extern std::vector<SegClip> gSegClip;
    extern std::vector<OccludingColumns> gOccludingCols;
    extern uint32_t gNumFullSegCols;

    // The view's pixels column by column (pixel (x, y) at x * g3dViewHeight + y): the wall, floor,
    // ceiling and sky passes draw their vertical runs here, where going down a column is going
    // along memory, and the whole view is then copied into the framebuffer. Kept from frame to
    // frame, so that a pixel no surface covers shows what it showed in the last frame.
    extern std::vector<uint32_t> gViewColumns;

    // Screen-space description of one seg (built per seg, not kept)
    struct DrawSeg {
        float p1x, p1y, p1w, p1w_inv;
        float p2x, p2y, p2w, p2w_inv;
        float p1tz, p1bz, p1tz_back, p1bz_back;
        float p2tz, p2bz, p2tz_back, p2bz_back;
        bool bEmitCeiling;
        bool bEmitFloor;
        bool bEmitUpperOccluder;
        bool bEmitLowerOccluder;
        bool bUpperOccluderUsesBackZ;
        bool bLowerOccluderUsesBackZ;
        float p1TexX, p2TexX;
        float p1WorldX, p1WorldY, p2WorldX, p2WorldY;
    };

    typedef uint16_t FragEmitFlagsT;

    namespace FragEmitFlags {
        constexpr FragEmitFlagsT MID_WALL = 1;
        constexpr FragEmitFlagsT UPPER_WALL = 2;
        constexpr FragEmitFlagsT LOWER_WALL = 4;
        constexpr FragEmitFlagsT FLOOR = 8;
        constexpr FragEmitFlagsT CEILING = 16;
        constexpr FragEmitFlagsT SKY = 32;
        constexpr FragEmitFlagsT MID_WALL_OCCLUDER = 64;
        constexpr FragEmitFlagsT UPPER_WALL_OCCLUDER = 128;
        constexpr FragEmitFlagsT LOWER_WALL_OCCLUDER = 256;

        constexpr FragEmitFlagsT ONE_SIDED = 121;             // Middle wall, floor, ceiling, sky, middle occluder
        constexpr FragEmitFlagsT TWO_SIDED_SKY_BACK = 412;    // Lower wall, floor, ceiling, both occluders
        constexpr FragEmitFlagsT TWO_SIDED = 446;             // Both walls, floor, ceiling, sky, both occluders
    }

    enum class EmitOccluderMode : uint32_t {
        TOP = 0,
        BOTTOM = 1
    };

    // Everything the column emitter needs about one seg besides its screen-space shape
    struct SegEmitParams {
        const seg_t* pSeg;
        LightParams lightParams;
        uint8_t sectorLightLevel;    // With the extra light, at most 255
        float segLightMul;
        float floorZ;    // Front floor and ceiling heights (world units)
        float ceilingZ;
        bool bCeilingIsSky;
        bool bClampFloorFirstPixel;
        bool bClampCeilingFirstPixel;
        const ImageData* pFloorTex;      // Null = no floor flat to draw
        const ImageData* pCeilingTex;    // Null = sky or no flat
        const ImageData* pMidTex;        // Null = no such wall texture
        const ImageData* pUpperTex;
        const ImageData* pLowerTex;
        float midTexTy, midTexBy;    // Texture rows at the top and bottom of each wall piece
        float upperTexTy, upperTexBy;
        float lowerTexTy, lowerTexBy;
    };

    constexpr float MIN_DEPTH_FOR_FLAT_PIXEL_CLAMP = 128.0f;

    // The view columns x with begin <= x < end. Every drawing pass draws a column alone, so the
    // passes can draw disjoint bands of columns at the same time.
    struct ColumnRange {
        uint32_t begin;
        uint32_t end;

        inline bool contains(const uint32_t x) const noexcept {
            return (x >= begin) && (x < end);
        }
    };

    template <class T>
    template <class Func>
    inline void ColumnBins<T>::forEachIn(const ColumnRange& columns, const Func& func) const noexcept {
        const size_t endBin = std::min<size_t>((columns.end + COLUMNS_PER_BIN - 1) >> COLUMN_BIN_SHIFT, bins.size());

        for (size_t bin = columns.begin >> COLUMN_BIN_SHIFT; bin < endBin; ++bin) {
            for (const T& frag : bins[bin]) {
                if (columns.contains(frag.x)) {
                    func(frag);
                }
            }
        }
    }

    // Four 1-5-5-5 texels lit by four multipliers: each channel ((p >> 7) & 0xF8, (p >> 2) & 0xF8,
    // (p << 3) & 0xF8) times its pixel's multiplier, clamped to 0 ... 255, truncated, as 0x00RRGGBB
    inline __m128i litTexels4(const __m128i texels, const __m128 lightMul) noexcept {
        const __m128i channelMask = _mm_set1_epi32(0xF8);
        const __m128 zero = _mm_setzero_ps();
        const __m128 max = _mm_set1_ps(255.0f);

        auto litChannel = [&](const __m128i channel) noexcept {
            const __m128 value = _mm_mul_ps(_mm_cvtepi32_ps(channel), lightMul);
            return _mm_cvttps_epi32(_mm_min_ps(max, _mm_max_ps(zero, value)));
        };

        const __m128i r = litChannel(_mm_and_si128(_mm_srli_epi32(texels, 7), channelMask));
        const __m128i g = litChannel(_mm_and_si128(_mm_srli_epi32(texels, 2), channelMask));
        const __m128i b = litChannel(_mm_and_si128(_mm_slli_epi32(texels, 3), channelMask));
        return _mm_or_si128(_mm_or_si128(_mm_slli_epi32(r, 16), _mm_slli_epi32(g, 8)), b);
    }

    // Frame setup and passes
    void preDrawSetup(Fixed x, Fixed y, Fixed eyeZ, angle_t angle) noexcept;
    void resetFrameLists() noexcept;
    void doBspTraversal() noexcept;
    void addBspNodeToFrame(node_t* pNode) noexcept;
    void addSegToFrame(const seg_t& seg) noexcept;

    template <FragEmitFlagsT FLAGS>
    void emitDrawSegColumns(const DrawSeg& drawSeg, const SegEmitParams& params) noexcept;

    template <EmitOccluderMode MODE>
    void emitOccluderColumn(uint32_t x, int32_t screenYCoord, float depth, line_t* pLine) noexcept;

    void addSpriteToFrame(const mobj_t& thing) noexcept;

    // The drawing passes over one band of columns; the drawAll... forms draw the whole view
    void drawSkyFragments(const ColumnRange& columns) noexcept;
    void drawFloorFragments(const ColumnRange& columns) noexcept;
    void drawCeilingFragments(const ColumnRange& columns) noexcept;
    void drawWallFragments(const ColumnRange& columns) noexcept;
    void sortSprites() noexcept;    // Far to near, before drawSprites
    void drawSprites(const ColumnRange& columns) noexcept;
    void copyColumnsToView(const ColumnRange& columns) noexcept;

    void drawAllSkyFragments() noexcept;
    void drawAllFloorFragments() noexcept;
    void drawAllCeilingFragments() noexcept;
    void drawAllWallFragments() noexcept;
    void drawAllSprites() noexcept;
    void copyColumnsToView() noexcept;

    // Every column of the view: the world passes, the sprites and the copy into the framebuffer,
    // in bands on the drawing threads
    void drawViewColumns() noexcept;

    inline ColumnRange allViewColumns() noexcept {
        return ColumnRange{ 0, g3dViewWidth };
    }

    // What the player's view has on top of the world: the weapon overlays, then the view border,
    // then the tint over the view. They are worked out after the walk through the level and drawn
    // into each slice of view columns right after its copy into the framebuffer, while those
    // framebuffer lines are still in the processor's cache; every pixel gets what drawing each
    // whole, one after the other, would give it.
    void planWeapons() noexcept;    // Weapon overlays and border
    void planPostFx() noexcept;
    void drawViewOverlays(const ColumnRange& columns) noexcept;    // Into a slice, after its copy
    void finishViewOverlays() noexcept;                            // The border beside the view; forget the plans

    void drawWeaponsInColumns(const ColumnRange& columns) noexcept;
    void finishWeapons() noexcept;
    void drawPostFxInColumns(const ColumnRange& columns) noexcept;
    void finishPostFx() noexcept;
}
