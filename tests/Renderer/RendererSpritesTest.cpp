// SPDX-License-Identifier: GPL-2.0-or-later
#include "RenderScene.h"

#include "Base/Angle.h"
#include "Base/Fixed.h"
#include "discwriter/SpriteWriter.h"
#include "Renderer/Renderer_Internal.h"
#include "GFX/Video.h"
#include "Map/MapData.h"
#include "Map/MapUtil.h"
#include "Things/MapObj.h"
#include "Things/Player.h"
#include "Things/States.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using namespace RenderScene;

// Things drawn into small rooms compiled inside the tests, seen from the origin looking east with
// the eye 41 units above a floor at 0. Each view is drawn once without and once with the things;
// the pixels that differ are the sprites'.
namespace {
    constexpr uint32_t SPRITE_RESOURCE = 400;

    // Frames of the test sprite
    constexpr uint32_t FRAME_TURNING = 0;    // Eight directions, 32 x 64
    constexpr uint32_t FRAME_GREY = 1;       // One view, 32 x 64
    constexpr uint32_t FRAME_ITEM = 2;       // One view, 16 x 16
    constexpr uint32_t FRAME_PURPLE = 3;     // One view, 32 x 64

    // Colours of the five pictures of the turning frame
    constexpr uint32_t VIEW_COLORS[5] = { 0xF8F8F8, 0x50B8F8, 0xF8B850, 0x50F8A0, 0xA050F8 };
    constexpr uint32_t MARKER_COLOR = 0x181818;    // The leftmost 8 columns of each turning picture
    constexpr uint32_t GREY = 0xC0C0C0;
    constexpr uint32_t PURPLE = 0xB040D0;
    constexpr uint32_t ITEM_COLOR = 0xF0F080;

    constexpr float EYE_Z = 41.0f;

    SpriteWriter::View
        solidView(const uint32_t w, const uint32_t h, const uint32_t color, const uint32_t markerColumns = 0) {
        SpriteWriter::View view;
        view.image.width = w;
        view.image.height = h;
        view.image.pixels.assign((size_t) w * h, 0xFF000000u | color);
        for (uint32_t y = 0; y < h; ++y) {
            for (uint32_t x = 0; x < markerColumns; ++x)
                view.image.pixels[(size_t) y * w + x] = 0xFF000000u | MARKER_COLOR;
        }
        view.leftOffset = (int16_t) (w / 2);
        view.topOffset = (int16_t) (h - 4);    // Feet on the floor
        return view;
    }

    std::vector<uint8_t> makeTestSprite() {
        std::vector<SpriteWriter::Frame> frames(4);
        frames[FRAME_TURNING].bEightViews = true;
        for (uint32_t v = 0; v < 5; ++v) frames[FRAME_TURNING].views.push_back(solidView(32, 64, VIEW_COLORS[v], 8));
        for (uint32_t d = 0; d < 8; ++d) {
            frames[FRAME_TURNING].viewOfDirection[d] = (d <= 4) ? d : 8 - d;
            frames[FRAME_TURNING].mirrored[d] = (d > 4);
        }
        frames[FRAME_GREY].views.push_back(solidView(32, 64, GREY));
        frames[FRAME_ITEM].views.push_back(solidView(16, 16, ITEM_COLOR));
        frames[FRAME_PURPLE].views.push_back(solidView(32, 64, PURPLE));

        CelEncoder::Options options;
        options.bitsPerPixel = 16;
        options.bCoded = false;
        options.bPacked = true;
        return SpriteWriter::buildSprite(frames, options);
    }

    std::string room(const int32_t halfSize, const uint32_t light = 255) {
        const std::string h = std::to_string(halfSize);
        return "defaults floorpic=GREEN ceilingpic=BLUE wall=RED light=" + std::to_string(light) +
            "\n"
            "sector room floor=0 ceiling=128\n"
            "  -" +
            h + " -" + h + "\n  " + h + " -" + h + "\n  " + h + " " + h + "\n  -" + h + " " + h + "\n  -" + h + " -" +
            h +
            "\n"
            "end\n";
    }

    // A map object in a state of its own, linked into the thing list of the sector it stands in
    struct TestThing {
        mobj_t mobj = {};
        state_t state = {};

        TestThing(
            const float x,
            const float y,
            const angle_t angle,
            const uint32_t frame,
            const uint32_t flags = 0,
            const bool bFullBright = true) {
            state.SpriteFrame = (SPRITE_RESOURCE << FF_SPRITESHIFT) | frame | (bFullBright ? FF_FULLBRIGHT : 0);
            state.Time = TIME_INF;
            mobj.x = floatToFixed16(x);
            mobj.y = floatToFixed16(y);
            mobj.angle = angle;
            mobj.flags = flags;
            mobj.state = &state;
            mobj.subsector = &PointInSubsector(mobj.x, mobj.y);
            mobj.z = mobj.subsector->sector->floorheight;
            mobj.snext = mobj.subsector->sector->thinglist;
            mobj.subsector->sector->thinglist = &mobj;
        }

        ~TestThing() {
            mobj_t** ppLink = &mobj.subsector->sector->thinglist;
            while (*ppLink != &mobj) ppLink = &(*ppLink)->snext;
            *ppLink = mobj.snext;
        }
    };

    std::vector<uint32_t>
        renderView(const FrameBufferScope& fb, const float x = 0.0f, const float y = 0.0f, const angle_t angle = 0) {
        Renderer::drawView(floatToFixed16(x), floatToFixed16(y), floatToFixed16(EYE_Z), angle, 0);
        std::vector<uint32_t> out((size_t) Renderer::g3dViewWidth * Renderer::g3dViewHeight);
        for (uint32_t py = 0; py < Renderer::g3dViewHeight; ++py) {
            for (uint32_t px = 0; px < Renderer::g3dViewWidth; ++px)
                out[(size_t) py * Renderer::g3dViewWidth + px] = fb.viewPixel(px, py);
        }
        return out;
    }

    // A view drawn without and then with the things made by 'addThings'
    struct SpriteShot {
        std::vector<uint32_t> before;
        std::vector<uint32_t> after;
        uint32_t w = 0, h = 0;

        bool isSprite(const uint32_t x, const uint32_t y) const {
            return before[(size_t) y * w + x] != after[(size_t) y * w + x];
        }
        uint32_t at(const uint32_t x, const uint32_t y) const {
            return after[(size_t) y * w + x];
        }

        // First and last column with sprite pixels on a row (-1 when none)
        std::pair<int32_t, int32_t> rowExtent(const uint32_t y) const {
            int32_t first = -1, last = -1;
            for (uint32_t x = 0; x < w; ++x) {
                if (isSprite(x, y)) {
                    if (first < 0)
                        first = (int32_t) x;
                    last = (int32_t) x;
                }
            }
            return { first, last };
        }

        std::pair<int32_t, int32_t> columnExtent(const uint32_t x) const {
            int32_t first = -1, last = -1;
            for (uint32_t y = 0; y < h; ++y) {
                if (isSprite(x, y)) {
                    if (first < 0)
                        first = (int32_t) y;
                    last = (int32_t) y;
                }
            }
            return { first, last };
        }
    };

    template <class AddThings>
    SpriteShot shoot(
        const FrameBufferScope& fb,
        AddThings&& addThings,
        const float viewX = 0.0f,
        const float viewY = 0.0f,
        const angle_t angle = 0) {
        SpriteShot shot;
        shot.w = Renderer::g3dViewWidth;
        shot.h = Renderer::g3dViewHeight;
        shot.before = renderView(fb, viewX, viewY, angle);
        {
            const auto things = addThings();
            shot.after = renderView(fb, viewX, viewY, angle);
        }
        return shot;
    }

    // A picture's colour as the renderer draws it: stored as 1-5-5-5, lit by a multiplier
    uint32_t lit(const uint32_t color, const float mul) {
        const uint32_t p = CelEncoder::toRgb555(0xFF000000u | color);
        const uint32_t channels[3] = { (p >> 7) & 0xF8, (p >> 2) & 0xF8, (p << 3) & 0xF8 };
        uint32_t out = 0;
        for (uint32_t i = 0; i < 3; ++i) {
            out |= (uint32_t) std::min(255.0f, (float) channels[i] * mul) << (16 - 8 * i);
        }
        return out;
    }

    float fullBrightMulAt(const float depth) {
        return Renderer::getLightParams(255).getLightMulForDist(depth);
    }

    // Which of the candidate colours (lit by 'mul') a pixel is, or -1
    int32_t matchColor(const uint32_t pixel, const uint32_t* const colors, const uint32_t numColors, const float mul) {
        for (uint32_t i = 0; i < numColors; ++i) {
            const uint32_t expected = lit(colors[i], mul);
            bool bClose = true;
            for (const int shift : { 16, 8, 0 }) {
                bClose &= std::abs((int32_t) ((pixel >> shift) & 0xFF) - (int32_t) ((expected >> shift) & 0xFF)) <= 1;
            }
            if (bClose)
                return (int32_t) i;
        }
        return -1;
    }

    using Things = std::vector<std::unique_ptr<TestThing>>;

    template <class... Args>
    Things things(Args&&... args) {
        Things out;
        (out.push_back(std::move(args)), ...);
        return out;
    }

    std::unique_ptr<TestThing> thing(
        const float x,
        const float y,
        const angle_t angle,
        const uint32_t frame,
        const uint32_t flags = 0,
        const bool bBright = true) {
        return std::make_unique<TestThing>(x, y, angle, frame, flags, bBright);
    }

    constexpr angle_t degrees(const double d) {
        return (angle_t) (int64_t) std::llround(d / 360.0 * 4294967296.0);
    }
}

TEST(RendererSprites, ThingDueEastShowsTheViewOfItsFacingAndMirroredViewsFlip) {
    Scene scene(room(512), { { SPRITE_RESOURCE, makeTestSprite() } });
    FrameBufferScope fb(1, 0);
    constexpr float DISTANCE = 200.0f;
    const float mul = fullBrightMulAt(DISTANCE);

    // The thing stands due east of the viewer, so the direction to it is 0; direction index
    // (0 - facing - 0x70000000) >> 29: 0 when it faces the viewer (west), 4 when it faces away.
    struct Case {
        angle_t facing;
        uint32_t direction;
    };
    const Case cases[] = {
        { degrees(180), 0 }, { degrees(135), 1 }, { degrees(90), 2 },  { degrees(45), 3 },
        { degrees(0), 4 },   { degrees(315), 5 }, { degrees(270), 6 }, { degrees(225), 7 },
        { 0x70000000, 1 },   { 0x70000001, 0 },    // The boundary between directions 1 and 0
        { 0x90000000, 0 },   { 0x90000001, 7 },    // ... between 0 and 7
        { 0x10000000, 4 },   { 0x10000001, 3 },    // ... between 4 and 3
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "facing 0x" << std::hex << c.facing);
        const SpriteShot shot = shoot(fb, [&] { return things(thing(DISTANCE, 0, c.facing, FRAME_TURNING)); });
        const uint32_t row = shot.h / 2;
        const auto [first, last] = shot.rowExtent(row);
        ASSERT_GE(first, 0);
        ASSERT_GT(last - first, 8);

        // The picture's colour says which one it is; the marker's side whether it is mirrored
        const uint32_t picture = (c.direction <= 4) ? c.direction : 8 - c.direction;
        const bool bMirrored = (c.direction > 4);
        const uint32_t middle = shot.at((uint32_t) (first + last) / 2, row);
        EXPECT_EQ(matchColor(middle, VIEW_COLORS, 5, mul), (int32_t) picture);

        const uint32_t markerColor[1] = { MARKER_COLOR };
        const bool bMarkerLeft = matchColor(shot.at((uint32_t) first + 1, row), markerColor, 1, mul) == 0;
        const bool bMarkerRight = matchColor(shot.at((uint32_t) last - 1, row), markerColor, 1, mul) == 0;
        EXPECT_EQ(bMarkerLeft, !bMirrored);
        EXPECT_EQ(bMarkerRight, bMirrored);
    }
}

TEST(RendererSprites, PillarColumnsCutTheSpriteBehindItExactly) {
    // An 8-unit pillar at x 100 ... 108, y -4 ... 4; the thing, 32 units wide, stands behind it at x 200
    const std::string src = "defaults floorpic=GREEN ceilingpic=BLUE wall=RED light=255\n"
                            "sector room floor=0 ceiling=128\n"
                            "  -512 -512\n  512 -512\n  512 512\n  -512 512\n  -512 -512\n"
                            "  loop\n  100 -4\n  100 4\n  108 4\n  108 -4\n  100 -4\n"
                            "end\n";
    Scene scene(src, { { SPRITE_RESOURCE, makeTestSprite() } });

    for (const uint32_t scale : { 1u, 3u }) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        FrameBufferScope fb(scale, 0);
        const SpriteShot shot = shoot(fb, [&] { return things(thing(200, 0, 0, FRAME_GREY)); });

        // The pillar's near face (depth 100, y 4 ... -4) covers columns trunc(xs1) ... trunc(xs2)
        const float viewW = (float) Renderer::g3dViewWidth - 0.5f;
        const int32_t pillarX1 = (int32_t) ((-4.0f / 100.0f * 0.5f + 0.5f) * viewW);
        const int32_t pillarX2 = (int32_t) ((4.0f / 100.0f * 0.5f + 0.5f) * viewW);
        const auto [first, last] = shot.rowExtent(shot.h / 2 - 1);
        ASSERT_LT(first, pillarX1);
        ASSERT_GT(last, pillarX2);

        for (int32_t x = first; x <= last; ++x) {
            const bool bBehindPillar = (x >= pillarX1 && x <= pillarX2);
            EXPECT_EQ(shot.columnExtent((uint32_t) x).first < 0, bBehindPillar) << "column " << x;
        }
    }
}

TEST(RendererSprites, WindowSillCutsTheThingBehindItAndNotTheOneInFront) {
    // Two rooms joined by a window: a thin sector with its floor at 32 (the sill) and its ceiling at 96
    const std::string src =
        "defaults floorpic=GREEN ceilingpic=BLUE wall=RED light=255\n"
        "sector near floor=0 ceiling=128\n  -256 -256\n  200 -256\n  200 256\n  -256 256\n  -256 -256\nend\n"
        "sector window floor=32 ceiling=96\n  200 -64\n  216 -64\n  216 64\n  200 64\n  200 -64\nend\n"
        "sector far floor=0 ceiling=128\n  216 -256\n  700 -256\n  700 256\n  216 256\n  216 -256\nend\n";
    Scene scene(src, { { SPRITE_RESOURCE, makeTestSprite() } });
    FrameBufferScope fb(2, 0);

    // The sill's edge seen from the far side of the window (depth 216, height 32)
    const float viewH = (float) Renderer::g3dViewHeight - 0.5f;
    const int32_t sillRow = (int32_t) (((32.0f - EYE_Z) * -2.0f / 216.0f * 0.5f + 0.5f) * viewH);

    struct Case {
        float x;
        bool bCut;
    };
    for (const Case c : { Case{ 400.0f, true }, Case{ 150.0f, false } }) {
        SCOPED_TRACE(testing::Message() << "thing at x " << c.x);
        const SpriteShot shot = shoot(fb, [&] { return things(thing(c.x, 0, 0, FRAME_GREY)); });
        const auto [top, bottom] = shot.columnExtent(shot.w / 2);
        ASSERT_GE(top, 0);

        // Its feet: row of height 0 at its depth
        const int32_t feetRow = (int32_t) (((0.0f - EYE_Z) * -2.0f / c.x * 0.5f + 0.5f) * viewH);

        if (c.bCut) {
            EXPECT_EQ(bottom, sillRow - 1);
        } else {
            EXPECT_NEAR(bottom, feetRow, 2);
            EXPECT_GT(bottom, sillRow);
        }
    }
}

TEST(RendererSprites, NearerSpriteWinsWhereTwoOverlap) {
    Scene scene(room(512), { { SPRITE_RESOURCE, makeTestSprite() } });
    FrameBufferScope fb(1, 0);
    const uint32_t colors[2] = { GREY, PURPLE };

    // The nearer one is drawn last whichever order the walk meets them in
    for (const bool bNearFirst : { false, true }) {
        SCOPED_TRACE(bNearFirst);
        const SpriteShot shot = shoot(fb, [&] {
            auto nearThing = thing(150, 0, 0, FRAME_PURPLE);
            auto farThing = thing(300, 40, 0, FRAME_GREY);
            return bNearFirst ? things(std::move(nearThing), std::move(farThing))
                              : things(std::move(farThing), std::move(nearThing));
        });
        const uint32_t row = shot.h / 2;
        const auto [first, last] = shot.rowExtent(row);
        ASSERT_GE(first, 0);

        for (int32_t x = first; x <= last; ++x) {
            const uint32_t px = shot.at((uint32_t) x, row);
            const int32_t nearMatch = matchColor(px, colors, 2, fullBrightMulAt(150.0f));
            const int32_t farMatch = matchColor(px, colors, 2, fullBrightMulAt(300.0f));
            EXPECT_TRUE(nearMatch == 1 || farMatch == 0) << "column " << x;
        }

        // The far one shows left of the near one, which covers the middle
        EXPECT_EQ(matchColor(shot.at((uint32_t) first, row), colors, 2, fullBrightMulAt(300.0f)), 0);
        EXPECT_EQ(matchColor(shot.at(shot.w / 2, row), colors, 2, fullBrightMulAt(150.0f)), 1);
    }
}

TEST(RendererSprites, LightShadowAndMissingFrames) {
    Scene scene(room(512, 40), { { SPRITE_RESOURCE, makeTestSprite() } });
    FrameBufferScope fb(1, 0);
    const uint32_t grey[1] = { GREY };
    const uint32_t cx = Renderer::g3dViewWidth / 2;
    const uint32_t row = Renderer::g3dViewHeight / 2;

    // Full bright: lit as level 255; otherwise by the sector's level 40
    {
        const SpriteShot bright = shoot(fb, [&] { return things(thing(200, 0, 0, FRAME_GREY, 0, true)); });
        EXPECT_EQ(matchColor(bright.at(cx, row), grey, 1, fullBrightMulAt(200.0f)), 0);
        const SpriteShot dark = shoot(fb, [&] { return things(thing(200, 0, 0, FRAME_GREY, 0, false)); });
        EXPECT_EQ(matchColor(dark.at(cx, row), grey, 1, Renderer::getLightParams(40).getLightMulForDist(200.0f)), 0);
    }

    // A shadow: half of what lies behind plus half of a tenth of its own lit colour
    {
        const SpriteShot shot = shoot(fb, [&] { return things(thing(200, 0, 0, FRAME_GREY, MF_SHADOW, true)); });
        const float mul = fullBrightMulAt(200.0f) * 0.1f;
        const uint32_t behind = shot.before[(size_t) row * shot.w + cx];
        const uint32_t got = shot.at(cx, row);
        for (const int shift : { 16, 8, 0 }) {
            const float expected = (float) ((lit(GREY, 1.0f) >> shift) & 0xFF) * mul * 0.5f +
                (float) ((behind >> shift) & 0xFF) * 0.5f;
            EXPECT_NEAR((float) ((got >> shift) & 0xFF), expected, 1.0f) << shift;
        }
    }

    // A state whose frame the sprite does not have is not drawn; the thing's neighbours still are
    {
        const SpriteShot shot = shoot(fb, [&] { return things(thing(200, 0, 0, 9), thing(200, 60, 0, FRAME_GREY)); });
        EXPECT_FALSE(shot.isSprite(cx, row));
        EXPECT_GE(shot.rowExtent(row).first, 0);
    }

    // The player's own body and things at most 1 unit ahead are not drawn
    {
        player_t player = {};
        const SpriteShot shot = shoot(fb, [&] {
            Things out = things(thing(200, 0, 0, FRAME_GREY), thing(1.0f, 0, 0, FRAME_GREY));
            out[0]->mobj.player = &player;
            return out;
        });
        EXPECT_EQ(shot.before, shot.after);
    }
}

TEST(RendererSprites, RowsStayInRangeAtLargeRenderScales) {
    Scene scene(room(512), { { SPRITE_RESOURCE, makeTestSprite() } });

    for (const uint32_t scale : { 1u, 4u, 9u, 12u }) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        FrameBufferScope fb(scale, 0);
        const uint32_t cx = Renderer::g3dViewWidth / 2;

        // A tall thing right in front of the viewer reaches far above and below the view: its
        // columns cover the whole view height
        {
            const SpriteShot shot = shoot(fb, [&] { return things(thing(1.2f, 0, 0, FRAME_GREY)); });
            const auto [top, bottom] = shot.columnExtent(cx);
            EXPECT_EQ(top, 0);
            EXPECT_EQ(bottom, (int32_t) shot.h - 1);
        }

        // An item on the floor ahead shows below the horizon only
        {
            const SpriteShot shot = shoot(fb, [&] { return things(thing(52.0f, 0, 0, FRAME_ITEM)); });
            const auto [top, bottom] = shot.columnExtent(cx);
            ASSERT_GE(top, 0);
            EXPECT_GT(top, (int32_t) shot.h / 2);
            EXPECT_GE(bottom, top);
        }
    }
}

TEST(RendererSprites, LongStaircaseSeenHeadOnKeepsTheWallThatClosesItsColumns) {
    // A corridor whose 24 steps rise 8 units each away from the viewer and end at a wall: every
    // step's edge narrows the opening of the middle columns from below, and the end wall closes them
    std::string src = "defaults floorpic=GREEN ceilingpic=BLUE wall=RED light=255\n"
                      "sector start floor=0 ceiling=400\n  -64 -32\n  64 -32\n  64 32\n  -64 32\n  -64 -32\nend\n";
    constexpr int32_t NUM_STEPS = 24;
    for (int32_t i = 0; i < NUM_STEPS; ++i) {
        const std::string x1 = std::to_string(64 + 16 * i), x2 = std::to_string(64 + 16 * (i + 1));
        src += "sector floor=" + std::to_string(8 * (i + 1)) +
            " ceiling=400\n"
            "  " +
            x1 + " -32\n  " + x2 + " -32\n  " + x2 + " 32\n  " + x1 + " 32\n  " + x1 + " -32\nend\n";
    }
    Scene scene(src, { { SPRITE_RESOURCE, makeTestSprite() } });
    FrameBufferScope fb(1, 0);
    renderView(fb);

    const Renderer::OccludingColumns& cols = Renderer::gOccludingCols[Renderer::g3dViewWidth / 2];
    ASSERT_EQ(cols.count, Renderer::OccludingColumns::MAX_ENTRIES);

    // Narrowing entries up to the last, which closes the column at the end wall (depth 448)
    for (uint32_t i = 1; i + 1 < cols.count; ++i) {
        EXPECT_LT(cols.bounds[i].bottom - cols.bounds[i].top, cols.bounds[i - 1].bottom - cols.bounds[i - 1].top);
    }
    const auto& last = cols.bounds[cols.count - 1];
    EXPECT_LE(last.bottom - last.top - 1, 0);
    EXPECT_NEAR(cols.depths[cols.count - 1], 64.0f + 16.0f * NUM_STEPS, 0.5f);
}
