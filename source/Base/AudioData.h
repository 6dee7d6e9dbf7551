// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// Decoded PCM: interleaved by channel (left then right), 8-bit samples signed, 16-bit samples signed in host
// byte order. Owns its buffer; moved, never copied.
struct AudioData {
    std::byte* pBuffer = nullptr;
    uint32_t bufferSize = 0;     // Bytes in pBuffer
    uint32_t numSamples = 0;     // Sample frames: one sample per channel each
    uint32_t sampleRate = 0;     // Frames per second
    uint16_t numChannels = 0;    // 1 or 2
    uint16_t bitDepth = 0;       // 8 or 16

    AudioData() noexcept = default;
    AudioData(const AudioData&) = delete;
    AudioData& operator=(const AudioData&) = delete;
    AudioData(AudioData&& other) noexcept;
    AudioData& operator=(AudioData&& other) noexcept;
    ~AudioData() noexcept;

    // Replaces the buffer with 'size' new (uninitialised) bytes; throws std::bad_alloc
    void allocBuffer(uint32_t size);
    void freeBuffer() noexcept;

    // Frees the buffer and sets every field to 0
    void clear() noexcept;

    // Bytes the samples of 'numSamples' frames take, in 64 bits: channels x frames x 2 overflows 32
    uint64_t getSampleBytesNeeded() const noexcept {
        return (uint64_t) numSamples * numChannels * (bitDepth / 8u);
    }
};
