// SPDX-License-Identifier: GPL-2.0-or-later
#include "Audio/AudioSystem.h"

#include "Audio/AudioDataMgr.h"

#include <cstring>

namespace {
    // Full scale 127 maps to 1.0, so -128 lands slightly below -1.0 (about -1.008); nothing here
    // clamps it.
    float sampleValue(const int8_t* const pSamples, const uint64_t index) noexcept {
        return (float) pSamples[index] / 127.0f;
    }

    // Overload picked through the template's sample type, so the 16-bit mix shares the same loop;
    // 32767 maps to 1.0.
    float sampleValue(const int16_t* const pSamples, const uint64_t index) noexcept {
        return (float) pSamples[index] / 32767.0f;
    }

    // Mixes frames of one voice until the buffer is full or a voice that is not looped reaches its end.
    // 'pos' is the 48-bit play position (whole frames << 16 | fraction); returns false when the voice ended.
    template <uint32_t NUM_CHANNELS, class SampleT>
    bool mixFrames(
        const SampleT* const pData,
        const uint64_t numFrames,
        const bool bLooped,
        const uint64_t step,
        const float lGain,
        const float rGain,
        const float masterVolume,
        uint64_t& pos,
        float* pOut,
        const uint32_t numOutFrames) noexcept {
        // Results are added to what the buffer already holds, which is how several voices sum;
        // 'pOut' moves by two floats per frame, left then right.
        for (uint32_t i = 0; i < numOutFrames; ++i, pOut += 2) {
            uint64_t whole = pos >> 16;
            const uint64_t frac = pos & 0xFFFF;

            // The end is tested before a frame is mixed, so a voice whose last frame fills the
            // last output slot still returns true; mixVoiceAudio catches that case from 'pos'.
            if (whole >= numFrames) {
                if (!bLooped)
                    return false;

                // Modulo rather than a single subtraction, since one step may jump over a whole
                // short sound: with 3 frames, position 7.5 becomes 1.5. 'numFrames' must not be 0,
                // which mixVoiceAudio has ruled out.
                whole %= numFrames;
                pos = (whole << 16) | frac;
            }

            // On an exact frame both reads use the same index, so no frame past the current one is
            // touched.
            uint64_t next = (frac != 0) ? whole + 1 : whole;

            // Between the last frame and the end, a loop blends into frame 0 to avoid a jump,
            // while a one-shot holds its last frame. With 100 frames and position 99.5, 'next'
            // goes from 100 to 0 or to 99.
            if (next >= numFrames) {
                next = bLooped ? 0 : numFrames - 1;
            }

            // Weight of the following frame: a fraction of 16384 gives 0.25, hence 75% of 'whole'
            // and 25% of 'next'.
            const float t = (float) frac / 65536.0f;

            if constexpr (NUM_CHANNELS == 1) {
                const float v = sampleValue(pData, whole) * (1.0f - t) + sampleValue(pData, next) * t;
                pOut[0] += v * lGain * masterVolume;
                pOut[1] += v * rGain * masterVolume;
            } else {
                // Stereo samples are interleaved: frame 5 is samples 10 (left) and 11 (right).
                const float l = sampleValue(pData, whole * 2) * (1.0f - t) + sampleValue(pData, next * 2) * t;
                const float r = sampleValue(pData, whole * 2 + 1) * (1.0f - t) + sampleValue(pData, next * 2 + 1) * t;
                pOut[0] += l * lGain * masterVolume;
                pOut[1] += r * rGain * masterVolume;
            }

            // Advanced after mixing, so on return 'pos' is the first frame not yet heard and the
            // next buffer continues from it.
            pos += step;
        }

        return true;
    }
}

// Unregisters from the device, which would otherwise keep a mixer that no longer exists.
AudioSystem::~AudioSystem() noexcept {
    shutdown();
}

// The lock belongs to the device, so without one (before init, after shutdown) this does nothing.
// It is const so that the getters can use it.
void AudioSystem::lock() const noexcept {
    if (mpAudioOutputDevice) {
        mpAudioOutputDevice->lockAudioDevice();
    }
}

void AudioSystem::unlock() const noexcept {
    if (mpAudioOutputDevice) {
        mpAudioOutputDevice->unlockAudioDevice();
    }
}

// Starting with shutdown lets init be called again: the earlier device is unregistered and its
// voices dropped first.
void AudioSystem::init(AudioOutputDevice& device, AudioDataMgr& dataMgr, const uint32_t maxVoices) noexcept {
    shutdown();

    // Must be set before lock(), which does nothing while the pointer is null.
    mpAudioOutputDevice = &device;
    lock();
    mpAudioDataMgr = &dataMgr;
    mVoices.assign(maxVoices, AudioVoice());
    mFreeVoices.clear();
    mFreeVoices.reserve(maxVoices);

    // Voices are taken from the back of the list, so the indices go in descending: 4 voices give
    // 3, 2, 1, 0, and voice 0 is handed out first.
    for (uint32_t i = maxVoices; i > 0; --i) {
        mFreeVoices.push_back(i - 1);
    }

    mMasterVolume = DEFAULT_MASTER_VOLUME;
    mbIsPaused = false;
    mbIsInitialized = true;
    unlock();

    // Registered last, once voices and free list are complete, because the device may ask for a
    // mix from then on.
    device.registerAudioSystem(*this);
}

// The null device pointer marks a system already shut down, so a repeated call returns at once.
void AudioSystem::shutdown() noexcept {
    AudioOutputDevice* const pDevice = mpAudioOutputDevice;

    if (!pDevice)
        return;

    pDevice->unregisterAudioSystem(*this);
    lock();
    mVoices.clear();
    mFreeVoices.clear();
    mMasterVolume = DEFAULT_MASTER_VOLUME;
    mbIsPaused = false;
    mbIsInitialized = false;
    mpAudioDataMgr = nullptr;
    unlock();
    // Cleared after unlock(), which needs the pointer; the other way round the device would stay
    // locked.
    mpAudioOutputDevice = nullptr;
}

// Returns a copy made under the lock, so its fields belong to the same moment even while the
// device thread mixes.
AudioVoice AudioSystem::getVoiceState(const VoiceIdx voiceIdx) const noexcept {
    lock();
    const AudioVoice voice = (voiceIdx < mVoices.size()) ? mVoices[voiceIdx] : AudioVoice();
    unlock();
    return voice;
}

void AudioSystem::setVoiceState(const VoiceIdx voiceIdx, const AudioVoice& state) noexcept {
    lock();

    if (voiceIdx < mVoices.size()) {
        // Both states are compared before the voice is overwritten. Only a change to or from
        // STOPPED touches the free list; PAUSED counts as in use, so PLAYING to PAUSED leaves the
        // list alone.
        const bool bWasStopped = (mVoices[voiceIdx].state == AudioVoice::State::STOPPED);
        const bool bIsStopped = (state.state == AudioVoice::State::STOPPED);
        mVoices[voiceIdx] = state;

        if (bWasStopped && (!bIsStopped)) {
            removeFromFreeVoiceList(voiceIdx);
        } else if ((!bWasStopped) && bIsStopped) {
            mFreeVoices.push_back(voiceIdx);
        }
    }

    unlock();
}

// Fills the gap with the last entry instead of shifting the rest: removing 2 from 3, 2, 1, 0
// leaves 3, 0, 1. The order of reuse changes, which does no harm as any free voice will do.
void AudioSystem::removeFromFreeVoiceList(const VoiceIdx voiceIdx) noexcept {
    for (VoiceIdx& freeIdx : mFreeVoices) {
        if (freeIdx == voiceIdx) {
            freeIdx = mFreeVoices.back();
            mFreeVoices.pop_back();
            return;
        }
    }
}

float AudioSystem::getMasterVolume() const noexcept {
    lock();
    const float volume = mMasterVolume;
    unlock();
    return volume;
}

void AudioSystem::setMasterVolume(const float volume) noexcept {
    lock();
    mMasterVolume = volume;
    unlock();
}

bool AudioSystem::isPaused() const noexcept {
    lock();
    const bool bPaused = mbIsPaused;
    unlock();
    return bPaused;
}

// Leaves the voices' own states alone; this flag is separate from AudioVoice::State::PAUSED, which
// holds a single voice.
void AudioSystem::pause(const bool bPause) noexcept {
    lock();
    mbIsPaused = bPause;
    unlock();
}

AudioSystem::VoiceIdx AudioSystem::play(
    const uint32_t audioDataHandle,
    const bool bLooped,
    const float lVolume,
    const float rVolume,
    const bool bStopOtherInstances) noexcept {
    VoiceIdx voiceIdx = INVALID_VOICE_IDX;
    lock();

    if (mpAudioDataMgr && mpAudioDataMgr->getHandleData(audioDataHandle)) {
        // Done before a voice is taken, so a full pool can still restart a sound it is playing: if
        // voices 1 and 4 play it, both are freed and 4, pushed last, is used again.
        if (bStopOtherInstances) {
            for (VoiceIdx i = 0; i < mVoices.size(); ++i) {
                if ((mVoices[i].state != AudioVoice::State::STOPPED) &&
                    (mVoices[i].audioDataHandle == audioDataHandle)) {
                    stopVoiceLocked(i);
                }
            }
        }

        if (!mFreeVoices.empty()) {
            voiceIdx = mFreeVoices.back();
            mFreeVoices.pop_back();

            AudioVoice& voice = mVoices[voiceIdx];
            // Every field is set, since a reused voice still carries the values of its previous
            // sound.
            voice.state = AudioVoice::State::PLAYING;
            voice.bIsLooped = bLooped;
            voice.curSampleFrac = 0;
            voice.curSample = 0;
            voice.audioDataHandle = audioDataHandle;
            voice.lVolume = lVolume;
            voice.rVolume = rVolume;
        }
    }

    unlock();
    return voiceIdx;
}

uint32_t AudioSystem::getNumVoicesWithAudioData(const uint32_t audioDataHandle) const noexcept {
    uint32_t count = 0;
    lock();

    for (const AudioVoice& voice : mVoices) {
        // The state has to be checked too, because a stopped voice keeps its old handle.
        if ((voice.state != AudioVoice::State::STOPPED) && (voice.audioDataHandle == audioDataHandle)) {
            ++count;
        }
    }

    unlock();
    return count;
}

// Takes no lock itself, for callers that already hold it. The state check keeps an index from
// entering the free list twice, which would give one voice to two sounds.
void AudioSystem::stopVoiceLocked(const VoiceIdx voiceIdx) noexcept {
    if ((voiceIdx < mVoices.size()) && (mVoices[voiceIdx].state != AudioVoice::State::STOPPED)) {
        mVoices[voiceIdx].state = AudioVoice::State::STOPPED;
        mFreeVoices.push_back(voiceIdx);
    }
}

void AudioSystem::stopAllVoices() noexcept {
    lock();

    for (VoiceIdx i = 0; i < mVoices.size(); ++i) {
        stopVoiceLocked(i);
    }

    unlock();
}

void AudioSystem::stopVoice(const VoiceIdx voiceIdx) noexcept {
    lock();
    stopVoiceLocked(voiceIdx);
    unlock();
}

void AudioSystem::stopVoicesWithAudioData(const uint32_t audioDataHandle) noexcept {
    lock();

    for (VoiceIdx i = 0; i < mVoices.size(); ++i) {
        // Stopped voices may match by their old handle; stopVoiceLocked ignores them.
        if (mVoices[i].audioDataHandle == audioDataHandle) {
            stopVoiceLocked(i);
        }
    }

    unlock();
}

void AudioSystem::mixIntoDeviceBuffer(float* const pSamples, const uint32_t numSamples) noexcept {
    if (!mbIsPaused) {
        mixAudio(pSamples, numSamples);
    }
}

void AudioSystem::mixAudio(float* const pSamples, const uint32_t numSamples) noexcept {
    if ((!mpAudioDataMgr) || (!mpAudioOutputDevice) || (!pSamples))
        return;

    for (VoiceIdx i = 0; i < mVoices.size(); ++i) {
        AudioVoice& voice = mVoices[i];

        // PAUSED voices are skipped as well, keeping their position and their place in the pool.
        if (voice.state != AudioVoice::State::PLAYING)
            continue;

        mixVoiceAudio(voice, pSamples, numSamples);

        // mixVoiceAudio gets the voice without its index, so it only marks the end and the index
        // is given back here.
        if (voice.state == AudioVoice::State::STOPPED) {
            mFreeVoices.push_back(i);    // Never allocates: room for every voice was reserved
        }
    }
}

// Mixes one voice and stores where it got to. The step is the source frames per output frame:
// 22050 Hz on a 44100 Hz device gives 32768, half a frame. The handle is looked up for each
// buffer, so no pointer to sound data outlives the lock.
void AudioSystem::mixVoiceAudio(AudioVoice& voice, float* const pSamples, const uint32_t numSamples) noexcept {
    const AudioData* const pData = mpAudioDataMgr->getHandleData(voice.audioDataHandle);
    const uint32_t deviceRate = mpAudioOutputDevice->getSampleRate();

    // A sound that was unloaded (or could not be played) stops its voice
    if ((!pData) || (pData->numSamples == 0) || (pData->getSampleBytesNeeded() > pData->bufferSize) ||
        (deviceRate == 0)) {
        voice.state = AudioVoice::State::STOPPED;
        return;
    }

    // Source rate over device rate in 16.16 fixed point
    const uint64_t step = ((uint64_t) pData->sampleRate << 32) / ((uint64_t) deviceRate << 16);
    const uint64_t numFrames = pData->numSamples;
    // Joins the two stored parts: frame 10 with fraction 0x8000 becomes 0xA8000, or 10.5.
    uint64_t pos = ((uint64_t) voice.curSample << 16) | voice.curSampleFrac;
    bool bPlaying;

    // Any depth other than 16 is read as signed 8-bit, and any channel count other than 2 as mono.
    if (pData->bitDepth == 16) {
        const int16_t* const pPcm = reinterpret_cast<const int16_t*>(pData->pBuffer);

        bPlaying = (pData->numChannels == 2) ? mixFrames<2>(
                                                   pPcm,
                                                   numFrames,
                                                   voice.bIsLooped,
                                                   step,
                                                   voice.lVolume,
                                                   voice.rVolume,
                                                   mMasterVolume,
                                                   pos,
                                                   pSamples,
                                                   numSamples)
                                             : mixFrames<1>(
                                                   pPcm,
                                                   numFrames,
                                                   voice.bIsLooped,
                                                   step,
                                                   voice.lVolume,
                                                   voice.rVolume,
                                                   mMasterVolume,
                                                   pos,
                                                   pSamples,
                                                   numSamples);
    } else {
        const int8_t* const pPcm = reinterpret_cast<const int8_t*>(pData->pBuffer);

        bPlaying = (pData->numChannels == 2) ? mixFrames<2>(
                                                   pPcm,
                                                   numFrames,
                                                   voice.bIsLooped,
                                                   step,
                                                   voice.lVolume,
                                                   voice.rVolume,
                                                   mMasterVolume,
                                                   pos,
                                                   pSamples,
                                                   numSamples)
                                             : mixFrames<1>(
                                                   pPcm,
                                                   numFrames,
                                                   voice.bIsLooped,
                                                   step,
                                                   voice.lVolume,
                                                   voice.rVolume,
                                                   mMasterVolume,
                                                   pos,
                                                   pSamples,
                                                   numSamples);
    }

    uint64_t whole = pos >> 16;

    // The last step may have passed the end after the loop's own wrap, so the position is wrapped
    // again before it is stored; the fraction is unaffected.
    if (bPlaying && (whole >= numFrames) && voice.bIsLooped) {
        whole %= numFrames;
    }

    // A one-shot that ended exactly with the buffer fails the second test and stops now, freeing
    // its voice without waiting for another mix.
    if (bPlaying && (whole < numFrames)) {
        voice.curSample = (uint32_t) whole;
        voice.curSampleFrac = (uint16_t) (pos & 0xFFFF);
    } else {
        voice.state = AudioVoice::State::STOPPED;
        // A voice that played out rests at the end of its sound, unlike one stopped by hand, which
        // keeps the position it had.
        voice.curSample = pData->numSamples;
        voice.curSampleFrac = 0;
    }
}
