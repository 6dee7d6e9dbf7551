// SPDX-License-Identifier: GPL-2.0-or-later
#include "Platform/AudioOutputDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

// SDL's audio driver that plays nothing, paced in real time
static constexpr const char* SILENT_DRIVER_NAME = "dummy";

AudioOutputDevice::~AudioOutputDevice() noexcept {
    shutdown();
}

bool AudioOutputDevice::openDevice() noexcept {
    SDL_AudioSpec wanted = {};
    wanted.freq = (int) REQUESTED_SAMPLE_RATE;
    wanted.format = AUDIO_F32LSB;
    wanted.channels = 2;
    wanted.samples = (Uint16) BUFFER_FRAMES;
    wanted.callback = audioCallback;
    wanted.userdata = this;

    SDL_AudioSpec obtained = {};
    // Only the rate may differ from what was asked; SDL converts any other format or channel
    // layout itself, so audioCallback can rely on float stereo.
    const SDL_AudioDeviceID deviceId =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);

    if (deviceId == 0) {
        mInitError = SDL_GetError();
        return false;
    }

    if (obtained.freq <= 0) {
        SDL_CloseAudioDevice(deviceId);
        mInitError = "the device reports no sample rate";
        return false;
    }

    mAudioDeviceId = deviceId;
    mSampleRate = (uint32_t) obtained.freq;
    mLimiter.reset(mSampleRate);
    // SDL opens a device paused, so the rate and the limiter are set before the callback can run;
    // unpausing has to stay last.
    SDL_PauseAudioDevice(deviceId, 0);
    return true;
}

bool AudioOutputDevice::init() noexcept {
    // Closes whatever an earlier init left open. Registered mixers stay in the list, so they play
    // on the new device without registering again.
    shutdown();
    mInitError.clear();

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        mInitError = SDL_GetError();
        return false;
    }

    mbDidInitSDL = true;

    if (!openDevice()) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mbDidInitSDL = false;
        return false;
    }

    mbIsInitialized = true;
    return true;
}

bool AudioOutputDevice::initSilent() noexcept {
    shutdown();
    mInitError.clear();

    // Started directly, whatever driver the environment names
    if (SDL_AudioInit(SILENT_DRIVER_NAME) != 0) {
        mInitError = SDL_GetError();
        return false;
    }

    if (!openDevice()) {
        // Undoes SDL_AudioInit here, since a later shutdown would not: mbIsSilent is still false.
        SDL_AudioQuit();
        return false;
    }

    mbIsSilent = true;
    mbIsInitialized = true;
    return true;
}

void AudioOutputDevice::shutdown() noexcept {
    // Closing waits for the callback to finish, so it comes before the audio subsystem is stopped.
    if (mAudioDeviceId != 0) {
        SDL_PauseAudioDevice(mAudioDeviceId, 1);
        SDL_CloseAudioDevice(mAudioDeviceId);
        mAudioDeviceId = 0;
    }

    // SDL_AudioInit starts the driver outside SDL's subsystem count, so it is matched by
    // SDL_AudioQuit and not by SDL_QuitSubSystem.
    if (mbIsSilent) {
        SDL_AudioQuit();
    } else if (mbDidInitSDL) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    mbIsInitialized = false;
    mbDidInitSDL = false;
    mbIsSilent = false;
    mSampleRate = REQUESTED_SAMPLE_RATE;
}

void AudioOutputDevice::stopWithoutClosing() noexcept {
    if (mAudioDeviceId != 0) {
        // Takes the device's lock: once it returns, the callback is not running and never runs again
        SDL_PauseAudioDevice(mAudioDeviceId, 1);
    }

    mAudioSystems.clear();
    // With the id at 0 and both flags false, a later shutdown closes nothing and leaves SDL's
    // audio running.
    mAudioDeviceId = 0;
    mbIsInitialized = false;
    mbDidInitSDL = false;
    mbIsSilent = false;
}

void AudioOutputDevice::registerAudioSystem(AudioMixer& mixer) noexcept {
    // The callback walks this list on its own thread; growing the vector during the walk could
    // leave it with a dangling iterator.
    lockAudioDevice();
    mAudioSystems.push_back(&mixer);
    unlockAudioDevice();
}

void AudioOutputDevice::unregisterAudioSystem(AudioMixer& mixer) noexcept {
    lockAudioDevice();
    const auto iter = std::find(mAudioSystems.begin(), mAudioSystems.end(), &mixer);

    if (iter != mAudioSystems.end()) {
        mAudioSystems.erase(iter);
    }

    unlockAudioDevice();
}

void AudioOutputDevice::lockAudioDevice() noexcept {
    if (mAudioDeviceId != 0) {
        SDL_LockAudioDevice(mAudioDeviceId);
    }
}

void AudioOutputDevice::unlockAudioDevice() noexcept {
    if (mAudioDeviceId != 0) {
        SDL_UnlockAudioDevice(mAudioDeviceId);
    }
}

void AudioOutputDevice::audioCallback(
    void* const pUserData,
    uint8_t* const pBuffer,
    const int32_t bufferSize) noexcept {
    if ((!pUserData) || (!pBuffer) || (bufferSize <= 0))
        return;

    AudioOutputDevice& device = *static_cast<AudioOutputDevice*>(pUserData);
    // The mixers add to what is already there, so the buffer has to start at zero.
    std::memset(pBuffer, 0, (size_t) bufferSize);
    float* const pSamples = reinterpret_cast<float*>(pBuffer);
    // A full buffer of 2048 frames is 16384 bytes, and 16384 / 8 gives 2048 again.
    const uint32_t numFrames = (uint32_t) bufferSize / 8;    // 2 channels x 4 bytes

    for (AudioMixer* const pMixer : device.mAudioSystems) {
        pMixer->mixIntoDeviceBuffer(pSamples, numFrames);
    }

    // Runs after the last mixer because the limit applies to the sum, not to each mixer's share.
    device.mLimiter.process(pSamples, numFrames);
}
