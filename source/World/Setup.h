// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <vector>

struct line_t;

// Level start helpers

// One buffer holding every sector's list of bordering lines
extern line_t** gppLineArrayBuffer;

// Wall texture number of the current level's sky
extern uint32_t gSkyTextureNum;

// Builds each sector's line list, bounding box, sound origin and block map box.
// Frees gppLineArrayBuffer of a previous level first.
void GroupLines() noexcept;
void freeLineArrayBuffer() noexcept;

// Resource number of the sky texture of map 'gameMap': 32, 33 or 34
uint32_t getSkyResourceNum(uint32_t gameMap) noexcept;

// The wall textures and flats the loaded level needs, in ascending order: every side
// texture below the wall texture count with its switch partner, every floor and ceiling
// flat with all frames of its animation. Switches and animations naming textures the
// disc does not have are skipped. A floor flat the disc does not have ends the program.
void getTexturesToPreload(
    uint32_t mapNum,
    uint32_t numWallTextures,
    uint32_t numFlatTextures,
    std::vector<uint32_t>& walls,
    std::vector<uint32_t>& flats) noexcept;

// gSkyTextureNum for map 'gameMap'. A disc whose wall textures do not include the sky ends the program.
void setSkyTextureNum(uint32_t gameMap) noexcept;

// Decodes every wall texture and flat the loaded level needs, and the sky
void PreloadWalls(uint32_t mapNum) noexcept;

// Spawns the things of map 'mapNum' from its thing resource, in file order. A damaged thing resource,
// or a map without a player start, ends the program with an error naming the map.
void P_SpawnMapThings(uint32_t mapNum) noexcept;

// Sprite resources read into memory at level start so that their first sight does not read the disc
extern const uint32_t PRELOAD_TABLE[];

// Level start: reseed, empty the world, load the model, group the lines, spawn the things and
// specials, choose the sky, decode the textures, preload the common sprites. A map number outside
// 1 to 24 ends the program with an error.
void SetupLevel(uint32_t map) noexcept;

// Frees everything SetupLevel made: the map objects and thinkers first, then the level data
void ReleaseMapMemory() noexcept;

// Switch and flat animation tables (program start)
void P_Init() noexcept;
