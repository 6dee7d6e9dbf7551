// SPDX-License-Identifier: GPL-2.0-or-later
#include "PngReader.h"

#include "Base/PngReader.h"

namespace PngReader {
    // Loads a host file whole, has the base decoder turn it into 32-bit pixels, and moves the
    // pixel buffer into the encoder's image type instead of copying it.
    CelEncoder::RgbaImage readRgba(const std::string& filePath) {
        const DiscWriter::Bytes bytes = DiscWriter::readHostFile(filePath);
        Image image;
        std::string error;

        if (!decode(bytes.data(), bytes.size(), image, error))
            throw DiscWriter::WriterError("cannot read PNG '" + filePath + "': " + error);

        CelEncoder::RgbaImage out;
        out.width = image.width;
        out.height = image.height;
        out.pixels = std::move(image.pixels);
        return out;
    }
}
