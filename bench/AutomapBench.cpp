// SPDX-License-Identifier: GPL-2.0-or-later
// The automap of demo map 4 (the colonnade: its lines and a hundred things) fully revealed, lines and things,
// drawn at render scales 1, 4 and 12, at the start zoom and zoomed out as far as it goes: the median time per
// drawing on the main thread alone (the automap draws on no other), measured one drawing at a time. Each
// drawing is either the first of its kind (it fills the map area) or follows the last frame's (as in play,
// it erases the last drawing's lines). The background fill of the map area is timed alone beside it: at
// render scale 12 it is 7.4 million pixels.

#include "BenchData.h"
#include "GFX/Blit.h"
#include "GFX/Video.h"
#include "Map/MapData.h"
#include "Renderer/Renderer.h"
#include "Things/MapObj.h"
#include "Things/Player.h"
#include "UI/Automap.h"
#include "World/Game.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {
    constexpr uint32_t AUTOMAP_MAP = 4;
    constexpr uint32_t DRAWINGS_PER_ITERATION = 100;

    double threadCpuNs() {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return (double) ts.tv_sec * 1e9 + (double) ts.tv_nsec;
    }

    // A framebuffer of the render scale for the life of the object
    struct BenchFrameBuffer {
        std::vector<uint32_t> pixels;
        uint32_t* pOldFrameBuffer = Video::gpFrameBuffer;
        uint32_t oldW = Video::gScreenWidth;
        uint32_t oldH = Video::gScreenHeight;

        explicit BenchFrameBuffer(const uint32_t scale) {
            pixels.resize((size_t) Video::REFERENCE_SCREEN_WIDTH * Video::REFERENCE_SCREEN_HEIGHT * scale * scale);
            Video::gpFrameBuffer = pixels.data();
            Video::gScreenWidth = Video::REFERENCE_SCREEN_WIDTH * scale;
            Video::gScreenHeight = Video::REFERENCE_SCREEN_HEIGHT * scale;
            Renderer::initMathTables();
        }

        ~BenchFrameBuffer() {
            Video::gpFrameBuffer = pOldFrameBuffer;
            Video::gScreenWidth = oldW;
            Video::gScreenHeight = oldH;
            Renderer::initMathTables();
        }
    };

    template <class Draw>
    void timeDrawings(benchmark::State& state, Draw&& draw, const bool bEndFrames = false) {
        std::vector<double> drawNs;
        drawNs.reserve(DRAWINGS_PER_ITERATION * 8);

        for (auto _ : state) {
            for (uint32_t i = 0; i < DRAWINGS_PER_ITERATION; ++i) {
                const double start = threadCpuNs();
                draw();
                drawNs.push_back(threadCpuNs() - start);

                if (bEndFrames) {
                    Video::endFrame(false, false);
                }
            }
        }

        std::sort(drawNs.begin(), drawNs.end());
        state.counters["median_draw_us"] = drawNs[drawNs.size() / 2] / 1e3;
        state.counters["p90_draw_us"] = drawNs[drawNs.size() * 9 / 10] / 1e3;
    }
}

// Arguments: the render scale, the zoom (0 the start zoom, 1 the farthest), and whether each drawing follows
// the frame before
static void BM_AutomapDraw(benchmark::State& state) {
    BenchData::loadDemoMap(AUTOMAP_MAP);
    const BenchFrameBuffer frameBuffer((uint32_t) state.range(0));

    AM_Start();
    gPlayer.AutomapFlags |= AF_ACTIVE;
    gPlayer.automapx = gPlayer.mo->x;
    gPlayer.automapy = gPlayer.mo->y;
    gShowAllAutomapLines = true;
    gShowAllAutomapThings = true;

    if (state.range(1)) {
        gUnscaledMapScale = MINSCALES;
        gMapScale = fixed16Mul(MINSCALES, (Fixed) (Renderer::gScaleFactor * 65536.0f));
    }

    uint32_t numThings = 0;
    forEachMObj([&](mobj_t&) noexcept { ++numThings; });
    state.counters["lines"] = gNumLines;
    state.counters["things"] = numThings;

    timeDrawings(
        state, []() { AM_Drawer(); }, state.range(2) != 0);
    benchmark::DoNotOptimize(frameBuffer.pixels.data());
    AM_Start();
}

// The map area's background fill alone
static void BM_AutomapBackgroundFill(benchmark::State& state) {
    const uint32_t scale = (uint32_t) state.range(0);
    const BenchFrameBuffer frameBuffer(scale);

    timeDrawings(state, [scale]() {
        Blit::blitRect(
            Video::gpFrameBuffer,
            Video::gScreenWidth,
            Video::gScreenHeight,
            Video::gScreenWidth,
            0.0f,
            0.0f,
            320.0f * (float) scale,
            160.0f * (float) scale,
            0.0f,
            0.0f,
            0.0f,
            1.0f);
    });

    benchmark::DoNotOptimize(frameBuffer.pixels.data());
}

BENCHMARK(BM_AutomapDraw)
    ->ArgsProduct({ { 1, 4, 12 }, { 0, 1 }, { 0, 1 } })
    ->ArgNames({ "scale", "farthest", "following" })
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5);
BENCHMARK(BM_AutomapBackgroundFill)->Arg(1)->Arg(4)->Arg(12)->Unit(benchmark::kMicrosecond)->Iterations(5);
