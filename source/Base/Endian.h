// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <bit>
#include <cstdint>

// All 3DO data is big-endian; these convert one field at a time to host order
namespace Endian {
    template <class T>
    constexpr T byteSwap(T value) noexcept {
        static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);

        if constexpr (sizeof(T) == 1) {
            return value;
        } else if constexpr (sizeof(T) == 2) {
            // For a 16-bit field, the stored bytes 12 34 load as 0x3412 on a little-endian host
            // and swap to 0x1234.
            return (T) __builtin_bswap16((uint16_t) value);
        } else if constexpr (sizeof(T) == 4) {
            return (T) __builtin_bswap32((uint32_t) value);
        } else {
            return (T) __builtin_bswap64((uint64_t) value);
        }
    }

    template <class T>
    constexpr T bigToHost(T value) noexcept {
        if constexpr (std::endian::native == std::endian::little) {
            return byteSwap(value);
        } else {
            return value;
        }
    }

    constexpr uint16_t bigToHost(uint16_t value) noexcept {
        return bigToHost<uint16_t>(value);
    }
    constexpr int16_t bigToHost(int16_t value) noexcept {
        return bigToHost<int16_t>(value);
    }
    constexpr uint32_t bigToHost(uint32_t value) noexcept {
        return bigToHost<uint32_t>(value);
    }
    constexpr int32_t bigToHost(int32_t value) noexcept {
        return bigToHost<int32_t>(value);
    }

    template <class T>
    constexpr void convertBigToHost(T& value) noexcept {
        value = bigToHost<T>(value);
    }

    // A big-endian number loaded from raw bytes (std::byte, uint8_t or char) at any alignment; a signed field is
    // the cast of the unsigned one
    template <class Byte>
    constexpr uint16_t loadBig16(const Byte* const pBytes) noexcept {
        static_assert(sizeof(Byte) == 1);
        return (uint16_t) (((uint32_t) (uint8_t) pBytes[0] << 8) | (uint32_t) (uint8_t) pBytes[1]);
    }

    template <class Byte>
    constexpr uint32_t loadBig32(const Byte* const pBytes) noexcept {
        return ((uint32_t) loadBig16(pBytes) << 16) | loadBig16(pBytes + 2);
    }

    // Host to big-endian is the same swap; for writers
    template <class T>
    constexpr T hostToBig(T value) noexcept {
        return bigToHost<T>(value);
    }
}
