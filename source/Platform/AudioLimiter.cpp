// SPDX-License-Identifier: GPL-2.0-or-later
#include "Platform/AudioLimiter.h"

#include <algorithm>
#include <cmath>

AudioLimiter::AudioLimiter(const uint32_t sampleRate) noexcept {
    reset(sampleRate);
}

void AudioLimiter::reset(const uint32_t sampleRate) noexcept {
    mGain = 1.0f;
    mReleasePerFrame = 1.0f / (RELEASE_SECONDS * (float) std::max<uint32_t>(sampleRate, 1));
}

float AudioLimiter::kneeOutput(const float peak) noexcept {
    // Rises with slope 1 at the threshold and flattens towards 1.0 (tanh stays below 1)
    constexpr float RANGE = 1.0f - THRESHOLD;
    return THRESHOLD + RANGE * std::tanh((peak - THRESHOLD) / RANGE);
}

void AudioLimiter::process(float* const pSamples, const uint32_t numFrames) noexcept {
    float gain = mGain;

    for (uint32_t i = 0; i < numFrames; ++i) {
        float& left = pSamples[2 * i];
        float& right = pSamples[2 * i + 1];
        const float peak = std::max(std::fabs(left), std::fabs(right));

        // A mixer that went wrong: silence rather than noise
        if (std::isnan(peak)) {
            left = 0.0f;
            right = 0.0f;
            continue;
        }

        const float allowedGain = (peak > THRESHOLD) ? kneeOutput(peak) / peak : 1.0f;
        gain = (allowedGain < gain) ? allowedGain : std::min(allowedGain, gain + mReleasePerFrame);

        if (gain < 1.0f) {
            // The knee keeps the product below 1.0; the clamp only catches the last bit of rounding
            left = std::clamp(left * gain, -1.0f, 1.0f);
            right = std::clamp(right * gain, -1.0f, 1.0f);
        }
    }

    mGain = gain;
}
