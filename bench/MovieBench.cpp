// SPDX-License-Identifier: GPL-2.0-or-later
// The intro movies: decoding the demo disc's landscape flight frame by frame on one thread (every block of
// every frame is redrawn, the costliest kind of movie), and encoding it. Reported: each frame's processor time
// on this thread (so that other programs on a busy machine do not count), the median and the slowest; the
// decoder's target is under 1 ms a frame.

#include "BenchFrame.h"
#include "demo/DemoMovies.h"
#include "discwriter/MovieWriter.h"
#include "ThreeDO/MovieDecoder.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {
    AiffWriter::Sound quietSound() {
        AiffWriter::Sound sound;
        sound.samples.assign(22050 * 5, 0);
        return sound;
    }

    const std::vector<CelEncoder::RgbaImage>& flightFrames() {
        static const std::vector<CelEncoder::RgbaImage> gFrames = DemoDisc::demoMovieFrames(0);
        return gFrames;
    }

    void reportFrames(benchmark::State& state, const std::vector<double>& frameNs) {
        state.counters["median_frame_ms"] = BenchFrame::median(frameNs) * 1e-6;
        state.counters["slowest_frame_ms"] = *std::max_element(frameNs.begin(), frameNs.end()) * 1e-6;
    }
}

static void BM_DecodeMovieFrames(benchmark::State& state) {
    static const DiscWriter::Bytes gMovie = MovieWriter::build(flightFrames(), quietSound());
    std::vector<double> frameNs;

    for (auto _ : state) {
        MovieDecoder::VideoDecoderState decoder;
        MovieDecoder::
            initVideoDecoder(reinterpret_cast<const std::byte*>(gMovie.data()), (uint32_t) gMovie.size(), decoder);

        while (true) {
            const double start = BenchFrame::threadCpuNs();
            if (!MovieDecoder::decodeNextVideoFrame(decoder))
                break;
            frameNs.push_back(BenchFrame::threadCpuNs() - start);
            benchmark::DoNotOptimize(decoder.pPixels);
            benchmark::ClobberMemory();
        }

        MovieDecoder::shutdownVideoDecoder(decoder);
    }

    reportFrames(state, frameNs);
}

static void BM_EncodeMovieFrames(benchmark::State& state) {
    std::vector<double> frameNs;

    for (auto _ : state) {
        MovieEncoder::VideoEncoder encoder;
        for (const CelEncoder::RgbaImage& frame : flightFrames()) {
            const double start = BenchFrame::threadCpuNs();
            benchmark::DoNotOptimize(encoder.encodeFrame(frame));
            frameNs.push_back(BenchFrame::threadCpuNs() - start);
        }
    }

    reportFrames(state, frameNs);
}

BENCHMARK(BM_DecodeMovieFrames)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_EncodeMovieFrames)->Unit(benchmark::kMillisecond)->Iterations(3);
