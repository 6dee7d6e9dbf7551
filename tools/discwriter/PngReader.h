// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "CelEncoder.h"

#include <string>

namespace PngReader {
    // Any PNG as 8-bit RGBA (0xAARRGGBB). Throws WriterError naming the file on failure.
    CelEncoder::RgbaImage readRgba(const std::string& filePath);
}
