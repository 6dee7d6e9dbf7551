// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Platform/AudioLimiter.h"

#include <cstdint>
#include <string>
#include <vector>

// What the output device mixes into each of its buffers. The device calls it on its own thread with the
// device lock held.
class AudioMixer {
public:
    // Adds into 'numSamples' stereo frames of 32-bit floats (left, right) at the device's rate; a paused
    // mixer adds nothing
    virtual void mixIntoDeviceBuffer(float* pSamples, uint32_t numSamples) noexcept = 0;

protected:
    ~AudioMixer() noexcept = default;
};

// The platform's audio output: 32-bit float stereo, 2048 frames a buffer, 48000 Hz asked for. Its callback
// thread fills each buffer with silence, lets every registered mixer that is not paused add to it, and
// limits the sum to full scale.
class AudioOutputDevice {
public:
    static constexpr uint32_t REQUESTED_SAMPLE_RATE = 48000;
    static constexpr uint32_t BUFFER_FRAMES = 2048;

    AudioOutputDevice() noexcept = default;
    AudioOutputDevice(const AudioOutputDevice&) = delete;
    AudioOutputDevice& operator=(const AudioOutputDevice&) = delete;
    ~AudioOutputDevice() noexcept;

    // Opens the default output of the configured driver (SDL_AUDIODRIVER, or the platform's choice) and
    // starts playing. False if that fails, with the reason in getInitError(); nothing is left open.
    bool init() noexcept;

    // Opens the platform's silent driver instead: its thread consumes buffers in real time and plays
    // nothing, so voices still advance and end as with a real device. False if even that fails.
    bool initSilent() noexcept;

    void shutdown() noexcept;

    // For the program's exit: the callback stops for good, but the device is left open, its thread playing
    // silence until the process ends (closing waits for that thread to finish its buffer, which takes up to
    // 0.1 s). Nothing can be played on it again; shutdown and the destructor then do nothing.
    void stopWithoutClosing() noexcept;

    bool isInitialized() const noexcept {
        return mbIsInitialized;
    }
    bool isSilent() const noexcept {
        return mbIsSilent;
    }

    // The rate the device runs at; the requested rate until a device is open
    uint32_t getSampleRate() const noexcept {
        return mSampleRate;
    }

    const std::string& getInitError() const noexcept {
        return mInitError;
    }

    // Mixed in order of registration; an absent mixer is ignored when unregistered
    void registerAudioSystem(AudioMixer& mixer) noexcept;
    void unregisterAudioSystem(AudioMixer& mixer) noexcept;

    // While locked, the callback does not run. Nests on one thread. Does nothing while no device is open.
    void lockAudioDevice() noexcept;
    void unlockAudioDevice() noexcept;

    // The mixing entry point on the audio thread: 'bufferSize' bytes of float stereo
    static void audioCallback(void* pUserData, uint8_t* pBuffer, int32_t bufferSize) noexcept;

private:
    bool openDevice() noexcept;

    bool mbIsInitialized = false;
    bool mbDidInitSDL = false;    // This object started the audio subsystem
    bool mbIsSilent = false;      // Started on the silent driver directly
    uint32_t mAudioDeviceId = 0;
    uint32_t mSampleRate = REQUESTED_SAMPLE_RATE;
    std::string mInitError;
    std::vector<AudioMixer*> mAudioSystems;
    AudioLimiter mLimiter;
};
