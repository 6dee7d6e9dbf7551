// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "DemoArt.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// What the generators of the wall textures and flats share: a texture drawn as palette indexes, and the
// palettes of material shades they draw with. A wall texture has 16 palette entries, a flat 32.
namespace DemoTextureArt {
    using DemoArt::hash;
    using DemoArt::mix;
    using DemoArt::rgb;
    using DemoArt::shade;
    using DemoArt::smoothNoise;

    // A texture as palette indexes (row-major) and its palette
    struct Indexed {
        uint32_t width = 0;
        uint32_t height = 0;
        std::vector<uint8_t> index;
        std::vector<uint32_t> palette;

        Indexed(const uint32_t w, const uint32_t h) : width(w), height(h), index((size_t) w * h, 0) {}

        // Coordinates wrap round, so that a design may run over the texture's edges and tile
        void set(const int32_t x, const int32_t y, const int32_t value) {
            index[(size_t) (((uint32_t) y % height) * width + ((uint32_t) x % width))] = (uint8_t) value;
        }

        int32_t get(const int32_t x, const int32_t y) const {
            return index[(size_t) (((uint32_t) y % height) * width + ((uint32_t) x % width))];
        }
    };

    // 'count' shades of one colour, dark to light
    inline std::vector<uint32_t>
        ramp(const uint32_t color, const uint32_t count, const int32_t darkest = 40, const int32_t lightest = 300) {
        std::vector<uint32_t> colors;

        for (uint32_t i = 0; i < count; ++i) {
            colors.push_back(shade(color, darkest + (lightest - darkest) * (int32_t) i / (int32_t) (count - 1)));
        }

        return colors;
    }

    inline int32_t clampLevel(const int32_t value, const int32_t maxLevel) {
        return std::clamp(value, 0, maxLevel);
    }

    // Noise as -range..range
    inline int32_t jitter(const int32_t x, const int32_t y, const uint32_t seed, const int32_t range) {
        return ((int32_t) hash((uint32_t) x, (uint32_t) y, seed) * (2 * range + 1)) / 256 - range;
    }

    // Wall textures: levels 0-13 of a material ramp; levels 14 and 15 are accent colours where a design has them
    constexpr int32_t WALL_TOP = 13;

    inline Indexed wallWithRamp(
        const uint32_t w,
        const uint32_t h,
        const uint32_t material,
        const uint32_t accent1 = 0,
        const uint32_t accent2 = 0) {
        Indexed t(w, h);
        t.palette = ramp(material, 14);
        t.palette.push_back(accent1 ? accent1 : shade(material, 320));
        t.palette.push_back(accent2 ? accent2 : shade(material, 340));
        return t;
    }

    // Flats: 64 x 64, levels 0-31 of a material ramp
    constexpr int32_t FLAT_TOP = 31;

    inline Indexed flatWithRamp(const uint32_t material) {
        Indexed t(64, 64);
        t.palette = ramp(material, 32, 30, 300);
        return t;
    }

    // The wall textures and flats of the episode's themes (DemoThemeTextures.cpp), numbered after the
    // first ones: each with the name the map sources give it
    struct NamedTexture {
        std::string name;
        Indexed texture;
    };

    std::vector<NamedTexture> makeThemeWalls();
    std::vector<NamedTexture> makeThemeFlats();

    // The names alone, in the same order (for the map compiler's table of names)
    const std::vector<std::string>& themeWallNames();
    const std::vector<std::string>& themeFlatNames();
}
