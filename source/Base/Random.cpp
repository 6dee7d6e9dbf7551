// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/Random.h"

#include <chrono>
#include <random>

namespace Random {
    // nextU32() is the one place that draws from this engine, so each extra or missing draw shifts
    // all later results until the next init.
    static std::mt19937 gRandom;    // Default-constructed: seed 5489
    static bool gbRunSeedForced = false;
    static std::mt19937 gRunSeedSequence;    // Source of seeds while a run seed is forced

    void init() noexcept {
        if (gbRunSeedForced) {
            // Successive inits of a forced run take successive values of the sequence, so a
            // repeated run gets the same seeds in the same order.
            init(gRunSeedSequence());
            return;
        }

        uint32_t seed = 0;

        try {
            std::random_device device("default");
            seed = device();
        } catch (...) {
            // No entropy source: fall back to something that still differs from run to run
            seed = (uint32_t) reinterpret_cast<uintptr_t>(&seed);
            seed ^= (uint32_t) std::chrono::steady_clock::now().time_since_epoch().count();
        }

        init(seed);
    }

    void init(const uint32_t seed) noexcept {
        gRandom.seed(seed);
    }

    void forceRunSeed(const uint32_t seed) noexcept {
        gbRunSeedForced = true;
        gRunSeedSequence.seed(seed);
    }

    void clearRunSeed() noexcept {
        gbRunSeedForced = false;
    }

    uint32_t nextU32() noexcept {
        return (uint32_t) gRandom();
    }

    uint32_t nextU32(const uint32_t max) noexcept {
        // Here max + 1 would wrap to 0 and the division below would divide by zero.
        if (max == UINT32_MAX)
            return nextU32();

        const uint32_t range = max + 1;
        const uint32_t scaling = UINT32_MAX / range;
        // Each result gets exactly 'scaling' raw values, and raw values from limit up are drawn
        // again to keep the results even. For max = 9, range is 10, scaling 429496729 and limit
        // 4294967290: the top 6 raw values are rejected, and 4294967289 / 429496729 still gives 9.
        const uint32_t limit = range * scaling;

        while (true) {
            const uint32_t value = nextU32();

            if (value < limit)
                return value / scaling;
        }
    }

    uint16_t nextU16(const uint16_t max) noexcept {
        return (uint16_t) nextU32(max);
    }

    uint8_t nextU8(const uint8_t max) noexcept {
        return (uint8_t) nextU32(max);
    }

    uint16_t nextU16() noexcept {
        return (uint16_t) nextU32(UINT16_MAX);
    }

    uint8_t nextU8() noexcept {
        return (uint8_t) nextU16();
    }

    bool nextBool() noexcept {
        return (nextU16() & 1) != 0;
    }

    float nextFloat() noexcept {
        const float value = (float) nextU32() * (1.0f / 4294967296.0f);
        // Raw values from 4294967168 up round to 2^32 as a float and give 1.0, which would break
        // the half-open range.
        return (value < 1.0f) ? value : 0.99999994f;
    }
}
