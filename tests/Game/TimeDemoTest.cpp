// SPDX-License-Identifier: GPL-2.0-or-later
#include "Game/TimeDemo.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

// The figures a timedemo prints: median, nearest-rank percentiles and the worst of unsorted frame times
TEST(TimeDemoFigures, MedianPercentilesAndWorst) {
    struct Case {
        std::vector<double> frameTimesMs;
        FrameTimeFigures expected;
    };

    std::vector<double> hundred(100);
    // Filling through reverse iterators puts 100 first and 1 last, so the figures are only right
    // if the order of the input does not matter.
    std::iota(hundred.rbegin(), hundred.rend(), 1.0);    // 100 down to 1

    // Expected values are median, worst, 95th and 99th percentile. An even count averages the
    // middle two: (50 + 51) / 2 = 50.5. Nearest rank rounds up: 95% of 3 values is 2.85, so the
    // third.
    const Case cases[] = {
        { {}, { 0.0, 0.0, 0.0, 0.0 } },           { { 4.0 }, { 4.0, 4.0, 4.0, 4.0 } },
        { { 3.0, 1.0 }, { 2.0, 3.0, 3.0, 3.0 } }, { { 5.0, 1.0, 3.0 }, { 3.0, 5.0, 5.0, 5.0 } },
        { hundred, { 50.5, 100.0, 95.0, 99.0 } },
    };

    for (const Case& c : cases) {
        const FrameTimeFigures figures = getFrameTimeFigures(c.frameTimesMs);
        EXPECT_EQ(figures.median, c.expected.median) << c.frameTimesMs.size();
        EXPECT_EQ(figures.worst, c.expected.worst) << c.frameTimesMs.size();
        EXPECT_EQ(figures.percentile95, c.expected.percentile95) << c.frameTimesMs.size();
        EXPECT_EQ(figures.percentile99, c.expected.percentile99) << c.frameTimesMs.size();
    }
}
