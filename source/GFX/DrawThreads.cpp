// SPDX-License-Identifier: GPL-2.0-or-later
#include "GFX/DrawThreads.h"

#include "Base/Processors.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <immintrin.h>
#include <sched.h>
#include <system_error>
#include <thread>
#include <vector>

namespace DrawThreads {
    // The workers; a program that ends without shutdown still stops them before they are destroyed
    static struct Workers : std::vector<std::thread> {
        ~Workers() noexcept {
            shutdown();
        }
    } gWorkers;

    // The job being run; written by the calling thread before it publishes a new job generation
    static PartFunc gpPartFunc;
    static void* gpPartContext;
    static uint32_t gNumParts;

    // Workers sleep until the event count changes: a new job, a frame begun, or the stop. A new job is
    // a new job generation.
    static std::atomic<uint32_t> gEventCount;
    static std::atomic<uint32_t> gJobGeneration;
    static std::atomic<uint32_t> gNextPart;
    static std::atomic<uint32_t> gNumBusyWorkers;    // Workers not yet done with the job
    static std::atomic<bool> gbStopWorkers;
    static std::atomic<bool> gbFrameOpen;    // Jobs follow each other: a waiting worker may spin
    static bool gbSpin;                      // Each thread has a processor of its own

    // Processor time each thread spent on the current job's parts (the caller's first), and the
    // sums taken by takeJobTimes
    static uint64_t gPartsCpuNs[MAX_THREADS];
    static double gCallerJobNs;
    static double gBusiestJobNs;
    static double gAllThreadsJobNs;

    // A job started from inside a part runs on that part's thread alone
    static thread_local bool gbInPart;

    // Waking a sleeping thread takes tens of microseconds, and more on a busy machine. So while a frame
    // is being drawn, and every thread has a processor, a thread waiting for work first watches for it:
    // a worker woken when the frame begins, for the first job, while the calling thread walks the level
    // (up to about a millisecond at a high render scale); a worker done with a job, for the next one,
    // which mostly follows at once; the calling thread, for the workers to finish their parts. Between
    // frames the workers sleep.
    static constexpr std::chrono::nanoseconds FIRST_JOB_SPIN_TIME = std::chrono::microseconds(1000);
    static constexpr std::chrono::nanoseconds NEXT_JOB_SPIN_TIME = std::chrono::microseconds(50);
    static constexpr std::chrono::nanoseconds PARTS_DONE_SPIN_TIME = std::chrono::microseconds(250);

    // Spins while bKeepWaiting() holds, at most spinTime and only while bMaySpin() holds: true when it
    // stopped holding
    template <class KeepWaitingFunc, class MaySpinFunc>
    static bool spinWhile(
        const std::chrono::nanoseconds spinTime,
        const KeepWaitingFunc& bKeepWaiting,
        const MaySpinFunc& bMaySpin) noexcept {
        if (!gbSpin)
            return !bKeepWaiting();

        using Clock = std::chrono::steady_clock;
        const Clock::time_point giveUpTime = Clock::now() + spinTime;

        for (;;) {
            for (uint32_t i = 0; i < 64; ++i) {
                if (!bKeepWaiting())
                    return true;

                _mm_pause();
            }

            if ((!bMaySpin()) || (Clock::now() >= giveUpTime))
                return !bKeepWaiting();

            // On a busy machine a woken thread may share its processor with the thread it waits for:
            // giving way lets that one run (with a processor of its own this returns at once)
            sched_yield();
        }
    }

    static uint64_t threadCpuNs() noexcept {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return (uint64_t) ts.tv_sec * 1000000000u + (uint64_t) ts.tv_nsec;
    }

    static void runParts(const uint32_t threadIndex) noexcept {
        const uint32_t numParts = gNumParts;
        const uint64_t startNs = threadCpuNs();
        gbInPart = true;

        for (uint32_t part = gNextPart.fetch_add(1, std::memory_order_relaxed); part < numParts;
             part = gNextPart.fetch_add(1, std::memory_order_relaxed)) {
            gpPartFunc(gpPartContext, part);
        }

        gbInPart = false;
        gPartsCpuNs[threadIndex] = threadCpuNs() - startNs;
    }

    static void workerMain(const uint32_t threadIndex, uint32_t doneGeneration) noexcept {
        bool bJustDidJob = false;

        for (;;) {
            // The event count is read before the job generation: an event after this reading ends the
            // sleep below at once
            const uint32_t events = gEventCount.load(std::memory_order_seq_cst);
            const bool bNewJob = spinWhile(
                bJustDidJob ? NEXT_JOB_SPIN_TIME : FIRST_JOB_SPIN_TIME,
                [doneGeneration]() noexcept {
                    return gJobGeneration.load(std::memory_order_acquire) == doneGeneration;
                },
                []() noexcept { return gbFrameOpen.load(std::memory_order_relaxed); });

            if (gbStopWorkers.load(std::memory_order_acquire))
                return;

            if (!bNewJob) {
                bJustDidJob = false;
                gEventCount.wait(events, std::memory_order_seq_cst);
                continue;
            }

            doneGeneration = gJobGeneration.load(std::memory_order_acquire);
            runParts(threadIndex);
            bJustDidJob = true;

            if (gNumBusyWorkers.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                gNumBusyWorkers.notify_one();
            }
        }
    }

    static void signalWorkers() noexcept {
        gEventCount.fetch_add(1, std::memory_order_seq_cst);
        gEventCount.notify_all();
    }

    uint32_t getNumCores() noexcept {
        return Processors::getUsableCount();
    }

    void init(const uint32_t numThreads) noexcept {
        shutdown();
        const uint32_t numCores = getNumCores();
        const uint32_t wanted = std::min((numThreads == 0) ? numCores : numThreads, MAX_THREADS);
        gbStopWorkers.store(false, std::memory_order_relaxed);
        gbFrameOpen.store(false, std::memory_order_relaxed);
        gbSpin = (wanted <= numCores);
        gWorkers.reserve(wanted - 1);

        try {
            while (gWorkers.size() + 1 < wanted) {
                gWorkers.emplace_back(
                    workerMain, (uint32_t) gWorkers.size() + 1, gJobGeneration.load(std::memory_order_relaxed));
            }
        } catch (const std::system_error&) {
            // The system would not give another thread: draw with those there are
        }
    }

    void shutdown() noexcept {
        if (gWorkers.empty())
            return;

        gbFrameOpen.store(false, std::memory_order_relaxed);
        gbStopWorkers.store(true, std::memory_order_release);
        signalWorkers();

        for (std::thread& worker : gWorkers) {
            worker.join();
        }

        gWorkers.clear();
        gWorkers.shrink_to_fit();
    }

    uint32_t getNumThreads() noexcept {
        return (uint32_t) gWorkers.size() + 1;
    }

    void beginFrame() noexcept {
        if (gWorkers.empty() || gbInPart)
            return;

        // Workers asleep since the last job, even of a frame not ended, wake to watch for the first job
        gbFrameOpen.store(true, std::memory_order_relaxed);

        if (gbSpin) {
            signalWorkers();
        }
    }

    void endFrame() noexcept {
        gbFrameOpen.store(false, std::memory_order_relaxed);
    }

    void run(const uint32_t numParts, const PartFunc func, void* const pContext) noexcept {
        if (gWorkers.empty() || numParts <= 1 || gbInPart) {
            for (uint32_t part = 0; part < numParts; ++part) {
                func(pContext, part);
            }

            return;
        }

        // A job is part of a frame being drawn, begun or not
        gbFrameOpen.store(true, std::memory_order_relaxed);
        gpPartFunc = func;
        gpPartContext = pContext;
        gNumParts = numParts;
        gNextPart.store(0, std::memory_order_relaxed);
        gNumBusyWorkers.store((uint32_t) gWorkers.size(), std::memory_order_relaxed);
        gJobGeneration.fetch_add(1, std::memory_order_release);
        signalWorkers();

        runParts(0);
        spinWhile(
            PARTS_DONE_SPIN_TIME,
            []() noexcept { return gNumBusyWorkers.load(std::memory_order_acquire) != 0; },
            []() noexcept { return true; });

        for (uint32_t numBusy = gNumBusyWorkers.load(std::memory_order_acquire); numBusy != 0;
             numBusy = gNumBusyWorkers.load(std::memory_order_acquire)) {
            gNumBusyWorkers.wait(numBusy, std::memory_order_acquire);
        }

        const uint32_t numThreads = (uint32_t) gWorkers.size() + 1;
        gCallerJobNs += (double) gPartsCpuNs[0];
        gBusiestJobNs += (double) *std::max_element(gPartsCpuNs, gPartsCpuNs + numThreads);

        for (uint32_t i = 0; i < numThreads; ++i) {
            gAllThreadsJobNs += (double) gPartsCpuNs[i];
        }
    }

    JobTimes takeJobTimes() noexcept {
        const JobTimes times = { gCallerJobNs, gBusiestJobNs, gAllThreadsJobNs };
        gCallerJobNs = 0.0;
        gBusiestJobNs = 0.0;
        gAllThreadsJobNs = 0.0;
        return times;
    }
}
