// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "MapBspBuilder.h"
#include "MapCompiler.h"
#include "MapSource.h"

// The ten level resources of a compiled map, in the game's record layouts
namespace MapCompiler {
    void writeResources(const Source& source, const Level& level, const Bsp& bsp, CompiledMap& out);
}
