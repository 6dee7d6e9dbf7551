// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/FileInputStream.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Header of a raw 2352-byte CD sector
struct CDSectorHeader {
    uint8_t syncPattern[12];
    uint8_t address[3];    // Minute, second, frame: not interpreted
    uint8_t mode;          // 1 or 2

    bool hasValidSyncPattern() const noexcept;
};

static_assert(sizeof(CDSectorHeader) == 16);

// Presents the user data of all sectors of a raw (2352 bytes per sector) CD
// image, laid end to end, as one seekable stream. Mode 1 sectors carry 2048
// user bytes at offset 16. Mode 2 sectors are either Form 1 (an 8-byte
// subheader at 16, then 2048 user bytes at 24) or formless (2336 user bytes
// at 16); the first sector decides, and every sector is taken to be alike.
class CDImageFileInputStream {
public:
    // Says what went wrong (a constant text)
    class StreamException {
    public:
        explicit StreamException(const char* pWhat = "reading past the end of the image") noexcept : mpWhat(pWhat) {}
        const char* what() const noexcept {
            return mpWhat;
        }

    private:
        const char* mpWhat;
    };

    static constexpr uint32_t RAW_SECTOR_SIZE = 2352;
    static constexpr uint32_t MAX_SECTOR_IDX = 445500;    // 99 minutes x 60 seconds x 75 sectors

    CDImageFileInputStream() noexcept;
    CDImageFileInputStream(CDImageFileInputStream&& other) noexcept;
    CDImageFileInputStream(const CDImageFileInputStream&) = delete;
    CDImageFileInputStream& operator=(const CDImageFileInputStream&) = delete;
    ~CDImageFileInputStream() noexcept;

    bool isOpen() const noexcept {
        return mFileStream.isOpen();
    }
    void open(const char* pFilePath);
    void close() noexcept;
    uint32_t size() const;
    uint32_t tell() const noexcept {
        return mCurDataOffset;
    }
    void seek(uint32_t offset);
    void skip(uint32_t numBytes);
    void readBytes(std::byte* pBytes, uint32_t numBytes);

    template <class T>
    void read(T& out) {
        static_assert(std::is_trivially_copyable_v<T>);
        readBytes(reinterpret_cast<std::byte*>(&out), (uint32_t) sizeof(T));
    }

    uint32_t getMode() const noexcept {
        return mMode;
    }
    uint32_t getUserBytesPerSector() const noexcept {
        return mUserBytesPerSector;
    }

private:
    void zeroCounters() noexcept;

    FileInputStream mFileStream;
    uint32_t mMode;
    uint32_t mUserBytesPerSector;      // 2048 or 2336; 0 when closed
    uint32_t mSectorStartSkipBytes;    // Sync, header (and subheader) before the user data: 16 or 24
    uint32_t mSectorEndSkipBytes;      // Trailer after the user data: 288, 280 or 0
    uint32_t mCurDataOffset;
};
