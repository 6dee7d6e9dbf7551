// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// Plays the level with the recording being played back as fast as possible, drawing every tick, until
// the recording ends, the level ends or a quit is requested. Prints the ticks, frames, and the median
// and worst frame time (one tick and its drawing) to standard output.
void G_RunTimeDemo() noexcept;

// Median and worst of a list of frame times (milliseconds); 0 for an empty list
struct FrameTimeFigures {
    double median;
    double worst;
};

FrameTimeFigures getFrameTimeFigures(std::vector<double> frameTimesMs) noexcept;
