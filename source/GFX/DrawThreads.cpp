#include "DrawThreads.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace DrawThreads {
    static std::vector<std::thread>     gWorkers;

    // The job being run; written by the calling thread before it publishes a new generation
    static PartFunc                     gpPartFunc;
    static void*                        gpPartContext;
    static uint32_t                     gNumParts;

    static std::atomic<uint32_t>        gJobGeneration;         // Workers wait for it to change
    static std::atomic<uint32_t>        gNextPart;
    static std::atomic<uint32_t>        gNumBusyWorkers;        // Workers not yet done with the job
    static std::atomic<bool>            gbStopWorkers;

    static void runParts() noexcept {
        const uint32_t numParts = gNumParts;

        for (uint32_t part = gNextPart.fetch_add(1, std::memory_order_relaxed); part < numParts;
             part = gNextPart.fetch_add(1, std::memory_order_relaxed))
        {
            gpPartFunc(gpPartContext, part);
        }
    }

    static void workerMain(uint32_t seenGeneration) noexcept {
        for (;;) {
            gJobGeneration.wait(seenGeneration, std::memory_order_acquire);
            seenGeneration = gJobGeneration.load(std::memory_order_acquire);

            if (gbStopWorkers.load(std::memory_order_acquire))
                return;

            runParts();

            if (gNumBusyWorkers.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                gNumBusyWorkers.notify_one();
            }
        }
    }

    uint32_t getNumCores() noexcept {
        return std::max(std::thread::hardware_concurrency(), 1u);
    }

    void init(const uint32_t numThreads) noexcept {
        shutdown();
        const uint32_t wanted = std::min((numThreads == 0) ? getNumCores() : numThreads, MAX_THREADS);
        gbStopWorkers.store(false, std::memory_order_relaxed);
        gWorkers.reserve(wanted - 1);

        try {
            while (gWorkers.size() + 1 < wanted) {
                gWorkers.emplace_back(workerMain, gJobGeneration.load(std::memory_order_relaxed));
            }
        } catch (const std::system_error&) {
            // The system would not give another thread: draw with those there are
        }
    }

    void shutdown() noexcept {
        if (gWorkers.empty())
            return;

        gbStopWorkers.store(true, std::memory_order_release);
        gJobGeneration.fetch_add(1, std::memory_order_release);
        gJobGeneration.notify_all();

        for (std::thread& worker : gWorkers) {
            worker.join();
        }

        gWorkers.clear();
        gWorkers.shrink_to_fit();
    }

    uint32_t getNumThreads() noexcept {
        return (uint32_t) gWorkers.size() + 1;
    }

    void run(const uint32_t numParts, const PartFunc func, void* const pContext) noexcept {
        if (gWorkers.empty() || numParts <= 1) {
            for (uint32_t part = 0; part < numParts; ++part) {
                func(pContext, part);
            }

            return;
        }

        gpPartFunc = func;
        gpPartContext = pContext;
        gNumParts = numParts;
        gNextPart.store(0, std::memory_order_relaxed);
        gNumBusyWorkers.store((uint32_t) gWorkers.size(), std::memory_order_relaxed);
        gJobGeneration.fetch_add(1, std::memory_order_release);
        gJobGeneration.notify_all();

        runParts();

        for (uint32_t numBusy = gNumBusyWorkers.load(std::memory_order_acquire); numBusy != 0;
             numBusy = gNumBusyWorkers.load(std::memory_order_acquire))
        {
            gNumBusyWorkers.wait(numBusy, std::memory_order_acquire);
        }
    }
}
