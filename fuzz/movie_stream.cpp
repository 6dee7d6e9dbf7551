// SPDX-License-Identifier: GPL-2.0-or-later
// A 3DO stream file: its video and sound sub-streams, every frame of its video and its sound track
#include "FuzzAccept.h"
#include "ThreeDO/ChunkedStreamFileUtils.h"
#include "ThreeDO/MovieDecoder.h"

#include <initializer_list>

// Runs three readers over the same whole buffer: sub-stream extraction, video decoding and audio
// decoding. Only the last two decide acceptance, and sound is tried even when the video fails.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
    if (size > UINT32_MAX)
        return 0;

    const std::byte* const pFile = reinterpret_cast<const std::byte*>(pData);
    const uint32_t fileSize = (uint32_t) size;

    for (const FourCID id : { FourCID::make("FILM"), FourCID::make("SNDS") }) {
        std::byte* pSubStream = nullptr;
        uint32_t subStreamSize = 0;
        if (ChunkedStreamFileUtils::getSubStreamData(pFile, fileSize, id, pSubStream, subStreamSize)) {
            // A successful extraction hands over an array that the caller must delete.
            delete[] pSubStream;
        }
    }

    MovieDecoder::VideoDecoderState video;
    bool bAllFrames = false;
    if (MovieDecoder::initVideoDecoder(pFile, fileSize, video)) {
        while (MovieDecoder::decodeNextVideoFrame(video)) {
        }
        // The loop ends on any false return, so the count tells a finished video from one cut
        // short: stopping at frame 3 of 10 gives false, as does a total of 0.
        bAllFrames = (video.frameNum == video.totalFrames) && (video.totalFrames > 0);
        MovieDecoder::shutdownVideoDecoder(video);
    }

    AudioData sound;
    const bool bSound = MovieDecoder::decodeMovieAudio(pFile, fileSize, sound);
    gFuzzInputAccepted = bAllFrames && bSound;
    return 0;
}
