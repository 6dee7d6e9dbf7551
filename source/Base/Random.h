// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

// The one random number generator of the game (MT19937). Draws before the first
// init use the engine's default seed 5489.
namespace Random {
    // Seeds from the operating system's entropy source, or - when a seed was forced
    // for the whole run - from the next value of a sequence derived from that seed
    void init() noexcept;
    void init(uint32_t seed) noexcept;

    // Makes every later init() take its seed from a fixed sequence started by 'seed',
    // so that a whole run can be repeated (tests, replays)
    void forceRunSeed(uint32_t seed) noexcept;
    void clearRunSeed() noexcept;

    uint32_t nextU32() noexcept;
    uint32_t nextU32(uint32_t max) noexcept;    // 0..max inclusive
    uint16_t nextU16(uint16_t max) noexcept;
    uint8_t nextU8(uint8_t max) noexcept;
    uint16_t nextU16() noexcept;
    uint8_t nextU8() noexcept;
    bool nextBool() noexcept;
    float nextFloat() noexcept;    // [0, 1)
}
