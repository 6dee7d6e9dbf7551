// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/FileInputStream.h"

#include "Base/FileUtils.h"

#include <utility>

// Wraps one C file handle that a single object owns: moves hand it over and leave the source
// closed, and opening, assigning or destroying closes the handle held before. Methods that need a
// file check for null first. Positions pass through checkedPosition on their way out, which keeps
// them within 32 bits.
FileInputStream::FileInputStream(FileInputStream&& other) noexcept : mpFile(other.mpFile) {
    other.mpFile = nullptr;
}

FileInputStream& FileInputStream::operator=(FileInputStream&& other) noexcept {
    if (this != &other) {
        close();
        mpFile = other.mpFile;
        other.mpFile = nullptr;
    }

    return *this;
}

FileInputStream::~FileInputStream() noexcept {
    close();
}

void FileInputStream::open(const char* const pFilePath) {
    // The previous file is closed even if the new one then fails to open.
    close();

    if (!pFilePath)
        throw StreamException();

    mpFile = FileUtils::openRegularFileForReading(pFilePath);

    if (!mpFile)
        throw StreamException();
}

void FileInputStream::close() noexcept {
    if (mpFile) {
        std::fclose(mpFile);
        mpFile = nullptr;
    }
}

// Refuses -1, which ftello gives on failure, and positions that the cast would cut: 4294967296
// would become 0.
static uint32_t checkedPosition(const off_t pos) {
    if (pos < 0 || (uint64_t) pos > UINT32_MAX)
        throw FileInputStream::StreamException();

    return (uint32_t) pos;
}

uint32_t FileInputStream::size() const {
    if (!mpFile)
        throw StreamException();

    const off_t oldPos = ftello(mpFile);

    if (oldPos < 0)
        throw StreamException();

    if (fseeko(mpFile, 0, SEEK_END) != 0)
        throw StreamException();

    const off_t endPos = ftello(mpFile);

    // The old position is restored before the end position is checked, so a file that is too large
    // still leaves the reader where it was.
    if (fseeko(mpFile, oldPos, SEEK_SET) != 0)
        throw StreamException();

    return checkedPosition(endPos);
}

uint32_t FileInputStream::tell() const {
    if (!mpFile)
        throw StreamException();

    return checkedPosition(ftello(mpFile));
}

// Seeking beyond the end normally succeeds; it is the next read that throws.
void FileInputStream::seek(const uint32_t offset) {
    if ((!mpFile) || (fseeko(mpFile, (off_t) (uint64_t) offset, SEEK_SET) != 0))
        throw StreamException();
}

void FileInputStream::skip(const uint32_t numBytes) {
    if ((!mpFile) || (fseeko(mpFile, (off_t) (uint64_t) numBytes, SEEK_CUR) != 0))
        throw StreamException();
}

void FileInputStream::readBytes(std::byte* const pBytes, const uint32_t numBytes) {
    if (numBytes == 0)
        return;

    // A short read throws too, after part of the data may have been stored and the position moved.
    if ((!mpFile) || (std::fread(pBytes, 1, numBytes, mpFile) != numBytes))
        throw StreamException();
}
