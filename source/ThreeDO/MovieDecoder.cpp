// SPDX-License-Identifier: GPL-2.0-or-later
#include "ThreeDO/MovieDecoder.h"

#include "Base/ByteInputStream.h"
#include "Base/Endian.h"
#include "ThreeDO/ChunkedStreamFileUtils.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace MovieDecoder;

// Decodes the video of a stream file frame by frame into 32-bit pixels, and its sound in one call.
// initVideoDecoder gathers the video sub-stream and allocates the picture, decodeNextVideoFrame
// then decodes one frame record per call, and shutdownVideoDecoder frees both buffers. Within a
// frame, codebook chunks fill two tables of small pixel patterns and vector chunks paint 4 x 4
// blocks by indexing those tables. Pixels and codebooks live in VideoDecoderState and carry over
// between calls, since delta frames change only parts of them; frames must therefore be decoded in
// order.
void VideoStreamHeader::convertBigToHostEndian() noexcept {
    Endian::convertBigToHost(height);
    Endian::convertBigToHost(width);
    Endian::convertBigToHost(fps);
    Endian::convertBigToHost(numFrames);
}

void VideoStripHeader::convertBigToHostEndian() noexcept {
    Endian::convertBigToHost(stripType);
    Endian::convertBigToHost(stripSize);
    Endian::convertBigToHost(topY);
    Endian::convertBigToHost(leftX);
    Endian::convertBigToHost(height);
    Endian::convertBigToHost(width);
}

void CVIDChunkHeader::convertBigToHostEndian() noexcept {
    Endian::convertBigToHost(chunkType);
    Endian::convertBigToHost(chunkSize);
}

namespace {
    constexpr FourCID FILM_SUB_STREAM = FourCID::make("FILM");
    constexpr FourCID SNDS_SUB_STREAM = FourCID::make("SNDS");

    // These two values index VideoDecoderState::codebooks.
    constexpr uint32_t V1_CODEBOOK = 0;
    constexpr uint32_t V4_CODEBOOK = 1;
    // 256 entries of 6 bytes take 1536 bytes, so this allows up to 5 spare bytes, less than one
    // more entry.
    constexpr uint32_t MAX_FULL_CODEBOOK_DATA_SIZE = 1541;
    constexpr uint32_t CODEBOOK_GROUP_SIZE = 32;
    constexpr uint32_t BLOCK_GROUP_SIZE = 32;

    // 40 bytes at the start of the sound sub-stream; its samples follow
    struct AudioStreamHeader {
        uint32_t _unknown1;
        uint32_t _unknown2;
        uint32_t _unknown3;
        uint32_t _unknown4;
        uint32_t bitDepth;
        uint32_t sampleRate;
        uint32_t numChannels;
        uint32_t _unknown5;
        uint32_t _unknown6;
        uint32_t audioDataSize;

        // Converts just the four fields that decodeMovieAudio checks and uses; the others keep the
        // file's byte order.
        void convertBigToHostEndian() noexcept {
            Endian::convertBigToHost(bitDepth);
            Endian::convertBigToHost(sampleRate);
            Endian::convertBigToHost(numChannels);
            Endian::convertBigToHost(audioDataSize);
        }
    };

    static_assert(sizeof(AudioStreamHeader) == 40);

    uint32_t readU32(ByteInputStream& stream) {
        return Endian::bigToHost(stream.read<uint32_t>());
    }

    uint16_t readU16(ByteInputStream& stream) {
        return Endian::bigToHost(stream.read<uint16_t>());
    }

    // The entry is made of single bytes, so it needs no byte order conversion.
    VidVec readVidVec(ByteInputStream& stream) {
        VidVec vec;
        stream.readBytes(reinterpret_cast<std::byte*>(&vec), sizeof(VidVec));
        return vec;
    }

    VideoFrameHeader readFrameHeader(ByteInputStream& stream) {
        VideoFrameHeader header;
        header.frameSize = readU32(stream);
        // One word carries two values: the top 8 bits are the flags and the low 24 the length. For
        // example 0x01000400 gives flags 1 and length 1024.
        const uint32_t flagsAndLength = readU32(stream);
        header.flags = (uint8_t) (flagsAndLength >> 24);
        header.cvidDataLength = flagsAndLength & 0x00FFFFFF;
        header.width = readU16(stream);
        header.height = readU16(stream);
        header.numStrips = readU16(stream);
        header._unknown1 = readU16(stream);
        header._unknown2 = readU16(stream);
        header._unknown3 = readU16(stream);
        return header;
    }

    // Colour sums can leave the byte range in both directions. A plain cast would wrap 290 to 34,
    // where the clamp gives 255.
    uint8_t clampToByte(const int32_t value) noexcept {
        return (uint8_t) std::clamp(value, 0, 255);
    }

    // Four 2 x 2 squares: top-left, top-right, bottom-left, bottom-right
    void decodePixelBlock(
        VideoDecoderState& decoderState,
        const uint32_t blockIdx,
        const VidCodebook& codebook,
        const uint8_t v0Idx,
        const uint8_t v1Idx,
        const uint8_t v2Idx,
        const uint8_t v3Idx) noexcept {
        // Blocks are numbered row by row from the top left, and each step right or down is 4
        // pixels.
        const uint32_t blockX = (blockIdx % BLOCKS_PER_ROW) * 4;
        const uint32_t blockY = (blockIdx / BLOCKS_PER_ROW) * 4;
        uint32_t* const pBlock = decoderState.pPixels + blockY * VIDEO_WIDTH + blockX;
        const uint8_t squareVecs[4] = { v0Idx, v1Idx, v2Idx, v3Idx };

        for (uint32_t square = 0; square < 4; ++square) {
            const VidVec& vec = codebook.vectors[squareVecs[square]];
            // The high bit of the square number picks the lower pair and the low bit the
            // right-hand one. Square 3 thus starts 2 rows down and 2 pixels right of the block's
            // corner.
            uint32_t* const pSquare = pBlock + (square >> 1) * 2 * VIDEO_WIDTH + (square & 1) * 2;
            // The four pixels of a square have their own brightness but share one u and v pair.
            pSquare[0] = yuvToXRGB8888(vec.y0, vec.u, vec.v);
            pSquare[1] = yuvToXRGB8888(vec.y1, vec.u, vec.v);
            pSquare[VIDEO_WIDTH] = yuvToXRGB8888(vec.y2, vec.u, vec.v);
            pSquare[VIDEO_WIDTH + 1] = yuvToXRGB8888(vec.y3, vec.u, vec.v);
        }
    }

    // Takes four index bytes, one per 2 x 2 square. A byte cannot exceed 255, so it always falls
    // inside a 256-entry codebook.
    void decodeV4Block(VideoDecoderState& decoderState, const uint32_t blockIdx, ByteInputStream& stream) {
        uint8_t idx[4];
        stream.readBytes(reinterpret_cast<std::byte*>(idx), 4);
        decodePixelBlock(decoderState, blockIdx, decoderState.codebooks[V4_CODEBOOK], idx[0], idx[1], idx[2], idx[3]);
    }

    // Takes a single index byte, against four for a V4 block.
    void decodeV1Block(VideoDecoderState& decoderState, const uint32_t blockIdx, ByteInputStream& stream) {
        const uint8_t idx = stream.read<uint8_t>();
        decodePixelBlock(decoderState, blockIdx, decoderState.codebooks[V1_CODEBOOK], idx, idx, idx, idx);
    }

    // Entries 0, 1, 2... as many whole ones as the data holds; the rest keep their values
    void readFullCodebook(VidCodebook& codebook, ByteInputStream& stream) {
        if (stream.getNumBytesLeft() > MAX_FULL_CODEBOOK_DATA_SIZE)
            throw VideoDecodeException();

        // Spare bytes that do not make a whole entry are ignored: 20 bytes give 3 entries and
        // leave 2 bytes unread.
        const uint32_t numEntries = std::min(stream.getNumBytesLeft() / (uint32_t) sizeof(VidVec), CODEBOOK_SIZE);

        for (uint32_t i = 0; i < numEntries; ++i) {
            codebook.vectors[i] = readVidVec(stream);
        }
    }

    // Eight 32-bit flag words, one per group of 32 entries; a set bit (most significant first) is followed by
    // the entry's new 6 bytes
    void readCVIDChunk_DF_Codebook_12_Bit(VidCodebook& codebook, ByteInputStream& stream) {
        // An empty chunk is valid and leaves the codebook as it was. With any data present, the
        // flag words of all eight groups are expected.
        if (!stream.hasBytesLeft())
            return;

        for (uint32_t group = 0; group < CODEBOOK_SIZE; group += CODEBOOK_GROUP_SIZE) {
            // Each group's flag word sits directly before the entries it announces, so the words
            // cannot be read ahead together. A word of 0 leaves its 32 entries unchanged.
            const uint32_t flags = readU32(stream);

            for (uint32_t i = 0; i < CODEBOOK_GROUP_SIZE; ++i) {
                if (flags & (0x80000000u >> i)) {
                    codebook.vectors[group + i] = readVidVec(stream);
                }
            }
        }
    }

    // Groups of 32 blocks, each with a flag word: a set bit (most significant first) is a V4 block, a clear
    // one a V1 block
    void readKeyFrameVectors(VideoDecoderState& decoderState, ByteInputStream& stream) {
        for (uint32_t group = 0; group < NUM_BLOCKS_PER_FRAME; group += BLOCK_GROUP_SIZE) {
            const uint32_t flags = readU32(stream);
            // The last group may cover fewer than 32 blocks. Its flag word is still a full 32
            // bits, and the bits beyond the last block are ignored.
            const uint32_t numBlocks = std::min(BLOCK_GROUP_SIZE, NUM_BLOCKS_PER_FRAME - group);

            for (uint32_t i = 0; i < numBlocks; ++i) {
                // The flag decides how many bytes to read, so one misread bit shifts all later
                // blocks. With flags 0x80000000 a full group takes 4 bytes for its first block and
                // 31 for the others.
                if (flags & (0x80000000u >> i)) {
                    decodeV4Block(decoderState, group + i, stream);
                } else {
                    decodeV1Block(decoderState, group + i, stream);
                }
            }
        }
    }

    // There are no flag words here, so the data is just one index byte per block.
    void readKeyFrameV1OnlyVectors(VideoDecoderState& decoderState, ByteInputStream& stream) {
        for (uint32_t block = 0; block < NUM_BLOCKS_PER_FRAME; ++block) {
            decodeV1Block(decoderState, block, stream);
        }
    }

    // Flag bits come from 32-bit words read from the same data as the index bytes, each word only when a bit
    // is needed and the last one is used up. Per block: 0 keeps it; 1 then 1 is a V4 block, 1 then 0 a V1 block.
    void readDeltaFrameVectors(VideoDecoderState& decoderState, ByteInputStream& stream) {
        // No bits are left at the start, so the first request loads a word. If the word is
        // 0xB0000000, its bits begin 1, 0, 1, 1: block 0 is V1, block 1 is V4, and the 28 zero
        // bits that follow keep blocks 2 to 29.
        uint32_t flags = 0;
        uint32_t numFlagBitsLeft = 0;

        const auto nextFlag = [&]() {
            if (numFlagBitsLeft == 0) {
                // This read must wait until a bit is needed, because index bytes of earlier blocks
                // come first in the data. A block's two bits may fall in different words; the new
                // word is then read between them.
                flags = readU32(stream);
                numFlagBitsLeft = 32;
            }

            --numFlagBitsLeft;
            return ((flags >> numFlagBitsLeft) & 1) != 0;
        };

        for (uint32_t block = 0; block < NUM_BLOCKS_PER_FRAME; ++block) {
            // A kept block consumes one flag bit and no index bytes, and its pixels stay from the
            // frame before.
            if (!nextFlag())
                continue;

            if (nextFlag()) {
                decodeV4Block(decoderState, block, stream);
            } else {
                decodeV1Block(decoderState, block, stream);
            }
        }
    }

    // Chunks are applied in the order stored. Vector chunks paint at once with the codebooks as
    // they are at that moment, so a codebook chunk affects only the blocks decoded after it.
    void decodeCVIDChunk(VideoDecoderState& decoderState, const uint16_t chunkType, ByteInputStream& stream) {
        VidCodebook* const pCodebooks = decoderState.codebooks;

        switch (chunkType) {
            case CVID_KF_V4_CODEBOOK_12_BIT:
                readFullCodebook(pCodebooks[V4_CODEBOOK], stream);
                break;
            case CVID_DF_V4_CODEBOOK_12_BIT:
                readCVIDChunk_DF_Codebook_12_Bit(pCodebooks[V4_CODEBOOK], stream);
                break;
            case CVID_KF_V1_CODEBOOK_12_BIT:
                readFullCodebook(pCodebooks[V1_CODEBOOK], stream);
                break;
            case CVID_DF_V1_CODEBOOK_12_BIT:
                readCVIDChunk_DF_Codebook_12_Bit(pCodebooks[V1_CODEBOOK], stream);
                break;
            case CVID_KF_VECTORS:
                readKeyFrameVectors(decoderState, stream);
                break;
            case CVID_DF_VECTORS:
                readDeltaFrameVectors(decoderState, stream);
                break;
            case CVID_KF_VECTORS_V1_ONLY:
                readKeyFrameV1OnlyVectors(decoderState, stream);
                break;
            default:
                break;    // Other chunk kinds are skipped
        }
    }

    void decodeFrame(VideoDecoderState& decoderState) {
        const uint32_t recordOffset = decoderState.curMovieDataOffset;
        const std::byte* const pRecord = decoderState.pMovieData + recordOffset;
        // The caller has checked that the offset lies below movieDataSize, so this cannot wrap.
        const uint32_t bytesLeft = decoderState.movieDataSize - recordOffset;
        ByteInputStream recordStream(pRecord, bytesLeft);
        const VideoFrameHeader frame = readFrameHeader(recordStream);
        VideoStripHeader strip;
        recordStream.read(strip);
        strip.convertBigToHostEndian();

        // In 64 bits: a frame size near 4 GiB would wrap
        const uint64_t recordSize = (uint64_t) frame.frameSize + 4;

        // The lower limit also guarantees that the offset moves on by at least both headers with
        // each decoded frame.
        if ((recordSize < VideoFrameHeader::SIZE + sizeof(VideoStripHeader)) || (recordSize > bytesLeft))
            throw VideoDecodeException();

        // The block numbering and the size of the pixel buffer are fixed, so other dimensions
        // cannot be decoded.
        if ((frame.width != VIDEO_WIDTH) || (frame.height != VIDEO_HEIGHT) || (frame.numStrips != 1))
            throw VideoDecodeException();

        if (((strip.stripType != STRIP_TYPE_KEY_FRAME) && (strip.stripType != STRIP_TYPE_DELTA_FRAME)) ||
            (strip.stripSize < sizeof(VideoStripHeader)) || (strip.topY != 0) || (strip.leftX != 0) ||
            (strip.height != VIDEO_HEIGHT) || (strip.width != VIDEO_WIDTH))
            throw VideoDecodeException();

        // Without the flag, entries from earlier frames are forgotten. A block that uses an entry
        // not set again comes out as opaque black, the colour of an all-zero entry.
        if ((frame.flags & FRAME_FLAG_KEEP_CODEBOOKS) == 0) {
            std::memset(decoderState.codebooks, 0, sizeof(decoderState.codebooks));
        }

        // The strip's chunks, never beyond the end of the video data
        const uint32_t stripDataSize =
            std::min<uint32_t>(strip.stripSize - (uint32_t) sizeof(VideoStripHeader), recordStream.getNumBytesLeft());
        ByteInputStream stripStream(recordStream.getCurData(), stripDataSize);

        // A remainder no larger than a chunk header ends the loop without an error, so a few bytes
        // of padding are accepted.
        while (stripStream.getNumBytesLeft() > sizeof(CVIDChunkHeader)) {
            CVIDChunkHeader chunk;
            stripStream.read(chunk);
            chunk.convertBigToHostEndian();
            // This wraps when chunkSize is below the header size, but the test below checks that
            // case first and throws before the value is used.
            const uint32_t chunkDataSize = (uint32_t) chunk.chunkSize - (uint32_t) sizeof(CVIDChunkHeader);

            if ((chunk.chunkSize < sizeof(CVIDChunkHeader)) || (chunkDataSize > stripStream.getNumBytesLeft()))
                throw VideoDecodeException();

            // The chunk gets its own stream, which confines its reader to the chunk's data. The
            // strip stream is then moved by the full chunk size, whatever the reader used, so
            // skipped and partly read chunks still lead to the next header.
            ByteInputStream chunkStream(stripStream.getCurData(), chunkDataSize);
            decodeCVIDChunk(decoderState, chunk.chunkType, chunkStream);
            stripStream.consume(chunkDataSize);
        }

        // Reached only when the whole frame decoded. After an exception both counters still point
        // at the same record, though codebooks and pixels may already have changed. The cast loses
        // nothing, since recordSize is at most bytesLeft.
        decoderState.frameNum += 1;
        decoderState.curMovieDataOffset += (uint32_t) recordSize;
    }
}

// Integer conversion with u and v as signed offsets around 0. For y 100, u 10 and v -20, red is
// 100 - 40 = 60, green 100 - 5 + 20 = 115 and blue 100 + 20 = 120, giving 0xFF3C7378. The division
// rounds towards zero, so u values of -1 and 1 do not change green.
uint32_t MovieDecoder::yuvToXRGB8888(const uint8_t y, const int8_t u, const int8_t v) noexcept {
    const int32_t red = clampToByte((int32_t) y + 2 * v);
    const int32_t green = clampToByte((int32_t) y - u / 2 - v);
    const int32_t blue = clampToByte((int32_t) y + 2 * u);
    return 0xFF000000u | ((uint32_t) red << 16) | ((uint32_t) green << 8) | (uint32_t) blue;
}

bool MovieDecoder::initVideoDecoder(
    const std::byte* const pStreamFileData,
    const uint32_t streamFileSize,
    VideoDecoderState& decoderState) noexcept {
    // Overwrites the pointers without freeing them, so a state already in use must go through
    // shutdownVideoDecoder first. The zeros also make every early return leave a state that is
    // valid to shut down.
    std::memset(&decoderState, 0, sizeof(decoderState));

    if (!ChunkedStreamFileUtils::getSubStreamData(
            pStreamFileData, streamFileSize, FILM_SUB_STREAM, decoderState.pMovieData, decoderState.movieDataSize))
        return false;

    // Strictly greater, so at least one byte of frame data follows the header.
    bool bGoodHeader = (decoderState.movieDataSize > sizeof(VideoStreamHeader));
    VideoStreamHeader header = {};

    if (bGoodHeader) {
        std::memcpy(&header, decoderState.pMovieData, sizeof(header));
        header.convertBigToHostEndian();
        bGoodHeader = ((header.id == VideoStreamHeader::ID_LOWER) || (header.id == VideoStreamHeader::ID_UPPER)) &&
            (header.height == VIDEO_HEIGHT) && (header.width == VIDEO_WIDTH);
    }

    if (bGoodHeader) {
        // The parentheses zero the pixels, so blocks that a first delta frame keeps have a defined
        // value.
        decoderState.pPixels = new (std::nothrow) uint32_t[VIDEO_WIDTH * VIDEO_HEIGHT]();
    }

    // pPixels is still null after a bad header as well as after a failed allocation, so this one
    // test covers both and frees the movie data.
    if (!decoderState.pPixels) {
        shutdownVideoDecoder(decoderState);
        return false;
    }

    decoderState.totalFrames = header.numFrames;
    decoderState.curMovieDataOffset = sizeof(VideoStreamHeader);
    return true;
}

// False means the end of the movie, a state that is not initialised, or bad data; the result does
// not tell them apart. Whichever comes first, the data's end or the header's frame count, stops
// playback.
bool MovieDecoder::decodeNextVideoFrame(VideoDecoderState& decoderState) noexcept {
    if ((!decoderState.pMovieData) || (!decoderState.pPixels))
        return false;

    if ((decoderState.curMovieDataOffset >= decoderState.movieDataSize) ||
        (decoderState.frameNum >= decoderState.totalFrames))
        return false;

    // This function is noexcept, so an exception that got past these handlers would end the
    // program.
    try {
        decodeFrame(decoderState);
        return true;
    } catch (const VideoDecodeException&) {
        return false;
    } catch (const ByteInputStream::StreamException&) {
        return false;
    }
}

// May be called repeatedly or after a failed init, because deleting null does nothing. The cleared
// pointers make decodeNextVideoFrame return false from then on.
void MovieDecoder::shutdownVideoDecoder(VideoDecoderState& decoderState) noexcept {
    delete[] decoderState.pPixels;
    decoderState.pPixels = nullptr;
    delete[] decoderState.pMovieData;
    decoderState.pMovieData = nullptr;
    decoderState.movieDataSize = 0;
}

bool MovieDecoder::decodeMovieAudio(
    const std::byte* const pStreamFileData,
    const uint32_t streamFileSize,
    AudioData& audioDataOut) noexcept {
    audioDataOut.clear();
    std::byte* pSoundData = nullptr;
    uint32_t soundDataSize = 0;

    if (!ChunkedStreamFileUtils::
            getSubStreamData(pStreamFileData, streamFileSize, SNDS_SUB_STREAM, pSoundData, soundDataSize))
        return false;

    bool bResult = false;

    if (soundDataSize > sizeof(AudioStreamHeader)) {
        AudioStreamHeader header;
        std::memcpy(&header, pSoundData, sizeof(header));
        header.convertBigToHostEndian();

        // The sum is made in 64 bits so that a huge audioDataSize cannot wrap and pass. Limiting
        // channels and bit depth also keeps the divisors below from being 0 and lets both values
        // fit in 16 bits.
        const bool bGoodHeader = ((uint64_t) sizeof(AudioStreamHeader) + header.audioDataSize <= soundDataSize) &&
            ((header.numChannels == 1) || (header.numChannels == 2)) &&
            ((header.bitDepth == 8) || (header.bitDepth == 16)) && (header.sampleRate != 0);

        if (bGoodHeader) {
            audioDataOut.pBuffer = new (std::nothrow) std::byte[header.audioDataSize];

            if (audioDataOut.pBuffer) {
                std::memcpy(audioDataOut.pBuffer, pSoundData + sizeof(AudioStreamHeader), header.audioDataSize);
                audioDataOut.bufferSize = header.audioDataSize;
                // Counts samples per channel, rounded down: 44100 bytes of 16-bit stereo give
                // 44100 / 2 / 2 = 11025.
                audioDataOut.numSamples = header.audioDataSize / (header.bitDepth / 8) / header.numChannels;
                audioDataOut.sampleRate = header.sampleRate;
                audioDataOut.numChannels = (uint16_t) header.numChannels;
                audioDataOut.bitDepth = (uint16_t) header.bitDepth;
                bResult = true;
            }
        }
    }

    // The samples were copied to their own buffer, so the gathered sub-stream is freed on success
    // and failure alike.
    delete[] pSoundData;
    return bResult;
}
