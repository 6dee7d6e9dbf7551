// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Config/Config.h"

#include <cstdint>

// The threads that draw a frame: the calling (main) thread and a fixed set of workers started once.
// A job is a number of independent parts (bands of view columns, say); every thread claims parts in
// increasing order until none is left, and the job returns when all are done. Starting a job
// allocates nothing and creates no thread.
namespace DrawThreads {
    constexpr uint32_t MAX_THREADS = Config::MAX_DRAW_THREADS;

    using PartFunc = void (*)(void* pContext, uint32_t partIndex) noexcept;

    // Starts numThreads - 1 workers (numThreads 0 = one thread per processor core, limited to
    // MAX_THREADS); a worker that cannot be started leaves fewer threads. Stops the old ones first.
    void init(uint32_t numThreads) noexcept;

    // Stops and joins the workers: afterwards every job runs on the calling thread alone
    void shutdown() noexcept;

    // Threads drawing a job, the calling thread included (1 before init and after shutdown)
    uint32_t getNumThreads() noexcept;

    // Processor cores of the machine (at least 1)
    uint32_t getNumCores() noexcept;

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
