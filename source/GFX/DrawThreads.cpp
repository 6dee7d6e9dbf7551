// SPDX-License-Identifier: GPL-2.0-or-later
#include "GFX/DrawThreads.h"

#include "Base/Processors.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <immintrin.h>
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

    // The jobs of a frame follow each other within a fraction of a millisecond, and waking a
    // sleeping thread takes tens of microseconds. So while a frame is being drawn, a thread waiting
    // for the next job, or for the others to finish one, first watches for it this long, when every
    // thread has a processor. Between frames the workers sleep.
    static constexpr std::chrono::nanoseconds SPIN_TIME = std::chrono::microseconds(250);

    // Spins while bKeepWaiting() holds, at most SPIN_TIME and only while bMaySpin() holds: true when it
    // stopped holding
    template <class KeepWaitingFunc, class MaySpinFunc>
    static bool spinWhile(const KeepWaitingFunc& bKeepWaiting, const MaySpinFunc& bMaySpin) noexcept {
        if (!gbSpin)
            return !bKeepWaiting();

        using Clock = std::chrono::steady_clock;
        const Clock::time_point giveUpTime = Clock::now() + SPIN_TIME;

        for (;;) {
            for (uint32_t i = 0; i < 64; ++i) {
                if (!bKeepWaiting())
                    return true;

                _mm_pause();
            }

            if ((!bMaySpin()) || (Clock::now() >= giveUpTime))
                return !bKeepWaiting();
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
        for (;;) {
            // The event count is read before the job generation: an event after this reading ends the
            // sleep below at once
            const uint32_t events = gEventCount.load(std::memory_order_seq_cst);
            const bool bNewJob = spinWhile(
                [doneGeneration]() noexcept {
                    return gJobGeneration.load(std::memory_order_acquire) == doneGeneration;
                },
                []() noexcept { return gbFrameOpen.load(std::memory_order_relaxed); });

            if (gbStopWorkers.load(std::memory_order_acquire))
                return;

            if (!bNewJob) {
                gEventCount.wait(events, std::memory_order_seq_cst);
                continue;
            }

            doneGeneration = gJobGeneration.load(std::memory_order_acquire);
            runParts(threadIndex);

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
        if (gWorkers.empty() || gbInPart || gbFrameOpen.load(std::memory_order_relaxed))
            return;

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
