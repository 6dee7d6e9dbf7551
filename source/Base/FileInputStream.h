// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <type_traits>

// Sequential and seekable reader over a host file with 32-bit offsets; throws
// StreamException on every failure.
class FileInputStream {
public:
    // Carries no reason; callers learn only that the operation failed.
    class StreamException {};

    FileInputStream() noexcept : mpFile(nullptr) {}
    FileInputStream(FileInputStream&& other) noexcept;
    // A copy would leave two objects closing the same handle.
    FileInputStream(const FileInputStream&) = delete;
    FileInputStream& operator=(const FileInputStream&) = delete;
    FileInputStream& operator=(FileInputStream&& other) noexcept;
    ~FileInputStream() noexcept;

    bool isOpen() const noexcept {
        return (mpFile != nullptr);
    }
    void open(const char* pFilePath);
    void close() noexcept;
    uint32_t size() const;
    uint32_t tell() const;
    void seek(uint32_t offset);
    void skip(uint32_t numBytes);
    void readBytes(std::byte* pBytes, uint32_t numBytes);

    // Fills the object with the file's raw bytes in their stored order, so big-endian fields still
    // need converting. The type must be trivially copyable because its bytes are overwritten
    // directly.
    template <class T>
    void read(T& out) {
        static_assert(std::is_trivially_copyable_v<T>);
        readBytes(reinterpret_cast<std::byte*>(&out), (uint32_t) sizeof(T));
    }

private:
    // Owned by this object; null means that no file is open.
    std::FILE* mpFile;
};
