// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {
    // Compares a frame (Video::gScreenWidth x gScreenHeight pixels) with tests/FOLDER/golden/NAME.png, pixel for
    // pixel. With ZORV_UPDATE_GOLDEN=1 in the environment the picture is written instead: look at the new
    // pictures before committing them.
    void compareWithGolden(const std::string& folder, const std::string& name, const std::vector<uint32_t>& pixels);
}
