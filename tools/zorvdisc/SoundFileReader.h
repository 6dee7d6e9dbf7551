// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "discwriter/AiffWriter.h"

#include <string>

namespace SoundFileReader {
    // Any sound file libsndfile reads (WAV of any sample format, extensible WAV, AIFF, FLAC, Ogg, ...), mono
    // or stereo. 8-bit files keep 8-bit samples (-128..127); everything else becomes 16-bit, with samples
    // beyond full scale (float files) clipped. Throws WriterError naming the file and the fault.
    AiffWriter::Sound read(const std::string& filePath);
}
