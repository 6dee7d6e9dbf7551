// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoAudio.h"

#include <algorithm>
#include <cmath>

namespace DemoDisc {
    AiffWriter::Sound soundFromSignal(const std::vector<double>& signal, const uint32_t sampleRate, const double peak) {
        // The tiny floor keeps the division below defined: a silent signal gives zeros, an empty
        // one no samples.
        double signalPeak = 1e-9;
        for (const double v : signal) {
            signalPeak = std::max(signalPeak, std::abs(v));
        }

        AiffWriter::Sound sound;
        sound.sampleRate = sampleRate;

        for (const double v : signal) {
            // With a peak of 24000, half the maximum becomes 12000.
            sound.samples.push_back((int16_t) std::lround(v / signalPeak * peak));
        }

        return sound;
    }
}
