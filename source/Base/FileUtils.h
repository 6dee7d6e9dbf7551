// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Whole-file reads and writes of host files. Never throw.
namespace FileUtils {
    // Reads a whole file (1 byte to 2 GiB - 2) into a new array owned by the
    // caller (array delete), followed by 'numExtraBytes' bytes of 'extraBytesValue'
    // that 'outputSize' does not count. An empty or unreadable file gives false,
    // a null pointer and size 0, and the reason in 'pReasonOut' when given.
    bool getContentsOfFile(
        const char* pFilePath,
        std::byte*& pOutputMem,
        size_t& outputSize,
        size_t numExtraBytes = 0,
        std::byte extraBytesValue = std::byte(0),
        std::string* pReasonOut = nullptr) noexcept;

    // Writes a block as one item (create/truncate, or append). Writing 0 bytes
    // creates or truncates the file but gives false.
    bool writeDataToFile(const char* pFilePath, const std::byte* pData, size_t dataSize, bool bAppend = false) noexcept;

    // Replaces a whole file safely: the block goes into a new file beside it (the
    // name with ".tmp" added), is flushed to the disk and then renamed over the
    // old one, so a write that fails (a full disk) leaves the old file, or none,
    // and never a part of one. A symbolic link at the path keeps pointing at the
    // file it names, which is the one replaced. False with the reason otherwise.
    bool replaceFileContents(
        const char* pFilePath,
        const std::byte* pData,
        size_t dataSize,
        std::string* pReasonOut = nullptr) noexcept;

    // Opens a file for reading ("rb") only if it is a regular file. A FIFO, a
    // device or a folder is refused at once: opening a FIFO would wait for a
    // writer for good. Null with the reason when it cannot be opened.
    std::FILE* openRegularFileForReading(const char* pFilePath, std::string* pReasonOut = nullptr) noexcept;

    // Why a file cannot be opened as a regular file for reading ("it is a
    // folder, not a file", the system's reason...); empty when it can be
    std::string whyNotReadable(const char* pFilePath) noexcept;
}
