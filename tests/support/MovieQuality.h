// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "discwriter/MovieWriter.h"

// How close the pictures of a stream file, as the game's decoder shows them, come to those it was made from
namespace MovieQuality {
    struct Psnr {
        double mean = 0.0;
        double worst = 0.0;
        uint32_t numFramesDecoded = 0;    // Fewer than the pictures given when the video ends early or is bad
    };

    Psnr measure(const DiscWriter::Bytes& streamFile, const std::vector<CelEncoder::RgbaImage>& frames);
}
