// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Platform/AudioOutputDevice.h"

#include <cstdint>
#include <vector>

class AudioDataMgr;

// One voice of an AudioSystem: a sound (by handle) played at its own left and right volume
struct AudioVoice {
    enum class State : uint8_t {
        STOPPED = 0,
        PLAYING = 1,
        PAUSED = 2,
    };

    State state = State::STOPPED;
    bool bIsLooped = false;        // Restarts at the first frame after the last
    uint16_t curSampleFrac = 0;    // Fraction of the play position, in 1/65536 of a frame
    uint32_t curSample = 0;        // Whole frames of the play position
    uint32_t audioDataHandle = 0;
    float lVolume = 0.0f;
    float rVolume = 0.0f;
};

// A fixed pool of voices mixed into an output device: each voice resampled to the device rate by linear
// interpolation and scaled by its own volumes and the system's master volume. Every operation that reads or
// changes voices, volume or pause takes the device lock; none may be called from the device's thread.
class AudioSystem final : public AudioMixer {
public:
    using VoiceIdx = uint32_t;
    static constexpr VoiceIdx INVALID_VOICE_IDX = 0xFFFFFFFF;
    static constexpr float DEFAULT_MASTER_VOLUME = 1.0f;

    AudioSystem() noexcept = default;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem() noexcept;

    // Makes 'maxVoices' stopped voices (voice 0 is used first) and registers with the device. Sounds are
    // looked up in 'dataMgr', whose tables are then guarded by the device's lock.
    void init(AudioOutputDevice& device, AudioDataMgr& dataMgr, uint32_t maxVoices) noexcept;
    void shutdown() noexcept;

    bool isInitialized() const noexcept {
        return mbIsInitialized;
    }
    AudioOutputDevice* getAudioOutputDevice() const noexcept {
        return mpAudioOutputDevice;
    }
    AudioDataMgr* getAudioDataMgr() const noexcept {
        return mpAudioDataMgr;
    }
    uint32_t getNumVoices() const noexcept {
        return (uint32_t) mVoices.size();
    }

    // A copy of the voice; a stopped voice for an index out of range
    AudioVoice getVoiceState(VoiceIdx voiceIdx) const noexcept;

    // Replaces the voice (an index out of range is ignored), keeping the free list in step with it
    void setVoiceState(VoiceIdx voiceIdx, const AudioVoice& state) noexcept;

    float getMasterVolume() const noexcept;
    void setMasterVolume(float volume) noexcept;

    // A paused system is not mixed at all; its voices keep their positions
    bool isPaused() const noexcept;
    void pause(bool bPause) noexcept;

    // Starts a voice, after stopping the others that play the same sound if asked. INVALID_VOICE_IDX when
    // the sound has no data or every voice is busy (no voice is stolen).
    VoiceIdx
        play(uint32_t audioDataHandle, bool bLooped, float lVolume, float rVolume, bool bStopOtherInstances) noexcept;

    // Voices not stopped that play the sound
    uint32_t getNumVoicesWithAudioData(uint32_t audioDataHandle) const noexcept;

    void stopAllVoices() noexcept;
    void stopVoice(VoiceIdx voiceIdx) noexcept;
    void stopVoicesWithAudioData(uint32_t audioDataHandle) noexcept;

    // Adds every playing voice into 'numSamples' stereo frames, paused or not. Called with the device lock
    // held (the device's callback) or while no device thread runs.
    void mixAudio(float* pSamples, uint32_t numSamples) noexcept;

    void mixIntoDeviceBuffer(float* pSamples, uint32_t numSamples) noexcept override;

private:
    void lock() const noexcept;
    void unlock() const noexcept;

    // With the lock held
    void stopVoiceLocked(VoiceIdx voiceIdx) noexcept;
    void removeFromFreeVoiceList(VoiceIdx voiceIdx) noexcept;
    void mixVoiceAudio(AudioVoice& voice, float* pSamples, uint32_t numSamples) noexcept;

    bool mbIsInitialized = false;
    bool mbIsPaused = false;
    AudioOutputDevice* mpAudioOutputDevice = nullptr;
    AudioDataMgr* mpAudioDataMgr = nullptr;
    float mMasterVolume = DEFAULT_MASTER_VOLUME;
    std::vector<AudioVoice> mVoices;
    std::vector<VoiceIdx> mFreeVoices;
};
