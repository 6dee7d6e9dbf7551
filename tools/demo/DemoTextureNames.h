// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "discwriter/MapCompiler.h"

// The names the demo map sources use for the demo disc's wall textures and flats
// (DemoTextures.cpp draws them; the numbers here follow its tables).
//
// Walls: BRICK1-8 (0-7), STONE1-8 (8-15), METAL1-8 (16-23), TECH1-6 (24-29), SKY1-3 (30-32),
// WOOD1-6 (33-38), SW1OFF-SW5OFF (39-43), SW1ON-SW5ON (44-48), DOOR1-8 (49-56),
// MARBLE1-8 (57-64), PIPES1-7 (65-71), SW6OFF (72), SW6ON (73).
// Flats: FLOOR1 (0), FLOOR2 (1), GRATE1 (2), ROCK1 (3), WATER1-3 (4-6, animated), then
// from 7 to 32 in turn LIGHTn, ROCKn, PLATEn, WOODFn, GRATEn, TILEn, and SLIME1-4 (33-36)
// and LAVA1-4 (37-40), both animated. An animated liquid moves where the last frame is used.
namespace DemoTextureNames {
    const MapCompiler::TextureNames& get();
}
