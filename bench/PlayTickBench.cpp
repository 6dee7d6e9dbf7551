// SPDX-License-Identifier: GPL-2.0-or-later
// One tick of play on the busiest demo map (map 4: a hundred things in the aisles of the colonnade),
// and in the test arena (map 15 of the arena disc) with every monster awake and fighting, timed tick by tick: the median and
// the slowest tick of many. A second run on map 4 has every sector but the hall moving for the whole run
// (lifts that never stop, crushers that never stop) and glowing.

#include "BenchData.h"
#include "World/Game.h"
#include "UI/GameLoop.h"
#include "Game/PlayScreen.h"
#include "World/Ceiling.h"
#include "World/Lights.h"
#include "Map/MapData.h"
#include "World/Plats.h"
#include "Things/Info.h"
#include "Things/MapObj.h"
#include "Things/Player.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {
    constexpr uint32_t BUSIEST_MAP = 4;
    constexpr uint32_t ARENA_MAP = 15;               // On the arena disc, which BenchData brings up
    constexpr uint32_t TICKS_PER_ITERATION = 600;    // Ten seconds of play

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
            case 0:
                numMovers += EV_DoPlat(line, perpetualRaise, 0);
                break;
            case 1:
                numMovers += EV_DoCeiling(line, crushAndRaise);
                break;
            default:
                numMovers += EV_DoCeiling(line, fastCrushAndRaise);
                break;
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

// Every monster of the arena starts awake, chasing the player (who cannot be hurt, so that the fight
// goes on), and shoots, claws and throws at him and at each other for ten seconds per iteration
static void BM_PlayTickArenaFight(benchmark::State& state) {
    std::vector<double> tickNs;
    tickNs.reserve(TICKS_PER_ITERATION * 8);
    uint32_t numMonsters = 0;

    for (auto _ : state) {
        if (gbIsPlayingMap) {
            P_Stop();
        }

        BenchData::loadDemoMap(ARENA_MAP);
        gPlayer.AutomapFlags |= AF_GODMODE;
        numMonsters = 0;

        forEachMObj([&](mobj_t& mobj) noexcept {
            if ((mobj.flags & MF_COUNTKILL) && mobj.InfoPtr->seestate) {
                mobj.target = gPlayer.mo;
                mobj.flags |= MF_SEETARGET;
                SetMObjState(mobj, mobj.InfoPtr->seestate);
                ++numMonsters;
            }
        });

        for (uint32_t i = 0; i < TICKS_PER_ITERATION; ++i) {
            const double start = threadCpuNs();
            gTotalGameTicks += 1;
            benchmark::DoNotOptimize(P_Ticker());
            tickNs.push_back(threadCpuNs() - start);
        }
    }

    gPlayer.AutomapFlags &= ~AF_GODMODE;
    std::sort(tickNs.begin(), tickNs.end());
    state.counters["monsters"] = numMonsters;
    state.counters["median_tick_ms"] = tickNs[tickNs.size() / 2] / 1e6;
    state.counters["p99_tick_ms"] = tickNs[tickNs.size() * 99 / 100] / 1e6;
}

BENCHMARK(BM_PlayTickArenaFight)->Unit(benchmark::kMillisecond)->Iterations(5);
