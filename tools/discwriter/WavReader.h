// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "AiffWriter.h"

#include <string>

namespace WavReader {
    // A RIFF WAVE file of 8- or 16-bit PCM, mono or stereo. 8-bit samples (unsigned in the file) come
    // back as -128..127. Throws WriterError naming the file and the fault.
    AiffWriter::Sound read(const std::string& filePath);
    AiffWriter::Sound parse(const DiscWriter::Bytes& bytes, const std::string& nameForErrors);
}
