// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoTextureNames.h"

#include "DemoTextureArt.h"

#include <string>

namespace DemoTextureNames {
    // Hands out wall numbers from one running counter, so the order of the calls is the numbering.
    // It has to match the order in which makeWalls() in DemoTextures.cpp builds its pictures; a
    // group added or resized here must change there too. Flats get explicit numbers.
    static MapCompiler::TextureNames makeNames() {
        MapCompiler::TextureNames names;
        uint32_t num = 0;

        auto addWalls = [&](const char* const pName, const uint32_t count) {
            for (uint32_t i = 1; i <= count; ++i) {
                names.walls[pName + std::to_string(i)] = num++;
            }
        };

        addWalls("BRICK", 8);
        addWalls("STONE", 8);
        addWalls("METAL", 8);
        addWalls("TECH", 6);
        addWalls("SKY", 3);
        addWalls("WOOD", 6);

        // An ON name lies five above its OFF name: SW1OFF is 39 and SW1ON 44. The counter advances
        // only over the OFF half.
        for (uint32_t i = 1; i <= 5; ++i) {
            names.walls["SW" + std::to_string(i) + "OFF"] = num;
            names.walls["SW" + std::to_string(i) + "ON"] = num + 5;
            ++num;
        }

        // Steps over the ON numbers 44 to 48 given out in the loop, so that DOOR1 becomes 49.
        num += 5;
        addWalls("DOOR", 8);
        addWalls("MARBLE", 8);
        addWalls("PIPES", 7);
        names.walls["SW6OFF"] = num++;
        names.walls["SW6ON"] = num++;

        for (const std::string& name : DemoTextureArt::themeWallNames()) {
            names.walls[name] = num++;
        }

        names.flats["FLOOR1"] = 0;
        names.flats["FLOOR2"] = 1;
        names.flats["GRATE1"] = 2;
        names.flats["ROCK1"] = 3;

        for (uint32_t i = 0; i < 3; ++i) {
            names.flats["WATER" + std::to_string(i + 1)] = 4 + i;
        }

        // 7 to 32 cycle through six kinds of flat
        const char* const KINDS[6] = { "TILE", "LIGHT", "ROCK", "PLATE", "WOODF", "GRATE" };
        uint32_t kindCounts[6] = { 0, 0, 1, 0, 0, 1 };    // ROCK1 and GRATE1 are above

        // The remainder picks the kind and must agree with the switch in makeFlats(). Flat 7 gives
        // 1, LIGHT1; flat 8 gives 2, and as that count starts at 1, ROCK2.
        for (uint32_t flat = 7; flat < 33; ++flat) {
            const uint32_t kind = flat % 6;
            names.flats[KINDS[kind] + std::to_string(++kindCounts[kind])] = flat;
        }

        for (uint32_t i = 0; i < 4; ++i) {
            names.flats["SLIME" + std::to_string(i + 1)] = 33 + i;
            names.flats["LAVA" + std::to_string(i + 1)] = 37 + i;
        }

        uint32_t flat = 41;

        for (const std::string& name : DemoTextureArt::themeFlatNames()) {
            names.flats[name] = flat++;
        }

        return names;
    }

    const MapCompiler::TextureNames& get() {
        // Built on the first call and kept until the program ends, so the returned reference stays
        // valid.
        static const MapCompiler::TextureNames NAMES = makeNames();
        return NAMES;
    }
}
