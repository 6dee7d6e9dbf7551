// SPDX-License-Identifier: GPL-2.0-or-later
// Mixing a full sound-effect system (32 voices busy) and the music voice at 48000 Hz, through the output
// device's callback as its thread runs it, in buffers of 2048 frames. One iteration mixes one second of
// audio; reported: the processor time that takes (this thread's, so that other programs on a busy machine
// do not count) and its share of one core (the target is under 1 %).

#include "Audio/AudioDataMgr.h"
#include "Audio/AudioSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
    double threadCpuSeconds() noexcept {
        timespec now = {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return (double) now.tv_sec + (double) now.tv_nsec * 1e-9;
    }

    // A 16-bit mono sound of a noisy tone, as the game's effects and music decode
    uint32_t addSound(AudioDataMgr& mgr, const uint32_t rate, const uint32_t numFrames, const double hz) {
        AudioData data;
        data.allocBuffer(numFrames * 2);

        for (uint32_t i = 0; i < numFrames; ++i) {
            const int16_t sample =
                (int16_t) (std::sin(i * hz * 6.2831853 / rate) * 20000.0 + (int32_t) ((i * 7919u) % 2001u) - 1000);
            std::memcpy(data.pBuffer + 2 * i, &sample, 2);
        }

        data.numSamples = numFrames;
        data.sampleRate = rate;
        data.numChannels = 1;
        data.bitDepth = 16;
        return mgr.addAudioDataWithOwnership(data);
    }
}

static void BM_MixEffectsAndMusic(benchmark::State& state) {
    AudioOutputDevice device;    // Never opened: mixes at the requested 48000 Hz when asked
    AudioDataMgr dataMgr;
    AudioSystem sounds;
    AudioSystem music;
    sounds.init(device, dataMgr, 32);
    music.init(device, dataMgr, 1);

    // Effects as on the disc (11025 Hz mono), looped so that all 32 voices stay busy, each placed differently
    for (uint32_t i = 0; i < 32; ++i) {
        const uint32_t sound = addSound(dataMgr, 11025, 2000 + 300 * i, 200.0 + 40.0 * i);
        sounds.play(sound, true, (float) (i % 8) / 8.0f, 1.0f - (float) (i % 8) / 8.0f, false);
    }

    music.play(addSound(dataMgr, 22050, 22050 * 10, 110.0), true, 1.0f, 1.0f, false);
    sounds.setMasterVolume(0.8f);

    constexpr uint32_t FRAMES_PER_SECOND = AudioOutputDevice::REQUESTED_SAMPLE_RATE;
    constexpr uint32_t BUFFER_FRAMES = AudioOutputDevice::BUFFER_FRAMES;
    std::vector<float> buffer(BUFFER_FRAMES * 2);
    uint64_t numIterations = 0;
    const double start = threadCpuSeconds();

    for (auto _ : state) {
        for (uint32_t done = 0; done < FRAMES_PER_SECOND; done += BUFFER_FRAMES) {
            const uint32_t numFrames = std::min(BUFFER_FRAMES, FRAMES_PER_SECOND - done);
            AudioOutputDevice::
                audioCallback(&device, reinterpret_cast<uint8_t*>(buffer.data()), (int32_t) (numFrames * 8));
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        }

        ++numIterations;
    }

    const double seconds = threadCpuSeconds() - start;
    state.counters["ms_per_audio_second"] = seconds / (double) numIterations * 1e3;
    state.counters["percent_of_one_core"] = seconds / (double) numIterations * 100.0;
    uint32_t numPlaying = (music.getVoiceState(0).state == AudioVoice::State::PLAYING) ? 1 : 0;
    for (uint32_t i = 0; i < sounds.getNumVoices(); ++i) {
        numPlaying += (sounds.getVoiceState(i).state == AudioVoice::State::PLAYING) ? 1 : 0;
    }

    state.counters["voices_playing"] = numPlaying;

    music.shutdown();
    sounds.shutdown();
}

BENCHMARK(BM_MixEffectsAndMusic)->Unit(benchmark::kMillisecond)->MinTime(1.0);
