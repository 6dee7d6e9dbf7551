// SPDX-License-Identifier: GPL-2.0-or-later
#include "PngReader.h"

#include <png.h>

namespace PngReader {
    CelEncoder::RgbaImage readRgba(const std::string& filePath) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;

        if (!png_image_begin_read_from_file(&image, filePath.c_str()))
            throw DiscWriter::WriterError("cannot read PNG '" + filePath + "': " + image.message);

        image.format = PNG_FORMAT_RGBA;

        if ((image.width == 0) || (image.height == 0) || (image.width > 65536) || (image.height > 65536)) {
            png_image_free(&image);
            throw DiscWriter::WriterError("PNG '" + filePath + "' has an unusable size");
        }

        std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));

        if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
            const std::string message = image.message;
            png_image_free(&image);
            throw DiscWriter::WriterError("cannot decode PNG '" + filePath + "': " + message);
        }

        CelEncoder::RgbaImage out;
        out.width = image.width;
        out.height = image.height;
        out.pixels.resize((size_t) out.width * out.height);

        for (size_t i = 0; i < out.pixels.size(); ++i) {
            const uint8_t* const p = &rgba[i * 4];
            out.pixels[i] = ((uint32_t) p[3] << 24) | ((uint32_t) p[0] << 16) | ((uint32_t) p[1] << 8) | p[2];
        }

        return out;
    }
}
