// SPDX-License-Identifier: GPL-2.0-or-later
#include "Command.h"
#include "SoundFileReader.h"

#include "discwriter/MovieWriter.h"
#include "discwriter/PngReader.h"
#include "ThreeDO/MovieDecoder.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>

namespace ZorvDisc {
    namespace {
        // The pictures as the game's decoder shows them, against those they were made from
        bool measureQuality(
            const DiscWriter::Bytes& file,
            const std::vector<CelEncoder::RgbaImage>& frames,
            double& meanPsnr,
            double& worstPsnr) {
            MovieDecoder::VideoDecoderState decoder;
            // On this return the two quality results keep the values the caller gave them.
            if (!MovieDecoder::
                    initVideoDecoder(reinterpret_cast<const std::byte*>(file.data()), (uint32_t) file.size(), decoder))
                return false;

            double sum = 0.0;
            bool bAllDecoded = true;
            // The decoder moves on by one picture per call, so the frames must be in the order in
            // which they were encoded.
            for (const CelEncoder::RgbaImage& frame : frames) {
                // After the first failed decode the && skips the decoder for the rest of the loop.
                // Each remaining frame then counts as 0 dB, and its stale pixels are never
                // compared.
                bAllDecoded = bAllDecoded && MovieDecoder::decodeNextVideoFrame(decoder);
                const double psnr = bAllDecoded ? MovieWriter::psnr(frame, decoder.pPixels) : 0.0;
                sum += psnr;
                // This only ever lowers the value passed in, so the caller must start it high; it
                // is not reset here.
                worstPsnr = std::min(worstPsnr, psnr);
            }

            MovieDecoder::shutdownVideoDecoder(decoder);
            // The division needs at least one frame, which runMovie ensures by asking for two or
            // more paths.
            meanPsnr = sum / (double) frames.size();
            return bAllDecoded;
        }

        // Sorts the arguments into options and paths, loads sound and frames, encodes, writes the
        // file and then decodes the result again to measure it. The last path is the output and
        // those before it are the frames in playing order.
        int runMovie(const std::vector<std::string>& args) {
            std::vector<std::string> paths;
            std::string soundPath;
            MovieEncoder::Options options;

            for (size_t i = 0; i < args.size(); ++i) {
                const std::string& arg = args[i];

                if (arg == "--audio") {
                    if (i + 1 >= args.size())
                        return usageError("movie", "--audio needs the path of a sound file");
                    soundPath = args[++i];
                } else if (arg == "--key-interval") {
                    // A missing value becomes an empty string, so the check below refuses it with
                    // the same message as a bad one.
                    const std::string value = (i + 1 < args.size()) ? args[++i] : "";
                    char* pEnd = nullptr;
                    const unsigned long interval = std::strtoul(value.c_str(), &pEnd, 10);

                    // strtoul stops at the first character it cannot use, so "12x" leaves pEnd on
                    // the 'x' and is refused. It also accepts a minus sign and wraps the result:
                    // "-5" becomes a huge number that the upper limit catches, as it does the
                    // maximum value returned on overflow.
                    if (value.empty() || (*pEnd != 0) || (interval < 1) || (interval > 1000))
                        return usageError("movie", "--key-interval takes a number of frames from 1 to 1000");

                    options.keyFrameInterval = (uint32_t) interval;
                } else if ((!arg.empty()) && (arg[0] == '-')) {
                    return usageError("movie", "unknown option '" + arg + "'");
                } else {
                    paths.push_back(arg);
                }
            }

            // Two paths are the minimum: one frame and the output.
            if (paths.size() < 2)
                return usageError("movie", "needs the frames' PNG files and an output path");
            if (soundPath.empty())
                return usageError("movie", "needs the sound track: --audio SOUND.wav");

            try {
                const AiffWriter::Sound sound = SoundFileReader::read(soundPath);
                std::vector<CelEncoder::RgbaImage> frames;

                // The bound leaves out the last path: for "a.png b.png out.cine" the loop loads
                // indexes 0 and 1.
                for (size_t i = 0; i + 1 < paths.size(); ++i) {
                    frames.push_back(PngReader::readRgba(paths[i]));

                    // Each picture is checked as soon as it is loaded, so a wrong size ends the
                    // command before anything is encoded or written.
                    if ((frames.back().width != MovieEncoder::WIDTH) || (frames.back().height != MovieEncoder::HEIGHT))
                        return fail("movie", paths[i] + " is not 280 x 200 pixels");
                }

                // The timed span holds only the encoding, not the loading of the pictures or the
                // quality check. steady_clock is used because changes to the system time do not
                // affect it.
                const auto start = std::chrono::steady_clock::now();
                std::vector<MovieEncoder::FrameStats> stats;
                const DiscWriter::Bytes file = MovieWriter::build(frames, sound, options, &stats);
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                // The file is written before it is measured, so it remains on the host even when
                // the check below reports that it does not decode.
                DiscWriter::writeHostFile(paths.back(), file);

                uint32_t numKeyFrames = 0;
                for (const MovieEncoder::FrameStats& frame : stats) {
                    numKeyFrames += frame.bKeyFrame;
                }

                // The worst value starts at 99 because measureQuality only lowers it; a movie
                // whose frames all score higher is therefore reported as 99.
                double meanPsnr = 0.0, worstPsnr = 99.0;
                if (!measureQuality(file, frames, meanPsnr, worstPsnr))
                    return fail("movie", "the movie written does not decode");
                // The samples of all channels are counted together, so they are divided by the
                // channel count before the rate: 88200 samples in 2 channels at 44100 Hz print as
                // 1.00 s. The picture time is separate, so 24 frames at 12 a second print as 2.00
                // s.
                std::printf(
                    "%s: %zu frames (%u key frames), %.2f s of pictures; sound %u Hz, %u channel(s), %u bits, "
                    "%.2f s; %zu bytes\n"
                    "  pictures as the game decodes them: PSNR %.2f dB mean, %.2f dB worst; encoded in %.1f ms a "
                    "frame\n",
                    paths.back().c_str(),
                    frames.size(),
                    numKeyFrames,
                    (double) frames.size() / MovieEncoder::FPS,
                    sound.sampleRate,
                    sound.numChannels,
                    sound.bitDepth,
                    (double) (sound.samples.size() / sound.numChannels) / sound.sampleRate,
                    file.size(),
                    meanPsnr,
                    worstPsnr,
                    seconds * 1000.0 / (double) frames.size());
                return 0;
            } catch (const DiscWriter::WriterError& error) {
                return fail("movie", error.what());
            }
        }
    }

    extern const Command gMovieCommand = {
        "movie",
        "write a movie (a 3DO stream file) from PNG frames and a WAV sound",
        "Usage: zorvdisc movie FRAME.png... --audio SOUND.wav OUT.cine\n"
        "                      [--key-interval N]\n"
        "\n"
        "Writes a stream file as the game plays between the intro logos and the title\n"
        "(\"quarn.cine\", \"TessanLogo.cine\"): 'cvid' video of the frames in the order\n"
        "given, 12 a second, each 280 x 200 pixels, and the sound as plain PCM (8 or 16\n"
        "bits, mono or stereo, at its own rate). The game ends the movie when its sound\n"
        "ends: a movie shorter than its sound holds its last picture, one longer is cut.\n"
        "\n"
        "  --audio SOUND.wav   the sound track (required): any sound file wav2aiff reads\n"
        "  --key-interval N    a key frame every N frames (default 12); the frames\n"
        "                      between draw only the blocks that changed\n"
        "\n"
        "Prints the picture quality as the game's decoder shows it (PSNR against the\n"
        "frames given) and the encoding time.\n",
        runMovie
    };
}
