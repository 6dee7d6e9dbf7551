// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "AiffWriter.h"
#include "MovieEncoder.h"

// Writes movies as 3DO stream files: the 244-byte stream header, then "FILM" chunks (the video sub-stream of
// MovieEncoder) and "SNDS" chunks (the sound sub-stream: a 40-byte header, then plain PCM) interleaved in time.
namespace MovieWriter {
    using DiscWriter::Bytes;

    // The sound sub-stream: 16-bit samples big-endian, 8-bit ones as signed bytes. Throws WriterError for a
    // sound the format cannot hold.
    Bytes makeSoundSubStream(const AiffWriter::Sound& sound);

    // The stream file of a video sub-stream (its header and each frame's record) and a sound: for each twelfth
    // of a second, the sound of that time, then the frame shown at it
    Bytes buildStreamFile(
        const Bytes& videoHeader,
        const std::vector<Bytes>& frameRecords,
        const AiffWriter::Sound& sound);

    // The peak signal-to-noise ratio of a picture as shown (0xAARRGGBB; alpha is ignored) against the picture it
    // was made from, over the RGB channels: 99 dB for a picture without error
    double psnr(const CelEncoder::RgbaImage& source, const uint32_t* pShown) noexcept;

    // Encodes the pictures (280 x 200, 12 a second) and writes them with the sound
    Bytes build(
        const std::vector<CelEncoder::RgbaImage>& frames,
        const AiffWriter::Sound& sound,
        const MovieEncoder::Options& options = {},
        std::vector<MovieEncoder::FrameStats>* pStats = nullptr);
}
