// SPDX-License-Identifier: GPL-2.0-or-later
#include "ThreeDO/CDImageFileInputStream.h"

#include <cstring>
#include <utility>

// Maps offsets in the joined user data of a raw CD image to positions in the file. Opening it
// reads the first sector to choose how many bytes to skip before and after the user data; seeking
// and reading then apply these sizes to every sector. While the stream is open, the file position
// has to match mCurDataOffset, as reads go on from it without seeking. The sizes are zero while it
// is closed, so methods that divide by them check isOpen first.
static constexpr uint8_t CDROM_SECTOR_SYNC_PATTERN[12] = { 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                           0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00 };

// Start of an Opera volume header: record type 1, five sync bytes 0x5A, version 1
static constexpr uint8_t OPERA_VOLUME_HEADER_START[7] = { 0x01, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x01 };

// Tested in the third byte of the subheader, the submode.
static constexpr uint8_t SUBHEADER_SUBMODE_FORM2 = 0x20;

bool CDSectorHeader::hasValidSyncPattern() const noexcept {
    return (std::memcmp(syncPattern, CDROM_SECTOR_SYNC_PATTERN, sizeof(syncPattern)) == 0);
}

// Decides the layout of a Mode 2 image from the 8 bytes that follow its first
// sector's header, plus the 7 after them. An Opera volume header right after the
// subheader or right after the header settles it; otherwise the sector is Form 1
// when it carries a subheader: two equal 4-byte copies without the Form 2 bit.
// A formless sector whose data starts with a volume header has copies that
// differ, so it is never taken for Form 1.
static bool isMode2Form1Sector(const uint8_t (&afterHeader)[15]) noexcept {
    // Bytes 8 to 14 lie at sector offset 24, where Form 1 data starts; this test is why 15 bytes
    // are needed.
    if (std::memcmp(afterHeader + 8, OPERA_VOLUME_HEADER_START, sizeof(OPERA_VOLUME_HEADER_START)) == 0)
        return true;

    if (std::memcmp(afterHeader, OPERA_VOLUME_HEADER_START, sizeof(OPERA_VOLUME_HEADER_START)) == 0)
        return false;

    const bool bCopiesEqual = (std::memcmp(afterHeader, afterHeader + 4, 4) == 0);
    return (bCopiesEqual && ((afterHeader[2] & SUBHEADER_SUBMODE_FORM2) == 0));
}

CDImageFileInputStream::CDImageFileInputStream() noexcept : mFileStream() {
    zeroCounters();
}

CDImageFileInputStream::CDImageFileInputStream(CDImageFileInputStream&& other) noexcept
    : mFileStream(std::move(other.mFileStream))
    , mMode(other.mMode)
    , mUserBytesPerSector(other.mUserBytesPerSector)
    , mSectorStartSkipBytes(other.mSectorStartSkipBytes)
    , mSectorEndSkipBytes(other.mSectorEndSkipBytes)
    , mCurDataOffset(other.mCurDataOffset) {
    // Leaves the source with the zero sizes and offset of a closed stream.
    other.zeroCounters();
}

CDImageFileInputStream::~CDImageFileInputStream() noexcept {
    close();
}

// Touches only the layout and the offset; closing the file is left to close().
void CDImageFileInputStream::zeroCounters() noexcept {
    mMode = 0;
    mUserBytesPerSector = 0;
    mSectorStartSkipBytes = 0;
    mSectorEndSkipBytes = 0;
    mCurDataOffset = 0;
}

// The inner handlers turn file errors into a text for the user; the outer ones close the file, so
// a failed open never leaves a half-set stream.
void CDImageFileInputStream::open(const char* const pFilePath) {
    close();

    try {
        try {
            mFileStream.open(pFilePath);
        } catch (...) {
            throw StreamException("the file cannot be opened");
        }

        CDSectorHeader header;

        try {
            mFileStream.read(header);
        } catch (...) {
            throw StreamException("the file is shorter than one sector header");
        }

        if (!header.hasValidSyncPattern())
            throw StreamException(
                "its first sector has no CD sync pattern: it is not an image of raw 2352-byte sectors");

        if ((header.mode != 1) && (header.mode != 2))
            throw StreamException("its first sector is neither Mode 1 nor Mode 2");

        mMode = header.mode;

        if (header.mode == 1) {
            // In each layout the three sizes add up to 2352, here 16 + 2048 + 288.
            mUserBytesPerSector = 2048;
            mSectorStartSkipBytes = 16;
            mSectorEndSkipBytes = 288;
        } else {
            uint8_t afterHeader[15];
            mFileStream.read(afterHeader);

            if (isMode2Form1Sector(afterHeader)) {
                mUserBytesPerSector = 2048;
                mSectorStartSkipBytes = 24;
                mSectorEndSkipBytes = 280;
            } else {
                mUserBytesPerSector = 2336;
                mSectorStartSkipBytes = 16;
                mSectorEndSkipBytes = 0;
            }

            // The probe has read past the start of the user data, so the file goes back to it. In
            // Mode 1 it already stands there, right after the 16-byte header.
            mFileStream.seek(mSectorStartSkipBytes);
        }

        mCurDataOffset = 0;
    } catch (const StreamException&) {
        close();
        throw;
    } catch (...) {
        close();
        throw StreamException("the file is shorter than one sector header");
    }
}

void CDImageFileInputStream::close() noexcept {
    mFileStream.close();
    zeroCounters();
}

uint32_t CDImageFileInputStream::size() const {
    if (!isOpen())
        throw StreamException();

    // The division drops an incomplete last sector: a Mode 1 file of 4804 bytes holds two sectors,
    // so its size is 4096.
    return (mFileStream.size() / RAW_SECTOR_SIZE) * mUserBytesPerSector;
}

void CDImageFileInputStream::seek(const uint32_t offset) {
    if (!isOpen())
        throw StreamException();

    const uint32_t sectorIdx = offset / mUserBytesPerSector;

    // The limit also keeps the file offset below within 32 bits.
    if (sectorIdx > MAX_SECTOR_IDX)
        throw StreamException();

    // In Mode 1, offset 5000 is byte 904 of sector 2, so the file offset is 4704 + 16 + 904 =
    // 5624.
    const uint32_t fileOffset = sectorIdx * RAW_SECTOR_SIZE + mSectorStartSkipBytes + (offset % mUserBytesPerSector);
    mFileStream.seek(fileOffset);
    // Set last, so a seek that throws leaves the old offset.
    mCurDataOffset = offset;
}

void CDImageFileInputStream::skip(const uint32_t numBytes) {
    // Added in 64 bits, so a sum too large for an offset is caught instead of wrapping.
    const uint64_t newOffset = (uint64_t) mCurDataOffset + numBytes;

    if (newOffset > UINT32_MAX)
        throw StreamException();

    seek((uint32_t) newOffset);
}

// Splits the read at sector borders. In Mode 1, 100 bytes from offset 2000 are read as 48, then
// 304 bytes of trailer and next header are skipped, then 52 are read.
void CDImageFileInputStream::readBytes(std::byte* pBytes, uint32_t numBytes) {
    if (!isOpen())
        throw StreamException();

    while (numBytes > 0) {
        const uint32_t inSector = mCurDataOffset % mUserBytesPerSector;
        const uint32_t left = mUserBytesPerSector - inSector;

        // A read that ends exactly at the border takes the path below instead, so the file moves
        // on to the next sector's user data.
        if (left > numBytes) {
            mFileStream.readBytes(pBytes, numBytes);
            mCurDataOffset += numBytes;
            break;
        }

        mFileStream.readBytes(pBytes, left);
        mCurDataOffset += left;
        mFileStream.skip(mSectorEndSkipBytes + mSectorStartSkipBytes);
        numBytes -= left;
        pBytes += left;
    }
}
