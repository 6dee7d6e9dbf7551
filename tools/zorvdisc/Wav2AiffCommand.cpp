// SPDX-License-Identifier: GPL-2.0-or-later
#include "Command.h"

#include "SoundFileReader.h"

#include "discwriter/AiffWriter.h"

#include <cstdio>

namespace ZorvDisc {
    namespace {
        // Converts one sound file to an AIFF or SDX2 file in a straight line: sort the arguments,
        // read the input, widen 8-bit samples if SDX2 needs it, build the output in memory, write
        // it and print a summary. Wrong arguments end in a usage error before any file is touched,
        // while a WriterError thrown during the conversion becomes a data error.
        int runWav2Aiff(const std::vector<std::string>& args) {
            std::vector<std::string> paths;
            bool bSdx2 = false;

            for (const std::string& arg : args) {
                // The option may stand before, between or after the paths, and repeating it
                // changes nothing.
                if (arg == "--sdx2") {
                    bSdx2 = true;
                } else if ((!arg.empty()) && (arg[0] == '-')) {
                    // A lone "-" also ends here, so it can't stand for standard input or output.
                    return usageError("wav2aiff", "unknown option '" + arg + "'");
                } else {
                    paths.push_back(arg);
                }
            }

            if (paths.size() != 2)
                return usageError("wav2aiff", "needs an input sound file and an output path");

            try {
                AiffWriter::Sound sound = SoundFileReader::read(paths[0]);

                // SDX2 compresses 16-bit samples: widen 8-bit ones
                if (bSdx2 && (sound.bitDepth == 8)) {
                    for (int16_t& sample : sound.samples) {
                        // Multiplying by 256 maps -128 to -32768 and 127 to 32512, so the result
                        // always fits in 16 bits.
                        sample = (int16_t) (sample * 256);
                    }

                    // The depth must change together with the samples, as it tells which range
                    // they use.
                    sound.bitDepth = 16;
                }

                const DiscWriter::Bytes file =
                    AiffWriter::build(sound, bSdx2 ? AiffWriter::FileFormat::AIFC_SDX2 : AiffWriter::FileFormat::AIFF);
                // By now the input is decoded and closed and the output is complete in memory, so
                // a failure in reading or building leaves the output path untouched.
                DiscWriter::writeHostFile(paths[1], file);
                // Samples of both channels share one vector, so 88200 stereo samples are reported
                // as 44100 frames. The divisor is 1 or 2, as the reader rejects other channel
                // counts.
                std::printf(
                    "%s: %s, %u Hz, %u channel(s), %zu frames, %zu bytes\n",
                    paths[1].c_str(),
                    bSdx2 ? "AIFF-C SDX2" : "AIFF",
                    sound.sampleRate,
                    sound.numChannels,
                    sound.samples.size() / sound.numChannels,
                    file.size());
                return 0;
            } catch (const DiscWriter::WriterError& error) {
                return fail("wav2aiff", error.what());
            }
        }
    }

    // A const object at namespace scope is local to its source file by default; "extern" lets the
    // command table refer to it.
    extern const Command gWav2AiffCommand = {
        "wav2aiff",
        "convert a sound file to AIFF or SDX2-compressed AIFF-C",
        "Usage: zorvdisc wav2aiff IN OUT [--sdx2]\n"
        "\n"
        "Converts a mono or stereo sound file to an AIFF file, the format of the game's\n"
        "sounds and music: WAV of any sample format (8, 16, 24 or 32 bits, float,\n"
        "extensible), AIFF, FLAC, Ogg Vorbis and the other formats of libsndfile.\n"
        "8-bit sounds stay 8-bit; the others become 16-bit, float samples beyond full\n"
        "scale clipped.\n"
        "\n"
        "  --sdx2    write AIFF-C with SDX2 compression (one byte per 16-bit sample;\n"
        "            8-bit input is widened to 16 bits first)\n",
        runWav2Aiff
    };
}
