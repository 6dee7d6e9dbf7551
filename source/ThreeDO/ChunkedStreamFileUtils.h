// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/FourCID.h"

#include <cstddef>
#include <cstdint>

// 3DO stream files: a 244-byte stream header chunk, then chunks that fill the rest of the file exactly.
// Each chunk belongs to one sub-stream (its type: "FILM" video, "SNDS" sound, others such as "FILL" padding);
// a sub-stream's data is the concatenation of its chunks' data in file order, and may be split anywhere.
namespace ChunkedStreamFileUtils {
    struct DataStreamSubscriber {
        FourCID dataType;
        uint32_t subscriberPort;
    };

    static_assert(sizeof(DataStreamSubscriber) == 8);

    // At offset 0. Only the chunk type, size and header version are interpreted.
    struct StreamHeader {
        static constexpr FourCID CHUNK_TYPE = FourCID::make("SHDR");
        static constexpr uint32_t CHUNK_SIZE = 244;
        static constexpr uint32_t HEADER_VERSION = 2;

        FourCID chunkType;
        uint32_t chunkSize;
        uint32_t time;
        uint32_t channel;
        FourCID subChunkType;
        uint32_t headerVersion;
        uint32_t streamBlockSize;
        uint32_t streamBuffers;
        uint32_t streamerDeltaPri;
        uint32_t dataAcqDeltaPri;
        uint32_t numSubsMsgs;
        uint32_t audioClockChan;
        uint32_t enableAudioChan;
        uint32_t preloadInstList[16];
        DataStreamSubscriber subscriberList[16];

        void convertBigToHostEndian() noexcept;
    };

    static_assert(sizeof(StreamHeader) == 244);

    // At the start of every chunk after the stream header
    struct ChunkHeader {
        FourCID chunkType;
        uint32_t chunkSize;    // Including this header
        uint32_t _unknown1;
        uint32_t _unknown2;
        FourCID subChunkType;
        uint32_t _unknown3;

        void convertBigToHostEndian() noexcept;
    };

    static_assert(sizeof(ChunkHeader) == 24);

    // Total data size of the chunks of one sub-stream; 0 when the file is malformed or holds none
    uint32_t
        determineSubStreamSize(const std::byte* pStreamFileData, uint32_t streamFileSize, FourCID subStreamId) noexcept;

    // The sub-stream's data in a new array (array new) owned by the caller. False, with null and 0, when the
    // file is malformed or holds no data of that sub-stream.
    bool getSubStreamData(
        const std::byte* pStreamFileData,
        uint32_t streamFileSize,
        FourCID subStreamId,
        std::byte*& pSubStreamDataOut,
        uint32_t& subStreamSizeOut) noexcept;
}
