// SPDX-License-Identifier: GPL-2.0-or-later
#include "Map/MapData.h"
#include "Map/MapUtil.h"

#include <gtest/gtest.h>

namespace {
    constexpr Fixed U = FRACUNIT;
}

TEST(MapUtilSide, PointOnVectorSide) {
    struct Case {
        const char* name;
        vector_t line;
        Fixed x, y;
        uint32_t side;
    };
    const Case cases[] = {
        // A vertical line going north: on it (same x) is the back side, just east is the front
        { "north, on the line", { 0, 0, 0, 10 * U }, 0, 5 * U, 1 },
        { "north, east of it", { 0, 0, 0, 10 * U }, 1, 5 * U, 0 },
        { "north, west of it", { 0, 0, 0, 10 * U }, -U, 5 * U, 1 },
        { "south, east of it", { 0, 0, 0, -10 * U }, U, 0, 1 },
        { "east, south of it", { 0, 0, 10 * U, 0 }, 3 * U, -U, 0 },
        { "east, north of it", { 0, 0, 10 * U, 0 }, 3 * U, U, 1 },
        { "west, north of it", { 0, 0, -10 * U, 0 }, 3 * U, U, 0 },
        // Diagonal north-east from (0, 0): (2, 1) is to its right, (1, 2) to its left
        { "diagonal, right", { 0, 0, 4 * U, 4 * U }, 2 * U, U, 0 },
        { "diagonal, left", { 0, 0, 4 * U, 4 * U }, U, 2 * U, 1 },
        { "diagonal, on it", { 0, 0, 4 * U, 4 * U }, 3 * U, 3 * U, 1 },
        { "sign shortcut", { 0, 0, 4 * U, 4 * U }, 5 * U, -2 * U, 0 },
    };

    for (const Case& c : cases) {
        EXPECT_EQ(PointOnVectorSide(c.x, c.y, c.line), c.side) << c.name;
    }
}
