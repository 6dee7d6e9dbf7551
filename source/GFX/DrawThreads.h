// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Config/Config.h"

#include <cstdint>

// The threads that draw a frame: the calling (main) thread and a fixed set of workers started once.
// A job is a number of independent parts (bands of view columns, say); every thread claims parts in
// increasing order until none is left, and the job returns when all are done. Starting a job
// allocates nothing and creates no thread. While a frame is being drawn a waiting thread watches for
// the next job for a moment before it sleeps; between frames the workers sleep.
namespace DrawThreads {
    constexpr uint32_t MAX_THREADS = Config::MAX_DRAW_THREADS;

    using PartFunc = void (*)(void* pContext, uint32_t partIndex) noexcept;

    // Starts numThreads - 1 workers (numThreads 0 = one thread per usable processor, limited to
    // MAX_THREADS); a worker that cannot be started leaves fewer threads. Stops the old ones first.
    void init(uint32_t numThreads) noexcept;

    // Stops and joins the workers: afterwards every job runs on the calling thread alone
    void shutdown() noexcept;

    // Threads drawing a job, the calling thread included (1 before init and after shutdown)
    uint32_t getNumThreads() noexcept;

    // Processors the process may use (its CPU affinity and control group quota; at least 1)
    uint32_t getNumCores() noexcept;

    // A frame is begun: its jobs follow, so the workers wake now (while the caller does work of its
    // own first) and watch for them. A job begins a frame too.
    void beginFrame() noexcept;

    // The frame is done: no job follows until the next frame, and the workers sleep at once
    void endFrame() noexcept;

    // Runs func(pContext, i) for every i in 0 ... numParts - 1 on the drawing threads and returns
    // when all have run. Called from one thread only; a job started inside a part runs there alone.
    void run(uint32_t numParts, PartFunc func, void* pContext) noexcept;

    // Processor time spent running parts since the last call: by the calling thread, by the
    // busiest thread of each job, and by all threads, summed over the jobs. On a machine with a
    // core free for every thread a frame takes about the caller's time outside the jobs plus the
    // busiest threads' time.
    struct JobTimes {
        double callerNs;
        double busiestNs;
        double allThreadsNs;
    };

    JobTimes takeJobTimes() noexcept;

    template <class Func>
    inline void forEachPart(const uint32_t numParts, Func& func) noexcept {
        run(
            numParts,
            [](void* const pContext, const uint32_t partIndex) noexcept { (*(Func*) pContext)(partIndex); },
            &func);
    }
}
