// SPDX-License-Identifier: GPL-2.0-or-later
// The whole frame of play as a player at a high resolution gets it: the player's view of the benchmark
// map with a crowd of things (the 3D view, the chaingun firing, the view border and tints), the status bar, and the frame presented through the real video output
// (SDL's software renderer, a hidden window), at render scales 1, 4, 8 and 12 on 1 and 2 drawing
// threads; the median wall time of the frame and of each of its parts. The same at render scales 1
// to 12 on 1 to 8 threads (BM_WholeFrameThreads): where another thread stops paying. And the presenting path
// alone (the framebuffer into the window: texture, scaling, present) at render scales 1 to 12 into
// a 3840 x 2400 window, with and without the 16-bit simulation.
//
// The video driver is SDL's choice (SDL_VIDEODRIVER: dummy for memory only, x11 under Xvfb for a
// real window server).

#include "BenchData.h"
#include "BenchFrame.h"
#include "Config/Config.h"
#include "World/Game.h"
#include "Base/ZorvRez.h"
#include "GFX/CelImages.h"
#include "GFX/DrawThreads.h"
#include "Renderer/Renderer.h"
#include "GFX/Video.h"
#include "UI/StatusBar.h"
#include "UI/UIUtils.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace {
    constexpr uint32_t OUTPUT_WIDTH = 3840;
    constexpr uint32_t OUTPUT_HEIGHT = 2400;
    constexpr uint32_t NUM_FRAMES_PER_VIEW = 4;
    constexpr uint32_t NUM_PRESENTS = 40;

    // Opens the video output at a render scale in a hidden window of the given size (software
    // renderer), for the life of the object
    struct VideoScope {
        VideoScope(const uint32_t scale, const uint32_t outputW, const uint32_t outputH) {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
            Config::gbFullscreen = false;
            Config::gRenderScale = scale;
            Config::gOutputResolutionW = (int32_t) outputW;
            Config::gOutputResolutionH = (int32_t) outputH;
            Config::gbIntegerOutputScaling = false;
            Config::gbAspectCorrectOutputScaling = true;
            Config::gbSimulate16BitFramebuffer = false;
            Video::init();
            SDL_HideWindow(Video::getWindow());
            Renderer::gScreenSize = 0;
            Renderer::initMathTables();
        }

        ~VideoScope() {
            Config::gbSimulate16BitFramebuffer = false;
            Video::shutdown();
        }
    };

    void setUpStatusBar() {
        gpBigNumFont = &CelImages::loadImages(rBIGNUMB, CelLoadFlagBits::MASKED);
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
        ST_Ticker();
    }
}

static void BM_WholeFrame(benchmark::State& state) {
    BenchData::loadDemoMap(BenchFrame::BENCHMARK_MAP);
    const std::vector<mobj_t*> crowd = BenchFrame::spawnCrowd();
    setUpStatusBar();

    const uint32_t scale = (uint32_t) state.range(0);
    DrawThreads::init((uint32_t) state.range(1));
    VideoScope video(scale, Video::REFERENCE_SCREEN_WIDTH * scale, Video::REFERENCE_SCREEN_HEIGHT * scale);

    for (const BenchFrame::CameraView& view : BenchFrame::VIEWS) {
        BenchFrame::placePlayer(view);
        Renderer::drawPlayerView();
        ST_Drawer();
        Video::endFrame(true, false);
    }

    std::vector<double> frameNs, viewNs, statusBarNs, presentNs, frameCpuNs, criticalNs;
    std::vector<double> viewCritNs, statusBarCritNs, presentCritNs, balancedNs;

    for (auto _ : state) {
        for (const BenchFrame::CameraView& view : BenchFrame::VIEWS) {
            BenchFrame::placePlayer(view);

            for (uint32_t i = 0; i < NUM_FRAMES_PER_VIEW; ++i) {
                const double cpuStart = BenchFrame::processCpuNs();
                const double t0 = BenchFrame::wallNs();
                BenchFrame::CriticalPath criticalPath;
                Renderer::drawPlayerView();
                const double viewCriticalNs = criticalPath.elapsedNs();
                const double t1 = BenchFrame::wallNs();
                ST_Drawer();
                const double statusBarCriticalNs = criticalPath.elapsedNs() - viewCriticalNs;
                const double t2 = BenchFrame::wallNs();
                Video::endFrame(true, false);
                const double t3 = BenchFrame::wallNs();
                criticalNs.push_back(criticalPath.elapsedNs());
                balancedNs.push_back(criticalPath.balancedNs());
                viewCritNs.push_back(viewCriticalNs);
                statusBarCritNs.push_back(statusBarCriticalNs);
                presentCritNs.push_back(criticalNs.back() - viewCriticalNs - statusBarCriticalNs);
                frameCpuNs.push_back(BenchFrame::processCpuNs() - cpuStart);
                viewNs.push_back(t1 - t0);
                statusBarNs.push_back(t2 - t1);
                presentNs.push_back(t3 - t2);
                frameNs.push_back(t3 - t0);
            }
        }
    }

    state.counters["threads"] = (double) DrawThreads::getNumThreads();
    state.counters["median_frame_ms"] = BenchFrame::median(frameNs) / 1e6;
    state.counters["frame_cpu_ms"] = BenchFrame::median(frameCpuNs) / 1e6;
    state.counters["critical_frame_ms"] = BenchFrame::median(criticalNs) / 1e6;
    state.counters["view_ms"] = BenchFrame::median(viewNs) / 1e6;
    state.counters["status_bar_ms"] = BenchFrame::median(statusBarNs) / 1e6;
    state.counters["present_ms"] = BenchFrame::median(presentNs) / 1e6;
    state.counters["balanced_frame_ms"] = BenchFrame::median(balancedNs) / 1e6;
    state.counters["critical_view_ms"] = BenchFrame::median(viewCritNs) / 1e6;
    state.counters["critical_status_bar_ms"] = BenchFrame::median(statusBarCritNs) / 1e6;
    state.counters["critical_present_ms"] = BenchFrame::median(presentCritNs) / 1e6;

    DrawThreads::init(1);
    BenchFrame::removeCrowd(crowd);
    gpBigNumFont = nullptr;
}

// The speed-up of 2 drawing threads over 1 on the whole frame. A shared machine's speed drifts by a
// fifth from one minute to the next, more than the thread counts differ in efficiency, so the two
// counts take turns every few frames within one run: both see the same drift. Reports the median
// frame on each and their ratio, and the median of the ratios of neighbouring turns.
static void BM_WholeFrameSpeedUp(benchmark::State& state) {
    constexpr uint32_t FRAMES_PER_TURN = 2;

    BenchData::loadDemoMap(BenchFrame::BENCHMARK_MAP);
    const std::vector<mobj_t*> crowd = BenchFrame::spawnCrowd();
    setUpStatusBar();

    const uint32_t scale = (uint32_t) state.range(0);
    VideoScope video(scale, Video::REFERENCE_SCREEN_WIDTH * scale, Video::REFERENCE_SCREEN_HEIGHT * scale);
    std::vector<double> oneThreadNs, twoThreadsNs, turnRatios;

    auto drawTurn = [](const BenchFrame::CameraView& view, const uint32_t numThreads, std::vector<double>& frameNs) {
        DrawThreads::init(numThreads);
        BenchFrame::placePlayer(view);
        std::vector<double> turnNs;

        // One frame to settle (the threads start, the caches fill), then the measured ones
        for (uint32_t i = 0; i <= FRAMES_PER_TURN; ++i) {
            const double start = BenchFrame::wallNs();
            Renderer::drawPlayerView();
            ST_Drawer();
            Video::endFrame(true, false);

            if (i > 0) {
                turnNs.push_back(BenchFrame::wallNs() - start);
            }
        }

        frameNs.insert(frameNs.end(), turnNs.begin(), turnNs.end());
        return BenchFrame::median(turnNs);
    };

    for (auto _ : state) {
        for (const BenchFrame::CameraView& view : BenchFrame::VIEWS) {
            const double oneNs = drawTurn(view, 1, oneThreadNs);
            const double twoNs = drawTurn(view, 2, twoThreadsNs);
            turnRatios.push_back(oneNs / twoNs);
        }
    }

    const double oneMedianNs = BenchFrame::median(oneThreadNs);
    const double twoMedianNs = BenchFrame::median(twoThreadsNs);
    state.counters["one_thread_ms"] = oneMedianNs / 1e6;
    state.counters["two_threads_ms"] = twoMedianNs / 1e6;
    state.counters["speed_up"] = oneMedianNs / twoMedianNs;
    state.counters["median_turn_speed_up"] = BenchFrame::median(turnRatios);

    DrawThreads::init(1);
    BenchFrame::removeCrowd(crowd);
    gpBigNumFont = nullptr;
}

static void BM_PresentFrame(benchmark::State& state) {
    const uint32_t scale = (uint32_t) state.range(0);
    const bool b16Bit = (state.range(1) != 0);
    VideoScope video(scale, OUTPUT_WIDTH, OUTPUT_HEIGHT);
    Config::gbSimulate16BitFramebuffer = b16Bit;
    std::vector<double> presentNs, criticalNs;

    for (auto _ : state) {
        for (uint32_t i = 0; i < NUM_PRESENTS; ++i) {
            Video::clearScreen((uint8_t) (i * 40), 128, (uint8_t) (255 - i));
            const double start = BenchFrame::wallNs();
            BenchFrame::CriticalPath criticalPath;
            Video::endFrame(true, false);
            criticalNs.push_back(criticalPath.elapsedNs());
            presentNs.push_back(BenchFrame::wallNs() - start);
        }
    }

    state.counters["threads"] = (double) DrawThreads::getNumThreads();
    state.counters["present_ms"] = BenchFrame::median(presentNs) / 1e6;
    state.counters["critical_present_ms"] = BenchFrame::median(criticalNs) / 1e6;
    state.counters["ns_per_frame_pixel"] = BenchFrame::median(presentNs) /
        ((double) Video::gScreenWidth * Video::gScreenHeight);
}

static void scalesAndThreads(benchmark::internal::Benchmark* const pBenchmark) {
    pBenchmark->ArgNames({ "scale", "threads" });

    for (const int64_t scale : { 1, 4, 8, 12 }) {
        for (const int64_t threads : { 1, 2 }) {
            pBenchmark->Args({ scale, threads });
        }
    }
}

// Where another drawing thread stops paying: render scales 1 to 12 on 1 to 8 threads (the default
// thread count follows from it, see Renderer::getDefaultNumDrawThreads)
static void scalesAndMoreThreads(benchmark::internal::Benchmark* const pBenchmark) {
    pBenchmark->ArgNames({ "scale", "threads" });

    for (const int64_t scale : { 1, 2, 3, 4, 6, 8, 12 }) {
        for (const int64_t threads : { 1, 2, 3, 4, 6, 8 }) {
            pBenchmark->Args({ scale, threads });
        }
    }
}

static void presentScales(benchmark::internal::Benchmark* const pBenchmark) {
    pBenchmark->ArgNames({ "scale", "sim16" });

    for (const int64_t scale : { 1, 2, 3, 4, 6, 8, 12 }) {
        pBenchmark->Args({ scale, 0 });
    }

    for (const int64_t scale : { 4, 12 }) {
        pBenchmark->Args({ scale, 1 });
    }
}

BENCHMARK(BM_WholeFrame)->Apply(scalesAndThreads)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_WholeFrame)
    ->Name("BM_WholeFrameThreads")
    ->Apply(scalesAndMoreThreads)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_WholeFrameSpeedUp)
    ->ArgName("scale")
    ->Arg(4)
    ->Arg(12)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8)
    ->UseRealTime();
BENCHMARK(BM_PresentFrame)->Apply(presentScales)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
