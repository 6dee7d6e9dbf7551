// SPDX-License-Identifier: GPL-2.0-or-later
#include "ThreeDO/ChunkedStreamFileUtils.h"

#include "Base/Endian.h"

#include <cstring>
#include <new>

using namespace ChunkedStreamFileUtils;

// Walks the chunks of a stream file and gathers the data of one sub-stream into a single array.
// One template checks and walks the file for both public functions; the callback decides whether
// sizes are added up or bytes are copied. getSubStreamData needs the adding pass first, because it
// gives the array size and shows the file is well formed before anything is copied. Headers are
// converted to host byte order before their sizes are used, while FourCID fields stay as stored.
void StreamHeader::convertBigToHostEndian() noexcept {
    Endian::convertBigToHost(chunkSize);
    Endian::convertBigToHost(time);
    Endian::convertBigToHost(channel);
    Endian::convertBigToHost(headerVersion);
    Endian::convertBigToHost(streamBlockSize);
    Endian::convertBigToHost(streamBuffers);
    Endian::convertBigToHost(streamerDeltaPri);
    Endian::convertBigToHost(dataAcqDeltaPri);
    Endian::convertBigToHost(numSubsMsgs);
    Endian::convertBigToHost(audioClockChan);
    Endian::convertBigToHost(enableAudioChan);

    for (uint32_t& inst : preloadInstList) {
        Endian::convertBigToHost(inst);
    }

    for (DataStreamSubscriber& subscriber : subscriberList) {
        Endian::convertBigToHost(subscriber.subscriberPort);
    }
}

void ChunkHeader::convertBigToHostEndian() noexcept {
    Endian::convertBigToHost(chunkSize);
    Endian::convertBigToHost(_unknown1);
    Endian::convertBigToHost(_unknown2);
    Endian::convertBigToHost(_unknown3);
}

namespace {
    // Calls 'onChunk(pData, size)' for the data of every chunk of the sub-stream, in file order. False when the
    // file is malformed; then the calls made so far are to be undone by the caller.
    template <class OnChunk>
    bool forEachSubStreamChunk(
        const std::byte* const pFileData,
        const uint32_t fileSize,
        const FourCID subStreamId,
        OnChunk&& onChunk) noexcept {
        // A file that ends right after the stream header is refused too, so the walk starts with
        // at least one byte to read.
        if ((!pFileData) || (fileSize <= StreamHeader::CHUNK_SIZE))
            return false;

        StreamHeader header;
        // Copied rather than cast, since the file data need not be aligned for 32-bit access.
        std::memcpy(&header, pFileData, sizeof(header));
        header.convertBigToHostEndian();

        if ((header.chunkType != StreamHeader::CHUNK_TYPE) || (header.chunkSize != StreamHeader::CHUNK_SIZE) ||
            (header.headerVersion != StreamHeader::HEADER_VERSION))
            return false;

        uint32_t offset = StreamHeader::CHUNK_SIZE;

        // The offset cannot pass fileSize, because each chunk is checked to fit first, so the
        // subtractions below do not wrap. In a 300-byte file a first chunk of 40 moves the offset
        // from 244 to 284; the 16 bytes left cannot hold a 24-byte header, so the file is refused.
        while (offset < fileSize) {
            if (fileSize - offset < sizeof(ChunkHeader))
                return false;

            ChunkHeader chunk;
            std::memcpy(&chunk, pFileData + offset, sizeof(chunk));
            chunk.convertBigToHostEndian();

            // A chunk smaller than its header would never move the walk on
            if ((chunk.chunkSize < sizeof(ChunkHeader)) || (chunk.chunkSize > fileSize - offset))
                return false;

            // Chunks of other sub-streams are still size-checked and stepped over. A matching
            // chunk of exactly 24 bytes gives a call with size 0.
            if (chunk.chunkType == subStreamId) {
                onChunk(pFileData + offset + sizeof(ChunkHeader), chunk.chunkSize - (uint32_t) sizeof(ChunkHeader));
            }

            offset += chunk.chunkSize;
        }

        return true;
    }
}

uint32_t ChunkedStreamFileUtils::determineSubStreamSize(
    const std::byte* const pStreamFileData,
    const uint32_t streamFileSize,
    const FourCID subStreamId) noexcept {
    // The chunks lie inside a file of at most 4 GiB, so their total fits in 32 bits
    uint32_t totalSize = 0;
    const bool bGoodFile =
        forEachSubStreamChunk(pStreamFileData, streamFileSize, subStreamId, [&](const std::byte*, const uint32_t size) {
            totalSize += size;
        });

    // After a failed walk the sum may hold sizes from chunks ahead of the bad one, so it is
    // dropped.
    return bGoodFile ? totalSize : 0;
}

bool ChunkedStreamFileUtils::getSubStreamData(
    const std::byte* const pStreamFileData,
    const uint32_t streamFileSize,
    const FourCID subStreamId,
    std::byte*& pSubStreamDataOut,
    uint32_t& subStreamSizeOut) noexcept {
    pSubStreamDataOut = nullptr;
    subStreamSizeOut = 0;

    const uint32_t totalSize = determineSubStreamSize(pStreamFileData, streamFileSize, subStreamId);

    if (totalSize == 0)
        return false;

    std::byte* const pData = new (std::nothrow) std::byte[totalSize];

    if (!pData)
        return false;

    uint32_t copied = 0;
    // The result needs no check: the same bytes passed the same walk above, so the copies add up
    // to exactly totalSize.
    forEachSubStreamChunk(
        pStreamFileData, streamFileSize, subStreamId, [&](const std::byte* pChunkData, uint32_t size) {
            std::memcpy(pData + copied, pChunkData, size);
            copied += size;
        });

    pSubStreamDataOut = pData;
    subStreamSizeOut = totalSize;
    return true;
}
