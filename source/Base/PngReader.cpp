// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/PngReader.h"

#include <png.h>

namespace PngReader {
    bool decode(const uint8_t* const pData, const size_t size, Image& image, std::string& error) noexcept {
        // Cleared first and filled only after a complete decode, so a failed call leaves an empty
        // image.
        image = Image();

        try {
            png_image png{};
            png.version = PNG_IMAGE_VERSION;

            if ((!pData) || (!png_image_begin_read_from_memory(&png, pData, size))) {
                error = pData ? png.message : "no data";
                return false;
            }

            // The header has been read by now; setting the format before png_image_finish_read
            // makes libpng convert whatever the PNG holds to this layout.
            png.format = PNG_FORMAT_BGRA;    // Bytes B, G, R, A: 0xAARRGGBB on a little-endian machine

            // Checked before the pixel buffer is allocated, since the header alone decides its
            // size. The read has begun, so this exit must free libpng's state.
            if ((png.width == 0) || (png.height == 0) || (png.width > 65536) || (png.height > 65536)) {
                png_image_free(&png);
                error = "the image has an unusable size";
                return false;
            }

            static_assert(PNG_IMAGE_PIXEL_SIZE(PNG_FORMAT_BGRA) == sizeof(uint32_t));
            std::vector<uint32_t> pixels((size_t) png.width * png.height);

            if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
                error = png.message;
                png_image_free(&png);
                return false;
            }

            // The bytes were written in memory order B, G, R, A
            for (uint32_t& pixel : pixels) {
                const uint8_t* const pBytes = reinterpret_cast<const uint8_t*>(&pixel);
                // Building the value from bytes gives the same result on either byte order: bytes
                // 10 20 30 FF (hex) become 0xFF302010.
                pixel = ((uint32_t) pBytes[3] << 24) | ((uint32_t) pBytes[2] << 16) | ((uint32_t) pBytes[1] << 8) |
                    (uint32_t) pBytes[0];
            }

            image.width = png.width;
            image.height = png.height;
            image.pixels = std::move(pixels);
            return true;
        } catch (...) {
            error = "out of memory";
            return false;
        }
    }
}
