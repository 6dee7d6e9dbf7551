// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>

// Whole-file reads and writes of host files. Never throw.
namespace FileUtils {
    // Reads a whole file (1 byte to 2 GiB - 2) into a new array owned by the
    // caller (array delete), followed by 'numExtraBytes' bytes of 'extraBytesValue'
    // that 'outputSize' does not count. An empty or unreadable file gives false,
    // a null pointer and size 0.
    bool getContentsOfFile(
        const char* pFilePath,
        std::byte*& pOutputMem,
        size_t& outputSize,
        size_t numExtraBytes = 0,
        std::byte extraBytesValue = std::byte(0)) noexcept;

    // Writes a block as one item (create/truncate, or append). Writing 0 bytes
    // creates or truncates the file but gives false.
    bool writeDataToFile(const char* pFilePath, const std::byte* pData, size_t dataSize, bool bAppend = false) noexcept;
}
