// SPDX-License-Identifier: GPL-2.0-or-later
#include "Platform/AudioLimiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {
    constexpr uint32_t RATE = 48000;

    // Stereo noise whose samples lie within +-amplitude, the channels independent
    std::vector<float> noise(const uint32_t numFrames, const float amplitude, const uint32_t seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> value(-amplitude, amplitude);
        std::vector<float> samples(2 * (size_t) numFrames);

        for (float& sample : samples) {
            sample = value(random);
        }

        return samples;
    }
}

TEST(AudioLimiter, AQuietMixPassesSampleForSample) {
    AudioLimiter limiter(RATE);
    std::vector<float> in = noise(RATE, AudioLimiter::THRESHOLD, 1);
    in[100] = AudioLimiter::THRESHOLD;    // The threshold itself is quiet
    in[201] = -AudioLimiter::THRESHOLD;
    std::vector<float> out = in;
    limiter.process(out.data(), RATE);
    EXPECT_EQ(out, in);
    EXPECT_EQ(limiter.getGain(), 1.0f);
}

TEST(AudioLimiter, NothingGoesBeyondFullScale) {
    for (const float amplitude : { 0.9f, 1.5f, 2.6f, 40.0f }) {
        SCOPED_TRACE(amplitude);
        AudioLimiter limiter(RATE);
        const std::vector<float> in = noise(RATE / 10, amplitude, 2);
        std::vector<float> out = in;
        limiter.process(out.data(), RATE / 10);

        for (size_t i = 0; i < in.size(); ++i) {
            ASSERT_LE(std::fabs(out[i]), 1.0f) << "sample " << i;
            ASSERT_LE(std::fabs(out[i]), std::fabs(in[i])) << "sample " << i;    // Only ever quieter
            ASSERT_TRUE((out[i] == 0.0f) || ((out[i] < 0.0f) == (in[i] < 0.0f))) << "sample " << i;
        }
    }

    // A broken mix is silenced rather than passed on
    AudioLimiter limiter(RATE);
    float frame[2] = { std::nanf(""), 0.25f };
    limiter.process(frame, 1);
    EXPECT_EQ(frame[0], 0.0f);
    EXPECT_EQ(frame[1], 0.0f);
}

// After a burst far beyond full scale the quiet signal that follows comes back to its own level in
// 100 ms at most, and is untouched from then on
TEST(AudioLimiter, GainRecoversWithinATenthOfASecond) {
    for (const uint32_t rate : { 44100u, 48000u }) {
        SCOPED_TRACE(rate);
        AudioLimiter limiter(rate);
        std::vector<float> burst = noise(rate / 50, 8.0f, 3);
        limiter.process(burst.data(), rate / 50);
        EXPECT_LT(limiter.getGain(), 0.2f);

        const std::vector<float> quiet = noise(rate / 5, 0.3f, 4);
        std::vector<float> out = quiet;
        limiter.process(out.data(), rate / 5);
        const size_t recovered = 2 * (size_t) (rate / 10);

        EXPECT_NE(out[0], quiet[0]);
        EXPECT_EQ(
            std::vector<float>(out.begin() + (ptrdiff_t) recovered, out.end()),
            std::vector<float>(quiet.begin() + (ptrdiff_t) recovered, quiet.end()));
        EXPECT_EQ(limiter.getGain(), 1.0f);
    }
}
