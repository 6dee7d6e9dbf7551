// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "ByteBuffer.h"
#include "CelEncoder.h"

#include <array>
#include <memory>

// Encodes pictures as the frame records of a "cvid" video sub-stream: 280 x 200 pixels in 4 x 4 blocks, each
// drawn from a V1 codebook (one 2 x 2 vector repeated in the block's four squares) or a V4 codebook (one vector
// per square). A vector holds four luminances and a colour difference pair u, v, shown as red y + 2v,
// green y - u/2 - v, blue y + 2u.
//
// The codebooks are built for each frame by k-means over the frame's 2 x 2 squares, in coordinates where the
// distance between two vectors is the squared RGB error between the squares they draw. A block is drawn V1
// only where that costs fewer bits than V4 for the error it adds (a rate-distortion choice with the weight
// 'lambda': squared error per bit). Key frames clear the codebooks and send them whole; delta frames keep
// them, send the entries that changed and skip the blocks that have not changed enough to be worth drawing.
namespace MovieEncoder {
    using CelEncoder::RgbaImage;
    using DiscWriter::Bytes;

    constexpr uint32_t WIDTH = 280;
    constexpr uint32_t HEIGHT = 200;
    constexpr uint32_t FPS = 12;
    constexpr uint32_t NUM_BLOCKS = (WIDTH / 4) * (HEIGHT / 4);

    struct Options {
        uint32_t keyFrameInterval = 12;       // A key frame every this many frames (the first is always one)
        float lambda = 10.0f;                 // Squared RGB error (summed over the channels) that one bit is worth
        uint32_t keyFrameIterations = 6;      // k-means passes for a codebook trained from scratch
        uint32_t deltaFrameIterations = 2;    // ... for one started from the previous frame's codebook
    };

    struct FrameStats {
        bool bKeyFrame = false;
        uint32_t numV1Blocks = 0;
        uint32_t numV4Blocks = 0;
        uint32_t numSkippedBlocks = 0;
        uint32_t numV1EntriesSent = 0;
        uint32_t numV4EntriesSent = 0;
        uint32_t recordSize = 0;    // Bytes of the frame record
    };

    // The 20-byte header that starts the video sub-stream
    Bytes makeVideoStreamHeader(uint32_t numFrames);

    // Encodes one frame after another; each frame but a key frame is coded against the picture the decoder
    // shows after the frame before it
    class VideoEncoder {
    public:
        explicit VideoEncoder(const Options& options = {});
        ~VideoEncoder();
        VideoEncoder(const VideoEncoder&) = delete;
        VideoEncoder& operator=(const VideoEncoder&) = delete;

        // The frame record of the next picture (280 x 200; alpha is ignored). Throws WriterError for another size.
        Bytes encodeFrame(const RgbaImage& picture, FrameStats* pStats = nullptr);

    private:
        struct State;
        std::unique_ptr<State> mpState;
    };

    // The whole video sub-stream: the header and every frame's record
    Bytes encodeVideo(
        const std::vector<RgbaImage>& frames,
        const Options& options = {},
        std::vector<FrameStats>* pStats = nullptr);
}
