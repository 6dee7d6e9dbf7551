// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

// The arena disc's data (the demo disc with the test arena as map 15), brought up from a temporary folder
// once for the whole benchmark run
namespace BenchData {
    // Starts a game on 'mapNum' as the play screen does (things spawned, nothing drawn), unless that
    // map is already loaded. The level stays loaded until the next call for another map or the end.
    void loadDemoMap(uint32_t mapNum);
}
