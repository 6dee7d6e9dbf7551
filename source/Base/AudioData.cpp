// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/AudioData.h"

#include <utility>

// Manages the one heap buffer behind a block of samples and the fields that describe it. Moves
// take the pointer and zero the source, so a single object frees each buffer. allocBuffer and
// freeBuffer touch only the pointer and its size, while clear also resets the format fields.
AudioData::AudioData(AudioData&& other) noexcept
    : pBuffer(std::exchange(other.pBuffer, nullptr))
    , bufferSize(std::exchange(other.bufferSize, 0))
    , numSamples(std::exchange(other.numSamples, 0))
    , sampleRate(std::exchange(other.sampleRate, 0))
    , numChannels(std::exchange(other.numChannels, 0))
    , bitDepth(std::exchange(other.bitDepth, 0)) {}

AudioData& AudioData::operator=(AudioData&& other) noexcept {
    if (this != &other) {
        // The old buffer must go before its pointer is overwritten, or it would leak.
        clear();
        pBuffer = std::exchange(other.pBuffer, nullptr);
        bufferSize = std::exchange(other.bufferSize, 0);
        numSamples = std::exchange(other.numSamples, 0);
        sampleRate = std::exchange(other.sampleRate, 0);
        numChannels = std::exchange(other.numChannels, 0);
        bitDepth = std::exchange(other.bitDepth, 0);
    }

    return *this;
}

AudioData::~AudioData() noexcept {
    freeBuffer();
}

void AudioData::allocBuffer(const uint32_t size) {
    // Freed first, so if new throws the object holds a null pointer and size 0.
    freeBuffer();
    pBuffer = new std::byte[size];
    bufferSize = size;
}

void AudioData::freeBuffer() noexcept {
    delete[] pBuffer;
    pBuffer = nullptr;
    bufferSize = 0;
}

void AudioData::clear() noexcept {
    freeBuffer();
    numSamples = 0;
    sampleRate = 0;
    numChannels = 0;
    bitDepth = 0;
}
