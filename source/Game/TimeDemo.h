// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// Plays the game with the recording being played back as fast as possible, one tick and its drawing per
// frame, through the screens after its levels (the intermission, the finale), until the recording ends, the
// game ends or a quit is requested. Prints the ticks, frames, and the median and worst frame time (its
// input, tick and drawing) to standard output.
void G_RunTimeDemo() noexcept;

// Median and worst of a list of frame times (milliseconds); 0 for an empty list
struct FrameTimeFigures {
    double median;
    double worst;
};

FrameTimeFigures getFrameTimeFigures(std::vector<double> frameTimesMs) noexcept;
