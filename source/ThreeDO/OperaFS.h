// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reader of the 3DO disc's Opera file system: walks the whole directory tree
// once, breadth-first, into a flat list of entries.
namespace OperaFS {
    static constexpr uint32_t OPERA_BLOCK_SIZE = 2048;
    static constexpr uint32_t MAX_NAME_LEN = 32;

    // Thrown on every structural fault of the volume; says which (a constant text)
    class BadDataException {
    public:
        explicit BadDataException(const char* pWhat) noexcept : mpWhat(pWhat) {}
        const char* what() const noexcept {
            return mpWhat;
        }

    private:
        const char* mpWhat;
    };

    // Volume header at user offset 0 (104 bytes)
    struct DiscHeader {
        static constexpr uint8_t RECORD_TYPE = 1;
        static constexpr uint8_t SYNC_BYTE = 90;
        static constexpr uint8_t VERSION = 1;

        uint8_t recordType;
        uint8_t syncBytes[5];
        uint8_t version;
        uint8_t flags;
        char comments[32];
        char label[32];
        uint32_t discId;
        uint32_t discBlockSize;
        uint32_t discNumBlocks;
        uint32_t rootDirId;
        uint32_t rootDirBlockCount;
        uint32_t rootDirBlockSize;
        uint32_t rootDirLastCopyIdx;
        uint32_t rootDirCopyOffsets[1];    // Only the first copy is used

        void convertBigToHostEndian() noexcept;
    };

    static_assert(sizeof(DiscHeader) == 104);

    // Header at the start of every directory block (20 bytes)
    struct DirBlockHeader {
        uint32_t nextBlock;    // Counted from the directory's first block; 0xFFFFFFFF for none
        uint32_t prevBlock;
        uint32_t flags;
        uint32_t firstFreeByte;    // Just past the last entry in this block
        uint32_t firstByte;        // First entry in this block

        void convertBigToHostEndian() noexcept;
    };

    static_assert(sizeof(DirBlockHeader) == 20);

    // Directory entry (72 bytes), followed by 'lastCopyIdx' further 4-byte block numbers
    struct DirEntry {
        static constexpr uint32_t FLAGS_FILE = 2;
        static constexpr uint32_t FLAGS_SPECIAL = 6;
        static constexpr uint32_t FLAGS_DIR = 7;
        static constexpr uint32_t FLAGS_LAST_ENTRY_IN_BLOCK = 0x40000000;
        static constexpr uint32_t FLAGS_LAST_ENTRY_IN_DIR = 0x80000000;

        uint32_t flags;
        uint32_t id;
        uint32_t type;
        uint32_t blockSize;
        uint32_t byteCount;
        uint32_t blockCount;
        uint32_t burst;
        uint32_t gap;
        char name[32];              // NUL-padded, not necessarily NUL-terminated
        uint32_t lastCopyIdx;       // Number of further copies whose block numbers follow
        uint32_t copyOffsets[1];    // First block of the first copy: the only one used

        void convertBigToHostEndian() noexcept;
    };

    static_assert(sizeof(DirEntry) == 72);

    // One file or directory in the in-memory list
    struct FSEntry {
        static constexpr uint8_t TYPE_FILE = 0;
        static constexpr uint8_t TYPE_DIR = 1;

        struct DirFields {
            uint32_t firstChildIdx;
            uint32_t numChildren;
        };

        struct FileFields {
            uint32_t offset;    // User-data offset of the first byte
            uint32_t size;
        };

        uint8_t type;
        char name[MAX_NAME_LEN + 1];

        union {
            DirFields dir;
            FileFields file;
        };
    };

    // A directory whose entries are still to be read
    struct DirToRead {
        uint32_t parentDirIdx;
        uint32_t firstBlockIdx;
    };

    inline constexpr bool areAllFlagsSet(const uint32_t flags, const uint32_t flagsToTest) noexcept {
        return ((flags & flagsToTest) == flagsToTest);
    }

    // Reads the whole tree; entry 0 is the root (empty name). False, with the
    // list empty, on any failure. Never throws.
    bool getFSEntriesFromDiscImage(const char* pDiscImagePath, std::vector<FSEntry>& fsEntriesOut) noexcept;

    // The same; on failure 'errorOut' says what is wrong with the image
    bool getFSEntriesFromDiscImage(
        const char* pDiscImagePath,
        std::vector<FSEntry>& fsEntriesOut,
        std::string& errorOut) noexcept;
}
