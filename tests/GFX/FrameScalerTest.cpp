// SPDX-License-Identifier: GPL-2.0-or-later
#include "GFX/FrameScaler.h"
#include "GFX/Video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using FrameScaler::Tap;

namespace {
    // How many output pixels' worth each frame pixel covers along an axis
    std::vector<double> coverage(const std::vector<Tap>& taps, const uint32_t frameSize) {
        std::vector<double> covered(frameSize, 0.0);

        for (const Tap& tap : taps) {
            covered[tap.first] += 1.0 - tap.weight / 256.0;
            covered[tap.second] += tap.weight / 256.0;
        }

        return covered;
    }
}

// At whole factors sharp is nearest-pixel; in between, every frame pixel covers the same width, where
// nearest-pixel makes some a screen pixel wider than the others
TEST(FrameScaler, SharpGivesEveryPixelTheSameArea) {
    for (const uint32_t factor : { 1u, 2u, 3u, 5u }) {
        std::vector<Tap> sharp, nearest;
        FrameScaler::computeTaps(320, 320 * factor, true, 320 * factor, sharp);
        FrameScaler::computeTaps(320, 320 * factor, false, 320 * factor, nearest);

        for (uint32_t i = 0; i < sharp.size(); ++i) {
            ASSERT_EQ(sharp[i].weight, 0u) << factor << ", pixel " << i;
            ASSERT_EQ(sharp[i].first, nearest[i].first) << factor << ", pixel " << i;
            ASSERT_EQ(sharp[i].first, i / factor) << factor << ", pixel " << i;
        }
    }

    // 320 to 1728 (5.4 times, a 1080-line screen at render scale 1)
    std::vector<Tap> sharp, nearest;
    FrameScaler::computeTaps(320, 1728, true, 1728, sharp);
    FrameScaler::computeTaps(320, 1728, false, 1728, nearest);
    const std::vector<double> sharpCoverage = coverage(sharp, 320);
    const std::vector<double> nearestCoverage = coverage(nearest, 320);

    // The linear step is sampled at the centres of the screen pixels, which shares an edge pixel out between
    // its two neighbours to within a twentieth of a screen pixel
    for (uint32_t i = 0; i < 320; ++i) {
        EXPECT_NEAR(sharpCoverage[i], 5.4, 0.05) << "pixel " << i;
    }

    EXPECT_EQ(*std::min_element(nearestCoverage.begin(), nearestCoverage.end()), 5.0);
    EXPECT_EQ(*std::max_element(nearestCoverage.begin(), nearestCoverage.end()), 6.0);

    // Only the screen pixels at an edge between two frame pixels blend them, at most two an edge
    uint32_t numBlended = 0;

    for (const Tap& tap : sharp) {
        numBlended += (tap.weight != 0);
        ASSERT_TRUE((tap.weight == 0) || (tap.second == tap.first + 1));
    }

    EXPECT_LE(numBlended, 2u * 319u);

    // Smaller than the frame: each output pixel blends its two nearest frame pixels, all of them in range
    std::vector<Tap> down;
    FrameScaler::computeTaps(1200, 1080, true, 1080, down);
    for (const Tap& tap : down) {
        ASSERT_LT(tap.second, 1200u);
        ASSERT_LE(tap.first, tap.second);
    }
}

TEST(FrameScaler, ScalesIntoTheVisiblePartOfTheRectangle) {
    // A 2 x 2 frame (black, white / red, blue) to 3 x 3, sharp: the middle row and column blend halfway
    const std::vector<uint32_t> frame = { 0x000000, 0xFFFFFF, 0xFF0000, 0x0000FF };
    std::vector<uint32_t> out(3 * 4, 0xDEADBEEF);    // One pixel of each row beyond the target
    FrameScaler::scale(frame.data(), 2, 2, { out.data(), 4, 3, 3, 3, 3 }, true, 0xFFFFFFFF);

    EXPECT_EQ(out[0], 0x000000u);
    EXPECT_EQ(out[2], 0xFFFFFFu);
    EXPECT_EQ(out[1], 0x7F7F7Fu);
    EXPECT_EQ(out[8], 0xFF0000u);
    EXPECT_EQ(out[10], 0x0000FFu);
    EXPECT_EQ(out[9], 0x7F007Fu);
    EXPECT_EQ(out[4], 0x7F0000u);    // Black over red
    EXPECT_EQ(out[3], 0xDEADBEEFu);
    EXPECT_EQ(out[11], 0xDEADBEEFu);

    // The mask applies to the frame's pixels (the 16-bit simulation)
    FrameScaler::scale(frame.data(), 2, 2, { out.data(), 4, 3, 3, 3, 3 }, false, 0x00F8F8F8);
    EXPECT_EQ(out[2], 0xF8F8F8u);
}

// A resized window or a switched fullscreen lays the frame out anew, with black bars
TEST(VideoOutputLayout, InAnOutputOfAGivenSize) {
    struct Case {
        const char* name;
        uint32_t renderScale;
        bool bInteger;
        uint32_t outW, outH;
        Video::OutputLayoutError error;
        int32_t rectX, rectY, rectW, rectH;
    };
    const Case cases[] = {
        { "wide window: bars left and right", 1, false, 1000, 500, Video::OutputLayoutError::NONE, 100, 0, 800, 500 },
        { "tall window: bars above and below", 1, false, 640, 900, Video::OutputLayoutError::NONE, 0, 250, 640, 400 },
        { "whole factors only", 1, true, 1000, 500, Video::OutputLayoutError::NONE, 180, 50, 640, 400 },
        { "smaller than the frame: scaled down",
          1,
          true,
          200,
          100,
          Video::OutputLayoutError::OUTPUT_TOO_SMALL,
          20,
          0,
          160,
          100 },
        { "render scale 6 on a 1080-line screen",
          6,
          false,
          1920,
          1080,
          Video::OutputLayoutError::OUTPUT_TOO_SMALL,
          96,
          0,
          1728,
          1080 },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Video::OutputLayout layout = {};
        const Video::OutputSettings settings = { c.renderScale, -1, -1, false, c.bInteger, true };
        ASSERT_EQ(Video::computeLayoutInOutput(settings, c.outW, c.outH, layout), c.error);
        EXPECT_EQ(layout.outputWidth, c.outW);
        EXPECT_EQ(layout.outputHeight, c.outH);
        EXPECT_EQ(layout.rectX, c.rectX);
        EXPECT_EQ(layout.rectY, c.rectY);
        EXPECT_EQ(layout.rectW, c.rectW);
        EXPECT_EQ(layout.rectH, c.rectH);
    }
}
