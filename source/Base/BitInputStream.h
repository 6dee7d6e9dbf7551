// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Reads bit fields, most significant bit first, from a block of bytes; every
// access is checked against the end of the block. Never owns the bytes.
class BitInputStream {
public:
    class StreamException {};

    BitInputStream(const std::byte* const pData, const uint32_t size) noexcept
        : mpData(pData)
        , mSize(size)
        , mCurByteIdx(0)
        , mCurBitIdx(7) {}

    uint32_t getCurByteIndex() const noexcept {
        return mCurByteIdx;
    }

    // An index beyond the end is allowed here; the next read throws
    void seekToByteIndex(const uint32_t byteIdx) noexcept {
        mCurByteIdx = byteIdx;
        mCurBitIdx = 7;
    }

    // A partly read byte counts as consumed; then rounds up to a multiple of 8
    void align64() {
        uint64_t byteIdx = mCurByteIdx;

        if (mCurBitIdx != 7) {
            ++byteIdx;
        }

        byteIdx = (byteIdx + 7) & ~(uint64_t) 7;

        if (byteIdx > mSize)
            throw StreamException();

        mCurByteIdx = (uint32_t) byteIdx;
        mCurBitIdx = 7;
    }

    template <class T>
    T readBitsAsUInt(const uint8_t numBits) {
        static_assert(std::is_same_v<T, uint8_t> || std::is_same_v<T, uint16_t>);

        if (numBits > sizeof(T) * 8)
            throw StreamException();

        uint32_t result = 0;
        uint32_t bitsWanted = numBits;

        while (bitsWanted > 0) {
            if (mCurByteIdx >= mSize)
                throw StreamException();

            const uint32_t avail = (uint32_t) mCurBitIdx + 1;
            const uint32_t numTaken = (bitsWanted < avail) ? bitsWanted : avail;
            const uint32_t shift = avail - numTaken;
            const uint32_t curByte = (uint32_t) mpData[mCurByteIdx];
            const uint32_t bits = (curByte >> shift) & ((1u << numTaken) - 1u);
            result = (result << numTaken) | bits;
            bitsWanted -= numTaken;

            if (numTaken == avail) {
                ++mCurByteIdx;
                mCurBitIdx = 7;
            } else {
                mCurBitIdx = (uint8_t) (mCurBitIdx - numTaken);
            }
        }

        return (T) result;
    }

private:
    const std::byte* mpData;
    uint32_t mSize;
    uint32_t mCurByteIdx;
    uint8_t mCurBitIdx;
};
