// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/FileUtils.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

bool FileUtils::getContentsOfFile(
    const char* const pFilePath,
    std::byte*& pOutputMem,
    size_t& outputSize,
    const size_t numExtraBytes,
    const std::byte extraBytesValue) noexcept {
    pOutputMem = nullptr;
    outputSize = 0;

    if (!pFilePath)
        return false;

    std::FILE* const pFile = std::fopen(pFilePath, "rb");

    if (!pFile)
        return false;

    bool bOk = false;
    std::byte* pMem = nullptr;
    size_t size = 0;

    do {
        if (fseeko(pFile, 0, SEEK_END) != 0)
            break;

        const off_t endPos = ftello(pFile);

        if (endPos < 1 || endPos > 2147483646)
            break;

        size = (size_t) endPos;

        if (fseeko(pFile, 0, SEEK_SET) != 0)
            break;

        if (numExtraBytes > SIZE_MAX - size)
            break;

        pMem = new (std::nothrow) std::byte[size + numExtraBytes];

        if (!pMem)
            break;

        if (std::fread(pMem, size, 1, pFile) != 1) {
            delete[] pMem;
            pMem = nullptr;
            break;
        }

        if (numExtraBytes > 0) {
            std::memset(pMem + size, (int) extraBytesValue, numExtraBytes);
        }

        bOk = true;
    } while (false);

    std::fclose(pFile);

    if (bOk) {
        pOutputMem = pMem;
        outputSize = size;
    }

    return bOk;
}

bool FileUtils::writeDataToFile(
    const char* const pFilePath,
    const std::byte* const pData,
    const size_t dataSize,
    const bool bAppend) noexcept {
    if (!pFilePath)
        return false;

    std::FILE* const pFile = std::fopen(pFilePath, bAppend ? "ab" : "wb");

    if (!pFile)
        return false;

    const bool bWritten = (dataSize > 0) && pData && (std::fwrite(pData, dataSize, 1, pFile) == 1);
    const bool bClosed = (std::fclose(pFile) == 0);
    return (bWritten && bClosed);
}
