// One tick of play on the busiest demo map (map 4: a hundred things in the aisles of the colonnade),
// timed tick by tick: the median and the slowest tick of many. A second run has every sector but the hall
// moving for the whole run (lifts that never stop, crushers that never stop) and glowing.

#include "BenchData.h"
#include "Game/Game.h"
#include "Game/GameLoop.h"
#include "Game/PlayScreen.h"
#include "Map/Ceiling.h"
#include "Map/Lights.h"
#include "Map/MapData.h"
#include "Map/Plats.h"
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

// Every sector but the one the player starts in gets a tag of its own and, in turn, a perpetual lift, a
// crusher or a fast crusher, and a glowing light. Returns the number of movers started.
static uint32_t startEveryMover() {
    const sector_t* const pStart = gPlayer.mo->subsector->sector;
    uint32_t numMovers = 0;

    for (uint32_t i = 0; i < gNumSectors; ++i) {
        sector_t& sector = gpSectors[i];

        if ((&sector == pStart) || sector.specialdata)
            continue;

        line_t line = {};
        line.tag = sector.tag = 1000 + i;
        line.frontsector = &sector;

        switch (i % 3) {
            case 0:     numMovers += EV_DoPlat(line, perpetualRaise, 0);     break;
            case 1:     numMovers += EV_DoCeiling(line, crushAndRaise);      break;
            default:    numMovers += EV_DoCeiling(line, fastCrushAndRaise);  break;
        }

        P_SpawnGlowingLight(sector);
    }

    return numMovers;
}

static void runTicks(benchmark::State& state) {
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

static void BM_PlayTick(benchmark::State& state) {
    BenchData::loadDemoMap(BUSIEST_MAP);
    runTicks(state);
}

static void BM_PlayTickEveryMover(benchmark::State& state) {
    BenchData::loadDemoMap(BUSIEST_MAP);
    state.counters["movers"] = startEveryMover();
    runTicks(state);
}

BENCHMARK(BM_PlayTick)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlayTickEveryMover)->Unit(benchmark::kMillisecond)->Iterations(5);
