// The 3D view on the demo benchmark map from a fixed set of camera positions, at render scales
// 1 to 4, 6, 8 and 12, without things and with a crowd of them (sprites, many partly hidden by the
// hall's pillars). Reported per scale: the median time per frame, nanoseconds per view pixel, and the ratio
// to an "ideal" kernel measured in the same run: one lit, textured fill of every view pixel, the
// least per-pixel work any frame needs. Also counts heap allocations made while drawing frames
// (the renderer's lists keep their capacity, so there should be none after the first frame).

#include "BenchData.h"
#include "Game/Config.h"
#include "Game/GameDataFS.h"
#include "Game/Resources.h"
#include "GFX/Renderer_Internal.h"
#include "GFX/Textures.h"
#include "GFX/Video.h"
#include "Things/Info.h"
#include "Things/MapObj.h"
#include "UI/MapViewer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <cmath>
#include <cstdlib>
#include <emmintrin.h>
#include <filesystem>
#include <fstream>
#include <new>
#include <unistd.h>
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
void operator delete(void* const p) noexcept { std::free(p); }
void operator delete(void* const p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {
    constexpr uint32_t BENCHMARK_MAP = 4;
    constexpr uint32_t NUM_FRAMES_PER_VIEW = 5;

    struct CameraView {
        float       x, y;
        float       degrees;
    };

    // Inside the colonnade hall (about 2048 units square), looking along and across the pillar grid
    constexpr CameraView VIEWS[] = {
        { 128, 128, 45 },
        { 1024, 96, 90 },
        { 96, 1024, 0 },
        { 1960, 1960, 225 },
        { 1024, 1024, 10 },
        { 600, 1500, 300 },
        { 1500, 600, 135 },
        { 1960, 300, 170 },
    };

    void setRenderScale(const uint32_t scale, std::vector<uint32_t>& frameBuffer) {
        Video::gScreenWidth = 320 * scale;
        Video::gScreenHeight = 200 * scale;
        frameBuffer.assign(Video::gScreenWidth * Video::gScreenHeight, 0);
        Video::gpFrameBuffer = frameBuffer.data();
        Renderer::gScreenSize = 0;
        Renderer::initMathTables();
    }

    // This thread's CPU time: on a shared machine, time the thread spends waiting for a core
    // would otherwise swamp the frame times
    double threadCpuNs() {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return (double) ts.tv_sec * 1e9 + (double) ts.tv_nsec;
    }

    double median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }

    // The least work a frame needs: every view pixel, row by row, samples one texel of a 64 x 64
    // texture at a float-stepped position (a fetch by computed index, as any textured pixel
    // needs), multiplies it by a light level, clamps and stores it; four pixels at a time with the
    // renderer's own lighting of four texels at once.
    __attribute__((noinline)) void drawIdealFrame(const uint16_t* const pTexels, const float lightMul) {
        uint32_t* const pFrameBuffer = Video::gpFrameBuffer;
        const uint32_t pitch = Video::gScreenWidth;
        const __m128 mul = _mm_set1_ps(lightMul);
        const __m128i texMask = _mm_set1_epi32(63);
        const __m128 texXStep = _mm_set1_ps(4.0f * 0.61f);
        float texY = 0.0f;

        for (uint32_t y = 0; y < Renderer::g3dViewHeight; ++y, texY += 0.37f) {
            const uint16_t* const pRow = pTexels + ((uint32_t)(int32_t) texY & 63) * 64;
            uint32_t* const pDst = pFrameBuffer + (size_t)(Renderer::g3dViewYOffset + y) * pitch + Renderer::g3dViewXOffset;
            __m128 texX = _mm_setr_ps(0.0f, 0.61f, 1.22f, 1.83f);

            for (uint32_t x = 0; x + 4 <= Renderer::g3dViewWidth; x += 4, texX = _mm_add_ps(texX, texXStep)) {
                const __m128i idx = _mm_and_si128(_mm_cvttps_epi32(texX), texMask);
                const __m128i texels = _mm_setr_epi32(
                    pRow[_mm_extract_epi16(idx, 0)],
                    pRow[_mm_extract_epi16(idx, 2)],
                    pRow[_mm_extract_epi16(idx, 4)],
                    pRow[_mm_extract_epi16(idx, 6)]
                );
                _mm_storeu_si128((__m128i*)(pDst + x), Renderer::litTexels4(texels, mul));
            }
        }
    }

    // A crowd spread over the hall: monsters facing every way, shadows, items and full-bright lights
    std::vector<mobj_t*> spawnCrowd() {
        constexpr mobjtype_t TYPES[] = {
            MT_POSSESSED, MT_SHOTGUY, MT_TROOP, MT_SERGEANT, MT_SHADOWS, MT_HEAD, MT_BRUISER, MT_SKULL,
            MT_BARREL, MT_MISC2, MT_MISC11, MT_CLIP, MT_MISC33, MT_MISC34, MT_MISC29, MT_DEADIMP
        };
        std::vector<mobj_t*> crowd;
        uint32_t i = 0;

        for (int32_t gy = 0; gy < 9; ++gy) {
            for (int32_t gx = 0; gx < 9; ++gx, ++i) {
                const float x = 160.0f + (float) gx * 216.0f + (float)((gy * 37) % 50);
                const float y = 140.0f + (float) gy * 216.0f + (float)((gx * 53) % 60);
                mobj_t& mobj = SpawnMObj(floatToFixed16(x), floatToFixed16(y), ONFLOORZ, gMObjInfo[TYPES[i % std::size(TYPES)]]);
                mobj.angle = i * 0x1F000000u;
                crowd.push_back(&mobj);
            }
        }

        return crowd;
    }

    void runRenderBenchmark(benchmark::State& state) {
        BenchData::loadDemoMap(BENCHMARK_MAP);
        const uint32_t scale = (uint32_t) state.range(0);
        std::vector<uint32_t> frameBuffer;
        setRenderScale(scale, frameBuffer);

        std::vector<uint16_t> idealTexels(64 * 64);
        for (uint32_t i = 0; i < idealTexels.size(); ++i) {
            idealTexels[i] = (uint16_t)(i * 2654435761u >> 16);
        }

        auto drawView = [](const CameraView& view) {
            const angle_t angle = (angle_t)(int64_t)(view.degrees / 360.0 * 4294967296.0);
            Renderer::drawView(floatToFixed16(view.x), floatToFixed16(view.y), MapViewer::getEyeZ(view.x, view.y), angle, 0);
        };

        // Warm up: the first frame grows the per-column arrays and decodes the sprites in sight
        for (const CameraView& view : VIEWS) {
            drawView(view);
        }

        std::vector<double> frameNs;
        std::vector<double> idealNs;
        uint64_t numFrames = 0;
        uint64_t numAllocations = 0;
        uint64_t numSprites = 0;

        for (auto _ : state) {
            for (const CameraView& view : VIEWS) {
                for (uint32_t i = 0; i < NUM_FRAMES_PER_VIEW; ++i) {
                    const uint64_t allocationsBefore = gNumAllocations.load();
                    const double start = threadCpuNs();
                    drawView(view);
                    const double ns = threadCpuNs() - start;
                    numAllocations += gNumAllocations.load() - allocationsBefore;
                    numSprites += Renderer::gDrawSprites.size();
                    frameNs.push_back(ns);
                    ++numFrames;

                    const double idealStart = threadCpuNs();
                    drawIdealFrame(idealTexels.data(), 0.75f);
                    idealNs.push_back(threadCpuNs() - idealStart);
                    benchmark::DoNotOptimize(frameBuffer.data());
                }
            }
        }

        const double viewPixels = (double) Renderer::g3dViewWidth * Renderer::g3dViewHeight;
        const double medianFrame = median(frameNs);
        const double medianIdeal = median(idealNs);
        state.counters["median_frame_ms"] = medianFrame / 1e6;
        state.counters["ns_per_view_pixel"] = medianFrame / viewPixels;
        state.counters["ideal_frame_ms"] = medianIdeal / 1e6;
        state.counters["ratio_to_ideal"] = medianFrame / medianIdeal;
        state.counters["allocs_per_frame"] = (double) numAllocations / (double) numFrames;
        state.counters["sprites_per_frame"] = (double) numSprites / (double) numFrames;
    }
}

static void BM_RenderDemoView(benchmark::State& state) {
    runRenderBenchmark(state);
}

static void BM_RenderDemoViewWithSprites(benchmark::State& state) {
    BenchData::loadDemoMap(BENCHMARK_MAP);
    const std::vector<mobj_t*> crowd = spawnCrowd();
    runRenderBenchmark(state);

    for (mobj_t* const pMObj : crowd) {
        P_RemoveMobj(*pMObj);
    }
}

BENCHMARK(BM_RenderDemoView)->DenseRange(1, 4)->Arg(6)->Arg(8)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RenderDemoViewWithSprites)->DenseRange(1, 4)->Arg(6)->Arg(8)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(3);
