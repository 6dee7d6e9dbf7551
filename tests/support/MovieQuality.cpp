// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/MovieQuality.h"

#include "ThreeDO/MovieDecoder.h"

#include <algorithm>

// Decodes a stream file with the game's own video decoder and compares each decoded picture with
// the source picture at the same position, gathering the mean and the lowest PSNR of the pictures
// that decoded.
MovieQuality::Psnr MovieQuality::measure(
    const DiscWriter::Bytes& streamFile,
    const std::vector<CelEncoder::RgbaImage>& frames) {
    Psnr result;
    // A starting value for the minimum, which also caps it: pictures that all score 120 still
    // report 99.
    result.worst = 99.0;
    MovieDecoder::VideoDecoderState decoder;
    if (!MovieDecoder::initVideoDecoder(
            reinterpret_cast<const std::byte*>(streamFile.data()), (uint32_t) streamFile.size(), decoder))
        return Psnr();

    double sum = 0.0;
    for (const CelEncoder::RgbaImage& frame : frames) {
        if (!MovieDecoder::decodeNextVideoFrame(decoder))
            break;
        const double psnr = MovieWriter::psnr(frame, decoder.pPixels);
        sum += psnr;
        result.worst = std::min(result.worst, psnr);
        ++result.numFramesDecoded;
    }

    MovieDecoder::shutdownVideoDecoder(decoder);
    result.mean = (result.numFramesDecoded > 0) ? sum / result.numFramesDecoded : 0.0;
    return result;
}
