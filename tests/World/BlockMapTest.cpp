// SPDX-License-Identifier: GPL-2.0-or-later
// Geometry and block map utilities on a compiled level
#include "discwriter/MapCompiler.h"
#include "World/BlockMap.h"
#include "Map/MapData.h"
#include "Map/MapUtil.h"
#include "Things/Info.h"
#include "Things/MapObj.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
    // Compiles a small level from text, loads it and checks the block map's line and thing lists,
    // the gaps at lines and the vector helpers. The fixture loads the level before each of its
    // tests and unloads it afterwards. Searches go through callbacks that record what they are
    // given in two vectors shared by the tests, which are cleared before a search is checked, and
    // whose return value decides whether the search goes on. The two vector tests at the end need
    // no level.
    constexpr Fixed U = FRACUNIT;

    // A room 512 wide with a raised step in its middle and a closed door in its east wall
    const char* const LEVEL = "defaults floorpic=FLOOR ceilingpic=CEIL wall=WALL\n"
                              "sector room floor=0 ceiling=128\n"
                              "  0 0\n  0 512\n  512 512\n  512 0\n  0 0\n"
                              "loop\n"
                              "  200 200\n  260 200\n  260 260\n  200 260\n  200 200\n"
                              "end\n"
                              "sector door floor=0 ceiling=0\n"
                              "  512 192\n  512 320\n  544 320\n  544 192\n  512 192\n"
                              "end\n"
                              "sector step floor=64 ceiling=96\n"
                              "  200 200\n  200 260\n  260 260\n  260 200\n  200 200\n"
                              "end\n"
                              "thing 64 64 0 1\n";

    class BlockMapTest : public testing::Test {
    protected:
        void SetUp() override {
            const MapCompiler::TextureNames names = { { { "WALL", 0 } }, { { "FLOOR", 0 }, { "CEIL", 1 } } };
            std::string error;
            // A failure here ends SetUp() before anything is loaded, and gtest then skips the
            // test's body.
            ASSERT_TRUE(MapCompiler::compile(LEVEL, "blocks.map", names, mMap, error)) << error;
            mpSource = std::make_unique<MapCompiler::CompiledMapSource>(mMap);
            mapDataLoad(1, *mpSource);
            gMObjHead = mobj_t{};
        }

        void TearDown() override {
            // Deleting a thing does not unlink it. Tests unset the things they have linked first,
            // or the sector and cell lists would point to freed memory.
            for (mobj_t* pMObj : mThings) {
                delete pMObj;
            }
            mapDataShutdown();
        }

        // Creates a thing that is in no list until the test calls SetThingPosition(). The fixture
        // keeps ownership and frees it in TearDown(), so tests must not delete it.
        mobj_t& makeThing(const Fixed x, const Fixed y, const uint32_t flags = 0) {
            mobj_t* const pMObj = new mobj_t{};
            pMObj->x = x;
            pMObj->y = y;
            pMObj->flags = flags;
            pMObj->InfoPtr = &gMObjInfo[MT_MISC29];
            mThings.push_back(pMObj);
            return *pMObj;
        }

        // Matches the end points in either order, so callers need not know which way the line
        // runs. The points must match exactly, in fixed-point units, and null means that no such
        // line exists.
        const line_t* findLine(const Fixed x1, const Fixed y1, const Fixed x2, const Fixed y2) const {
            for (uint32_t i = 0; i < gNumLines; ++i) {
                const line_t& line = gpLines[i];
                if ((line.v1.x == x1 && line.v1.y == y1 && line.v2.x == x2 && line.v2.y == y2) ||
                    (line.v1.x == x2 && line.v1.y == y2 && line.v2.x == x1 && line.v2.y == y1)) {
                    return &line;
                }
            }
            return nullptr;
        }

        MapCompiler::CompiledMap mMap;
        std::unique_ptr<MapCompiler::CompiledMapSource> mpSource;
        std::vector<mobj_t*> mThings;
    };

    std::vector<line_t*> gVisitedLines;
    std::vector<mobj_t*> gVisitedThings;

    bool recordLine(line_t& line) noexcept {
        gVisitedLines.push_back(&line);
        return true;
    }

    // Clears the thing's links while the search is standing on it, so the search has to read the
    // next thing before it makes the call.
    bool recordThingAndUnlink(mobj_t& thing) noexcept {
        gVisitedThings.push_back(&thing);
        UnsetThingPosition(thing);
        return true;
    }

    // Returning false ends the search, which BlockThingsIterator() passes on as its own result.
    bool stopAtFirstThing(mobj_t& thing) noexcept {
        gVisitedThings.push_back(&thing);
        return false;
    }

    // Cells are numbered row by row, which is why a cell's column is its number % gBlockMapWidth
    // and its row is the number / gBlockMapWidth.
    uint32_t cellOf(const Fixed x, const Fixed y) {
        return getBlockMapCellY(y) * gBlockMapWidth + getBlockMapCellX(x);
    }
}

TEST_F(BlockMapTest, LinesAreVisitedOncePerSearch) {
    // Find a line listed in two cells
    line_t* pShared = nullptr;
    uint32_t cellA = 0, cellB = 0;

    for (uint32_t c = 0; c < gBlockMapWidth * gBlockMapHeight && !pShared; ++c) {
        // Each cell's list ends with a null pointer. The test on pShared in the loop conditions
        // leaves the outer loops once the innermost has found a match.
        for (line_t** ppLine = gpBlockMapLineLists[c]; *ppLine && !pShared; ++ppLine) {
            // Starting after c avoids comparing a cell with itself, where every line would match.
            for (uint32_t d = c + 1; d < gBlockMapWidth * gBlockMapHeight && !pShared; ++d) {
                for (line_t** ppOther = gpBlockMapLineLists[d]; *ppOther; ++ppOther) {
                    if (*ppOther == *ppLine) {
                        pShared = *ppLine;
                        cellA = c;
                        cellB = d;
                        break;
                    }
                }
            }
        }
    }

    ASSERT_NE(pShared, nullptr);
    const auto countVisits = [&](const uint32_t cell) {
        gVisitedLines.clear();
        EXPECT_TRUE(BlockLinesIterator(cell % gBlockMapWidth, cell / gBlockMapWidth, recordLine));
        return std::count(gVisitedLines.begin(), gVisitedLines.end(), pShared);
    };

    // A line visited under the current gValidCount is skipped when another cell lists it too.
    // Raising the count starts a new search, so the same line is seen again from cellB after the
    // second increment.
    gValidCount += 1;
    EXPECT_EQ(countVisits(cellA), 1);
    EXPECT_EQ(countVisits(cellB), 0);
    gValidCount += 1;
    EXPECT_EQ(countVisits(cellB), 1);

    // Outside the block map: nothing is visited and the search goes on
    gVisitedLines.clear();
    EXPECT_TRUE(BlockLinesIterator(gBlockMapWidth, 0, recordLine));
    EXPECT_TRUE(BlockLinesIterator(0, gBlockMapHeight, recordLine));
    // Cell coordinates are unsigned, so a column of -1, left of the map, arrives as UINT32_MAX and
    // fails the same upper bound check.
    EXPECT_TRUE(BlockLinesIterator(UINT32_MAX, 0, recordLine));
    EXPECT_TRUE(gVisitedLines.empty());
}

TEST_F(BlockMapTest, ThingLinks) {
    // Three things in one cell (the second column and row of cells) and one in no list
    const Fixed x = gBlockMapOriginX + 130 * U, y = gBlockMapOriginY + 130 * U;
    mobj_t& a = makeThing(x, y);
    mobj_t& b = makeThing(x + 10 * U, y);
    mobj_t& c = makeThing(x + 20 * U, y);
    // The two flags keep it out of the sector list and the block map, but SetThingPosition() still
    // finds its subsector.
    mobj_t& unlisted = makeThing(x + 30 * U, y, MF_NOSECTOR | MF_NOBLOCKMAP);

    for (mobj_t* p : { &a, &b, &c, &unlisted }) {
        SetThingPosition(*p);
    }

    sector_t& room = *a.subsector->sector;
    ASSERT_EQ(cellOf(a.x, a.y), cellOf(c.x, c.y));
    // A reference to the list's head itself, so later checks see each change made to it.
    mobj_t*& cellHead = gpBlockMapThingLists[cellOf(a.x, a.y)];
    // New things go in at the head, so the lists run c, b, a.
    EXPECT_EQ(room.thinglist, &c);
    EXPECT_EQ(cellHead, &c);
    EXPECT_EQ(unlisted.subsector, a.subsector);

    // Unlinking from the middle and from the head
    UnsetThingPosition(b);
    // With b gone its neighbours are joined: this looks at the sector list forwards, and the next
    // check at the block map list backwards.
    EXPECT_EQ(c.snext, &a);
    EXPECT_EQ(a.bprev, &c);
    UnsetThingPosition(c);
    EXPECT_EQ(room.thinglist, &a);
    EXPECT_EQ(cellHead, &a);
    EXPECT_EQ(a.sprev, nullptr);
    UnsetThingPosition(unlisted);

    // The callback may unlink the thing it is given; the search still sees every thing once
    SetThingPosition(b);
    SetThingPosition(c);
    gVisitedThings.clear();
    EXPECT_TRUE(BlockThingsIterator(getBlockMapCellX(a.x), getBlockMapCellY(a.y), recordThingAndUnlink));
    // Linking b and then c again in front of a restores the order c, b, a, and the search follows
    // it although each thing is unlinked as it is visited.
    EXPECT_EQ(gVisitedThings, (std::vector<mobj_t*>{ &c, &b, &a }));
    EXPECT_EQ(cellHead, nullptr);
    EXPECT_EQ(room.thinglist, nullptr);

    SetThingPosition(a);
    SetThingPosition(b);
    gVisitedThings.clear();
    EXPECT_FALSE(BlockThingsIterator(getBlockMapCellX(a.x), getBlockMapCellY(a.y), stopAtFirstThing));
    EXPECT_EQ(gVisitedThings.size(), 1u);
    UnsetThingPosition(a);
    UnsetThingPosition(b);
}

TEST_F(BlockMapTest, ThingsOutsideTheBlockMapAreLinkedIntoTheirSectorOnly) {
    // Left of and below the block map origin: the cell index is huge and fails the range check
    mobj_t& outside = makeThing(gBlockMapOriginX - 10 * U, gBlockMapOriginY - 10 * U);
    SetThingPosition(outside);
    EXPECT_EQ(outside.subsector->sector->thinglist, &outside);
    EXPECT_EQ(outside.bnext, nullptr);

    // Looks at every cell, so a thing put into a wrong one would be noticed too.
    for (uint32_t i = 0; i < gBlockMapWidth * gBlockMapHeight; ++i) {
        EXPECT_EQ(gpBlockMapThingLists[i], nullptr);
    }

    UnsetThingPosition(outside);
    EXPECT_EQ(outside.subsector->sector->thinglist, nullptr);
}

TEST_F(BlockMapTest, LineOpenings) {
    // A one-sided wall, the closed door's edge, and the step's edge (its 32-unit gap above 64)
    const line_t* const pWall = findLine(0, 0, 0, 512 * U);
    const line_t* const pDoor = findLine(512 * U, 192 * U, 512 * U, 320 * U);
    const line_t* const pStep = findLine(200 * U, 200 * U, 200 * U, 260 * U);
    ASSERT_TRUE(pWall && pDoor && pStep);
    // The gap runs from the higher floor to the lower ceiling. For the step that is 96 - 64 = 32
    // units, for the door 0 - 0 = 0, and a one-sided wall has none.
    EXPECT_EQ(LineOpening(*pWall), 0u);
    EXPECT_EQ(LineOpening(*pDoor), 0u);
    EXPECT_EQ(LineOpening(*pStep), (uint32_t) (32 * U));

    // Sectors that do not overlap give a large unsigned gap, not 0
    gpSectors[2].floorheight = 200 * U;
    gpSectors[2].ceilingheight = 300 * U;
    EXPECT_EQ(LineOpening(*pStep), (uint32_t) (128 * U - 200 * U));
}

TEST(MapUtilIntercept, InterceptVector) {
    struct Case {
        const char* name;
        vector_t first, second;
        // How far along the first vector the second one crosses it, where U is the whole length.
        // The value is not limited to that length: a crossing at x 20 on a vector 10 long gives 2
        // * U. Parallel vectors give a raw -1, not -U.
        Fixed expected;
    };
    const Case CASES[] = {
        { "parallel", { 0, 0, 10 * U, 0 }, { 0, 5 * U, 20 * U, 0 }, -1 },
        { "at the midpoint", { 0, 0, 10 * U, 0 }, { 5 * U, -5 * U, 0, 10 * U }, U / 2 },
        { "at the start", { 0, 0, 10 * U, 0 }, { 0, -5 * U, 0, 10 * U }, 0 },
        { "beyond the end", { 0, 0, 10 * U, 0 }, { 20 * U, -5 * U, 0, 10 * U }, 2 * U },
        // Far apart: the products of integer parts no longer fit in 32 bits
        { "far, a quarter along", { -16000 * U, 0, 32000 * U, 0 }, { -8000 * U, -16000 * U, 0, 32000 * U }, U / 4 },
        { "far, crossing diagonal",
          { -16000 * U, -16000 * U, 32000 * U, 32000 * U },
          { -16000 * U, 16000 * U, 32000 * U, -32000 * U },
          U / 2 },
    };

    for (const Case& c : CASES) {
        EXPECT_EQ(InterceptVector(c.first, c.second), c.expected) << c.name;
    }
}

TEST(MapUtilIntercept, MakeVector) {
    line_t line = {};
    line.v1 = { -30000 * U, 100 * U };
    line.v2 = { 30000 * U, -200 * U };
    vector_t v;
    MakeVector(line, v);
    EXPECT_EQ(v.x, -30000 * U);
    EXPECT_EQ(v.y, 100 * U);
    // A 16.16 number holds whole parts up to 32767, so 60000 wraps to -5536. The expected value is
    // computed in unsigned arithmetic, where wrapping is well defined.
    EXPECT_EQ((uint32_t) v.dx, (uint32_t) 60000 * (uint32_t) U);    // Wraps as on the console
    EXPECT_EQ(v.dy, -300 * U);
}
