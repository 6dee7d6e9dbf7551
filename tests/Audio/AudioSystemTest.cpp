// SPDX-License-Identifier: GPL-2.0-or-later
#include "Audio/AudioDataMgr.h"
#include "Audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using State = AudioVoice::State;

namespace {
    // Sounds of given samples, on a device that is never opened: it reports the requested 48000 Hz and its
    // buffers are mixed only when a test asks
    class AudioSystemTest : public ::testing::Test {
    protected:
        void SetUp() override {
            // The tests count on 32 voices: valid indices are 0 to 31, and a 33rd sound finds none
            // free.
            mSystem.init(mDevice, mDataMgr, 32);
        }

        uint32_t addSound(
            const uint32_t rate,
            const uint16_t channels,
            const std::vector<int16_t>& samples,
            const uint16_t bits = 16) {
            AudioData data;
            data.allocBuffer((uint32_t) (samples.size() * bits / 8));

            for (size_t i = 0; i < samples.size(); ++i) {
                if (bits == 16) {
                    std::memcpy(data.pBuffer + 2 * i, &samples[i], 2);
                } else {
                    data.pBuffer[i] = (std::byte)(int8_t) samples[i];
                }
            }

            data.numSamples = (uint32_t) (samples.size() / channels);
            data.sampleRate = rate;
            data.numChannels = channels;
            data.bitDepth = bits;
            const uint32_t handle = mDataMgr.addAudioDataWithOwnership(data);
            EXPECT_NE(handle, AudioDataMgr::INVALID_HANDLE);
            return handle;
        }

        // 'numFrames' stereo frames mixed the way the device's thread mixes them
        std::vector<float> mixThroughDevice(const uint32_t numFrames) {
            std::vector<float> buffer(numFrames * 2, 123.0f);    // The device clears it first
            AudioOutputDevice::
                audioCallback(&mDevice, reinterpret_cast<uint8_t*>(buffer.data()), (int32_t) (numFrames * 8));
            return buffer;
        }

        // mixAudio adds to what the buffer holds, so it has to start from zeros.
        std::vector<float> mix(const uint32_t numFrames) {
            std::vector<float> buffer(numFrames * 2, 0.0f);
            mSystem.mixAudio(buffer.data(), numFrames);
            return buffer;
        }

        AudioOutputDevice mDevice;
        AudioDataMgr mDataMgr;
        AudioSystem mSystem;
    };
}

// Voices of constant samples: every output frame is exact
TEST_F(AudioSystemTest, ConstantVoicesGiveExactFloats) {
    struct Case {
        const char* name;
        uint16_t channels;
        uint16_t bits;
        uint32_t rate;
        std::vector<int16_t> samples;
        float lVolume;
        float rVolume;
        float masterVolume;
        float left;
        float right;
    };

    const Case cases[] = {
        { "16-bit mono at left 0.5, right 1.0", 1, 16, 48000, { 32767, 32767, 32767 }, 0.5f, 1.0f, 1.0f, 0.5f, 1.0f },
        { "8-bit mono, negative", 1, 8, 48000, { -127, -127 }, 1.0f, 0.25f, 1.0f, -1.0f, -0.25f },
        { "master volume scales both sides", 1, 16, 48000, { -32767 }, 1.0f, 0.5f, 0.5f, -0.5f, -0.25f },
        { "stereo: each side from its own channel",
          2,
          16,
          48000,
          { 32767, -32767, 32767, -32767 },
          1.0f,
          0.5f,
          1.0f,
          1.0f,
          -0.5f },
        { "8-bit stereo", 2, 8, 48000, { 127, 0 }, 0.75f, 1.0f, 1.0f, 0.75f, 0.0f },
        { "looped one-frame sound resampled", 1, 16, 11025, { 32767 }, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f },
        { "looped stereo sound at a higher rate",
          2,
          16,
          96000,
          { 32767, 0, 32767, 0, 32767, 0 },
          1.0f,
          1.0f,
          1.0f,
          1.0f,
          0.0f },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mSystem.stopAllVoices();
        mSystem.setMasterVolume(c.masterVolume);
        const uint32_t voice =
            mSystem.play(addSound(c.rate, c.channels, c.samples, c.bits), true, c.lVolume, c.rVolume, false);
        ASSERT_NE(voice, AudioSystem::INVALID_VOICE_IDX);

        const std::vector<float> out = mix(100);

        for (uint32_t i = 0; i < 100; ++i) {
            ASSERT_EQ(out[2 * i], c.left) << "frame " << i;
            ASSERT_EQ(out[2 * i + 1], c.right) << "frame " << i;
        }
    }
}

// 11025 Hz on a 48000 Hz device: 11025 x 65536 / 48000 = 15052.8 steps 15052 sixty-five-thousandths of a frame
TEST_F(AudioSystemTest, ResamplingStepsAndInterpolates) {
    std::vector<int16_t> ramp;
    for (int16_t i = 0; i < 1000; ++i) {
        ramp.push_back((int16_t) (i * 32));
    }

    const uint32_t voice = mSystem.play(addSound(11025, 1, ramp), false, 1.0f, 1.0f, false);
    const std::vector<float> out = mix(2048);

    for (uint64_t i = 0; i < 2048; ++i) {
        const double position = (double) (i * 15052) / 65536.0;    // In source frames
        ASSERT_NEAR(out[2 * i], position * 32.0 / 32767.0, 1e-6) << "frame " << i;
        ASSERT_EQ(out[2 * i], out[2 * i + 1]);
    }

    const AudioVoice state = mSystem.getVoiceState(voice);
    EXPECT_EQ(state.state, State::PLAYING);
    EXPECT_EQ(state.curSample, (uint32_t) ((2048ull * 15052) >> 16));
    EXPECT_EQ(state.curSampleFrac, (uint16_t) ((2048ull * 15052) & 0xFFFF));
}

// Past the last frame a sound that is not looped leaves silence and frees its voice
TEST_F(AudioSystemTest, SoundEndsWithSilenceAndFreesItsVoice) {
    const uint32_t sound = addSound(48000, 1, std::vector<int16_t>(10, 32767));
    const uint32_t voice = mSystem.play(sound, false, 0.5f, 0.5f, false);    // Below the limiter's threshold
    EXPECT_EQ(voice, 0u);                                                    // Voice 0 is used first

    const std::vector<float> out = mixThroughDevice(32);

    for (uint32_t i = 0; i < 32; ++i) {
        EXPECT_EQ(out[2 * i], (i < 10) ? 0.5f : 0.0f) << "frame " << i;
    }

    const AudioVoice state = mSystem.getVoiceState(voice);
    EXPECT_EQ(state.state, State::STOPPED);
    EXPECT_EQ(state.curSample, 10u);
    EXPECT_EQ(mSystem.getNumVoicesWithAudioData(sound), 0u);

    // The freed voice is on top of the free list again
    EXPECT_EQ(mSystem.play(sound, false, 1.0f, 1.0f, false), voice);
}

// At the end of a resampled sound the last frame is not blended with the first
TEST_F(AudioSystemTest, LastFrameBlendsWithTheFirstOnlyWhenLooped) {
    // 24000 Hz on a 48000 Hz device moves half a frame at a time, so output frame 3 lies at 1.5,
    // past the last source frame. Looped, it blends -1 with the first frame's 1 to 0; played once,
    // it holds -1.
    for (const bool bLooped : { false, true }) {
        SCOPED_TRACE(bLooped ? "looped" : "once");
        mSystem.stopAllVoices();
        mSystem.play(addSound(24000, 1, { 32767, -32767 }), bLooped, 1.0f, 1.0f, false);
        const std::vector<float> out = mix(4);

        // Half-frame steps: frame 0, halfway to 1, frame 1, then halfway from the last to the next
        EXPECT_EQ(out[0], 1.0f);
        EXPECT_EQ(out[2], 0.0f);
        EXPECT_EQ(out[4], -1.0f);
        EXPECT_EQ(out[6], bLooped ? 0.0f : -1.0f);
    }
}

// When no voice is free, play returns INVALID_VOICE_IDX and does not take one from a running
// sound.
TEST_F(AudioSystemTest, The33rdSoundIsDroppedAndTheOthersPlayOn) {
    const uint32_t sound = addSound(48000, 1, std::vector<int16_t>(1000, 1024));

    for (uint32_t i = 0; i < 32; ++i) {
        EXPECT_EQ(mSystem.play(sound, false, 1.0f, 1.0f, false), i);
    }

    EXPECT_EQ(mSystem.play(sound, false, 1.0f, 1.0f, false), AudioSystem::INVALID_VOICE_IDX);
    EXPECT_EQ(mSystem.getNumVoicesWithAudioData(sound), 32u);

    const std::vector<float> out = mix(10);
    // The sum is 32768 / 32767, slightly above 1, and EXPECT_FLOAT_EQ is fine enough to tell it
    // from 1.0: mixAudio does not clip.
    EXPECT_FLOAT_EQ(out[0], 32.0f * 1024.0f / 32767.0f);

    for (uint32_t i = 0; i < 32; ++i) {
        EXPECT_EQ(mSystem.getVoiceState(i).curSample, 10u);
    }
}

// Stopping the other instances frees their voice, which is then on top of the free list and plays anew
TEST_F(AudioSystemTest, StopOtherInstancesRestartsOnTheSameVoice) {
    const uint32_t sound = addSound(48000, 1, std::vector<int16_t>(1000, 1));
    const uint32_t other = addSound(48000, 1, std::vector<int16_t>(1000, 1));
    const uint32_t otherVoice = mSystem.play(other, false, 1.0f, 1.0f, false);
    const uint32_t voice = mSystem.play(sound, false, 1.0f, 1.0f, false);
    // Moves both voices to frame 100, so that a restart can be told from a voice that simply
    // played on.
    mix(100);

    // The old instance has to be stopped before a voice is picked; the other way round, the new
    // sound would land on a different voice. The sound from the other handle keeps its voice and
    // position.
    EXPECT_EQ(mSystem.play(sound, false, 0.5f, 0.5f, true), voice);
    EXPECT_EQ(mSystem.getVoiceState(voice).curSample, 0u);
    EXPECT_EQ(mSystem.getVoiceState(voice).lVolume, 0.5f);
    EXPECT_EQ(mSystem.getNumVoicesWithAudioData(sound), 1u);
    EXPECT_EQ(mSystem.getVoiceState(otherVoice).curSample, 100u);
}

TEST_F(AudioSystemTest, PauseKeepsThePosition) {
    const uint32_t voice =
        mSystem.play(addSound(48000, 1, std::vector<int16_t>(10000, 32767)), false, 0.5f, 0.5f, false);
    mixThroughDevice(100);
    EXPECT_EQ(mSystem.getVoiceState(voice).curSample, 100u);

    mSystem.pause(true);
    EXPECT_TRUE(mSystem.isPaused());
    const std::vector<float> paused = mixThroughDevice(100);
    EXPECT_EQ(paused, std::vector<float>(200, 0.0f));
    EXPECT_EQ(mSystem.getVoiceState(voice).curSample, 100u);
    EXPECT_EQ(mSystem.getVoiceState(voice).state, State::PLAYING);

    mSystem.pause(false);
    EXPECT_EQ(mixThroughDevice(100)[0], 0.5f);
    EXPECT_EQ(mSystem.getVoiceState(voice).curSample, 200u);

    // One voice paused on its own keeps its place too, and stays off the free list
    AudioVoice state = mSystem.getVoiceState(voice);
    state.state = State::PAUSED;
    mSystem.setVoiceState(voice, state);
    EXPECT_EQ(mixThroughDevice(100)[0], 0.0f);
    EXPECT_EQ(mSystem.getVoiceState(voice).curSample, 200u);
    EXPECT_NE(mSystem.play(mSystem.getVoiceState(voice).audioDataHandle, false, 1.0f, 1.0f, false), voice);
}

// A looped voice would play on forever, so the silence here can only come from the unloading.
TEST_F(AudioSystemTest, UnloadingASoundStopsItsVoice) {
    const uint32_t sound = addSound(48000, 1, std::vector<int16_t>(10000, 32767));
    const uint32_t voice = mSystem.play(sound, true, 1.0f, 1.0f, false);
    mix(10);

    mDataMgr.unloadHandle(sound);
    EXPECT_EQ(mix(10), std::vector<float>(20, 0.0f));
    // The state is read after a mix has run since the unloading; the test says nothing about the
    // time between the two.
    EXPECT_EQ(mSystem.getVoiceState(voice).state, State::STOPPED);
    EXPECT_EQ(mSystem.play(sound, false, 1.0f, 1.0f, false), AudioSystem::INVALID_VOICE_IDX);

    // The voice went back on the free list: a new sound gets it
    EXPECT_EQ(mSystem.play(addSound(48000, 1, { 1 }), false, 1.0f, 1.0f, false), voice);
}

// setVoiceState keeps "on the free list exactly when stopped"; indices out of range are ignored
TEST_F(AudioSystemTest, VoiceStatesAndTheFreeList) {
    const uint32_t sound = addSound(48000, 1, std::vector<int16_t>(100, 1));

    AudioVoice started;
    started.state = State::PLAYING;
    started.audioDataHandle = sound;
    started.bIsLooped = true;
    // Starts voice 5 without play(), which takes it out of the middle of the free list rather than
    // off the top.
    mSystem.setVoiceState(5, started);

    // 31 sounds fill the remaining voices. If 5 were still on the free list, one of these would
    // get it and cut off the sound already there.
    for (uint32_t i = 0; i < 31; ++i) {
        EXPECT_NE(mSystem.play(sound, false, 1.0f, 1.0f, false), 5u);
    }

    EXPECT_EQ(mSystem.play(sound, false, 1.0f, 1.0f, false), AudioSystem::INVALID_VOICE_IDX);

    // A default AudioVoice is stopped, so writing it puts voice 5 back on the free list, ready for
    // the next play.
    mSystem.setVoiceState(5, AudioVoice());
    EXPECT_EQ(mSystem.play(sound, false, 1.0f, 1.0f, false), 5u);

    // 32 is the first index past the end. The count of 32 further down shows that none of these
    // calls started or stopped a real voice.
    mSystem.setVoiceState(32, started);
    mSystem.stopVoice(32);
    mSystem.stopVoice(AudioSystem::INVALID_VOICE_IDX);
    EXPECT_EQ(mSystem.getVoiceState(1000).state, State::STOPPED);
    EXPECT_EQ(mSystem.getNumVoicesWithAudioData(sound), 32u);

    mSystem.stopVoicesWithAudioData(sound);
    EXPECT_EQ(mSystem.getNumVoicesWithAudioData(sound), 0u);
    // All voices are free by now, so it is the invalid handle that makes play refuse.
    EXPECT_EQ(mSystem.play(AudioDataMgr::INVALID_HANDLE, false, 1.0f, 1.0f, false), AudioSystem::INVALID_VOICE_IDX);
}

// The sum of loud voices reaches the device limited to full scale
TEST_F(AudioSystemTest, DeviceLimitsTheSum) {
    for (uint32_t i = 0; i < 4; ++i) {
        mSystem.play(addSound(48000, 1, { 32767, -32767 }), true, 1.0f, 0.75f, false);
    }

    for (const float sample : mixThroughDevice(2048)) {
        ASSERT_LE(std::fabs(sample), 1.0f);
    }
}

// Mixers are mixed in order of registration and unregistered on shutdown
TEST_F(AudioSystemTest, DeviceMixesEveryRegisteredSystem) {
    AudioSystem music;
    music.init(mDevice, mDataMgr, 1);
    EXPECT_EQ(music.getNumVoices(), 1u);
    // Quiet enough for the limiter to leave the sum alone
    music.play(addSound(48000, 1, { 8192 }), true, 1.0f, 1.0f, false);
    mSystem.play(addSound(48000, 1, { 8191 }), true, 1.0f, 1.0f, false);
    EXPECT_FLOAT_EQ(mixThroughDevice(4)[0], 16383.0f / 32767.0f);

    music.shutdown();
    EXPECT_FALSE(music.isInitialized());
    EXPECT_FLOAT_EQ(mixThroughDevice(4)[0], 8191.0f / 32767.0f);
}
