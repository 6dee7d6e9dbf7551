// SPDX-License-Identifier: GPL-2.0-or-later
#include "Command.h"

#include "discwriter/AiffWriter.h"
#include "discwriter/WavReader.h"

#include <cstdio>

namespace ZorvDisc {
    namespace {
        int runWav2Aiff(const std::vector<std::string>& args) {
            std::vector<std::string> paths;
            bool bSdx2 = false;

            for (const std::string& arg : args) {
                if (arg == "--sdx2") {
                    bSdx2 = true;
                } else if ((!arg.empty()) && (arg[0] == '-')) {
                    return fail("wav2aiff", "unknown option '" + arg + "'");
                } else {
                    paths.push_back(arg);
                }
            }

            if (paths.size() != 2)
                return fail("wav2aiff", "needs an input WAV and an output path (see 'zorvdisc wav2aiff --help')");

            try {
                AiffWriter::Sound sound = WavReader::read(paths[0]);

                // SDX2 compresses 16-bit samples: widen 8-bit ones
                if (bSdx2 && (sound.bitDepth == 8)) {
                    for (int16_t& sample : sound.samples) {
                        sample = (int16_t) (sample * 256);
                    }

                    sound.bitDepth = 16;
                }

                const DiscWriter::Bytes file =
                    AiffWriter::build(sound, bSdx2 ? AiffWriter::FileFormat::AIFC_SDX2 : AiffWriter::FileFormat::AIFF);
                DiscWriter::writeHostFile(paths[1], file);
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

    extern const Command gWav2AiffCommand = {
        "wav2aiff",
        "convert a WAV file to AIFF or SDX2-compressed AIFF-C",
        "Usage: zorvdisc wav2aiff IN.wav OUT [--sdx2]\n"
        "\n"
        "Converts a PCM WAV file (8 or 16 bits, mono or stereo) to an AIFF file, the\n"
        "format of the game's sounds and music.\n"
        "\n"
        "  --sdx2    write AIFF-C with SDX2 compression (one byte per 16-bit sample; 8-bit\n"
        "            input is widened to 16 bits first)\n",
        runWav2Aiff
    };
}
