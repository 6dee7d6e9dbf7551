// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "DemoArt.h"

#include <vector>

namespace DemoDisc {
    // The pictures of intro movie 0 ("quarn.cine") or 1 ("TessanLogo.cine"), as the disc's movie encodes them
    std::vector<DemoArt::Image> demoMovieFrames(uint32_t movie);
}
