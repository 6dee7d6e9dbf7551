// SPDX-License-Identifier: GPL-2.0-or-later
// How punctually the screen loop starts its ticks: an idle screen (a ticker and a drawer that do
// nothing) runs for five seconds; each tick that follows a sleep starts this long after the time the
// loop slept until. Reported: the median, 95th and 99th percentile and worst lateness; the same of
// how far the time from one tick to the next is from 1/60 s; and the process's processor time over
// the wall time (what waiting for the ticks costs).

#include "BenchFrame.h"
#include "UI/GameLoop.h"
#include "UI/TickCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
    constexpr uint32_t NUM_TICKS = 300;

    int64_t gSleptUntil;
    int64_t gLastTickStart;
    uint32_t gNumTicks;
    std::vector<double> gLatenessNs;
    std::vector<double> gIntervalErrorNs;

    void sleepUntilAndNote(const int64_t clockNanoseconds) noexcept {
        gSleptUntil = clockNanoseconds;
        sleepUntilForReal(clockNanoseconds);
    }

    gameaction_e noteTickStart() {
        const int64_t now = TickCounter::monotonicClockNanoseconds();

        if (gSleptUntil != 0) {
            gLatenessNs.push_back((double) (now - gSleptUntil));
            gSleptUntil = 0;
        }

        if (gLastTickStart != 0) {
            gIntervalErrorNs.push_back(std::fabs((double) (now - gLastTickStart - TickCounter::NS_PER_TICK)));
        }

        gLastTickStart = now;
        return (++gNumTicks >= NUM_TICKS) ? ga_completed : ga_nothing;
    }

    double percentile(std::vector<double> values, const double share) {
        if (values.empty())
            return 0.0;

        std::sort(values.begin(), values.end());
        const size_t rank = (size_t) std::ceil(share * (double) values.size());
        return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
    }
}

static void BM_TickLateness(benchmark::State& state) {
    gLatenessNs.clear();
    gLatenessNs.reserve(NUM_TICKS * 4);
    gIntervalErrorNs.clear();
    gIntervalErrorNs.reserve(NUM_TICKS * 4);
    gpSleepUntilFunc = &sleepUntilAndNote;
    double cpuNs = 0.0;
    double wallNs = 0.0;

    for (auto _ : state) {
        gNumTicks = 0;
        gSleptUntil = 0;
        gLastTickStart = 0;
        const double cpuStart = BenchFrame::processCpuNs();
        const double wallStart = BenchFrame::wallNs();
        RunGameLoop(nullptr, nullptr, noteTickStart, [](bool, bool) {});
        cpuNs += BenchFrame::processCpuNs() - cpuStart;
        wallNs += BenchFrame::wallNs() - wallStart;
    }

    gpSleepUntilFunc = &sleepUntilForReal;
    state.counters["median_late_us"] = percentile(gLatenessNs, 0.5) / 1e3;
    state.counters["p95_late_us"] = percentile(gLatenessNs, 0.95) / 1e3;
    state.counters["p99_late_us"] = percentile(gLatenessNs, 0.99) / 1e3;
    state.counters["worst_late_us"] = percentile(gLatenessNs, 1.0) / 1e3;
    state.counters["median_interval_error_us"] = percentile(gIntervalErrorNs, 0.5) / 1e3;
    state.counters["p99_interval_error_us"] = percentile(gIntervalErrorNs, 0.99) / 1e3;
    state.counters["cpu_share"] = cpuNs / wallNs;
}

BENCHMARK(BM_TickLateness)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
