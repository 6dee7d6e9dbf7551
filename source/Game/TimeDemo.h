// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// Plays the game with the recording being played back as fast as possible, one tick and its drawing per
// frame, through the screens after its levels (the intermission, the finale), until the recording ends, the
// game ends or a quit is requested. Prints to standard output the ticks, frames, and the median and worst frame
// time (its input, tick and drawing), then a second line with the 95th and 99th percentiles, the first frame,
// and the processor time of the whole process per frame after the first.
void G_RunTimeDemo() noexcept;

// Figures of a list of frame times (milliseconds); 0 for an empty list. A percentile is the frame time
// that that share of the frames do not exceed (nearest rank).
struct FrameTimeFigures {
    double median;
    double worst;
    double percentile95;
    double percentile99;
};

FrameTimeFigures getFrameTimeFigures(std::vector<double> frameTimesMs) noexcept;
