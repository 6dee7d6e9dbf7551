// SPDX-License-Identifier: GPL-2.0-or-later
#include "discwriter/MapCompiler.h"

#include "support/DiscBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {
    // Maps texture names to numbers, walls first and flats second. The checks below read these
    // numbers back from the compiled records, so METAL appears as 1 in a side.
    const MapCompiler::TextureNames NAMES = {
        { { "BRICK", 0 }, { "METAL", 1 }, { "DOOR", 2 } },
        { { "FLOOR", 0 }, { "CEIL", 1 } },
    };

    const char* const HEADER = "defaults floorpic=FLOOR ceilingpic=CEIL wall=BRICK\n";

    // Gives back the error of a body that must not compile. It uses EXPECT_FALSE because the fatal
    // ASSERT macros only work in functions returning void.
    std::string compileError(const std::string& body) {
        MapCompiler::CompiledMap map;
        std::string error;
        EXPECT_FALSE(MapCompiler::compile(std::string(HEADER) + body, "bad.map", NAMES, map, error)) << body;
        return error;
    }
}

TEST(MapCompilerTest, TwoRoomsShareAnEdgeAsATwoSidedLine) {
    // Settings after a corner belong to the edge that starts there: upper=METAL is on the right
    // room's edge from (128, 0) to (128, 128). Both rooms run clockwise, so they pass along this
    // shared edge in opposite directions.
    const std::string text = std::string(HEADER) +
        "sector left floor=0 ceiling=128 light=200\n"
        "  0 0\n  0 128\n  128 128\n  128 0\n  0 0\n"
        "end\n"
        "sector right floor=16 ceiling=96 light=100\n"
        "  128 0 upper=METAL\n  128 128\n  256 128\n  256 0\n  128 0\n"
        "end\n"
        "thing 64 64 90 1\n";

    MapCompiler::CompiledMap map;
    std::string error;
    ASSERT_TRUE(MapCompiler::compile(text, "rooms.map", NAMES, map, error)) << error;

    // 7 lines (the shared one once), 8 sides, 6 corners
    EXPECT_EQ(DiscBytes::getBE32(map.resources[1], 0), 7u);
    EXPECT_EQ(DiscBytes::getBE32(map.resources[2], 0), 8u);
    // Vertices have no count word in front, so their number is the size divided by the 8 bytes of
    // an x and y pair.
    EXPECT_GE(map.resources[3].size() / 8, 6u);
    EXPECT_EQ(DiscBytes::getBE32(map.resources[6], 0), 2u);
    EXPECT_GE(DiscBytes::getBE32(map.resources[7], 0), 1u);    // At least one node
    EXPECT_EQ(DiscBytes::getBE32(map.resources[0], 0), 1u);
    // The angle is the third word of a thing record, after x and y. A full turn is 2^32, of which
    // this is a quarter.
    EXPECT_EQ(DiscBytes::getBE32(map.resources[0], 4 + 8), 0x40000000u);    // 90 degrees

    // Exactly one two-sided line, and its front is the room listed first
    uint32_t numTwoSided = 0;
    for (uint32_t i = 0; i < 7; ++i) {
        // A line record is seven words: v1, v2, flags, special, tag, front side and back side.
        // Record 2 starts at 4 + 2 * 28 = 60, and a back side of 0xFFFFFFFF means that there is
        // none.
        const size_t rec = 4 + i * 28;
        if (DiscBytes::getBE32(map.resources[1], rec + 24) != 0xFFFFFFFF) {
            ++numTwoSided;
            EXPECT_EQ(DiscBytes::getBE32(map.resources[1], rec + 8) & 4, 4u);
            const uint32_t front = DiscBytes::getBE32(map.resources[1], rec + 20);
            const uint32_t back = DiscBytes::getBE32(map.resources[1], rec + 24);
            // A side record takes 24 bytes, with the sector at byte 20, so the sector of side 3 is
            // at 4 + 72 + 20 = 96.
            EXPECT_EQ(DiscBytes::getBE32(map.resources[2], 4 + front * 24 + 20), 0u);
            EXPECT_EQ(DiscBytes::getBE32(map.resources[2], 4 + back * 24 + 20), 1u);
            EXPECT_EQ(
                DiscBytes::getBE32(map.resources[2], 4 + back * 24 + 8), 1u);    // upper=METAL on the right room's side
        } else {
            EXPECT_EQ(DiscBytes::getBE32(map.resources[1], rec + 8) & 1, 1u);    // One-sided lines block
        }
    }
    EXPECT_EQ(numTwoSided, 1u);

    // Both rooms are joined, so the reject matrix marks nothing
    for (const uint8_t byte : map.resources[8]) {
        EXPECT_EQ(byte, 0);
    }

    EXPECT_EQ(map.source.sectorAt(10, 10), 0);
    EXPECT_EQ(map.source.sectorAt(200, 10), 1);
    EXPECT_EQ(map.source.sectorAt(300, 10), -1);
}

// The side a line is used or crossed from matters: either sector of a shared edge may take the front, and
// specials and tags may be set on the line or on a sector's edges; a special that works on no tag needs none
TEST(MapCompilerTest, FrontAndBackOfASharedEdgeAndItsSpecial) {
    // One way to write the shared edge: the text added to the left and the right sector's corner
    // line, and what the two-sided line must then hold.
    struct Case {
        const char* pLeftEdge;
        const char* pRightEdge;
        uint32_t frontSector;
        uint32_t special;
        uint32_t tag;
    };
    // With no side named, the sector listed first is the front. One word settles both sides: in
    // the fifth case ' front' makes the right sector the front, while special 97 and tag 5 from
    // the left sector's edge still reach the line.
    const Case CASES[] = {
        { "", "", 0, 0, 0 },
        { " back", "", 1, 0, 0 },
        { "", " front", 1, 0, 0 },
        { " front special=1", " back", 0, 1, 0 },
        { " special=97 tag=5", " front", 1, 97, 5 },
        { " back", " special=52", 1, 52, 0 },
        { "", " back special=88 tag=3", 0, 88, 3 },
    };

    for (const Case& c : CASES) {
        // The left sector runs down the shared edge from (128, 128) and the right one runs up it
        // from (128, 0), so the settings go on those two corner lines.
        const std::string text = std::string(HEADER) + "sector left tag=3\n  0 0\n  0 128\n  128 128" + c.pLeftEdge +
            "\n  128 0\n  0 0\nend\n"
            "sector right tag=5\n  128 0" +
            c.pRightEdge + "\n  128 128\n  256 128\n  256 0\n  128 0\nend\n";
        MapCompiler::CompiledMap map;
        std::string error;
        ASSERT_TRUE(MapCompiler::compile(text, "sides.map", NAMES, map, error)) << error;

        for (uint32_t i = 0; i < DiscBytes::getBE32(map.resources[1], 0); ++i) {
            const size_t rec = 4 + i * 28;
            if (DiscBytes::getBE32(map.resources[1], rec + 24) == 0xFFFFFFFF)
                continue;

            const uint32_t front = DiscBytes::getBE32(map.resources[1], rec + 20);
            EXPECT_EQ(DiscBytes::getBE32(map.resources[2], 4 + front * 24 + 20), c.frontSector)
                << c.pLeftEdge << "|" << c.pRightEdge;
            EXPECT_EQ(DiscBytes::getBE32(map.resources[1], rec + 12), c.special);
            EXPECT_EQ(DiscBytes::getBE32(map.resources[1], rec + 16), c.tag);

            // The front sector lies on the right of v1 -> v2
            const size_t v1 = DiscBytes::getBE32(map.resources[1], rec + 0),
                         v2 = DiscBytes::getBE32(map.resources[1], rec + 4);
            // The shared edge is vertical at x = 128, so the y values alone tell its direction.
            // Coordinates are signed, hence the casts before comparing.
            const int32_t y1 = (int32_t) DiscBytes::getBE32(map.resources[3], v1 * 8 + 4);
            const int32_t y2 = (int32_t) DiscBytes::getBE32(map.resources[3], v2 * 8 + 4);
            // With sector 1 in front the line must go up from (128, 0) to (128, 128), which puts x
            // > 128 on its right; with sector 0 in front it must go down.
            EXPECT_EQ(y2 > y1, c.frontSector == 1) << "left of a line going up lies the back";
        }
    }
}

TEST(MapCompilerTest, ErrorsNameFileLineAndProblem) {
    const struct {
        const char* pBody;
        const char* pExpected;
    } CASES[] = {
        { "sector a\n 0 0\n 0 64\n 64 64\n 64 0\nend\n", "bad.map:7: unclosed polygon" },
        { "sector a\n 0 0\n 0 64\n 64 64\n 64 0\n 0 0\n", "bad.map:7: sector 'a' (line 2) has no 'end'" },
        { "sector a wall=NOPE\n 0 0\n 0 64\n 64 0\n 0 0\nend\n", "bad.map:2: unknown wall texture 'NOPE'" },
        { "sector a floorpic=NOPE\n", "bad.map:2: unknown flat 'NOPE'" },
        { "sector a\n 0 0\n 0 64 mid=NOPE\n 64 0\n 0 0\nend\n", "bad.map:4: unknown wall texture 'NOPE'" },
        { "sector a\n 0 0\n 0 128\n 128 128\n 128 0\n 0 0\nend\n"
          "sector b\n 64 64\n 64 256\n 256 256\n 256 64\n 64 64\nend\n",
          "overlapping sectors" },
        { "sector outer\n 0 0\n 0 256\n 256 256\n 256 0\n 0 0\nend\n"
          "sector inner\n 64 64\n 64 128\n 128 128\n 128 64\n 64 64\nend\n",
          "overlapping sectors: sector 'inner' lies inside sector 'outer'" },
        { "sector a\n 0 0\n 64 64\n 0 64\n 64 0\n 0 0\nend\n", "crosses itself" },
        { "sector a\n 0 0\n 0 64\n 0 0\nend\n", "needs at least 3 corners" },
        { "sector a light=300\n", "bad.map:2: light level 300 is above 255" },
        { "sector a\n 0 0\n 0 99999\n", "bad.map:4: coordinate 99999 is out of range" },
        { "sector a\n 0 0\n 0 0\n", "bad.map:4: corner (0, 0) repeats the corner before it" },
        { "sector a\n 0 0 colour=red\n", "bad.map:3: unknown edge setting 'colour'" },
        { "sector a\n 0 0 flags=sticky\n", "bad.map:3: unknown line flag 'sticky'" },
        { "thing 0 0 90\n", "bad.map:2: expected 'thing X Y ANGLE TYPE [FLAGS]'" },
        { "thing 0 0 90 3001 easy,sometimes\n", "bad.map:2: unknown thing flag 'sometimes'" },
        { "end\n", "bad.map:2: 'end' outside of a sector" },
        { "room 0 0\n", "bad.map:2: unknown statement 'room'" },
        { "", "the map has no sectors" },
        { "sector a\n 0 0\n 0 64 special=23\n 64 64\n 64 0\n 0 0\nend\n",
          "bad.map:4: the line from (0, 64) to (64, 64) has special 23, which acts on the sectors of its tag, but no "
          "tag" },
        { "sector a\n 0 0\n 0 64\n 64 64\n 64 0 back\n 0 0\nend\n",
          "bad.map:6: 'back' on the edge (0, 0) to (64, 0), which only one sector uses" },
        { "sector a\n 0 0\n 0 64\n 64 64 back\n 64 0\n 0 0\nend\n"
          "sector b\n 64 0 back\n 64 64\n 128 64\n 128 0\n 64 0\nend\n",
          "bad.map:10: both sectors of the edge (64, 64) to (64, 0) claim to be its back" },
        { "sector a\n 0 0\n 0 64\n 64 64 front back\n 64 0\n 0 0\nend\n"
          "sector b\n 64 0\n 64 64\n 128 64\n 128 0\n 64 0\nend\n",
          "disagree about its front and back" },
    };

    for (const auto& c : CASES) {
        const std::string error = compileError(c.pBody);
        // A search, not a comparison, since some entries give only the middle of a message. The
        // body is printed because the entries have no names.
        EXPECT_NE(error.find(c.pExpected), std::string::npos) << "got: " << error << "\nfor:\n" << c.pBody;
    }

    MapCompiler::CompiledMap map;
    std::string error;
    EXPECT_FALSE(MapCompiler::compile("sector a floorpic=FLOOR ceilingpic=CEIL\n", "bad.map", NAMES, map, error));
    EXPECT_EQ(error, "bad.map:1: sector 'a' has no wall texture");
}

TEST(MapCompilerTest, ThingFlags) {
    // A thing without flags is placed on every skill; explicit flags, names or numbers, stand as given
    struct Case {
        const char* pFlags;
        uint32_t expected;
    };
    // Names add up as bits: hard,ambush is 4 + 8 = 12 and easy,normal,deathmatch is 1 + 2 + 16 =
    // 19. No flags gives 1 + 2 + 4 = 7, whereas a written 0 stays 0.
    const Case CASES[] = {
        { "", 7 }, { " 0", 0 }, { " 4", 4 }, { " hard,ambush", 12 }, { " easy,normal,deathmatch", 19 },
    };

    for (const Case& c : CASES) {
        const std::string text = std::string(HEADER) +
            "sector room\n  0 0\n  0 128\n  128 128\n  128 0\n  0 0\nend\n"
            "thing 64 64 0 3001" +
            c.pFlags + "\n";
        MapCompiler::CompiledMap map;
        std::string error;
        ASSERT_TRUE(MapCompiler::compile(text, "flags.map", NAMES, map, error)) << error;
        EXPECT_EQ(DiscBytes::getBE32(map.resources[0], 4 + 16), c.expected) << "flags '" << c.pFlags << "'";
    }
}

// The loop lists the pillar's corners in the opposite direction to the pillar sector itself, which
// keeps the room on the right of its edges, outer walls and hole alike.
TEST(MapCompilerTest, HoleLoopsAndTJunctions) {
    // A pillar room: the outer sector cuts the pillar out with a loop; the right room
    // meets the outer room along part of its wall, so that wall is split at (256, 64) and (256, 192)
    const std::string text = std::string(HEADER) +
        "sector room\n"
        "  0 0\n  0 256\n  256 256\n  256 0\n  0 0\n"
        "loop\n"
        "  96 96\n  160 96\n  160 160\n  96 160\n  96 96\n"
        "end\n"
        "sector pillar floor=0 ceiling=0\n"
        "  96 96\n  96 160\n  160 160\n  160 96\n  96 96\n"
        "end\n"
        "sector side\n"
        "  256 64\n  256 192\n  384 192\n  384 64\n  256 64\n"
        "end\n";

    MapCompiler::CompiledMap map;
    std::string error;
    ASSERT_TRUE(MapCompiler::compile(text, "pillar.map", NAMES, map, error)) << error;
    // Room: 4 + 2 extra pieces of the split wall; pillar: 4 two-sided; side room: 3 more
    EXPECT_EQ(DiscBytes::getBE32(map.resources[1], 0), 4u + 2u + 4u + 3u);
    EXPECT_EQ(map.source.sectorAt(128, 128), 1);
    EXPECT_EQ(map.source.sectorAt(50, 50), 0);
}

TEST(MapCompilerTest, WritesTheTenResourceFiles) {
    TestSupport::TempDir dir;
    const std::filesystem::path source = dir / "one.map";
    TestSupport::writeFileText(source, std::string(HEADER) + "sector\n 0 0\n 0 64\n 64 64\n 64 0\n 0 0\nend\n");

    MapCompiler::CompiledMap map;
    std::string error;
    ASSERT_TRUE(MapCompiler::compileFile(source, NAMES, map, error)) << error;
    // The 'out' directory does not exist yet, so writing the files has to create it.
    ASSERT_TRUE(MapCompiler::writeResourceFiles(map, dir / "out", error)) << error;

    for (const char* pName : MapCompiler::MAP_RESOURCE_FILE_NAMES) {
        EXPECT_TRUE(std::filesystem::exists(dir / "out" / pName)) << pName;
    }

    // A lone convex room still gets a node: the game needs one
    EXPECT_EQ(DiscBytes::getBE32(map.resources[7], 0), 1u);
    // One node has two children, so it cuts the square into two subsectors.
    EXPECT_EQ(DiscBytes::getBE32(map.resources[5], 0), 2u);

    EXPECT_FALSE(MapCompiler::compileFile(dir / "missing.map", NAMES, map, error));
    EXPECT_NE(error.find("missing.map: cannot open"), std::string::npos);
}
