// One tick of play on the busiest demo map (map 4: a hundred things in the aisles of the colonnade),
// timed tick by tick: the median and the slowest tick of many.

#include "BenchData.h"
#include "Game/Game.h"
#include "Game/GameLoop.h"
#include "Game/PlayScreen.h"
#include "Things/MapObj.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {
    constexpr uint32_t BUSIEST_MAP = 4;
    constexpr uint32_t TICKS_PER_ITERATION = 600;      // Ten seconds of play

    double threadCpuNs() {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return (double) ts.tv_sec * 1e9 + (double) ts.tv_nsec;
    }
}

static void BM_PlayTick(benchmark::State& state) {
    BenchData::loadDemoMap(BUSIEST_MAP);
    uint32_t numThings = 0;
    forEachMObj([&](mobj_t&) noexcept { ++numThings; });

    std::vector<double> tickNs;
    tickNs.reserve(TICKS_PER_ITERATION * 8);

    for (auto _ : state) {
        for (uint32_t i = 0; i < TICKS_PER_ITERATION; ++i) {
            const double start = threadCpuNs();
            gTotalGameTicks += 1;
            benchmark::DoNotOptimize(P_Ticker());
            tickNs.push_back(threadCpuNs() - start);
        }
    }

    std::sort(tickNs.begin(), tickNs.end());
    state.counters["things"] = numThings;
    state.counters["median_tick_ms"] = tickNs[tickNs.size() / 2] / 1e6;
    state.counters["p99_tick_ms"] = tickNs[tickNs.size() * 99 / 100] / 1e6;
}

BENCHMARK(BM_PlayTick)->Unit(benchmark::kMillisecond)->Iterations(5);
