// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/Angle.h"
#include "Base/Fixed.h"
#include "support/FrameBufferScope.h"
#include "support/GameDataFolder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A tiny game data folder for renderer tests: a resource file holding a handful of single-colour
// textures and one map compiled from text, loaded through the game's own readers.
namespace RenderScene {
    // Wall texture names usable in map sources; the sky is wall texture SKY_WALL_TEX
    // Colours are chosen so that each surface is told apart by its dominant channel.
    constexpr uint32_t WALL_RED = 0;          // 64 x 128, red
    constexpr uint32_t WALL_RED_SHORT = 1;    // 64 x 64, red
    constexpr uint32_t FIRST_WALL_RESOURCE = 2;
    constexpr uint32_t NUM_WALL_TEXTURES = 40;
    constexpr uint32_t SKY_WALL_TEX = 32 - FIRST_WALL_RESOURCE;    // Map 1's sky is resource 32
    constexpr uint32_t SKY_HEIGHT = 160;

    constexpr uint32_t FLAT_GREEN = 0;    // Floors
    constexpr uint32_t FLAT_BLUE = 1;     // Ceilings
    constexpr uint32_t FIRST_FLAT_RESOURCE = FIRST_WALL_RESOURCE + NUM_WALL_TEXTURES;
    constexpr uint32_t NUM_FLATS = 2;

    // The sky's column c has palette colour c % 16 (all yellowish, each distinct)
    uint16_t skyColumnColor(uint32_t column);

    // Which surface a framebuffer pixel shows, by its dominant channel
    enum class Surface {
        WALL,
        FLOOR,
        CEILING,
        SKY,
        OTHER
    };
    Surface classify(uint32_t pixel);

    using FrameBufferScope = TestSupport::FrameBufferScope;

    class Scene {
    public:
        // Compiles the map source (names RED, REDSHORT, GREEN, BLUE, SKY) and loads it as map 1;
        // 'extraResources' (sprites, say) join the resource file
        explicit Scene(
            const std::string& mapSource,
            const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& extraResources = {});
        ~Scene();

    private:
        std::unique_ptr<TestSupport::GameDataFolder> mpData;
    };

    // A map of the game data loaded for viewing as the map viewer screen loads it: the level model, its
    // textures and sky, and its player start, with the eye at the viewer's height over the floor
    constexpr Fixed VIEWER_EYE_HEIGHT = 41 * FRACUNIT;
    void loadLevel(uint32_t mapNum);
    void unloadLevel();
    void getPlayerStart(float& x, float& y, angle_t& angle);
    Fixed getEyeZ(float x, float y);
}
