// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "MapGeometry.h"

#include <cstdint>
#include <vector>

// The block map (the lines crossing each 128-unit cell) and the reject matrix (which sectors can never
// see each other) of a level, as resource bytes
namespace MapCompiler {
    std::vector<uint8_t> makeBlockMap(const Level& level);
    std::vector<uint8_t> makeReject(const Level& level, uint32_t numSectors);
}
