// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Reads from a block of bytes in memory; every access is checked against the
// end of the block. Never owns the bytes. Values are read raw (no byte swap).
class ByteInputStream {
public:
    class StreamException {};

    ByteInputStream(const std::byte* const pData, const uint32_t size) noexcept
        : mpData(pData)
        , mSize(size)
        , mCurByteIdx(0) {}

    uint32_t tell() const noexcept {
        return mCurByteIdx;
    }
    const std::byte* getCurData() const noexcept {
        return mpData + mCurByteIdx;
    }
    uint32_t getNumBytesLeft() const noexcept {
        return mSize - mCurByteIdx;
    }
    bool hasBytesLeft(const uint32_t numBytes = 1) const noexcept {
        return (getNumBytesLeft() >= numBytes);
    }

    void ensureBytesLeft(const uint32_t numBytes) const {
        if (!hasBytesLeft(numBytes))
            throw StreamException();
    }

    void consume(const uint32_t numBytes) {
        ensureBytesLeft(numBytes);
        mCurByteIdx += numBytes;
    }

    void readBytes(std::byte* const pDst, const uint32_t numBytes) {
        ensureBytesLeft(numBytes);
        if (numBytes > 0) {
            std::memcpy(pDst, mpData + mCurByteIdx, numBytes);
        }
        mCurByteIdx += numBytes;
    }

    // Moves to the next multiple of 'numBytes'; throws if that lies beyond the end
    void align(const uint32_t numBytes) {
        if (numBytes <= 1)
            return;

        const uint32_t rem = mCurByteIdx % numBytes;

        if (rem != 0) {
            consume(numBytes - rem);
        }
    }

    template <class T>
    T read() {
        static_assert(std::is_trivially_copyable_v<T>);
        T value;
        readBytes(reinterpret_cast<std::byte*>(&value), (uint32_t) sizeof(T));
        return value;
    }

    template <class T>
    void read(T& out) {
        static_assert(std::is_trivially_copyable_v<T>);
        readBytes(reinterpret_cast<std::byte*>(&out), (uint32_t) sizeof(T));
    }

private:
    const std::byte* mpData;
    const uint32_t mSize;
    uint32_t mCurByteIdx;
};
