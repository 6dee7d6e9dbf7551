// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace PngReader {
    // Any PNG as 8-bit RGBA pixels 0xAARRGGBB, row after row
    struct Image {
        uint32_t width = 0;
        uint32_t height = 0;
        std::vector<uint32_t> pixels;
    };

    // Decodes a PNG held in memory; false with the reason in 'error' when it cannot be (bad data, or a
    // side of 0 or more than 65536 pixels)
    bool decode(const uint8_t* pData, size_t size, Image& image, std::string& error) noexcept;
}
