// SPDX-License-Identifier: GPL-2.0-or-later
// The level loader, fed with maps from the map compiler
#include "discwriter/MapCompiler.h"

#include "Config/Config.h"
#include "Map/MapData.h"
#include "World/Setup.h"

#include "support/DiscBytes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <random>

namespace {
    // SKY is in neither table although a map here uses it as a ceiling: the compiler accepts that
    // name by itself, and it reaches the loaded sector as SKY_CEILING_PIC.
    const MapCompiler::TextureNames NAMES = {
        { { "BRICK", 0 }, { "METAL", 1 } },
        { { "FLOOR", 0 }, { "CEIL", 1 } },
    };

    // Three rooms in an L, the corner room lower and darker, a window in the middle
    const char* const THREE_ROOMS = "defaults floorpic=FLOOR ceilingpic=CEIL wall=BRICK\n"
                                    "sector west floor=0 ceiling=128 light=200\n"
                                    "  0 0\n  0 256\n  256 256\n  256 0\n  0 0\n"
                                    "end\n"
                                    "sector corner floor=-24 ceiling=96 light=120\n"
                                    "  256 0\n  256 256\n  512 256\n  512 0\n  256 0\n"
                                    "end\n"
                                    "sector north floor=0 ceiling=160 ceilingpic=SKY light=255\n"
                                    "  256 256\n  256 640\n  512 640\n  512 256\n  256 256\n"
                                    "end\n"
                                    "thing 64 64 0 1\n";

    MapCompiler::CompiledMap compileOrFail(const std::string& text) {
        MapCompiler::CompiledMap map;
        std::string error;
        EXPECT_TRUE(MapCompiler::compile(text, "test.map", NAMES, map, error)) << error;
        return map;
    }
}

TEST(MapLoadTest, LoadsTheCompiledModel) {
    const MapCompiler::CompiledMap map = compileOrFail(THREE_ROOMS);
    const MapCompiler::CompiledMapSource source(map);
    mapDataLoad(1, source);

    ASSERT_EQ(gNumSectors, 3u);
    EXPECT_EQ(gpSectors[1].floorheight, -24 * FRACUNIT);
    EXPECT_EQ(gpSectors[2].CeilingPic, SKY_CEILING_PIC);
    EXPECT_EQ(gpSectors[1].lightlevel, 120u);
    // Three rooms of 4 walls make 12 edges; west and corner share one, corner and north another,
    // which leaves 10 lines.
    EXPECT_EQ(gNumLines, 10u);
    EXPECT_NE(gpBSPTreeRoot, nullptr);
    EXPECT_NE(gpRejectMatrix, nullptr);
    // The map spans 512 by 640 units and a block is 128 units wide, so covering it takes at least
    // 4 by 5 blocks.
    EXPECT_GE(gBlockMapWidth, 4u);
    EXPECT_GE(gBlockMapHeight, 5u);

    for (uint32_t i = 0; i < gNumLines; ++i) {
        const line_t& line = gpLines[i];
        EXPECT_EQ(line.frontsector, line.SidePtr[0]->sector);
        EXPECT_EQ((line.backsector != nullptr), ((line.flags & ML_TWOSIDED) != 0));
        EXPECT_EQ(line.bbox[BOXLEFT], std::min(line.v1.x, line.v2.x));
        EXPECT_EQ(line.slopetype, (line.v1.x == line.v2.x) ? ST_VERTICAL : ST_HORIZONTAL);
    }

    // Every line is listed in the block map cell of its midpoint
    for (uint32_t i = 0; i < gNumLines; ++i) {
        const line_t& line = gpLines[i];
        // Halving both ends before adding keeps the sum within 32 bits. A midpoint left of the
        // origin would become a huge number in the cast and fail the range check below.
        const uint32_t bx = (uint32_t) (((line.v1.x / 2 + line.v2.x / 2) - gBlockMapOriginX) >> MAPBLOCKSHIFT);
        const uint32_t by = (uint32_t) (((line.v1.y / 2 + line.v2.y / 2) - gBlockMapOriginY) >> MAPBLOCKSHIFT);
        ASSERT_LT(bx, gBlockMapWidth);
        ASSERT_LT(by, gBlockMapHeight);
        bool bFound = false;

        // Blocks are stored row by row, and each block's list is an array of line pointers that
        // ends with a null pointer.
        for (line_t** ppLine = gpBlockMapLineLists[by * gBlockMapWidth + bx]; *ppLine; ++ppLine) {
            bFound |= (*ppLine == &line);
        }

        EXPECT_TRUE(bFound) << "line " << i;
    }

    // Shutting down must also reset the pointers and counts, because the tests in this process
    // share these globals.
    mapDataShutdown();
    EXPECT_EQ(gpLines, nullptr);
    EXPECT_EQ(gNumSectors, 0u);
    EXPECT_EQ(gpBSPTreeRoot, nullptr);
    EXPECT_EQ(gBlockMapWidth, 0u);
}

TEST(MapLoadTest, SegLightMultipliersFollowTheWallDirection) {
    const MapCompiler::CompiledMap map = compileOrFail(THREE_ROOMS);
    const MapCompiler::CompiledMapSource source(map);

    // The setting has to be in place before the load, which is when a seg gets its multiplier, so
    // the map is loaded afresh for both values.
    for (const bool bFakeContrast : { true, false }) {
        Config::gbDoFakeContrast = bFakeContrast;
        mapDataLoad(1, source);

        for (uint32_t i = 0; i < gNumLineSegs; ++i) {
            const seg_t& seg = gpLineSegs[i];
            // With contrast on, a seg of constant y is brightened to 1.05 and the others, vertical
            // in this map, are darkened to 0.75.
            const float expected = (!bFakeContrast) ? 1.0f : (seg.v1.y == seg.v2.y) ? 1.05f : 0.75f;
            EXPECT_NEAR(seg.lightMul, expected, 1e-5f) << i;
        }

        mapDataShutdown();
    }
}

// Light levels index 256-entry tables: a brighter level from the disc is as bright as it gets
TEST(MapLoadTest, LightLevelsAbove255AreClamped) {
    MapCompiler::CompiledMap map = compileOrFail(THREE_ROOMS);
    // Sector records follow the count word, 28 bytes each, with the light level at byte 16. Sector
    // 1's is therefore at 4 + 28 + 16 = 48.
    DiscBytes::putBE32(map.resources[ML_SECTORS], 4 + 16, 300);
    // As a signed number this would be -1 and slip under an upper limit, so it has to be compared
    // as unsigned to end at 255.
    DiscBytes::putBE32(map.resources[ML_SECTORS], 4 + 28 + 16, 0xFFFFFFFF);
    const MapCompiler::CompiledMapSource source(map);
    mapDataLoad(1, source);
    EXPECT_EQ(gpSectors[0].lightlevel, 255u);
    EXPECT_EQ(gpSectors[1].lightlevel, 255u);
    mapDataShutdown();
}

// Each case damages one field of a valid map; loading must end with the clear error
TEST(MapLoadDeathTest, DamagedLevelDataIsAFatalErrorNamingMapAndRecord) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The threadsafe style runs this test again from its start in a new process for each
    // EXPECT_EXIT, so the setup here must give the same result each time.
    const MapCompiler::CompiledMap valid = compileOrFail(THREE_ROOMS);
    const uint32_t numNodes = DiscBytes::getBE32(valid.resources[ML_NODES], 0);
    ASSERT_GE(numNodes, 2u);
    // The root is the last node. Node records have 56 bytes, with the two children in the words at
    // 48 and 52.
    const size_t rootRec = 4 + (numNodes - 1) * 56;

    // A node below the root, for the loop cases
    uint32_t childNode = UINT32_MAX;
    for (int c = 0; c < 2; ++c) {
        const uint32_t child = DiscBytes::getBE32(valid.resources[ML_NODES], rootRec + 48 + c * 4);
        // Bit 0x8000 marks a child as a subsector; without it the child is a node number. In a
        // tree of two or more nodes the root has at least one such child.
        if (!(child & 0x8000)) {
            childNode = child;
        }
    }
    ASSERT_NE(childNode, UINT32_MAX);

    // Byte offset of the first line list: a 16 byte header, with width and height at 8 and 12, is
    // followed by one 4 byte list offset per block. With 5 by 6 blocks the lists would start at 16
    // + 4 * 30 = 136.
    const uint32_t blockMapLists = 16 +
        4 * DiscBytes::getBE32(valid.resources[ML_BLOCKMAP], 8) * DiscBytes::getBE32(valid.resources[ML_BLOCKMAP], 12);

    // Each entry spoils one value and names the check that must catch it. Cutting the sectors to
    // 30 bytes fails since 4 + 3 * 28 = 88 are needed. A child of numNodes - 1 is a valid node
    // number, but it is the root itself, so a range check alone would not find that loop.
    const struct {
        uint32_t resource;
        int64_t offset;    // Word to change; -1: cut the resource to 'value' bytes
        uint32_t value;
        // Part of a regular expression, so parentheses in the message are escaped.
        const char* pExpected;
    } CASES[] = {
        { ML_VERTEXES, -1, 8, "lines, resource 146\\): line 0 refers to vertex" },
        { ML_SECTORS, -1, 30, "sectors resource is truncated: 3 records need 88 bytes, it has 30" },
        { ML_SECTORS, -1, 2, "sectors resource is truncated" },
        { ML_SIDEDEFS, 4 + 20, 77, "side 0 refers to sector 77 \\(there are 3\\)" },
        { ML_LINEDEFS, 4 + 4, 123456, "line 0 refers to vertex 123456" },
        { ML_LINEDEFS, 4 + 20, 0x10000, "line 0 refers to side 65536" },
        { ML_LINEDEFS, 4 + 24, 999, "line 0 refers to side 999" },
        { ML_LINEDEFS, 0, 0x7FFFFFFF, "lines resource is truncated" },
        { ML_SEGS, 4 + 0, 0xFFFFFFF0, "seg 0 refers to vertex 4294967280" },
        { ML_SEGS, 4 + 16, 50, "seg 0 refers to line 50" },
        { ML_SEGS, 4 + 20, 2, "seg 0 lies on side 2 of line" },
        { ML_SSECTORS, 4 + 4, 5000, "subsector 0 has segs 5000 to" },
        { ML_SSECTORS, 4 + 0, 0, "subsector 0 has segs" },
        { ML_SSECTORS, 4 + 0, 0xFFFFFFFF, "subsector 0 has segs" },
        { ML_NODES, 0, 0, "the nodes resource holds no node" },
        { ML_NODES, (int64_t) rootRec + 48, 0x8000 | 999, "node " },
        { ML_NODES, (int64_t) rootRec + 52, 0x7FFF, "refers to node 32767" },
        { ML_NODES, (int64_t) rootRec + 48, numNodes - 1, "nodes do not form a tree" },    // Points at itself
        { ML_NODES,
          4 + (int64_t) childNode * 56 + 48,
          numNodes - 1,
          "nodes do not form a tree" },    // Back at its parent
        { ML_BLOCKMAP, -1, 12, "block map, resource 154\\): the block map resource is truncated" },
        { ML_BLOCKMAP, 8, 100000, "the block map is truncated: 100000 x" },
        { ML_BLOCKMAP, 16, 3, "block 0 of the block map has its line list at offset 3" },
        { ML_BLOCKMAP, 16, 0xFFFFFFFC, "block 0 of the block map has its line list at offset 4294967292" },
        { ML_BLOCKMAP, 16, 8, "block 0 of the block map has its line list at offset 8" },
        { ML_BLOCKMAP, blockMapLists, 4000, "block map entry 0 refers to line 4000" },
    };

    for (const auto& c : CASES) {
        // Each case starts from a new copy, so that damage does not add up and hide the error
        // being looked for.
        MapCompiler::CompiledMap damaged = valid;
        std::vector<uint8_t>& data = damaged.resources[c.resource];

        if (c.offset == -1) {
            data.resize(c.value);
        } else if (c.offset == -2) {
            data.erase(data.end() - 4, data.end());    // Cuts the last end marker
        } else {
            DiscBytes::putBE32(data, (size_t) c.offset, c.value);
        }

        const MapCompiler::CompiledMapSource source(damaged);
        // The load runs in a child process, so the parent's map globals stay as they were and need
        // no shutdown. EXPECT_EXIT looks at stderr only, and dup2() sends the child's stdout there
        // as well. Exit code 1 means that the loader ended by itself and was not stopped by a
        // signal.
        EXPECT_EXIT(
            {
                dup2(STDERR_FILENO, STDOUT_FILENO);
                mapDataLoad(3 - 2, source);
            },
            ::testing::ExitedWithCode(1),
            std::string("\\[FATAL ERROR\\] The game data .* cannot be used: the level data of map 1 is damaged .*") +
                c.pExpected)
            << "resource " << c.resource << " offset " << c.offset;
    }
}

// Damage that reading on handles safely is played: a light level above 255 is 255, a short reject matrix
// reads its missing bits as "can see", and a last block map list that runs to the end of the resource ends there
TEST(MapLoadTest, TolerableDamageIsReadOn) {
    const MapCompiler::CompiledMap valid = compileOrFail(THREE_ROOMS);
    MapCompiler::CompiledMap damaged = valid;
    DiscBytes::putBE32(damaged.resources[ML_SECTORS], 4 + 16, 300);
    damaged.resources[ML_REJECT].assign(1, 0xFF);    // 3 sectors need 9 bits: the ninth is missing
    damaged.resources[ML_BLOCKMAP].resize(damaged.resources[ML_BLOCKMAP].size() - 4);

    const MapCompiler::CompiledMapSource source(damaged);
    mapDataLoad(1, source);
    EXPECT_EQ(gpSectors[0].lightlevel, 255u);
    ASSERT_NE(gpRejectMatrix, nullptr);
    EXPECT_EQ(gpRejectMatrix[0], 0xFF);
    // Bits run row by row over 3 sectors, so the bit is number 2 * 3 + 2 = 8, the lowest of the
    // second byte. The resource had only one byte, so the loader must supply this one.
    EXPECT_EQ(gpRejectMatrix[1] & 1, 0);    // Bit 8, sector 2 from sector 2: can see

    // Every block's list still ends
    for (uint32_t block = 0; block < gBlockMapWidth * gBlockMapHeight; ++block) {
        line_t** ppLine = gpBlockMapLineLists[block];
        uint32_t numLines = 0;

        while (*ppLine) {
            // A list with more entries than there are lines is taken as one without an end, and
            // the test stops instead of reading on.
            ASSERT_LT(numLines++, gNumLines) << "block " << block;
            ++ppLine;
        }
    }

    mapDataShutdown();
}

TEST(MapSetupTest, GroupLinesListsBoxesAndSoundOrigins) {
    const MapCompiler::CompiledMap map = compileOrFail(THREE_ROOMS);
    const MapCompiler::CompiledMapSource source(map);
    mapDataLoad(1, source);
    GroupLines();

    // West: 4 walls; corner: 4 (two shared); north: 4 (one shared)
    EXPECT_EQ(gpSectors[0].linecount, 4u);
    EXPECT_EQ(gpSectors[1].linecount, 4u);
    EXPECT_EQ(gpSectors[2].linecount, 4u);
    // The lists share one buffer: sector 2 takes entries 0 to 3, sector 1 takes 4 to 7 and sector
    // 0 takes 8 to 11. That is 12 entries for 10 lines, as a shared line is listed in both its
    // sectors.
    EXPECT_EQ(gpSectors[1].lines, gppLineArrayBuffer + 4);    // Filled from the last sector to the first

    for (uint32_t s = 0; s < gNumSectors; ++s) {
        for (uint32_t i = 0; i < gpSectors[s].linecount; ++i) {
            const line_t& line = *gpSectors[s].lines[i];
            EXPECT_TRUE((line.frontsector == &gpSectors[s]) || (line.backsector == &gpSectors[s]));
        }
    }

    // The sound origin is the middle of the sector's bounding box: x from 256 to 512 gives 384, y
    // from 256 to 640 gives 448.
    EXPECT_EQ(gpSectors[2].SoundX, 384 * FRACUNIT);
    EXPECT_EQ(gpSectors[2].SoundY, 448 * FRACUNIT);

    // Block boxes reach 32 units past the lines; top and right are exclusive
    const sector_t& north = gpSectors[2];
    // 0x200000 is 32 units in 16.16 fixed point, and the shift by 23 (16 + 7 bits) divides into
    // blocks of 128 units. If the block map began at x = 0, this would be (256 - 32) / 128, block
    // 1.
    EXPECT_EQ(north.blockbox[BOXLEFT], (uint32_t) ((256 * FRACUNIT - gBlockMapOriginX - 0x200000) >> 23));
    EXPECT_EQ(north.blockbox[BOXTOP], gBlockMapHeight);
    EXPECT_EQ(north.blockbox[BOXBOTTOM], (uint32_t) ((256 * FRACUNIT - gBlockMapOriginY - 0x200000) >> 23));

    freeLineArrayBuffer();
    mapDataShutdown();
}

// Checks both sides of each change of sky: 8 to 9, 17 to 18, and 23 to 24, where the first sky
// comes back.
TEST(MapSetupTest, SkyByMapNumber) {
    EXPECT_EQ(getSkyResourceNum(1), 32u);
    EXPECT_EQ(getSkyResourceNum(8), 32u);
    EXPECT_EQ(getSkyResourceNum(9), 33u);
    EXPECT_EQ(getSkyResourceNum(17), 33u);
    EXPECT_EQ(getSkyResourceNum(18), 34u);
    EXPECT_EQ(getSkyResourceNum(23), 34u);
    EXPECT_EQ(getSkyResourceNum(24), 32u);
}

TEST(MapSetupTest, PreloadAddsSwitchPartnersAndAnimationFramesThatExist) {
    MapCompiler::TextureNames names = NAMES;
    names.walls["SWITCH"] = 39;
    names.walls["SWITCH2"] = 72;
    names.flats["SLIME"] = 6;
    names.flats["LAVA"] = 40;

    MapCompiler::CompiledMap levelMap;
    std::string error;
    ASSERT_TRUE(MapCompiler::compile(
        "sector floorpic=SLIME ceilingpic=LAVA wall=BRICK\n"
        "  0 0 wall=SWITCH\n  0 64 wall=SWITCH2\n  64 64\n  64 0\n  0 0\nend\n",
        "switches.map",
        names,
        levelMap,
        error))
        << error;

    const MapCompiler::CompiledMapSource source(levelMap);
    mapDataLoad(1, source);
    P_Init();
    std::vector<uint32_t> walls, flats;

    // With 80 walls and 50 flats nothing is left out. Walls 44 and 73 are not in the map and come
    // in as switch partners; flat 6 brings in 4 and 5, and flat 40 brings in 37 to 39.
    getTexturesToPreload(1, 80, 50, walls, flats);
    EXPECT_EQ(walls, (std::vector<uint32_t>{ 0, 39, 44, 72, 73 }));
    EXPECT_EQ(flats, (std::vector<uint32_t>{ 4, 5, 6, 37, 38, 39, 40 }));

    // A disc with fewer textures than the switch and animation tables name
    getTexturesToPreload(1, 45, 7, walls, flats);
    // The lists of the first call are replaced, not added to. Of 45 walls the last is 44, so 72
    // and 73 drop out, and with 7 flats so do 37 to 40.
    EXPECT_EQ(walls, (std::vector<uint32_t>{ 0, 39, 44 }));
    EXPECT_EQ(flats, (std::vector<uint32_t>{ 4, 5, 6 }));

    getTexturesToPreload(1, 40, 7, walls, flats);
    EXPECT_EQ(walls, (std::vector<uint32_t>{ 0, 39 }));

    mapDataShutdown();
}

TEST(MapSetupDeathTest, FloorFlatMissingFromTheDisc) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    const MapCompiler::CompiledMap map = compileOrFail(THREE_ROOMS);
    const MapCompiler::CompiledMapSource source(map);
    mapDataLoad(5, source);
    std::vector<uint32_t> walls, flats;

    // Flat 0 is the lowest number there is, so it is only out of range when there are no flats at
    // all. Two walls cover the wall texture 0 in use, so the error comes from the flats.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            getTexturesToPreload(5, 2, 0, walls, flats);
        },
        ::testing::ExitedWithCode(1),
        "map 5 is damaged: sector 0 has floor flat 0, but there are only 0 flats");
    mapDataShutdown();
}

// Map 18 is the first with sky resource 34, so the message also shows that the resource was chosen
// by map number.
TEST(MapSetupDeathTest, SkyMissingFromTheWallTextures) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";

    // No texture information loaded: no wall textures at all
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            setSkyTextureNum(18);
        },
        ::testing::ExitedWithCode(1),
        "The sky of map 18 is resource 34, which is not one of the 0 wall textures");
}
