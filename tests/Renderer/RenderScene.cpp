// SPDX-License-Identifier: GPL-2.0-or-later
#include "RenderScene.h"

#include "discwriter/MapCompiler.h"
#include "discwriter/RezFileWriter.h"
#include "Renderer/Renderer_Internal.h"
#include "GFX/Sprites.h"
#include "GFX/Textures.h"
#include "GFX/Video.h"
#include "Map/MapData.h"
#include "Map/MapUtil.h"
#include "Things/MapObj.h"
#include "World/Setup.h"

#include <gtest/gtest.h>


namespace RenderScene {
    using DiscWriter::appendU16;
    using DiscWriter::appendU32;
    using DiscWriter::Bytes;

    // The colours are 1-5-5-5 with the top bit set. The strong channel is 31 against 4 in the
    // others, so classify's factor-of-two tests leave room for the renderer's lighting and
    // rounding.
    static constexpr uint16_t RED = 0x8000 | (31 << 10) | (4 << 5) | 4;
    static constexpr uint16_t GREEN = 0x8000 | (4 << 10) | (31 << 5) | 4;
    static constexpr uint16_t BLUE = 0x8000 | (4 << 10) | (4 << 5) | 31;

    uint16_t skyColumnColor(const uint32_t column) {
        // Red and green high, blue low; the low bits of red and green encode the column
        const uint32_t c = column % 16;
        // Column 6, for example, gives red 24 + 2 = 26 and green 24 + 1 = 25. Neither channel ever
        // leaves 24 to 27, so no sky colour passes for a wall or a floor.
        return (uint16_t) (0x8000 | ((24 + (c & 3)) << 10) | ((24 + (c >> 2)) << 5) | 2);
    }

    Surface classify(const uint32_t pixel) {
        const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        // Drawn pixels have a clear top byte, so a sentinel fill such as 0xDEADBEEF counts as no
        // surface.
        if (pixel & 0xFF000000u)
            return Surface::OTHER;
        if (r > 2 * g && r > 2 * b)
            return Surface::WALL;
        if (g > 2 * r && g > 2 * b)
            return Surface::FLOOR;
        if (b > 2 * r && b > 2 * g)
            return Surface::CEILING;
        // Reached only when no single channel dominates. The comparison is strict, so black falls
        // through to OTHER.
        if (r > 4 * b && g > 4 * b)
            return Surface::SKY;
        return Surface::OTHER;
    }

    static Bytes makeWallTexture(const uint32_t w, const uint32_t h, const uint16_t color) {
        Bytes out;
        for (uint32_t i = 0; i < 16; ++i) appendU16(out, color);
        // Pixels are 4-bit indices, two per byte, hence w * h / 2. All are zero, and all 16
        // palette entries hold the same colour.
        out.resize(out.size() + w * h / 2, 0x00);
        return out;
    }

    static Bytes makeSkyTexture() {
        // Column c uses palette entry c % 16; pixels are column-major, two per byte
        Bytes out;
        for (uint32_t i = 0; i < 16; ++i) appendU16(out, skyColumnColor(i));
        for (uint32_t x = 0; x < 256; ++x) {
            const uint8_t idx = (uint8_t) (x % 16);
            // Both nibbles hold the same index because the two pixels lie in one column; 160 rows
            // take 80 bytes.
            for (uint32_t y = 0; y < SKY_HEIGHT; y += 2) out.push_back((uint8_t) ((idx << 4) | idx));
        }
        return out;
    }

    static Bytes makeFlat(const uint16_t color) {
        Bytes out;
        for (uint32_t i = 0; i < 32; ++i) appendU16(out, color);
        // Here each pixel takes a whole byte, 64 x 64 in all, after a palette of 32 entries.
        out.resize(out.size() + 4096, 0);
        return out;
    }

    Scene::Scene(
        const std::string& mapSource,
        const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& extraResources) {
        const MapCompiler::TextureNames names = {
            { { "RED", WALL_RED }, { "REDSHORT", WALL_RED_SHORT } },
            { { "GREEN", FLAT_GREEN }, { "BLUE", FLAT_BLUE } },
        };

        MapCompiler::CompiledMap map;
        std::string error;
        if (!MapCompiler::compile(mapSource, "scene.map", names, map, error)) {
            ADD_FAILURE() << error;
            return;
        }

        const uint32_t type = RezFileWriter::makeType("TEST");
        RezFileWriter::Builder rez;

        Bytes info;
        appendU32(info, NUM_WALL_TEXTURES);
        appendU32(info, FIRST_WALL_RESOURCE);
        appendU32(info, NUM_FLATS);
        appendU32(info, FIRST_FLAT_RESOURCE);
        // Walls take resources 2 to 41 and the flats 42 and 43. Every wall slot gets a real
        // texture, since all of them are loaded below, and slot 30 is the sky at resource 32. The
        // loop also extends info, so info is added only afterwards.
        for (uint32_t i = 0; i < NUM_WALL_TEXTURES; ++i) {
            const uint32_t w = (i == SKY_WALL_TEX) ? 256 : 64;
            const uint32_t h = (i == SKY_WALL_TEX) ? SKY_HEIGHT : (i == WALL_RED_SHORT) ? 64 : 128;
            appendU32(info, w);
            appendU32(info, h);
            appendU32(info, 0);
            rez.add(FIRST_WALL_RESOURCE + i, type, (i == SKY_WALL_TEX) ? makeSkyTexture() : makeWallTexture(w, h, RED));
        }
        rez.add(1, type, info);
        rez.add(FIRST_FLAT_RESOURCE + FLAT_GREEN, type, makeFlat(GREEN));
        rez.add(FIRST_FLAT_RESOURCE + FLAT_BLUE, type, makeFlat(BLUE));

        for (uint32_t k = 0; k < MapCompiler::NUM_MAP_RESOURCES; ++k) {
            rez.add(getMapResourceNum(1, k), type, Bytes(map.resources[k].begin(), map.resources[k].end()));
        }

        for (const auto& [number, bytes] : extraResources) {
            rez.add(number, type, bytes);
        }

        // The folder has to be in place before the texture and sprite readers start.
        mpData = std::make_unique<TestSupport::GameDataFolder>(rez.build());
        Textures::init();
        Sprites::init();

        for (uint32_t i = 0; i < NUM_WALL_TEXTURES; ++i) Textures::loadWall(i);
        for (uint32_t i = 0; i < NUM_FLATS; ++i) Textures::loadFlat(i);

        // Tests draw straight after construction without calling loadLevel, so the sky and the map
        // data are set up here.
        gSkyTextureNum = SKY_WALL_TEX;
        mapDataInit(1);
    }

    // Undoes the constructor in reverse. The member mpData is destroyed after this body, so the
    // data folder outlasts the shutdown calls.
    Scene::~Scene() {
        mapDataShutdown();
        Sprites::shutdown();
        Textures::shutdown();
    }

    void loadLevel(const uint32_t mapNum) {
        SetupLevel(mapNum);
    }

    void unloadLevel() {
        ReleaseMapMemory();
    }

    void getPlayerStart(float& x, float& y, angle_t& angle) {
        x = fixed16ToFloat(gPlayerStarts.x);
        y = fixed16ToFloat(gPlayerStarts.y);
        angle = gPlayerStarts.angle;
    }

    Fixed getEyeZ(const float x, const float y) {
        // The map must be loaded, as the sector is looked up by position. A floor at 32 puts the
        // eye at 73.
        return PointInSubsector(floatToFixed16(x), floatToFixed16(y)).sector->floorheight + VIEWER_EYE_HEIGHT;
    }
}
