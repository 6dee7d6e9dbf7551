// SPDX-License-Identifier: GPL-2.0-or-later
// The CD image sector reader and the Opera file-system walk, then a read of
// every file found and a path lookup of each. Input that starts with a sector
// sync pattern is used as a raw image; anything else is first laid out as the
// user data of Mode 1 sectors, so that mutations reach the file system directly.
#include "FuzzAccept.h"
#include "Data/GameDataFS.h"
#include "ThreeDO/CDImageFileInputStream.h"
#include "ThreeDO/OperaFS.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

static const uint8_t SYNC[12] = { 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00 };

static std::vector<uint8_t> makeImage(const uint8_t* pData, size_t size) {
    if ((size >= 12) && (std::memcmp(pData, SYNC, 12) == 0))
        return std::vector<uint8_t>(pData, pData + size);

    const size_t numSectors = (size + 2047) / 2048;
    std::vector<uint8_t> image(numSectors * 2352, 0);

    for (size_t s = 0; s < numSectors; ++s) {
        uint8_t* pSector = image.data() + s * 2352;
        std::memcpy(pSector, SYNC, 12);
        pSector[15] = 1;
        std::memcpy(pSector + 16, pData + s * 2048, std::min<size_t>(2048, size - s * 2048));
    }

    return image;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
    static const std::string path = "/tmp/zorv_fuzz_opera_" + std::to_string(getpid()) + ".img";
    const std::vector<uint8_t> image = makeImage(pData, size);

    std::FILE* pFile = std::fopen(path.c_str(), "wb");
    if (!pFile)
        return 0;
    std::fwrite(image.data(), 1, image.size(), pFile);
    std::fclose(pFile);

    std::vector<OperaFS::FSEntry> entries;

    if (OperaFS::getFSEntriesFromDiscImage(path.c_str(), entries)) {
        gFuzzInputAccepted = true;
        CDImageFileInputStream in;
        in.open(path.c_str());
        std::vector<std::byte> buffer;

        for (const OperaFS::FSEntry& entry : entries) {
            if ((entry.type != OperaFS::FSEntry::TYPE_FILE) || (entry.file.size > (1u << 20)))
                continue;

            buffer.resize(entry.file.size);

            try {
                in.seek(entry.file.offset);
                in.readBytes(buffer.data(), entry.file.size);
            } catch (...) {
            }
        }

        GameDataFS::gOperaFSEntries = entries;

        for (const OperaFS::FSEntry& entry : entries) {
            GameDataFS::findOperaFSEntry(entry.name);
        }

        GameDataFS::gOperaFSEntries.clear();
    }

    std::remove(path.c_str());
    return 0;
}
