// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/AudioData.h"
#include "Base/FourCID.h"

#include <cstddef>
#include <cstdint>

// Decodes the movies of 3DO stream files (ChunkedStreamFileUtils): the "FILM" sub-stream holds "cvid" video
// of 280 x 200 pixels at 12 frames a second with 12-bit colour codebooks, the "SNDS" sub-stream plain PCM.
// A picture is made of 4 x 4 blocks; each block is drawn from the V1 codebook (one vector of a 2 x 2 square,
// repeated in each of the block's four squares) or the V4 codebook (one vector for each square). A vector
// holds four luminances and one colour difference pair for its square.
namespace MovieDecoder {
    static constexpr uint32_t VIDEO_WIDTH = 280;
    static constexpr uint32_t VIDEO_HEIGHT = 200;
    static constexpr uint32_t VIDEO_FPS = 12;
    static constexpr uint32_t BLOCKS_PER_ROW = VIDEO_WIDTH / 4;
    static constexpr uint32_t NUM_BLOCKS_PER_FRAME = BLOCKS_PER_ROW * (VIDEO_HEIGHT / 4);
    static constexpr uint32_t CODEBOOK_SIZE = 256;

    static constexpr uint8_t FRAME_FLAG_KEEP_CODEBOOKS = 1;

    static constexpr uint16_t STRIP_TYPE_KEY_FRAME = 0x1000;
    static constexpr uint16_t STRIP_TYPE_DELTA_FRAME = 0x1100;

    static constexpr uint16_t CVID_KF_V4_CODEBOOK_12_BIT = 0x2000;
    static constexpr uint16_t CVID_DF_V4_CODEBOOK_12_BIT = 0x2100;
    static constexpr uint16_t CVID_KF_V1_CODEBOOK_12_BIT = 0x2200;
    static constexpr uint16_t CVID_DF_V1_CODEBOOK_12_BIT = 0x2300;
    static constexpr uint16_t CVID_KF_VECTORS = 0x3000;
    static constexpr uint16_t CVID_DF_VECTORS = 0x3100;
    static constexpr uint16_t CVID_KF_VECTORS_V1_ONLY = 0x3200;

    class VideoDecodeException {};

    // Start of the video sub-stream
    struct VideoStreamHeader {
        static constexpr FourCID ID_LOWER = FourCID::make("cvid");
        static constexpr FourCID ID_UPPER = FourCID::make("CVID");

        FourCID id;
        uint32_t height;
        uint32_t width;
        uint32_t fps;    // Not interpreted: the rate is VIDEO_FPS
        uint32_t numFrames;

        void convertBigToHostEndian() noexcept;
    };

    static_assert(sizeof(VideoStreamHeader) == 20);

    // Start of each frame record; the record is 'frameSize' + 4 bytes long. Read field by field: the fields
    // after 'flags' are not aligned.
    struct VideoFrameHeader {
        static constexpr uint32_t SIZE = 20;

        uint32_t frameSize;
        uint8_t flags;
        uint32_t cvidDataLength;    // 24 bits; not interpreted
        uint16_t width;
        uint16_t height;
        uint16_t numStrips;
        uint16_t _unknown1;
        uint16_t _unknown2;
        uint16_t _unknown3;
    };

    // At frame record offset 20
    struct VideoStripHeader {
        uint16_t stripType;
        uint16_t stripSize;    // Including this header
        uint16_t topY;
        uint16_t leftX;
        uint16_t height;
        uint16_t width;

        void convertBigToHostEndian() noexcept;
    };

    static_assert(sizeof(VideoStripHeader) == 12);

    struct CVIDChunkHeader {
        uint16_t chunkType;
        uint16_t chunkSize;    // Including this header

        void convertBigToHostEndian() noexcept;
    };

    static_assert(sizeof(CVIDChunkHeader) == 4);

    // The vector of one 2 x 2 pixel square: luminances top-left, top-right, bottom-left, bottom-right
    struct VidVec {
        uint8_t y0;
        uint8_t y1;
        uint8_t y2;
        uint8_t y3;
        int8_t u;
        int8_t v;
    };

    static_assert(sizeof(VidVec) == 6);

    struct VidCodebook {
        VidVec vectors[CODEBOOK_SIZE];
    };

    // Owns pMovieData and pPixels (array new), freed by shutdownVideoDecoder. A zeroed state holds nothing.
    struct VideoDecoderState {
        std::byte* pMovieData;
        uint32_t movieDataSize;
        uint32_t curMovieDataOffset;    // Of the next frame record
        uint32_t frameNum;              // Frames decoded so far
        uint32_t totalFrames;
        VidCodebook codebooks[2];    // 0: V1, 1: V4
        uint32_t* pPixels;           // VIDEO_WIDTH x VIDEO_HEIGHT, rows top to bottom, 0xAARRGGBB
    };

    // Red y + 2v, green y - u/2 - v, blue y + 2u (u/2 truncated toward zero), each clamped to 0-255; alpha 0xFF
    uint32_t yuvToXRGB8888(uint8_t y, int8_t u, int8_t v) noexcept;

    // Zeroes the state, takes the video sub-stream from the file and checks its header. False, with nothing
    // held, on failure.
    bool initVideoDecoder(
        const std::byte* pStreamFileData,
        uint32_t streamFileSize,
        VideoDecoderState& decoderState) noexcept;

    // Decodes the next frame into pPixels. False at the end or on bad data; a frame that fails leaves the
    // frame number and the offset where they were (blocks drawn before the fault stay drawn).
    bool decodeNextVideoFrame(VideoDecoderState& decoderState) noexcept;

    void shutdownVideoDecoder(VideoDecoderState& decoderState) noexcept;

    // The sound track with its samples as stored (16-bit samples stay big-endian). False, with the output
    // empty, on failure.
    bool decodeMovieAudio(const std::byte* pStreamFileData, uint32_t streamFileSize, AudioData& audioDataOut) noexcept;
}
