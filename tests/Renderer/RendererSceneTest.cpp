// SPDX-License-Identifier: GPL-2.0-or-later
#include "RenderScene.h"

#include "Base/Angle.h"
#include "Base/Fixed.h"
#include "Renderer/Renderer_Internal.h"
#include "GFX/Video.h"
#include "Map/MapData.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>

using namespace RenderScene;

namespace {
    constexpr uint32_t SENTINEL = 0xDEADBEEF;

    std::string squareRoom(int32_t halfSize, int32_t floor, int32_t ceiling, const char* ceilingPic) {
        const std::string h = std::to_string(halfSize);
        return "defaults floorpic=GREEN ceilingpic=" + std::string(ceilingPic) +
            " wall=RED light=255\n"
            "sector room floor=" +
            std::to_string(floor) + " ceiling=" + std::to_string(ceiling) +
            "\n"
            "  -" +
            h + " -" + h + "\n  " + h + " -" + h + "\n  " + h + " " + h + "\n  -" + h + " " + h + "\n  -" + h + " -" +
            h +
            "\n"
            "end\n"
            "thing 0 0 0 1\n";
    }

    // Draws over a view that holds SENTINEL everywhere, so that pixels no surface covers show
    void drawView(float x, float y, float eyeZ, angle_t angle) {
        Renderer::gViewColumns.assign((size_t) Renderer::g3dViewWidth * Renderer::g3dViewHeight, SENTINEL);
        Renderer::drawView((Fixed) (x * 65536.0f), (Fixed) (y * 65536.0f), (Fixed) (eyeZ * 65536.0f), angle, 0);
    }

    // Checks that the view rectangle is fully written and the rest of the framebuffer untouched
    void expectOnlyViewWrittenAndAllOfIt(const FrameBufferScope& fb) {
        uint32_t numUnwritten = 0, numOutsideWritten = 0;
        for (uint32_t y = 0; y < Video::gScreenHeight; ++y) {
            for (uint32_t x = 0; x < Video::gScreenWidth; ++x) {
                const bool bInView = x >= Renderer::g3dViewXOffset &&
                    x < Renderer::g3dViewXOffset + Renderer::g3dViewWidth && y >= Renderer::g3dViewYOffset &&
                    y < Renderer::g3dViewYOffset + Renderer::g3dViewHeight;
                const uint32_t px = fb.pixels[y * Video::gScreenWidth + x];
                if (bInView)
                    numUnwritten += (px == SENTINEL);
                else
                    numOutsideWritten += (px != SENTINEL);
            }
        }
        EXPECT_EQ(numUnwritten, 0u);
        EXPECT_EQ(numOutsideWritten, 0u);
    }
}

TEST(RendererScene, ClosedRoomFillsTheViewAndNothingElse) {
    Scene scene(squareRoom(256, 0, 128, "BLUE"));

    struct Case {
        uint32_t scale, screenSize;
        float x, y;
        angle_t angle;
        bool bWallFillsView;
    };
    const Case cases[] = {
        { 1, 0, 0, 0, 0, false },
        { 1, 3, 10.5f, -20.25f, 0x12345678, false },
        { 2, 0, -200, 180, 0xE0000000, false },
        { 3, 5, 250, 250, 0x9ABCDEF0, false },    // Close to a corner
        { 2, 1, 0, 255, 0x40000000, true },       // Facing a wall from 1 unit away
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " size " << c.screenSize << " angle " << c.angle);
        FrameBufferScope fb(c.scale, c.screenSize, SENTINEL);
        drawView(c.x, c.y, 41.0f, c.angle);
        expectOnlyViewWrittenAndAllOfIt(fb);

        // Ceiling at the top, floor at the bottom, unless a wall right ahead fills the view
        const uint32_t midX = Renderer::g3dViewWidth / 2;
        const uint32_t lastY = Renderer::g3dViewHeight - 1;
        EXPECT_EQ(classify(fb.viewPixel(midX, 0)), c.bWallFillsView ? Surface::WALL : Surface::CEILING);
        EXPECT_EQ(classify(fb.viewPixel(midX, lastY)), c.bWallFillsView ? Surface::WALL : Surface::FLOOR);
    }
}

TEST(RendererScene, WallFacedHeadOnCoversTheRowsPerspectivePredicts) {
    // A long wall across the view at x = d; the camera looks east from the origin
    for (const int32_t d : { 100, 256, 1000 }) {
        const std::string src = "defaults floorpic=GREEN ceilingpic=BLUE wall=RED light=255\n"
                                "sector room floor=0 ceiling=128\n"
                                "  -64 -8000\n  " +
            std::to_string(d) + " -8000\n  " + std::to_string(d) +
            " 8000\n  -64 8000\n  -64 -8000\n"
            "end\nthing 0 0 0 1\n";
        Scene scene(src);

        for (const uint32_t scale : { 1u, 2u }) {
            SCOPED_TRACE(testing::Message() << "distance " << d << " scale " << scale);
            FrameBufferScope fb(scale, 0, SENTINEL);
            drawView(0, 0, 41.0f, 0);

            // The view spans 1 unit up and down per 2 units of depth over its height: a height h at
            // depth d is (0.5 - (h - eye) / d) of the way down.
            const double H = Renderer::g3dViewHeight;
            const double predictedTop = std::max((0.5 - (128.0 - 41.0) / d) * H, 0.0);
            const double predictedBottom = std::min((0.5 + 41.0 / d) * H, H);

            for (uint32_t x = 0; x < Renderer::g3dViewWidth; x += 7) {
                int32_t firstWall = -1, lastWall = -1;
                for (uint32_t y = 0; y < Renderer::g3dViewHeight; ++y) {
                    const Surface s = classify(fb.viewPixel(x, y));
                    if (s == Surface::WALL) {
                        if (firstWall < 0)
                            firstWall = (int32_t) y;
                        lastWall = (int32_t) y;
                    } else if (firstWall < 0) {
                        ASSERT_EQ(s, Surface::CEILING) << "column " << x << " row " << y;
                    } else {
                        ASSERT_EQ(s, Surface::FLOOR) << "column " << x << " row " << y;
                    }
                }
                ASSERT_GE(firstWall, 0) << "column " << x;
                // The projection spreads the view over H - 0.5 rows and edges round down: 1.5 rows of slack
                EXPECT_NEAR(firstWall, predictedTop, 1.5) << "column " << x;
                EXPECT_NEAR(lastWall + 1, predictedBottom, 1.5) << "column " << x;
            }
        }
    }
}

TEST(RendererScene, SkyFillsEverythingAboveTheWallsAndTurnsWithTheView) {
    Scene scene(squareRoom(300, 0, 100, "SKY"));
    FrameBufferScope fb(1, 0, SENTINEL);
    const uint32_t W = Renderer::g3dViewWidth, H = Renderer::g3dViewHeight;

    auto skyColumnIndex = [](uint32_t px) -> int32_t {
        const int32_t r5 = (int32_t) ((px >> 19) & 31) - 24, g5 = (int32_t) ((px >> 11) & 31) - 24;
        return (r5 < 0 || r5 > 3 || g5 < 0 || g5 > 3) ? -1 : g5 * 4 + r5;
    };

    drawView(0, 0, 41.0f, 0x10000000);
    expectOnlyViewWrittenAndAllOfIt(fb);

    // Every column: sky from the top down to the wall, then wall, then floor; nothing else
    std::vector<int32_t> skyIndex(W);
    for (uint32_t x = 0; x < W; ++x) {
        uint32_t y = 0;
        while (y < H && classify(fb.viewPixel(x, y)) == Surface::SKY) ++y;
        ASSERT_GT(y, 0u) << x;
        while (y < H && classify(fb.viewPixel(x, y)) == Surface::WALL) ++y;
        while (y < H && classify(fb.viewPixel(x, y)) == Surface::FLOOR) ++y;
        ASSERT_EQ(y, H) << "column " << x;
        skyIndex[x] = skyColumnIndex(fb.viewPixel(x, 0));
        ASSERT_GE(skyIndex[x], 0);
    }

    // 1/1024 of a turn moves the sky by one texture column
    drawView(0, 0, 41.0f, 0x10000000 + 0x400000);
    for (uint32_t x = 0; x < W; ++x) {
        EXPECT_EQ(skyColumnIndex(fb.viewPixel(x, 0)), (skyIndex[x] + 1) % 16) << x;
    }

    // A quarter turn shows the same sky again
    std::vector<uint32_t> firstRow(W);
    drawView(0, 0, 41.0f, 0x10000000);
    for (uint32_t x = 0; x < W; ++x) firstRow[x] = fb.viewPixel(x, 0);
    drawView(0, 0, 41.0f, 0x50000000);
    for (uint32_t x = 0; x < W; ++x) {
        EXPECT_EQ(fb.viewPixel(x, 0), firstRow[x]) << x;
    }
}

// Lines with a column in sight are marked for the automap; those behind the viewer or behind a wall are not
TEST(RendererScene, LinesInSightAreMarkedAsSeen) {
    const std::string src = "defaults floorpic=GREEN ceilingpic=BLUE wall=RED light=255\n"
                            "sector near floor=0 ceiling=128\n  0 0\n  0 256\n  512 256\n  512 0\n  0 0\nend\n"
                            "sector far floor=0 ceiling=128\n  640 0\n  640 256\n  900 256\n  900 0\n  640 0\nend\n"
                            "thing 64 128 0 1\n";
    Scene scene(src);
    FrameBufferScope fb(1, 0, SENTINEL);

    for (uint32_t i = 0; i < gNumLines; ++i) {
        ASSERT_FALSE(gpLines[i].flags & ML_MAPPED);
    }

    drawView(64, 128, 41.0f, 0);

    for (uint32_t i = 0; i < gNumLines; ++i) {
        const line_t& line = gpLines[i];
        const float midX = (line.v1f.x + line.v2f.x) / 2;
        const float midY = (line.v1f.y + line.v2f.y) / 2;
        const bool bInSight = (midX > 64) && (midX <= 512);    // The near room's walls ahead
        EXPECT_EQ((line.flags & ML_MAPPED) != 0, bInSight) << "the line through " << midX << ", " << midY;
    }
}
