// SPDX-License-Identifier: GPL-2.0-or-later
// One frame of the melt composed at render scales 1, 4, 8 and 12 on 1, 2 and 4 drawing threads, with the
// columns half way down: the time per frame, against the 16.7 ms of a tick.

#include "Base/Random.h"
#include "GFX/DrawThreads.h"
#include "UI/WipeFx.h"

#include <benchmark/benchmark.h>

#include <vector>

static void BM_WipeComposeFrame(benchmark::State& state) {
    const uint32_t scale = (uint32_t) state.range(0);
    const uint32_t width = 320 * scale;
    const uint32_t height = 200 * scale;
    std::vector<uint32_t> oldPicture((size_t) width * height);
    std::vector<uint32_t> newPicture((size_t) width * height);
    std::vector<uint32_t> frame((size_t) width * height);

    for (size_t i = 0; i < oldPicture.size(); ++i) {
        oldPicture[i] = (uint32_t) (i * 2654435761u) & 0x00FFFFFFu;
        newPicture[i] = ~oldPicture[i] & 0x00FFFFFFu;
    }

    DrawThreads::init((uint32_t) state.range(1));
    Random::init(1);
    std::vector<float> offsets = WipeFx::makeStartOffsets(width, (float) scale);

    for (int tick = 0; tick < 25; ++tick) {
        for (float& offset : offsets) {
            WipeFx::advanceColumn(offset, (float) scale, (float) height);
        }
    }

    for (auto _ : state) {
        WipeFx::composeFrame(offsets, oldPicture.data(), newPicture.data(), frame.data(), width, height);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }

    DrawThreads::shutdown();
    state.counters["Mpixels/s"] =
        benchmark::Counter((double) width * height * (double) state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_WipeComposeFrame)
    ->ArgsProduct({ { 1, 4, 8, 12 }, { 1, 2, 4 } })
    ->ArgNames({ "scale", "threads" })
    ->Unit(benchmark::kMillisecond);
