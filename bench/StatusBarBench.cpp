// SPDX-License-Identifier: GPL-2.0-or-later
// The status bar drawn over a frame at render scales 1 to 12, with every number, key and weapon shown
// and a message over the view: the median time per drawing, measured one drawing at a time. Once
// with the bar showing the same from one drawing to the next (it is copied back from its last
// drawing), once with the health changing at every drawing (it is drawn and kept each time).

#include "BenchData.h"
#include "World/Game.h"
#include "Base/ZorvRez.h"
#include "GFX/CelImages.h"
#include "Renderer/Renderer.h"
#include "GFX/Video.h"
#include "UI/StatusBar.h"
#include "UI/UIUtils.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {
    constexpr uint32_t DRAWINGS_PER_ITERATION = 200;

    // Counts only the CPU time of the calling thread, so time spent waiting while other programs
    // run stays out of the result. Seconds and nanoseconds are joined into one figure: 2 s and 5
    // ns give 2000000005.
    double threadCpuNs() {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return (double) ts.tv_sec * 1e9 + (double) ts.tv_nsec;
    }
}

static void BM_StatusBarDraw(benchmark::State& state) {
    BenchData::loadDemoMap(1);
    gpBigNumFont = &CelImages::loadImages(rBIGNUMB, CelLoadFlagBits::MASKED);

    const uint32_t scale = (uint32_t) state.range(0);
    const bool bChanging = (state.range(1) != 0);
    std::vector<uint32_t> pixels(
        (size_t) Video::REFERENCE_SCREEN_WIDTH * Video::REFERENCE_SCREEN_HEIGHT * scale * scale);
    uint32_t* const pOldFrameBuffer = Video::gpFrameBuffer;
    const uint32_t oldW = Video::gScreenWidth;
    const uint32_t oldH = Video::gScreenHeight;
    Video::gpFrameBuffer = pixels.data();
    Video::gScreenWidth = Video::REFERENCE_SCREEN_WIDTH * scale;
    Video::gScreenHeight = Video::REFERENCE_SCREEN_HEIGHT * scale;
    Renderer::initMathTables();

    gPlayer.health = 167;
    gPlayer.armorpoints = 200;
    gPlayer.readyweapon = wp_pistol;
    gPlayer.ammo[am_clip] = 400;
    for (bool& bCard : gPlayer.cards) {
        bCard = true;
    }
    for (bool& bOwned : gPlayer.weaponowned) {
        bOwned = true;
    }
    gPlayer.message = "You pick up a medikit that you REALLY need!";
    ST_Ticker();

    std::vector<double> drawNs;
    drawNs.reserve(DRAWINGS_PER_ITERATION * 8);

    for (auto _ : state) {
        for (uint32_t i = 0; i < DRAWINGS_PER_ITERATION; ++i) {
            if (bChanging) {
                gPlayer.health = 167 + (i & 1);
            }

            const double start = threadCpuNs();
            ST_Drawer();
            drawNs.push_back(threadCpuNs() - start);
        }

        benchmark::DoNotOptimize(pixels.data());
    }

    std::sort(drawNs.begin(), drawNs.end());
    state.counters["median_draw_us"] = drawNs[drawNs.size() / 2] / 1e3;

    Video::gpFrameBuffer = pOldFrameBuffer;
    Video::gScreenWidth = oldW;
    Video::gScreenHeight = oldH;
    Renderer::initMathTables();
    gpBigNumFont = nullptr;
}

static void scalesAndChanges(benchmark::internal::Benchmark* const pBenchmark) {
    pBenchmark->ArgNames({ "scale", "changing" });

    for (const int64_t changing : { 0, 1 }) {
        for (const int64_t scale : { 1, 2, 3, 4, 8, 12 }) {
            pBenchmark->Args({ scale, changing });
        }
    }
}

BENCHMARK(BM_StatusBarDraw)->Apply(scalesAndChanges)->Unit(benchmark::kMicrosecond)->Iterations(5);
