// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

// Keeps the mixed output within full scale (a device plays samples beyond +-1.0 as distortion). Both
// channels share one gain. A frame whose louder channel is at most THRESHOLD passes through untouched
// while the gain is 1; above it the gain drops at once, as far as needed to bring that frame under a soft
// knee that approaches 1.0 but never reaches it, then rises back linearly, from 0 to 1 in RELEASE_SECONDS.
// So a mix that stays below THRESHOLD is never changed, and a loud burst lowers the level only until about
// RELEASE_SECONDS after it.
class AudioLimiter {
public:
    static constexpr float THRESHOLD = 0.5f;
    static constexpr float RELEASE_SECONDS = 0.1f;

    explicit AudioLimiter(uint32_t sampleRate = 48000) noexcept;

    // The rate of the frames processed from now on; the gain is back to 1
    void reset(uint32_t sampleRate) noexcept;

    // Limits 'numFrames' stereo frames (left, right) in place
    void process(float* pSamples, uint32_t numFrames) noexcept;

    // The gain applied to the last frame processed
    float getGain() const noexcept {
        return mGain;
    }

    // The largest output of a frame whose louder channel is 'peak' (beyond THRESHOLD), below 1.0
    static float kneeOutput(float peak) noexcept;

private:
    float mGain = 1.0f;
    float mReleasePerFrame = 0.0f;
};
