// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Tiny hand-built disc bytes for reader tests: raw sectors around user data,
// and Opera volumes assembled block by block.
#include "Base/Endian.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace DiscBytes {
    inline void putBE32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
        if (bytes.size() < offset + 4) {
            bytes.resize(offset + 4);
        }
        bytes[offset + 0] = (uint8_t) (value >> 24);
        bytes[offset + 1] = (uint8_t) (value >> 16);
        bytes[offset + 2] = (uint8_t) (value >> 8);
        bytes[offset + 3] = (uint8_t) value;
    }

    // Big-endian numbers read back from built bytes; reading past the end of a vector throws
    inline uint32_t getBE16(const std::vector<uint8_t>& bytes, size_t offset) {
        (void) bytes.at(offset + 1);
        return Endian::loadBig16(bytes.data() + offset);
    }

    inline uint32_t getBE32(const std::vector<uint8_t>& bytes, size_t offset) {
        (void) bytes.at(offset + 3);
        return Endian::loadBig32(bytes.data() + offset);
    }

    inline uint32_t getBE32(const std::byte* p) {
        return Endian::loadBig32(p);
    }

    // A file of big-endian 16-bit words (an odd last byte left out), such as the expected pixels of a fixture
    inline std::vector<uint16_t> readBE16File(const std::filesystem::path& path) {
        const std::vector<uint8_t> bytes = TestSupport::readFileBytes(path);
        std::vector<uint16_t> words(bytes.size() / 2);
        for (size_t i = 0; i < words.size(); ++i) {
            words[i] = Endian::loadBig16(bytes.data() + i * 2);
        }
        return words;
    }

    inline std::string writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write((const char*) bytes.data(), (std::streamsize) bytes.size());
        return path.string();
    }

    // Raw 2352-byte sectors: sync, a dummy address, the mode, 'userBytesPerSector'
    // bytes of user data from 'userOffset' (16, or 24 after a Form 1 subheader),
    // then filler standing in for the error-correction data.
    inline std::vector<uint8_t> makeRawImage(
        const std::vector<uint8_t>& userData,
        uint8_t mode,
        uint32_t userBytesPerSector,
        uint32_t userOffset = 16) {
        static const uint8_t SYNC[12] = { 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00 };
        const size_t numSectors = (userData.size() + userBytesPerSector - 1) / userBytesPerSector;
        std::vector<uint8_t> image(numSectors * 2352, 0xEE);

        for (size_t s = 0; s < numSectors; ++s) {
            uint8_t* pSector = image.data() + s * 2352;
            std::memcpy(pSector, SYNC, 12);
            pSector[12] = 0;
            pSector[13] = 2;
            pSector[14] = (uint8_t) s;
            pSector[15] = mode;
            if (userOffset == 24) {
                const uint8_t sub[8] = { 0, 0, 8, 0, 0, 0, 8, 0 };
                std::memcpy(pSector + 16, sub, 8);
            }
            const size_t begin = s * userBytesPerSector;
            const size_t count = std::min<size_t>(userBytesPerSector, userData.size() - begin);
            std::memset(pSector + userOffset, 0, userBytesPerSector);
            std::memcpy(pSector + userOffset, userData.data() + begin, count);
        }

        return image;
    }

    // An Opera volume of 'numBlocks' 2048-byte blocks with its header in block 0
    struct OperaVolume {
        std::vector<uint8_t> bytes;

        explicit OperaVolume(uint32_t numBlocks, uint32_t rootDirBlock = 1, uint32_t rootDirBlockSize = 2048)
            : bytes(numBlocks * 2048, 0) {
            bytes[0] = 1;
            std::memset(&bytes[1], 0x5A, 5);
            bytes[6] = 1;
            putBE32(bytes, 76, 2048);
            putBE32(bytes, 80, numBlocks);
            putBE32(bytes, 88, 1);
            putBE32(bytes, 92, rootDirBlockSize);
            putBE32(bytes, 100, rootDirBlock);
        }

        // One directory entry as the caller describes it, without the end flags, which putDirBlock
        // adds. 'lastCopyIdx' is the number of copies beyond the first, so an entry takes 72 + 4 *
        // lastCopyIdx bytes.
        struct Entry {
            uint32_t flags;
            std::string name;
            uint32_t byteCount;
            uint32_t blockCount;
            uint32_t firstBlock;
            uint32_t lastCopyIdx = 0;
            uint32_t blockSize = 2048;
        };

        // A directory block: header, then the entries; the last entry gets the
        // 'last in directory' flag when 'nextBlock' is none
        void putDirBlock(uint32_t block, uint32_t nextBlock, const std::vector<Entry>& entries) {
            const size_t base = (size_t) block * 2048;
            size_t pos = base + 20;
            for (size_t i = 0; i < entries.size(); ++i) {
                const Entry& e = entries[i];
                uint32_t flags = e.flags;
                if (i + 1 == entries.size()) {
                    flags |= (nextBlock == 0xFFFFFFFF) ? 0x80000000 : 0x40000000;
                }
                putBE32(bytes, pos + 0, flags);
                putBE32(bytes, pos + 12, e.blockSize);
                putBE32(bytes, pos + 16, e.byteCount);
                putBE32(bytes, pos + 20, e.blockCount);
                std::memset(&bytes[pos + 32], 0, 32);
                std::memcpy(&bytes[pos + 32], e.name.data(), std::min<size_t>(32, e.name.size()));
                putBE32(bytes, pos + 64, e.lastCopyIdx);
                putBE32(bytes, pos + 68, e.firstBlock);
                pos += 72;
                for (uint32_t c = 0; c < e.lastCopyIdx; ++c) {
                    putBE32(bytes, pos, 0xDEAD0000 + c);
                    pos += 4;
                }
            }
            putBE32(bytes, base + 0, nextBlock);
            putBE32(bytes, base + 4, 0xFFFFFFFF);
            putBE32(bytes, base + 12, (uint32_t) (pos - base));
            putBE32(bytes, base + 16, 20);
        }

        // File contents from the start of a block
        void putData(uint32_t block, const std::vector<uint8_t>& data) {
            // Data past the end makes the volume grow, while the block count in the header stays
            // as constructed. 5000 bytes at block 3 cover offsets 6144 to 11143.
            const size_t base = (size_t) block * 2048;
            if (bytes.size() < base + data.size()) {
                bytes.resize(base + data.size());
            }
            std::memcpy(bytes.data() + base, data.data(), data.size());
        }

        std::vector<uint8_t> mode1() const {
            return makeRawImage(bytes, 1, 2048);
        }
    };
}
