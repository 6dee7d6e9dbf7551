// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

namespace PngWriter {
    // Writes 0x00RRGGBB pixels (rows of 'stride' pixels) as an 8-bit RGB PNG
    bool writeRgb(
        const char* pFilePath,
        uint32_t width,
        uint32_t height,
        const uint32_t* pPixels,
        uint32_t stride) noexcept;

    // Writes 0xAARRGGBB pixels (rows of 'stride' pixels) as an 8-bit RGBA PNG
    bool writeRgba(
        const char* pFilePath,
        uint32_t width,
        uint32_t height,
        const uint32_t* pPixels,
        uint32_t stride) noexcept;
}
