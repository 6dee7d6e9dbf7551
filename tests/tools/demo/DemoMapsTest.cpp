// SPDX-License-Identifier: GPL-2.0-or-later
// Every demo map, compiled from its source, loaded through the resource file and checked
// against its source with an independent walk of the BSP
#include "demo/DemoDisc.h"
#include "demo/DemoMaps.h"
#include "demo/DemoTextureNames.h"

#include "Platform/PrefsFolder.h"
#include "World/Game.h"
#include "Game/PlayScreen.h"
#include "Data/Resources.h"
#include "Game/RunGame.h"
#include "GFX/Textures.h"
#include "Map/MapData.h"
#include "World/Setup.h"
#include "World/Specials.h"
#include "Things/Info.h"
#include "Things/MapObj.h"
#include "Things/States.h"
#include "support/DiscBytes.h"
#include "support/GameDataFolder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {
    // Compiles the demo maps from their sources and checks them in two forms: the compiled
    // records, read directly by readThings, and the level the game loads from the demo resource
    // file. SetupLevel fills global arrays and the BSP root, which checkBspAgainstSource and the
    // tests read until ReleaseMapMemory drops them. Tests that load levels first create the
    // GameDataFolder, then call Textures::init and P_Init, and finish with Textures::shutdown. The
    // last test instead goes through P_Start and P_Stop, to follow the order in which maps lead to
    // one another.
    double segSide(const seg_t& seg, const double x, const double y) {
        // Negative: right of the seg (its front), positive: left
        return (seg.v2.x - seg.v1.x) * (y - seg.v1.y) - (seg.v2.y - seg.v1.y) * (x - seg.v1.x);
    }

    // The leaf of the BSP holding (x, y), walked with exact arithmetic on the partitions
    const subsector_t* findSubsector(const double x, const double y) {
        // Nodes and leaves share one untyped pointer. isBspNodeASubSector has to be asked before
        // any cast, and a leaf pointer must pass through getActualBspNodePtr before it is used.
        const void* pNode = gpBSPTreeRoot;

        while (!isBspNodeASubSector(pNode)) {
            const node_t& node = *(const node_t*) pNode;
            // Partitions are stored in 16.16 fixed point; dividing by 65536 gives map units, which
            // a double holds exactly.
            const double px = x - node.Line.x / 65536.0, py = y - node.Line.y / 65536.0;
            const double crossValue = (node.Line.dx / 65536.0) * py - (node.Line.dy / 65536.0) * px;
            // A positive cross product means left of the partition, child 1; the right side and
            // the line itself go to child 0. For a partition from (0, 0) with dx 0 and dy 64, the
            // point (10, 0) gives 0 * 0 - 64 * 10 = -640, so child 0.
            pNode = node.Children[(crossValue > 0) ? 1 : 0];
        }

        return (const subsector_t*) getActualBspNodePtr(pNode);
    }

    double distanceToSegment(
        const MapCompiler::SourcePoint& a,
        const MapCompiler::SourcePoint& b,
        const double x,
        const double y) {
        const double dx = (double) (b.x - a.x), dy = (double) (b.y - a.y);
        // t is the place of the nearest point along the edge, clamped so that it stays between the
        // ends; a and b must differ, as their squared distance is the divisor. For an edge from
        // (0, 0) to (64, 0) and the point (80, 3), t is 1.25, clamped to 1, and the distance is
        // that to the end b, about 16.3.
        const double t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
    }

    // Tells whether a point lies within a quarter unit of an outline. There, a small rounding
    // difference could put the point in the neighbouring sector, so the random check leaves such
    // points out.
    bool isNearAnEdge(const MapCompiler::SourceMap& source, const double x, const double y) {
        for (const MapCompiler::SourceSector& sector : source.sectors) {
            for (const std::vector<MapCompiler::SourcePoint>& loop : sector.loops) {
                for (size_t i = 0; i < loop.size(); ++i) {
                    // The modulo joins the last point of a loop to its first, closing the outline.
                    if (distanceToSegment(loop[i], loop[(i + 1) % loop.size()], x, y) < 0.25)
                        return true;
                }
            }
        }

        return false;
    }

    // Reads the level currently loaded, so mapNum must be the map last given to SetupLevel; it
    // also labels failures and seeds the random points. A failed ASSERT leaves only this function,
    // and the calling test goes on.
    void checkBspAgainstSource(const MapCompiler::SourceMap& source, const uint32_t mapNum) {
        // Every seg in exactly one subsector, every subsector reached once from the root
        std::vector<uint32_t> segUses(gNumLineSegs, 0);
        std::vector<uint32_t> subsectorUses(gNumSubSectors, 0);
        // A stack of nodes still to visit replaces recursion. Both children are always pushed, so
        // a leaf reachable by two paths is counted twice.
        std::vector<const void*> toVisit = { gpBSPTreeRoot };

        while (!toVisit.empty()) {
            const void* const pNode = toVisit.back();
            toVisit.pop_back();

            if (isBspNodeASubSector(pNode)) {
                const subsector_t* const pSub = (const subsector_t*) getActualBspNodePtr(pNode);
                subsectorUses[pSub - gpSubSectors] += 1;

                for (uint32_t i = 0; i < pSub->numsublines; ++i) {
                    // A subsector's segs lie next to each other from firstline on; the pointer
                    // difference turns each into its index in the global array.
                    segUses[&pSub->firstline[i] - gpLineSegs] += 1;
                }
            } else {
                toVisit.push_back(((const node_t*) pNode)->Children[0]);
                toVisit.push_back(((const node_t*) pNode)->Children[1]);
            }
        }

        // A count of 0 means a seg no leaf holds, 2 or more a seg shared between leaves.
        for (uint32_t i = 0; i < gNumLineSegs; ++i) {
            ASSERT_EQ(segUses[i], 1u) << "map " << mapNum << " seg " << i;
        }

        for (uint32_t i = 0; i < gNumSubSectors; ++i) {
            ASSERT_EQ(subsectorUses[i], 1u) << "map " << mapNum << " subsector " << i;
        }

        // Subsectors are convex: every seg end lies on or in front of every seg of its subsector
        for (uint32_t s = 0; s < gNumSubSectors; ++s) {
            const subsector_t& sub = gpSubSectors[s];

            for (uint32_t i = 0; i < sub.numsublines; ++i) {
                for (uint32_t j = 0; j < sub.numsublines; ++j) {
                    const seg_t& a = sub.firstline[i];
                    const seg_t& b = sub.firstline[j];
                    // Dividing the cross product by the seg's length turns it into a distance in
                    // map units, so 0.01 is the same tolerance for short and long segs. Positive
                    // means behind the seg; points in front give negative values and pass at any
                    // distance. Seg ends are already in map units, unlike the 16.16 vertexes
                    // below.
                    const double length = std::hypot(a.v2.x - a.v1.x, a.v2.y - a.v1.y);
                    ASSERT_LE(segSide(a, b.v1.x, b.v1.y) / length, 0.01) << "map " << mapNum << " subsector " << s;
                    ASSERT_LE(segSide(a, b.v2.x, b.v2.y) / length, 0.01) << "map " << mapNum << " subsector " << s;
                }
            }
        }

        // Random points: the BSP leaf lies in the sector the source outlines give
        double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
        for (uint32_t i = 0; i < gNumVertexes; ++i) {
            minX = std::min(minX, gpVertexes[i].x / 65536.0);
            maxX = std::max(maxX, gpVertexes[i].x / 65536.0);
            minY = std::min(minY, gpVertexes[i].y / 65536.0);
            maxY = std::max(maxY, gpVertexes[i].y / 65536.0);
        }

        // Seeding with the map number repeats the same points on each run with the same standard
        // library, so a failure can be reproduced.
        std::mt19937 random(mapNum);
        std::uniform_real_distribution<double> randomX(minX, maxX), randomY(minY, maxY);
        uint32_t numChecked = 0;

        // Points outside every sector or too near an edge use up an attempt without being counted.
        // Reaching 3000 checks within 40000 attempts needs about one usable point in 13.
        for (uint32_t attempt = 0; (attempt < 40000) && (numChecked < 3000); ++attempt) {
            const double x = randomX(random), y = randomY(random);
            const int32_t sector = source.sectorAt(x, y);

            if ((sector < 0) || isNearAnEdge(source, x, y))
                continue;

            const subsector_t* const pSub = findSubsector(x, y);
            // The pointer difference is the loaded sector's index. It can be compared with
            // sectorAt's result only because the compiler keeps the sectors in source order.
            ASSERT_EQ(pSub->sector - gpSectors, sector) << "map " << mapNum << " point " << x << ", " << y;
            ++numChecked;
        }

        // Without this, a map where hardly any point was usable would pass almost unchecked.
        EXPECT_GE(numChecked, 3000u) << "map " << mapNum;
    }
}

TEST(DemoMapsTest, EveryMapLoadsAndItsBspMatchesItsSource) {
    const uint32_t numMaps = DemoMaps::numMaps();
    ASSERT_GE(numMaps, 4u);

    // A game data directory holding the demo disc's resource file
    TestSupport::GameDataFolder data(DemoDisc::buildContent().rez.build());
    Textures::init();
    P_Init();

    for (uint32_t mapNum = 1; mapNum <= numMaps; ++mapNum) {
        // The map is compiled again here for its outlines and thing records, while SetupLevel
        // loads the copy in the resource file. The checks hold only if both are the same map.
        const MapCompiler::CompiledMap map = DemoMaps::compile(mapNum);
        SetupLevel(mapNum);
        EXPECT_EQ(gNumSectors, map.source.sectors.size());
        checkBspAgainstSource(map.source, mapNum);

        // Every texture the level shows is decoded, with the sky and all frames of used animations
        for (uint32_t i = 0; i < gNumSides; ++i) {
            for (const uint32_t texNum : { gpSides[i].toptexture, gpSides[i].midtexture, gpSides[i].bottomtexture }) {
                // A number at or past the texture count names no wall texture, so that part of the
                // side has nothing to decode.
                if (texNum < Textures::getNumWallTextures()) {
                    EXPECT_NE(Textures::getWall(texNum)->data.pPixels, nullptr)
                        << "map " << mapNum << " wall " << texNum;
                }
            }
        }

        EXPECT_NE(Textures::getWall(gSkyTextureNum)->data.pPixels, nullptr);

        for (uint32_t i = 0; i < gNumSectors; ++i) {
            EXPECT_NE(Textures::getFlat(gpSectors[i].FloorPic)->data.pPixels, nullptr)
                << "map " << mapNum << " sector " << i;

            for (uint32_t a = 0; a < gNumFlatAnims; ++a) {
                // An animated floor is recognised by the last frame of its animation; then all
                // frames from BasePic to LastPicNum, both included, must be decoded.
                if (gpSectors[i].FloorPic == gFlatAnims[a].LastPicNum) {
                    for (uint32_t pic = gFlatAnims[a].BasePic; pic <= gFlatAnims[a].LastPicNum; ++pic) {
                        EXPECT_NE(Textures::getFlat(pic)->data.pPixels, nullptr)
                            << "map " << mapNum << " animation frame " << pic;
                    }
                }
            }
        }

        // Each map has a player start (thing type 1)
        const std::vector<uint8_t>& things = map.resources[ML_THINGS];
        bool bHasStart = false;
        // The records start after the 4-byte count and take 20 bytes each. The type is a
        // big-endian word at byte 12, so type 1 reads as bytes 0, 0, 0, 1.
        for (size_t rec = 4; rec + 20 <= things.size(); rec += 20) {
            bHasStart |= (things[rec + 12] == 0) && (things[rec + 13] == 0) && (things[rec + 14] == 0) &&
                (things[rec + 15] == 1);
        }
        EXPECT_TRUE(bHasStart) << "map " << mapNum;

        // The checks after this show that the level's data and decoded textures are gone. That
        // also keeps the next map honest: its textures cannot pass merely because this map left
        // them decoded.
        ReleaseMapMemory();
        EXPECT_EQ(Resources::getData(getMapResourceNum(mapNum, ML_REJECT)), nullptr);
        EXPECT_EQ(gppLineArrayBuffer, nullptr);
        EXPECT_EQ(Textures::getWall(gSkyTextureNum)->data.pPixels, nullptr);
    }

    Textures::shutdown();
}

TEST(DemoMapsTest, TextureNamesCoverTheDiscTextures) {
    const MapCompiler::TextureNames& names = DemoTextureNames::get();
    TestSupport::GameDataFolder data(DemoDisc::buildContent().rez.build());

    // Resource 1: wall texture count, first wall resource, flat count, first flat resource
    const std::byte* const pInfo = Resources::loadData(1);
    const uint32_t numWalls = DiscBytes::getBE32(pInfo), firstWall = DiscBytes::getBE32(pInfo + 4),
                   numFlats = DiscBytes::getBE32(pInfo + 8);

    // The name table and the disc's texture information must agree on the counts, and the loops
    // below keep each named number inside its range.
    EXPECT_EQ(names.walls.size(), numWalls);
    EXPECT_EQ(names.flats.size(), numFlats);
    for (const auto& [name, num] : names.walls) EXPECT_LT(num, numWalls) << name;
    for (const auto& [name, num] : names.flats) EXPECT_LT(num, numFlats) << name;

    // The numbers the game gives a meaning
    EXPECT_EQ(firstWall + names.walls.at("SKY1"), 32u);
    EXPECT_EQ(firstWall + names.walls.at("SKY3"), 34u);
    // Entry i holds the off and on textures of switch i + 1, so the last pair makes SW6OFF 72 and
    // SW6ON 73. These are wall numbers counted from the first wall, not resource numbers.
    const std::pair<uint32_t, uint32_t> SWITCHES[] = { { 39, 44 }, { 40, 45 }, { 41, 46 },
                                                       { 42, 47 }, { 43, 48 }, { 72, 73 } };
    for (uint32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(names.walls.at("SW" + std::to_string(i + 1) + "OFF"), SWITCHES[i].first);
        EXPECT_EQ(names.walls.at("SW" + std::to_string(i + 1) + "ON"), SWITCHES[i].second);
    }
    EXPECT_EQ(names.flats.at("WATER3"), 6u);
    EXPECT_EQ(names.flats.at("SLIME4"), 36u);
    EXPECT_EQ(names.flats.at("LAVA4"), 40u);
}

namespace {
    // One decoded thing record, with its position in whole map units.
    struct PlacedThing {
        uint32_t mapNum;
        uint32_t type;
        uint32_t flags;
        int32_t x, y;
    };

    // Decodes the things straight from the compiled bytes, so no level has to be loaded. Type and
    // flags lie at bytes 12 and 16 of a record, x and y at 0 and 4 in 16.16. The shift by 16
    // rounds down, also below zero: -1.5 becomes -2.
    std::vector<PlacedThing> readThings(const uint32_t mapNum, const MapCompiler::CompiledMap& map) {
        const std::vector<uint8_t>& data = map.resources[ML_THINGS];
        std::vector<PlacedThing> things;
        const uint32_t count = DiscBytes::getBE32(data, 0);

        for (uint32_t i = 0; i < count; ++i) {
            const size_t rec = 4 + i * 20;
            things.push_back({ mapNum,
                               DiscBytes::getBE32(data, rec + 12),
                               DiscBytes::getBE32(data, rec + 16),
                               (int32_t) DiscBytes::getBE32(data, rec) >> 16,
                               (int32_t) DiscBytes::getBE32(data, rec + 4) >> 16 });
        }

        return things;
    }
}

TEST(DemoMapsTest, EveryMapSlotHasOnePlayerStartAndTheFirstFourShowEveryKindOfThing) {
    ASSERT_EQ(DemoMaps::numMaps(), 24u);
    std::vector<PlacedThing> firstFour;

    for (uint32_t mapNum = 1; mapNum <= 24; ++mapNum) {
        const std::vector<PlacedThing> things = readThings(mapNum, DemoMaps::compile(mapNum));
        EXPECT_EQ(std::count_if(things.begin(), things.end(), [](const PlacedThing& t) { return t.type == 1; }), 1)
            << "map " << mapNum;

        if (mapNum <= 4) {
            firstFour.insert(firstFour.end(), things.begin(), things.end());
        }
    }

    for (uint32_t t = 0; t < NUMMOBJTYPES; ++t) {
        const uint32_t num = gMObjInfo[t].zorvednum;
        if (num == NOT_PLACED)
            continue;
        EXPECT_TRUE(std::any_of(
            firstFour.begin(),
            firstFour.end(),
            [&](const PlacedThing& p) {
                // A placement counts only if it appears on at least one skill and is not reserved
                // for deathmatch, so a player alone can meet it.
                return (p.type == num) && ((p.flags & (MTF_EASY | MTF_NORMAL | MTF_HARD)) != 0) &&
                    !(p.flags & MTF_DEATHMATCH);
            }))
            << "thing type " << num << " is placed nowhere on maps 1 to 4";
    }

    const auto anyWith = [&](auto&& predicate) { return std::any_of(firstFour.begin(), firstFour.end(), predicate); };
    // These three compare the whole flag word: a thing must be on that one skill and carry no
    // other flag. The two checks after them test a single bit and accept others beside it.
    EXPECT_TRUE(anyWith([](const PlacedThing& p) { return p.flags == MTF_EASY; }));
    EXPECT_TRUE(anyWith([](const PlacedThing& p) { return p.flags == MTF_NORMAL; }));
    EXPECT_TRUE(anyWith([](const PlacedThing& p) { return p.flags == MTF_HARD; }));
    EXPECT_TRUE(anyWith([](const PlacedThing& p) { return (p.flags & MTF_AMBUSH) != 0; }));
    EXPECT_TRUE(anyWith([](const PlacedThing& p) { return (p.flags & MTF_DEATHMATCH) != 0; }));
}

TEST(DemoMapsTest, EveryMapHasAnExitASecretAndMonstersOnEverySkill) {
    TestSupport::GameDataFolder data(DemoDisc::buildContent().rez.build());
    Textures::init();
    P_Init();

    // Maps a placed thing's number back to its entry in the object table; the first entry with
    // that number decides. Numbers not in the table, such as one handled apart from it, count as
    // no monster.
    const auto isMonster = [](const uint32_t type) {
        for (uint32_t t = 0; t < NUMMOBJTYPES; ++t) {
            if (gMObjInfo[t].zorvednum == type)
                return (gMObjInfo[t].flags & MF_COUNTKILL) != 0;
        }
        return false;
    };

    for (uint32_t mapNum = 1; mapNum <= DemoMaps::numMaps(); ++mapNum) {
        const MapCompiler::CompiledMap map = DemoMaps::compile(mapNum);
        SetupLevel(mapNum);
        // Switch and walk-over exits, plain and secret
        const bool bHasExit = std::any_of(gpLines, gpLines + gNumLines, [](const line_t& line) {
            return (line.special == 11) || (line.special == 51) || (line.special == 52) || (line.special == 124);
        });
        const bool bHasSecret = std::any_of(gpSectors, gpSectors + gNumSectors, [](const sector_t& sector) {
            return sector.special == 9;
        });
        EXPECT_TRUE(bHasExit) << "map " << mapNum;
        EXPECT_TRUE(bHasSecret) << "map " << mapNum;
        // The level can go here, since the skill checks below read the compiled map's own bytes.
        ReleaseMapMemory();

        for (const uint32_t skillFlag : { MTF_EASY, MTF_NORMAL, MTF_HARD }) {
            const std::vector<PlacedThing> things = readThings(mapNum, map);
            EXPECT_TRUE(std::any_of(
                things.begin(),
                things.end(),
                [&](const PlacedThing& p) {
                    // The flags are bits, so one monster placed on several skills satisfies each
                    // of them; deathmatch things do not help.
                    return isMonster(p.type) && (p.flags & skillFlag) && !(p.flags & MTF_DEATHMATCH);
                }))
                << "map " << mapNum << " skill flag " << skillFlag;
        }
    }

    Textures::shutdown();
}

TEST(DemoMapsTest, DarkSectorsHoldShadowAndFullBrightThings) {
    TestSupport::GameDataFolder data(DemoDisc::buildContent().rez.build());
    Textures::init();
    P_Init();
    // The skill is chosen before SetupLevel, so that the things spawned are those placed for hard.
    G_InitNew(sk_hard, 3);
    SetupLevel(3);
    bool bShadowInDark = false, bBrightInDark = false;

    // Walks the live objects, not the thing records, because the shadow flag and the full-bright
    // frame belong to the object and its current state. No tick has run, so these are the states
    // things spawn in.
    forEachMObj([&](const mobj_t& mobj) noexcept {
        // Dark means a light level below 100. The return leaves only the lambda, and the walk goes
        // on with the next object.
        if (mobj.subsector->sector->lightlevel >= 100)
            return;
        bShadowInDark |= ((mobj.flags & MF_SHADOW) != 0);
        bBrightInDark |= ((mobj.state->SpriteFrame & FF_FULLBRIGHT) != 0);
    });

    EXPECT_TRUE(bShadowInDark);
    EXPECT_TRUE(bBrightInDark);
    ReleaseMapMemory();
    Textures::shutdown();
}

TEST(DemoMapsTest, TheLevelSequenceRunsEndToEnd) {
    // Every level of a game started on map 1 loads and spawns its player, completed one after the
    // other; a secret exit from map 3 leads to map 24 and back to map 4
    TestSupport::GameDataFolder data(DemoDisc::buildContent().rez.build());
    Textures::init();
    P_Init();
    // gMaxLevel is global and rises as the levels are completed, so its value is kept and put back
    // for tests that run later in this process.
    const uint32_t oldMaxLevel = gMaxLevel;

    // A higher level reached is saved at once: into a folder of the test's own
    TestSupport::TempDir configDir;
    PrefsFolder::setOverride(configDir.path().string());
    G_InitNew(sk_medium, 1);
    std::vector<uint32_t> played;

    // Loads a level, notes it and ends it at once without running any ticks. The exit is given by
    // the caller as the action, and G_LevelEnded must have run before the loop reads gNextMap.
    const auto playLevel = [&](const gameaction_e action) {
        P_Start();
        EXPECT_NE(gPlayer.mo, nullptr) << "map " << gGameMap;
        played.push_back(gGameMap);
        P_Stop();
        G_PlayerFinishLevel();
        EXPECT_EQ(G_LevelEnded(action), LevelEnd::INTERMISSION);
    };

    while (true) {
        // Map 3 is reached with two maps played and takes the secret exit. Should map 24 ever lead
        // back to map 3, four maps would have been played by then and the normal exit is taken, so
        // the two maps cannot send the loop round for ever.
        playLevel((gGameMap == 3) && (played.size() < 4) ? ga_secretexit : ga_completed);
        // Checked after playing, so the last map is itself in the list and its gNextMap is not
        // followed.
        if (gGameMap == LAST_MAP)
            break;
        gGameMap = gNextMap;
    }

    std::vector<uint32_t> expected = { 1, 2, 3, 24 };
    for (uint32_t map = 4; map <= 23; ++map) {
        expected.push_back(map);
    }

    EXPECT_EQ(played, expected);
    // Map 24 was played too, yet the highest level reached stays 23: the secret map does not count
    // towards it.
    EXPECT_EQ(gMaxLevel, 23u);
    EXPECT_NE(TestSupport::readFileText(configDir / "save.ini").find("MaxLevel = 23"), std::string::npos);
    // The level and the folder override are both process-wide, so they are undone before the test
    // ends.
    gMaxLevel = oldMaxLevel;
    PrefsFolder::setOverride("");
    Textures::shutdown();
}
