// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/Automap.h"

#include "Base/Angle.h"
#include "Base/Tables.h"
#include "Config/Config.h"
#include "Config/Controls.h"
#include "GFX/Blit.h"
#include "GFX/Video.h"
#include "Map/MapData.h"
#include "Renderer/Renderer.h"
#include "Things/MapObj.h"
#include "Things/Player.h"
#include "UI/UIUtils.h"
#include "World/Game.h"

#include <algorithm>
#include <cmath>
#include <vector>

bool gShowAllAutomapLines;
bool gShowAllAutomapThings;
Fixed gUnscaledMapScale;
Fixed gMapScale;

namespace {
    // Zoom factors per tick at full input
    constexpr float ZOOMIN = 1.02f;
    constexpr float ZOOMOUT = 0.98039216f;

    constexpr Fixed NOSELENGTH = 32 * FRACUNIT;    // The player arrow's radius in map units
    constexpr Fixed MOBJLENGTH = 16 * FRACUNIT;    // A thing triangle's half size in map units

    // The arrow's back corners lie 135 degrees either side of its nose
    constexpr uint32_t ARROW_BACK_ANGLE = FINEANGLES * 135 / 360;

    // Line specials that teleport
    constexpr uint32_t SPECIAL_TELEPORT = 39;
    constexpr uint32_t SPECIAL_TELEPORT_RETRIGGER = 97;

    // With this many lines drawn or fewer, the view has left the map
    constexpr uint32_t MAX_LINES_OFF_THE_MAP = 4;

    Fixed gUnscaledOldScale;    // Zoom and centre at the start of the tick, for going back
    Fixed gOldPlayerX;
    Fixed gOldPlayerY;

    // The map area in framebuffer pixels, and its edges relative to its centre
    int64_t gMapPixelsW;
    int64_t gMapPixelsH;
    int64_t gMapClipLx;
    int64_t gMapClipRx;
    int64_t gMapClipTy;
    int64_t gMapClipBy;

    // What the last drawing left in the framebuffer. The drawing of the next frame walks the lines it drew
    // again in the background colour instead of filling the whole map area (at render scale 12 the fill
    // writes 29 MB), and fills whole only the rows UI sprites wrote over since.
    struct MapAreaLook {
        uint32_t* pFrameBuffer;
        uint32_t screenWidth;
        uint32_t screenHeight;
        float scaleFactor;
        uint32_t background;

        bool operator==(const MapAreaLook&) const noexcept = default;
    };

    struct DrawnLine {
        int64_t x1;
        int64_t y1;
        int64_t x2;
        int64_t y2;
    };

    MapAreaLook gDrawnLook;
    uint64_t gDrawnFrame;    // Video's count of ended frames when it was drawn
    bool gbDrawingKept;
    bool gbKeepingLines;
    std::vector<DrawnLine> gDrawnLines;

    Fixed getRenderScaleFixed() noexcept {
        return (Fixed) (Renderer::gScaleFactor * 65536.0f);
    }

    // A map coordinate to pixels from the centre of the map area. In 64 bits: at the closest zoom and a high
    // render scale the product leaves 32 bits, and so does the distance between far-apart map points.
    int64_t mapToPixels(const Fixed coord, const Fixed centre) noexcept {
        return ((((int64_t) coord - centre) >> FRACBITS) * gMapScale) >> FRACBITS;
    }

    Fixed addClamped(const Fixed value, const Fixed delta) noexcept {
        return (Fixed) std::clamp<int64_t>((int64_t) value + delta, FRACMIN, FRACMAX);
    }

    // a * b / c and its remainder, for a and b at least 0 and c above 0; the product may leave 64 bits for the
    // ends a line may have (32-bit pixel coordinates)
    struct QuotientAndRemainder {
        int64_t quotient;
        int64_t remainder;
    };

    QuotientAndRemainder mulDiv(const int64_t a, const int64_t b, const int64_t c) noexcept {
        constexpr int64_t SMALL = int64_t(1) << 31;

        if ((a < SMALL) && (b < SMALL))
            return { a * b / c, a * b % c };

        const __int128 product = (__int128) a * b;
        return { (int64_t) (product / c), (int64_t) (product % c) };
    }

    // The steps k of a walk at which 'start' + dir * k lies within 0 ... limit - 1, narrowed into [lo, hi]
    void limitStepsToRange(
        const int64_t start,
        const int64_t dir,
        const int64_t limit,
        int64_t& lo,
        int64_t& hi) noexcept {
        if (dir > 0) {
            lo = std::max(lo, -start);
            hi = std::min(hi, limit - 1 - start);
        } else {
            lo = std::max(lo, start - (limit - 1));
            hi = std::min(hi, start);
        }
    }

    // The walk along its major axis a from (a1, b1): da steps of 1 on a, and a step on b each time the error
    // sum of db reaches da, which happens floor(k * db / da) times in the first k steps. Only the steps whose
    // pixel lies in the map area are walked; the first is entered with its error sum, so each pixel drawn is
    // the one the whole walk would draw there.
    template <bool X_MAJOR>
    void walkLine(
        const int64_t a1,
        const int64_t b1,
        const int64_t da,
        const int64_t db,
        const int64_t sa,
        const int64_t sb,
        const int64_t areaW,
        const int64_t areaH,
        const uint32_t color) noexcept {
        const int64_t aLimit = X_MAJOR ? areaW : areaH;
        const int64_t bLimit = X_MAJOR ? areaH : areaW;

        int64_t kLo = 0;
        int64_t kHi = da;
        limitStepsToRange(a1, sa, aLimit, kLo, kHi);

        // The steps taken on b so far must keep b inside too
        int64_t mLo = 0;
        int64_t mHi = db;
        limitStepsToRange(b1, sb, bLimit, mLo, mHi);

        if ((mLo > mHi) || (kLo > kHi))
            return;

        // The first step with mLo steps on b: k * db >= mLo * da; the last with mHi: k * db < (mHi + 1) * da
        if (mLo > 0) {
            const QuotientAndRemainder first = mulDiv(mLo, da, db);
            kLo = std::max<int64_t>(kLo, first.quotient + (first.remainder != 0));
        }

        if (mHi < db) {
            const QuotientAndRemainder last = mulDiv(mHi + 1, da, db);
            kHi = std::min<int64_t>(kHi, last.quotient - (last.remainder == 0));
        }

        if (kLo > kHi)
            return;

        const QuotientAndRemainder start = (kLo > 0) ? mulDiv(kLo, db, da) : QuotientAndRemainder{ 0, 0 };
        int64_t err = start.remainder;
        int64_t a = a1 + sa * kLo;
        int64_t b = b1 + sb * start.quotient;
        uint32_t* const pFrameBuffer = Video::gpFrameBuffer;
        const int64_t pitch = Video::gScreenWidth;

        for (int64_t k = kLo; k <= kHi; ++k) {
            const int64_t x = X_MAJOR ? a : b;
            const int64_t y = X_MAJOR ? b : a;

            if ((x >= 0) && (x < areaW) && (y >= 0) && (y < areaH)) {
                pFrameBuffer[y * pitch + x] = color;
            }

            a += sa;
            err += db;

            if (err >= da) {
                b += sb;
                err -= da;
            }
        }
    }

    // A line between two points in pixels from the centre of the map area, y up
    void walkMapLine(
        const int64_t x1,
        const int64_t y1,
        const int64_t x2,
        const int64_t y2,
        const uint32_t screenColor) noexcept {
        // Never past the framebuffer, should it have shrunk since the level started
        const int64_t areaW = std::min<int64_t>(gMapPixelsW, Video::gScreenWidth);
        const int64_t areaH = std::min<int64_t>(gMapPixelsH, Video::gScreenHeight);

        if ((!Video::gpFrameBuffer) || (areaW <= 0) || (areaH <= 0))
            return;

        const int64_t fx1 = x1 + gMapClipRx;
        const int64_t fy1 = gMapClipBy - y1;
        const int64_t fx2 = x2 + gMapClipRx;
        const int64_t fy2 = gMapClipBy - y2;
        const int64_t dx = fx2 - fx1;
        const int64_t dy = fy2 - fy1;
        const int64_t ax = std::abs(dx);
        const int64_t ay = std::abs(dy);
        const int64_t sx = (dx < 0) ? -1 : 1;
        const int64_t sy = (dy < 0) ? -1 : 1;

        if ((ax == 0) && (ay == 0)) {
            if ((fx1 >= 0) && (fx1 < areaW) && (fy1 >= 0) && (fy1 < areaH)) {
                Video::gpFrameBuffer[fy1 * (int64_t) Video::gScreenWidth + fx1] = screenColor;
            }
        } else if (ax >= ay) {
            walkLine<true>(fx1, fy1, ax, ay, sx, sy, areaW, areaH, screenColor);
        } else {
            walkLine<false>(fy1, fx1, ay, ax, sy, sx, areaW, areaH, screenColor);
        }
    }

    void drawMapLine(const int64_t x1, const int64_t y1, const int64_t x2, const int64_t y2, const uint16_t color) {
        if (gbKeepingLines) {
            gDrawnLines.push_back({ x1, y1, x2, y2 });
        }

        walkMapLine(x1, y1, x2, y2, Video::rgba5551ToScreenCol(color));
    }

    // Columns 0 ... x2 and rows 0 ... y2 of the framebuffer, as blitRect fills them
    void getBackgroundArea(int64_t& x2, int64_t& y2) noexcept {
        const float scale = Renderer::gScaleFactor;
        x2 = std::min<int64_t>((int64_t) std::ceil(320.0f * scale), (int64_t) Video::gScreenWidth - 1);
        y2 = std::min<int64_t>((int64_t) std::ceil(160.0f * scale), (int64_t) Video::gScreenHeight - 1);
    }

    void fillBackground(const float redGreen, const float blue) noexcept {
        const float scale = Renderer::gScaleFactor;
        Blit::blitRect(
            Video::gpFrameBuffer,
            Video::gScreenWidth,
            Video::gScreenHeight,
            Video::gScreenWidth,
            0.0f,
            0.0f,
            320.0f * scale,
            160.0f * scale,
            redGreen,
            redGreen,
            blue,
            1.0f);
    }

    // Puts the background back where the last drawing and the sprites over it wrote. The rows of the background
    // below the map area (the status bar's first) are filled whole every time, as the bar may leave them.
    void eraseLastDrawing(const uint32_t background) noexcept {
        int64_t x2, y2;
        getBackgroundArea(x2, y2);
        const int64_t areaH = std::min<int64_t>(gMapPixelsH, Video::gScreenHeight);

        for (int64_t y = 0; y <= y2; ++y) {
            if ((y >= areaH) || UIUtils::isRowDrawnOver((uint32_t) y)) {
                Blit::Detail::fillPixels(
                    Video::gpFrameBuffer + y * (int64_t) Video::gScreenWidth,
                    Video::gpFrameBuffer + y * (int64_t) Video::gScreenWidth + x2 + 1,
                    background);
            }
        }

        for (const DrawnLine& line : gDrawnLines) {
            walkMapLine(line.x1, line.y1, line.x2, line.y2, background);
        }
    }

    uint16_t getLineColor(const line_t& line, const bool bMapped, const bool bRevealActive) noexcept {
        if (bRevealActive && (!bMapped))
            return COLOR_LIGHTGREY;

        if ((!(line.flags & ML_TWOSIDED)) || (!line.backsector) || (!line.frontsector))
            return COLOR_RED;

        if ((line.special == SPECIAL_TELEPORT) || (line.special == SPECIAL_TELEPORT_RETRIGGER))
            return COLOR_GREEN;

        if (line.flags & ML_SECRET)
            return COLOR_RED;

        if (line.special != 0)
            return COLOR_BLUE;

        if (line.frontsector->floorheight == line.backsector->floorheight)
            return COLOR_BROWN;

        return COLOR_YELLOW;
    }

    // Draws the lines the player may see on the map; returns how many were drawn
    uint32_t drawLines(const player_t& player) noexcept {
        const bool bRevealActive = gShowAllAutomapLines || (player.powers[pw_allmap] != 0);
        uint32_t numDrawn = 0;

        for (uint32_t i = 0; i < gNumLines; ++i) {
            const line_t& line = gpLines[i];
            const bool bMapped = ((line.flags & ML_MAPPED) != 0);

            if ((!bRevealActive) && ((!bMapped) || (line.flags & ML_DONTDRAW)))
                continue;

            const int64_t x1 = mapToPixels(line.v1.x, player.automapx);
            const int64_t y1 = mapToPixels(line.v1.y, player.automapy);
            const int64_t x2 = mapToPixels(line.v2.x, player.automapx);
            const int64_t y2 = mapToPixels(line.v2.y, player.automapy);

            if ((std::max(x1, x2) < gMapClipLx) || (std::min(x1, x2) > gMapClipRx) || (std::max(y1, y2) < gMapClipTy) ||
                (std::min(y1, y2) > gMapClipBy))
                continue;

            drawMapLine(x1, y1, x2, y2, getLineColor(line, bMapped, bRevealActive));
            numDrawn += 1;
        }

        return numDrawn;
    }

    void drawPlayerArrow(const player_t& player) noexcept {
        const mobj_t* const pMObj = player.mo;

        if (!pMObj)
            return;

        const int64_t px = mapToPixels(pMObj->x, player.automapx);
        const int64_t py = mapToPixels(pMObj->y, player.automapy);
        const int64_t radius = ((int64_t) NOSELENGTH * gMapScale) >> FRACBITS;
        const uint32_t angle = pMObj->angle >> ANGLETOFINESHIFT;

        struct Point {
            int64_t x;
            int64_t y;
        };

        const auto corner = [&](const uint32_t fineAngle) noexcept {
            const uint32_t a = fineAngle & FINEMASK;
            return Point{ px + ((radius * gFineCosine[a]) >> (2 * FRACBITS)),
                          py + ((radius * gFineSine[a]) >> (2 * FRACBITS)) };
        };

        const Point nose = corner(angle);
        const Point backRight = corner(angle - ARROW_BACK_ANGLE);
        const Point backLeft = corner(angle + ARROW_BACK_ANGLE);
        drawMapLine(backRight.x, backRight.y, backLeft.x, backLeft.y, COLOR_GREEN);
        drawMapLine(backLeft.x, backLeft.y, nose.x, nose.y, COLOR_GREEN);
        drawMapLine(nose.x, nose.y, backRight.x, backRight.y, COLOR_GREEN);
    }

    void drawThings(const player_t& player) noexcept {
        const int64_t h = ((int64_t) MOBJLENGTH * gMapScale) >> (2 * FRACBITS);

        forEachMObj([&](const mobj_t& mobj) noexcept {
            if (&mobj == player.mo)
                return;

            const int64_t x = mapToPixels(mobj.x, player.automapx);
            const int64_t y = mapToPixels(mobj.y, player.automapy);
            drawMapLine(x, y - h, x - h, y + h, COLOR_LILAC);
            drawMapLine(x - h, y + h, x + h, y + h, COLOR_LILAC);
            drawMapLine(x + h, y + h, x, y - h, COLOR_LILAC);
        });
    }
}

void AM_Start() noexcept {
    const float scale = Renderer::gScaleFactor;
    gUnscaledMapScale = START_MAP_SCALE;
    gUnscaledOldScale = START_MAP_SCALE;
    gMapScale = getRenderScaleFixed() >> 4;
    gMapPixelsW = std::min<int64_t>(Video::gScreenWidth, (int64_t) std::ceil(320.0f * scale));
    gMapPixelsH = std::min<int64_t>(Video::gScreenHeight, (int64_t) std::ceil(160.0f * scale));
    gMapClipLx = (int64_t) std::floor(-160.0f * scale);
    gMapClipRx = (int64_t) std::ceil(160.0f * scale);
    gMapClipTy = (int64_t) std::floor(-80.0f * scale);
    gMapClipBy = (int64_t) std::ceil(80.0f * scale);
    gShowAllAutomapLines = false;
    gShowAllAutomapThings = false;
    gPlayer.AutomapFlags &= ~(AF_ACTIVE | AF_FREE_CAM);
    gbDrawingKept = false;
}

void AM_Control(player_t& player) noexcept {
    using namespace Controls;

    if (GameActions::areJustEnded(GameActions::AUTOMAP_TOGGLE) && (!player.isOptionsMenuActive())) {
        player.AutomapFlags ^= AF_ACTIVE;
    }

    if (!player.isAutomapActive())
        return;

    if ((!(player.AutomapFlags & AF_FREE_CAM)) && player.mo) {
        player.automapx = player.mo->x;
        player.automapy = player.mo->y;
    }

    gOldPlayerX = player.automapx;
    gOldPlayerY = player.automapy;
    gUnscaledOldScale = gUnscaledMapScale;

    if (GameActions::areJustEnded(GameActions::AUTOMAP_FREE_CAM_TOGGLE)) {
        player.AutomapFlags ^= AF_FREE_CAM;
    }

    if (player.AutomapFlags & AF_FREE_CAM) {
        // A distance per tick: 32 map units at the start zoom, 2 at the closest, 64 at the farthest
        const Fixed step = (Fixed) ((int64_t(1) << 33) / gUnscaledMapScale);
        float x = Axis::getValue(Axis::TURN_LEFT_RIGHT) + Axis::getValue(Axis::STRAFE_LEFT_RIGHT);
        float y = -Axis::getValue(Axis::MOVE_FORWARD_BACK);

        if (GameActions::areActive(GameActions::TURN_RIGHT) || GameActions::areActive(GameActions::STRAFE_RIGHT)) {
            x += 1.0f;
        }
        if (GameActions::areActive(GameActions::TURN_LEFT) || GameActions::areActive(GameActions::STRAFE_LEFT)) {
            x -= 1.0f;
        }
        if (GameActions::areActive(GameActions::MOVE_FORWARD)) {
            y += 1.0f;
        }
        if (GameActions::areActive(GameActions::MOVE_BACKWARD)) {
            y -= 1.0f;
        }

        x = std::clamp(x, -1.0f, 1.0f);
        y = std::clamp(y, -1.0f, 1.0f);

        // Held long enough without a frame drawn to bring the view back, the camera stops at the edge of the
        // coordinates instead of wrapping round
        player.automapx = addClamped(player.automapx, fixed16Mul(floatToFixed16(x), step));
        player.automapy = addClamped(player.automapy, fixed16Mul(floatToFixed16(y), step));
    }

    float zoom = -Axis::getValue(Axis::AUTOMAP_ZOOM_IN_OUT);

    if (GameActions::areActive(GameActions::AUTOMAP_ZOOM_OUT)) {
        zoom -= 1.0f;
    }
    if (GameActions::areActive(GameActions::AUTOMAP_ZOOM_IN)) {
        zoom += 1.0f;
    }

    float factor;

    if (zoom < -1.0f) {
        factor = ZOOMOUT;
    } else if (zoom > 1.0f) {
        factor = ZOOMIN;
    } else if (zoom >= 0.0f) {
        factor = 1.0f + zoom * (ZOOMIN - 1.0f);
    } else {
        factor = 1.0f - zoom * (ZOOMOUT - 1.0f);
    }

    gUnscaledMapScale = fixed16Mul((Fixed) (factor * 65536.0f), gUnscaledMapScale);

    if (zoom >= 0.0f) {
        gUnscaledMapScale = std::min(gUnscaledMapScale, MAXSCALES);
    } else {
        gUnscaledMapScale = std::max(gUnscaledMapScale, MINSCALES);
    }

    gMapScale = fixed16Mul(gUnscaledOldScale, getRenderScaleFixed());
}

void AM_Drawer() noexcept {
    player_t& player = gPlayer;

    // Black, or the cheat flash fading out
    const float flashTicks = (float) player.cheatFxTicksLeft;
    const float redGreen = std::min(flashTicks / 60.0f, 1.0f) * 255.0f;
    const float blue = std::min(flashTicks / 30.0f, 1.0f) * 255.0f;

    // The frame before was this drawing's and nothing but sprites drew over it: its lines are erased instead.
    // Presenting a simulated 16-bit frame changes the pixels left in the framebuffer.
    const MapAreaLook look = {
        Video::gpFrameBuffer,
        Video::gScreenWidth,
        Video::gScreenHeight,
        Renderer::gScaleFactor,
        Blit::rectColor(redGreen, redGreen, blue),
    };
    const bool bErase = gbDrawingKept && (look == gDrawnLook) && (Video::gNumFramesEnded == gDrawnFrame + 1) &&
        (!Config::gbSimulate16BitFramebuffer);

    if (Video::gpFrameBuffer) {
        if (bErase) {
            eraseLastDrawing(look.background);
        } else {
            fillBackground(redGreen, blue);
        }
    }

    gDrawnLines.clear();
    gbKeepingLines = true;
    const uint32_t numLinesDrawn = drawLines(player);
    drawPlayerArrow(player);

    if (gShowAllAutomapThings) {
        drawThings(player);
    }

    gbKeepingLines = false;
    gDrawnLook = look;
    gDrawnFrame = Video::gNumFramesEnded;
    gbDrawingKept = (Video::gpFrameBuffer != nullptr);

    if (gbDrawingKept) {
        int64_t x2, y2;
        getBackgroundArea(x2, y2);
        UIUtils::watchDrawnRows((uint32_t) (y2 + 1));
    }

    if (numLinesDrawn <= MAX_LINES_OFF_THE_MAP) {
        player.automapx = gOldPlayerX;
        player.automapy = gOldPlayerY;
        gUnscaledMapScale = gUnscaledOldScale;
        gMapScale = fixed16Mul(gUnscaledOldScale, getRenderScaleFixed());
    }
}

void DrawLine(const int32_t x1, const int32_t y1, const int32_t x2, const int32_t y2, const uint16_t color) noexcept {
    drawMapLine(x1, y1, x2, y2, color);
}
