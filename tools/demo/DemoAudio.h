// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "discwriter/AiffWriter.h"

#include <vector>

namespace DemoDisc {
    // A synthesised mono signal as 16-bit samples, scaled so that its loudest sample is 'peak'
    AiffWriter::Sound soundFromSignal(const std::vector<double>& signal, uint32_t sampleRate, double peak);
}
