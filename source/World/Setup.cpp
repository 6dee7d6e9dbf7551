// SPDX-License-Identifier: GPL-2.0-or-later
#include "World/Setup.h"

#include "Base/Endian.h"
#include "Base/FatalErrors.h"
#include "Base/Random.h"
#include "World/Game.h"
#include "Data/GameDataFS.h"
#include "Data/Resources.h"
#include "World/Thinkers.h"
#include "Base/ZorvRez.h"
#include "GFX/Sprites.h"
#include "GFX/Textures.h"
#include "Map/MapData.h"
#include "Map/MapRecords.h"
#include "World/Specials.h"
#include "World/Switch.h"
#include "Things/MapObj.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

// Builds a playable level from its map number and takes it down again. SetupLevel runs the steps
// in an order they depend on: the map data must be loaded before GroupLines can link lines to
// sectors, and the sky must be chosen before PreloadWalls decodes it. The texture choice is kept
// apart in getTexturesToPreload, which works on the loaded sides and sectors and just returns
// lists. Bad level data ends the program with a message instead of leaving a half-built level.
// ReleaseMapMemory undoes the work, world objects first.
line_t** gppLineArrayBuffer;
uint32_t gSkyTextureNum;

// UINT32_MAX ends the table; preloadSprites runs until it meets that entry, so it must stay last.
const uint32_t PRELOAD_TABLE[] = { rSPR_ZOMBIE,    rSPR_SHOTGUY,     rSPR_IMP,        rSPR_DEMON,   rSPR_CACODEMON,
                                   rSPR_LOSTSOUL,  rSPR_BARON,       rSPR_OURHEROBDY, rSPR_BARREL,  rSPR_SHOTGUN,
                                   rSPR_CLIP,      rSPR_SHELLS,      rSPR_STIMPACK,   rSPR_MEDIKIT, rSPR_GREENARMOR,
                                   rSPR_BLUEARMOR, rSPR_HEALTHBONUS, rSPR_ARMORBONUS, rSPR_BLUD,    rSPR_PUFF,
                                   UINT32_MAX };

static constexpr uint32_t PLAYER_START_THING_TYPE = 1;

static void addToBox(Fixed box[4], const Fixed x, const Fixed y) noexcept {
    if (x < box[BOXLEFT]) {
        box[BOXLEFT] = x;
    } else if (x > box[BOXRIGHT]) {
        box[BOXRIGHT] = x;
    }

    if (y < box[BOXBOTTOM]) {
        box[BOXBOTTOM] = y;
    } else if (y > box[BOXTOP]) {
        box[BOXTOP] = y;
    }
}

// Clearing the pointer makes a second call harmless, as GroupLines relies on when no level came
// before.
void freeLineArrayBuffer() noexcept {
    std::free(gppLineArrayBuffer);
    gppLineArrayBuffer = nullptr;
}

// Works in two passes: the first counts the lines of each sector to size one shared buffer, the
// second fills it. The counts are added to what linecount already holds, so it must be 0 on entry,
// as for freshly loaded map data.
void GroupLines() noexcept {
    freeLineArrayBuffer();
    uint32_t total = 0;

    for (uint32_t i = gNumLines; i-- > 0;) {
        line_t& line = gpLines[i];
        line.frontsector->linecount += 1;
        total += 1;

        // A line with the same sector on both sides counts once, matching the fill pass below,
        // which also stores it once. If the two passes disagreed, the buffer would be too small or
        // linecount wrong.
        if (line.backsector && (line.backsector != line.frontsector)) {
            line.backsector->linecount += 1;
            total += 1;
        }
    }

    // At least one slot is requested, since malloc may return null for size 0 and that would be
    // taken for lack of memory.
    gppLineArrayBuffer = (line_t**) std::malloc(std::max<size_t>(total, 1) * sizeof(line_t*));

    if (!gppLineArrayBuffer) {
        FatalErrors::outOfMemory();
    }

    line_t** ppNextFree = gppLineArrayBuffer;

    for (uint32_t s = gNumSectors; s-- > 0;) {
        sector_t& sector = gpSectors[s];
        // Starts inside out, with the minimums at FRACMAX and the maximums at FRACMIN, so that the
        // line ends replace them.
        Fixed box[4] = { FRACMIN, FRACMAX, FRACMAX, FRACMIN };
        sector.lines = ppNextFree;

        for (uint32_t i = gNumLines; i-- > 0;) {
            line_t& line = gpLines[i];

            if ((line.frontsector == &sector) || (line.backsector == &sector)) {
                *ppNextFree++ = &line;
                addToBox(box, line.v1.x, line.v1.y);
                addToBox(box, line.v2.x, line.v2.y);
            }
        }

        // No line was stored, so the box still holds its start values and has no centre. The
        // sector's list pointer then marks no entry of its own, and its linecount is 0.
        if (ppNextFree == sector.lines) {
            sector.SoundX = 0;
            sector.SoundY = 0;
        } else {
            // 64-bit sums: the halves of a box that spans most of the map do not fit in 32 bits
            sector.SoundX = (Fixed) (((int64_t) box[BOXLEFT] + box[BOXRIGHT]) / 2);
            sector.SoundY = (Fixed) (((int64_t) box[BOXBOTTOM] + box[BOXTOP]) / 2);
        }

        // Widened by MAXRADIUS, so that things whose centre lies just outside the sector but which
        // reach into it are covered. The sums are in 64 bits because a box edge near the limits
        // would overflow.
        const int64_t top = (int64_t) box[BOXTOP] - gBlockMapOriginY + MAXRADIUS;
        const int64_t bottom = (int64_t) box[BOXBOTTOM] - gBlockMapOriginY - MAXRADIUS;
        const int64_t right = (int64_t) box[BOXRIGHT] - gBlockMapOriginX + MAXRADIUS;
        const int64_t left = (int64_t) box[BOXLEFT] - gBlockMapOriginX - MAXRADIUS;
        // Upper edges get one cell more and are clamped to the map size; lower edges below the
        // origin become 0, because the fields are unsigned.
        sector.blockbox[BOXTOP] = (uint32_t) std::clamp<int64_t>((top >> MAPBLOCKSHIFT) + 1, 0, gBlockMapHeight);
        sector.blockbox[BOXBOTTOM] = (bottom < 0) ? 0 : (uint32_t) (bottom >> MAPBLOCKSHIFT);
        sector.blockbox[BOXRIGHT] = (uint32_t) std::clamp<int64_t>((right >> MAPBLOCKSHIFT) + 1, 0, gBlockMapWidth);
        sector.blockbox[BOXLEFT] = (left < 0) ? 0 : (uint32_t) (left >> MAPBLOCKSHIFT);
    }
}

// Maps 1 to 8 give 32, 9 to 17 give 33 and 18 to 23 give 34. Map 24 goes back to 32 and has to be
// tested first, or it would fall under the last group.
uint32_t getSkyResourceNum(const uint32_t gameMap) noexcept {
    if ((gameMap == 24) || (gameMap <= 8))
        return 32;

    return (gameMap > 17) ? 34 : 33;
}

void getTexturesToPreload(
    const uint32_t mapNum,
    const uint32_t numWallTextures,
    const uint32_t numFlatTextures,
    std::vector<uint32_t>& walls,
    std::vector<uint32_t>& flats) noexcept {
    // One array of marks serves walls and then flats, hence the larger of the two sizes. Marking
    // removes duplicates, and reading the marks in order gives ascending lists.
    std::vector<uint8_t> marks(std::max(numWallTextures, numFlatTextures), 0);
    walls.clear();
    flats.clear();

    for (uint32_t i = 0; i < gNumSides; ++i) {
        const side_t& side = gpSides[i];

        for (const uint32_t texNum : { side.toptexture, side.midtexture, side.bottomtexture }) {
            if (texNum < numWallTextures) {
                marks[texNum] = 1;
            }
        }
    }

    // A used switch needs its other state too; a disc may lack either of them
    for (uint32_t i = 0; i < gNumSwitches; ++i) {
        // Switch textures sit in pairs, and i ^ 1 is the other one of the pair: 6 gives 7 and 7
        // gives 6.
        const uint32_t texNum = gSwitchList[i];
        const uint32_t partner = gSwitchList[i ^ 1];

        if ((texNum < numWallTextures) && (partner < numWallTextures) && marks[texNum]) {
            marks[partner] = 1;
        }
    }

    for (uint32_t i = 0; i < numWallTextures; ++i) {
        if (marks[i]) {
            walls.push_back(i);
        }
    }

    // The wall marks must go, or flats with the same numbers would be listed too.
    std::fill(marks.begin(), marks.end(), 0);

    for (uint32_t i = 0; i < gNumSectors; ++i) {
        const sector_t& sector = gpSectors[i];

        if (sector.FloorPic >= numFlatTextures) {
            FatalErrors::errorWithFormat(
                "ERROR: The level data of map %u is damaged: sector %u has floor flat %u, but there are only %u flats!",
                mapNum,
                i,
                sector.FloorPic,
                numFlatTextures);
        }

        marks[sector.FloorPic] = 1;

        // Unlike a floor, a ceiling number beyond the flats is no error; it is passed over and
        // must not index the marks.
        if (sector.CeilingPic < numFlatTextures) {
            marks[sector.CeilingPic] = 1;
        }
    }

    // A used animation needs all its frames; an animation the disc lacks frames of is skipped
    for (uint32_t i = 0; i < gNumFlatAnims; ++i) {
        const anim_t& anim = gFlatAnims[i];

        // The last frame decides whether an animation is in use: with frames 4 to 7, a sector
        // showing 7 marks all four. The range test stands first because it guards the access to
        // marks.
        if ((anim.LastPicNum < numFlatTextures) && (anim.BasePic <= anim.LastPicNum) && marks[anim.LastPicNum]) {
            for (uint32_t pic = anim.BasePic; pic <= anim.LastPicNum; ++pic) {
                marks[pic] = 1;
            }
        }
    }

    for (uint32_t i = 0; i < numFlatTextures; ++i) {
        if (marks[i]) {
            flats.push_back(i);
        }
    }
}

void setSkyTextureNum(const uint32_t gameMap) noexcept {
    const uint32_t skyResourceNum = getSkyResourceNum(gameMap);
    const uint32_t firstWall = Textures::getFirstWallTexResourceNum();
    const uint32_t numWalls = Textures::getNumWallTextures();

    // The first test keeps the unsigned subtraction in the second from wrapping. With walls
    // starting at resource 30, sky 33 becomes wall texture 3.
    if ((skyResourceNum < firstWall) || (skyResourceNum - firstWall >= numWalls)) {
        FatalErrors::errorWithFormat(
            "ERROR: The sky of map %u is resource %u, which is not one of the %u wall textures (from resource %u)!",
            gameMap,
            skyResourceNum,
            numWalls,
            firstWall);
    }

    gSkyTextureNum = skyResourceNum - firstWall;
}

void PreloadWalls(const uint32_t mapNum) noexcept {
    std::vector<uint32_t> walls, flats;
    getTexturesToPreload(mapNum, Textures::getNumWallTextures(), Textures::getNumFlatTextures(), walls, flats);

    for (const uint32_t texNum : walls) {
        Textures::loadWall(texNum);
    }

    // The sky is loaded by itself because no side has to name it. gSkyTextureNum must already be
    // set for this map.
    Textures::loadWall(gSkyTextureNum);

    for (const uint32_t texNum : flats) {
        Textures::loadFlat(texNum);
    }
}

void P_SpawnMapThings(const uint32_t mapNum) noexcept {
    const uint32_t resourceNum = getMapResourceNum(mapNum, ML_THINGS);
    const Resource* const pResource = Resources::load(resourceNum);
    // The records are copied out first: spawning may not keep the resource's memory alive
    std::vector<mapthing_t> things;
    std::string error;

    if (!readMapThings(pResource->pData, pResource->size, things, error)) {
        const std::string problem = "the level data of map " + std::to_string(mapNum) +
            " is damaged (things, resource " + std::to_string(resourceNum) + "): " + error;
        GameDataFS::fatalDataError(problem.c_str());
    }

    // The records now live in the vector and the error text has been dealt with, so the resource
    // is no longer needed.
    Resources::free(resourceNum);
    bool bHasPlayerStart = false;

    // The whole list is searched before the first spawn, so a map without a start is reported
    // before any of its things exist.
    for (const mapthing_t& thing : things) {
        bHasPlayerStart |= (thing.type == PLAYER_START_THING_TYPE);
    }

    if (!bHasPlayerStart) {
        FatalErrors::errorWithFormat("ERROR: Map %u has no player start (thing type 1)!", mapNum);
    }

    for (const mapthing_t& thing : things) {
        SpawnMapThing(thing);
    }
}

static void preloadSprites() noexcept {
    for (const uint32_t* pNum = PRELOAD_TABLE; *pNum != UINT32_MAX; ++pNum) {
        // A missing sprite is reported when it is first needed
        if (Resources::get(*pNum)) {
            Resources::loadData(*pNum);
            Resources::release(*pNum);
        }
    }
}

// The map number is checked before anything is changed. The counters are cleared ahead of the
// spawning steps, so that whatever those add is kept. InitThinkers comes before mapDataInit
// because the old map objects are linked into the old level data.
void SetupLevel(const uint32_t map) noexcept {
    if (!isValidMapNum(map)) {
        FatalErrors::errorWithFormat("ERROR: There is no map %u: the maps are numbered 1 to %u!", map, NUM_MAPS);
    }

    Random::init();
    gSecretsFoundInLevel = 0;
    gItemsFoundInLevel = 0;
    gTotalKillsInLevel = 0;
    gPlayer.killcount = 0;
    gPlayer.itemcount = 0;
    gPlayer.secretcount = 0;
    InitThinkers();
    mapDataInit(map);
    GroupLines();
    P_SpawnMapThings(map);
    SpawnSpecials();
    setSkyTextureNum(map);
    PreloadWalls(map);
    preloadSprites();
    gbGamePaused = false;
}

void ReleaseMapMemory() noexcept {
    // The map objects are linked into the level data: they go first
    InitThinkers();
    // The line buffer holds pointers into the level's lines and the sectors point into the buffer,
    // so neither may be used once this has begun.
    mapDataShutdown();
    freeLineArrayBuffer();
    Textures::freeAll();
    Sprites::freeAll();
}

// Has to run before the first SetupLevel, since getTexturesToPreload reads the switch and
// animation tables.
void P_Init() noexcept {
    P_InitSwitchList();
    P_InitPicAnims();
}
