// SPDX-License-Identifier: GPL-2.0-or-later
// The 3D view on the demo benchmark map from a fixed set of camera positions, at render scales 1, 4,
// 8 and 12 on 1 and 2 drawing threads: wall-heavy (the map's things hidden) and sprite-heavy (a
// crowd of things, many partly hidden by the hall's pillars). Reported per case: the median wall
// time per frame, the processor time per frame summed over all threads, nanoseconds per view pixel,
// and the ratio to an "ideal" kernel measured in the same run on the same threads: one lit, textured
// fill of every view pixel, the least per-pixel work any frame needs. Also counts heap allocations
// made while drawing frames, the drawing's own alone (the renderer's lists keep their capacity: none
// after the first frame).
//
// Wall time is what a player sees but also counts time the threads wait for a core: on a shared
// machine the critical path (the caller's processor time outside the drawing jobs plus the busiest
// thread's in each) tells what the frame takes with a core for each thread.

#include "BenchData.h"
#include "BenchFrame.h"
#include "GFX/DrawThreads.h"
#include "Renderer/Renderer_Internal.h"
#include "GFX/Video.h"
#include "Map/MapData.h"
#include "UI/MapViewer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <emmintrin.h>
#include <new>
#include <vector>

static std::atomic<uint64_t> gNumAllocations{ 0 };

void* operator new(const std::size_t size) {
    gNumAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* const p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// The replacement new above allocates with malloc, which GCC cannot see when it inlines these
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* const p) noexcept {
    std::free(p);
}
void operator delete(void* const p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {
    constexpr uint32_t NUM_FRAMES_PER_VIEW = 5;

    void setRenderScale(const uint32_t scale, std::vector<uint32_t>& frameBuffer) {
        Video::gScreenWidth = 320 * scale;
        Video::gScreenHeight = 200 * scale;
        frameBuffer.assign(Video::gScreenWidth * Video::gScreenHeight, 0);
        Video::gpFrameBuffer = frameBuffer.data();
        Renderer::gScreenSize = 0;
        Renderer::initMathTables();
    }

    // The least work a frame needs: every view pixel, row by row, samples one texel of a 64 x 64
    // texture at a float-stepped position (a fetch by computed index, as any textured pixel
    // needs), multiplies it by a light level, clamps and stores it; four pixels at a time with the
    // renderer's own lighting of four texels at once. The rows are shared out in bands over the
    // drawing threads, as the view's columns are.
    struct IdealFrame {
        const uint16_t* pTexels;
        float lightMul;
        uint32_t rowsPerBand;

        __attribute__((noinline)) void drawRows(const uint32_t firstRow, const uint32_t endRow) const noexcept {
            uint32_t* const pFrameBuffer = Video::gpFrameBuffer;
            const uint32_t pitch = Video::gScreenWidth;
            const __m128 mul = _mm_set1_ps(lightMul);
            const __m128i texMask = _mm_set1_epi32(63);
            const __m128 texXStep = _mm_set1_ps(4.0f * 0.61f);
            float texY = (float) firstRow * 0.37f;

            for (uint32_t y = firstRow; y < endRow; ++y, texY += 0.37f) {
                const uint16_t* const pRow = pTexels + ((uint32_t) (int32_t) texY & 63) * 64;
                uint32_t* const pDst = pFrameBuffer + (size_t) (Renderer::g3dViewYOffset + y) * pitch +
                    Renderer::g3dViewXOffset;
                __m128 texX = _mm_setr_ps(0.0f, 0.61f, 1.22f, 1.83f);

                for (uint32_t x = 0; x + 4 <= Renderer::g3dViewWidth; x += 4, texX = _mm_add_ps(texX, texXStep)) {
                    const __m128i idx = _mm_and_si128(_mm_cvttps_epi32(texX), texMask);
                    const __m128i texels = _mm_setr_epi32(
                        pRow[_mm_extract_epi16(idx, 0)],
                        pRow[_mm_extract_epi16(idx, 2)],
                        pRow[_mm_extract_epi16(idx, 4)],
                        pRow[_mm_extract_epi16(idx, 6)]);
                    _mm_storeu_si128((__m128i*) (pDst + x), Renderer::litTexels4(texels, mul));
                }
            }
        }

        void draw() noexcept {
            const uint32_t viewH = Renderer::g3dViewHeight;
            const uint32_t numBands = std::min(DrawThreads::getNumThreads() * 4, std::max(viewH / 8, 1u));
            rowsPerBand = (viewH + numBands - 1) / numBands;

            auto drawBand = [this, viewH](const uint32_t band) noexcept {
                drawRows(band * rowsPerBand, std::min((band + 1) * rowsPerBand, viewH));
            };

            DrawThreads::forEachPart(numBands, drawBand);
        }
    };

    std::vector<uint16_t> makeIdealTexels() {
        std::vector<uint16_t> texels(64 * 64);
        for (uint32_t i = 0; i < texels.size(); ++i) {
            texels[i] = (uint16_t) (i * 2654435761u >> 16);
        }
        return texels;
    }

    void runRenderBenchmark(benchmark::State& state) {
        const uint32_t scale = (uint32_t) state.range(0);
        const uint32_t numThreads = (uint32_t) state.range(1);
        DrawThreads::init(numThreads);
        std::vector<uint32_t> frameBuffer;
        setRenderScale(scale, frameBuffer);

        const std::vector<uint16_t> idealTexels = makeIdealTexels();
        IdealFrame ideal = { idealTexels.data(), 0.75f, 0 };

        // Warm up: the first frame grows the per-column arrays and decodes the sprites in sight
        for (const BenchFrame::CameraView& view : BenchFrame::VIEWS) {
            BenchFrame::drawView(view);
        }

        std::vector<double> frameNs;
        std::vector<double> frameCpuNs;
        std::vector<double> idealNs;
        std::vector<double> frameCriticalNs;
        std::vector<double> idealCriticalNs;
        std::vector<double> frameBalancedNs;
        std::vector<double> idealBalancedNs;
        uint64_t numFrames = 0;
        uint64_t numAllocations = 0;
        uint64_t numSprites = 0;

        for (auto _ : state) {
            for (const BenchFrame::CameraView& view : BenchFrame::VIEWS) {
                for (uint32_t i = 0; i < NUM_FRAMES_PER_VIEW; ++i) {
                    // Only the drawing's own allocations count: the lists of figures grow outside
                    const double cpuStart = BenchFrame::processCpuNs();
                    const double start = BenchFrame::wallNs();
                    BenchFrame::CriticalPath criticalPath;
                    const uint64_t allocationsBefore = gNumAllocations.load();
                    BenchFrame::drawView(view);
                    numAllocations += gNumAllocations.load() - allocationsBefore;
                    const double criticalNs = criticalPath.elapsedNs();
                    const double ns = BenchFrame::wallNs() - start;
                    const double cpuNs = BenchFrame::processCpuNs() - cpuStart;
                    frameBalancedNs.push_back(criticalPath.balancedNs());
                    frameCriticalNs.push_back(criticalNs);
                    frameNs.push_back(ns);
                    frameCpuNs.push_back(cpuNs);
                    numSprites += Renderer::gDrawSprites.size();
                    ++numFrames;

                    const double idealStart = BenchFrame::wallNs();
                    BenchFrame::CriticalPath idealCriticalPath;
                    ideal.draw();
                    idealCriticalNs.push_back(idealCriticalPath.elapsedNs());
                    idealBalancedNs.push_back(idealCriticalPath.balancedNs());
                    idealNs.push_back(BenchFrame::wallNs() - idealStart);
                    benchmark::DoNotOptimize(frameBuffer.data());
                }
            }
        }

        const double viewPixels = (double) Renderer::g3dViewWidth * Renderer::g3dViewHeight;
        const double medianFrame = BenchFrame::median(frameNs);
        const double medianIdeal = BenchFrame::median(idealNs);
        state.counters["threads"] = (double) DrawThreads::getNumThreads();
        state.counters["median_frame_ms"] = medianFrame / 1e6;
        state.counters["frame_cpu_ms"] = BenchFrame::median(frameCpuNs) / 1e6;
        state.counters["ns_per_view_pixel"] = medianFrame / viewPixels;
        state.counters["ideal_frame_ms"] = medianIdeal / 1e6;
        state.counters["ratio_to_ideal"] = medianFrame / medianIdeal;
        state.counters["critical_frame_ms"] = BenchFrame::median(frameCriticalNs) / 1e6;
        state.counters["critical_ideal_ms"] = BenchFrame::median(idealCriticalNs) / 1e6;
        state.counters["critical_ratio_to_ideal"] = BenchFrame::median(frameCriticalNs) /
            BenchFrame::median(idealCriticalNs);
        state.counters["balanced_frame_ms"] = BenchFrame::median(frameBalancedNs) / 1e6;
        state.counters["balanced_ratio_to_ideal"] = BenchFrame::median(frameBalancedNs) /
            BenchFrame::median(idealBalancedNs);
        state.counters["allocs_per_frame"] = (double) numAllocations / (double) numFrames;
        state.counters["sprites_per_frame"] = (double) numSprites / (double) numFrames;
        DrawThreads::init(1);
    }
}

// Walls, floors, ceilings and sky alone: the map's things are hidden for the run
static void BM_RenderDemoView(benchmark::State& state) {
    BenchData::loadDemoMap(BenchFrame::BENCHMARK_MAP);
    std::vector<mobj_t*> thingLists(gNumSectors);

    for (uint32_t i = 0; i < gNumSectors; ++i) {
        thingLists[i] = gpSectors[i].thinglist;
        gpSectors[i].thinglist = nullptr;
    }

    runRenderBenchmark(state);

    for (uint32_t i = 0; i < gNumSectors; ++i) {
        gpSectors[i].thinglist = thingLists[i];
    }
}

static void BM_RenderDemoViewWithSprites(benchmark::State& state) {
    BenchData::loadDemoMap(BenchFrame::BENCHMARK_MAP);
    const std::vector<mobj_t*> crowd = BenchFrame::spawnCrowd();
    runRenderBenchmark(state);
    BenchFrame::removeCrowd(crowd);
}

static void scalesAndThreads(benchmark::internal::Benchmark* const pBenchmark) {
    pBenchmark->ArgNames({ "scale", "threads" });

    for (const int64_t scale : { 1, 4, 8, 12 }) {
        for (const int64_t threads : { 1, 2 }) {
            pBenchmark->Args({ scale, threads });
        }
    }
}

BENCHMARK(BM_RenderDemoView)->Apply(scalesAndThreads)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RenderDemoViewWithSprites)
    ->Apply(scalesAndThreads)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
