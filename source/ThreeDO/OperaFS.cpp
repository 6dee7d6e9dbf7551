// SPDX-License-Identifier: GPL-2.0-or-later
#include "ThreeDO/OperaFS.h"

#include "Base/Endian.h"
#include "ThreeDO/CDImageFileInputStream.h"

#include <cstring>
#include <deque>
#include <new>

using namespace OperaFS;

// Turns a disc image into a flat list in which each directory's children form one contiguous run.
// The volume header gives the root's first block, and a queue then holds the directories still to
// be read: reading one appends its entries to the list and its subdirectories to the queue.
// Headers and entries are read as raw structs, converted to host byte order and only then checked,
// so the conversions must come before any multi-byte field is used. Faults travel as exceptions up
// to the public function, which turns them into a text and an empty list.
void DiscHeader::convertBigToHostEndian() noexcept {
    Endian::convertBigToHost(discId);
    Endian::convertBigToHost(discBlockSize);
    Endian::convertBigToHost(discNumBlocks);
    Endian::convertBigToHost(rootDirId);
    Endian::convertBigToHost(rootDirBlockCount);
    Endian::convertBigToHost(rootDirBlockSize);
    Endian::convertBigToHost(rootDirLastCopyIdx);
    Endian::convertBigToHost(rootDirCopyOffsets[0]);
}

void DirBlockHeader::convertBigToHostEndian() noexcept {
    Endian::convertBigToHost(nextBlock);
    Endian::convertBigToHost(prevBlock);
    Endian::convertBigToHost(flags);
    Endian::convertBigToHost(firstFreeByte);
    Endian::convertBigToHost(firstByte);
}

void DirEntry::convertBigToHostEndian() noexcept {
    Endian::convertBigToHost(flags);
    Endian::convertBigToHost(id);
    Endian::convertBigToHost(type);
    Endian::convertBigToHost(blockSize);
    Endian::convertBigToHost(byteCount);
    Endian::convertBigToHost(blockCount);
    Endian::convertBigToHost(burst);
    Endian::convertBigToHost(gap);
    Endian::convertBigToHost(lastCopyIdx);
    Endian::convertBigToHost(copyOffsets[0]);
}

namespace {
    constexpr uint32_t NO_NEXT_BLOCK = 0xFFFFFFFF;

    // Assigning the text may allocate and throw, which would end the program inside a noexcept
    // caller's handler, so a failure here leaves an empty message instead.
    void setError(std::string& errorOut, const char* const pWhat) noexcept {
        try {
            errorOut = pWhat;
        } catch (...) {
            errorOut.clear();
        }
    }

    // State of one walk of the tree
    struct Walk {
        CDImageFileInputStream stream;
        // Refers to the caller's list, which therefore fills up during the walk and has to be
        // emptied again on failure.
        std::vector<FSEntry>& entries;
        std::deque<DirToRead> dirsToRead;
        uint64_t numDirBlocksRead;
        uint64_t maxDirBlocks;    // A sound tree reads each block of the image at most once
    };

    // Offset of a block, which must be addressable with 32 bits
    uint32_t getBlockOffset(const uint64_t blockIdx) {
        const uint64_t offset = blockIdx * OPERA_BLOCK_SIZE;

        // Block 2097151 gives 4294965248 and passes; block 2097152 gives exactly 2^32 and is
        // refused. The product is formed in 64 bits so that it can't wrap before this test.
        if (offset > UINT32_MAX)
            throw BadDataException("a directory entry points at a block beyond 32-bit offsets");

        return (uint32_t) offset;
    }

    void copyName(FSEntry& fsEntry, const DirEntry& dirEntry) noexcept {
        std::memcpy(fsEntry.name, dirEntry.name, MAX_NAME_LEN);
        // A name may use all 32 bytes with no NUL, so the terminator goes into the extra 33rd
        // byte.
        fsEntry.name[MAX_NAME_LEN] = 0;
    }

    DiscHeader readAndVerifyDiscHeader(CDImageFileInputStream& stream) {
        DiscHeader header;
        stream.seek(0);
        stream.read(header);
        header.convertBigToHostEndian();

        if (header.recordType != DiscHeader::RECORD_TYPE)
            throw BadDataException("it holds no Opera file system: the volume header's record type is wrong");

        for (uint8_t syncByte : header.syncBytes) {
            if (syncByte != DiscHeader::SYNC_BYTE)
                throw BadDataException("it holds no Opera file system: the volume header's sync bytes are wrong");
        }

        // The first two checks tell a foreign image from an Opera one; from here on a mismatch is
        // reported as damage.
        const bool bValid =
            ((header.version == DiscHeader::VERSION) && (header.discBlockSize == OPERA_BLOCK_SIZE) &&
             (header.discNumBlocks != 0) && (header.rootDirBlockCount != 0) &&
             (header.rootDirBlockSize == OPERA_BLOCK_SIZE) && (header.rootDirCopyOffsets[0] < header.discNumBlocks));

        if (!bValid)
            throw BadDataException(
                "the Opera volume header is damaged (version, block size, block count or root directory)");

        return header;
    }

    DirBlockHeader readAndVerifyDirBlockHeader(CDImageFileInputStream& stream) {
        DirBlockHeader header;
        stream.read(header);
        header.convertBigToHostEndian();

        // Guarantees that neither firstFreeByte - firstByte nor firstByte - 20 can wrap below zero
        // in the unsigned arithmetic of readDirEntriesBlock.
        if ((header.firstByte < sizeof(DirBlockHeader)) || (header.firstFreeByte < header.firstByte))
            throw BadDataException("a directory block header is damaged");

        return header;
    }

    DirEntry readAndVerifyDirEntry(CDImageFileInputStream& stream) {
        DirEntry entry;
        stream.read(entry);
        entry.convertBigToHostEndian();

        // The blocks must be able to hold the bytes: 5000 bytes need 3 blocks (6144), so a count
        // of 2 (4096) is refused. The cast keeps a large block count from wrapping.
        if ((entry.blockSize != OPERA_BLOCK_SIZE) || ((uint64_t) entry.blockCount * OPERA_BLOCK_SIZE < entry.byteCount))
            throw BadDataException("a directory entry is damaged (block size, or a size beyond its blocks)");

        return entry;
    }

    // Reads one directory block; gives the next block's index (relative to the
    // directory's first block) or NO_NEXT_BLOCK
    uint32_t readDirEntriesBlock(Walk& walk) {
        CDImageFileInputStream& stream = walk.stream;
        const DirBlockHeader header = readAndVerifyDirBlockHeader(stream);
        uint32_t bytesLeft = header.firstFreeByte - header.firstByte;

        if (bytesLeft == 0)
            return header.nextBlock;

        if (bytesLeft > OPERA_BLOCK_SIZE - sizeof(DirBlockHeader))
            throw BadDataException("a directory block claims more entries than a block holds");

        // The stream already stands 20 bytes into the block, while firstByte counts from the
        // block's start.
        stream.skip(header.firstByte - (uint32_t) sizeof(DirBlockHeader));

        while (true) {
            // A remainder shorter than one 72-byte entry ends the block without an error.
            if (bytesLeft < sizeof(DirEntry))
                return header.nextBlock;

            const DirEntry dirEntry = readAndVerifyDirEntry(stream);
            bytesLeft -= (uint32_t) sizeof(DirEntry);

            if (dirEntry.lastCopyIdx != 0) {
                // In 32 bits a count of 0x40000000 would wrap to 0 bytes and pass the test below.
                const uint64_t extraBytes = (uint64_t) dirEntry.lastCopyIdx * 4;

                if (extraBytes > bytesLeft)
                    throw BadDataException("a directory entry's copy list runs past its block");

                stream.skip((uint32_t) extraBytes);
                bytesLeft -= (uint32_t) extraBytes;
            }

            // Directories must be tested first: their flags (7) contain the file bit (2), so they
            // would pass the file test as well.
            if (areAllFlagsSet(dirEntry.flags, DirEntry::FLAGS_DIR)) {
                FSEntry& fsEntry = walk.entries.emplace_back();
                fsEntry.type = FSEntry::TYPE_DIR;
                copyName(fsEntry, dirEntry);
                fsEntry.dir.firstChildIdx = 0;
                fsEntry.dir.numChildren = 0;
                // Queues an index, not a pointer, because the list may move in memory as it grows.
                walk.dirsToRead.push_back(DirToRead{ (uint32_t) (walk.entries.size() - 1), dirEntry.copyOffsets[0] });
            } else if (areAllFlagsSet(dirEntry.flags, DirEntry::FLAGS_FILE)) {
                FSEntry& fsEntry = walk.entries.emplace_back();
                fsEntry.type = FSEntry::TYPE_FILE;
                copyName(fsEntry, dirEntry);
                fsEntry.file.offset = getBlockOffset(dirEntry.copyOffsets[0]);
                fsEntry.file.size = dirEntry.byteCount;
            }

            // Takes precedence over the block flag: an entry with both ends the directory,
            // whatever nextBlock says.
            if (areAllFlagsSet(dirEntry.flags, DirEntry::FLAGS_LAST_ENTRY_IN_DIR))
                return NO_NEXT_BLOCK;

            if (areAllFlagsSet(dirEntry.flags, DirEntry::FLAGS_LAST_ENTRY_IN_BLOCK))
                return header.nextBlock;
        }
    }

    void readDirBlockAt(Walk& walk, const uint64_t blockIdx, uint32_t& nextBlockOut) {
        // A directory that links back into itself or an ancestor would be read forever
        if (++walk.numDirBlocksRead > walk.maxDirBlocks)
            throw BadDataException("the directories link in a loop");

        walk.stream.seek(getBlockOffset(blockIdx));
        nextBlockOut = readDirEntriesBlock(walk);
    }

    void readDirEntries(Walk& walk, const DirToRead& dirToRead) {
        // Children are appended from here on, and subdirectories are only queued meanwhile, so
        // nothing else gets in between them.
        const uint32_t firstChildIdx = (uint32_t) walk.entries.size();
        walk.entries[dirToRead.parentDirIdx].dir.firstChildIdx = firstChildIdx;
        walk.entries[dirToRead.parentDirIdx].dir.numChildren = 0;

        uint32_t nextBlock = 0;
        readDirBlockAt(walk, dirToRead.firstBlockIdx, nextBlock);

        while (nextBlock != NO_NEXT_BLOCK) {
            // Links count from the directory's first block: with first block 100, a link of 2
            // leads to block 102. The sum is taken in 64 bits and passed by value, so overwriting
            // nextBlock during the call does no harm.
            readDirBlockAt(walk, (uint64_t) dirToRead.firstBlockIdx + nextBlock, nextBlock);
        }

        // Looked up by index again, since a reference taken before the reads could dangle after
        // the list has grown.
        walk.entries[dirToRead.parentDirIdx].dir.numChildren = (uint32_t) walk.entries.size() - firstChildIdx;
    }
}

bool OperaFS::getFSEntriesFromDiscImage(
    const char* const pDiscImagePath,
    std::vector<FSEntry>& fsEntriesOut,
    std::string& errorOut) noexcept {
    fsEntriesOut.clear();

    try {
        Walk walk{ CDImageFileInputStream(), fsEntriesOut, {}, 0, 0 };
        walk.stream.open(pDiscImagePath);
        // The division rounds down and the 1 makes up for a partial last block: a size of 5000
        // allows 3 directory blocks.
        walk.maxDirBlocks = walk.stream.size() / OPERA_BLOCK_SIZE + 1;

        const DiscHeader discHeader = readAndVerifyDiscHeader(walk.stream);

        FSEntry& root = fsEntriesOut.emplace_back();
        root.type = FSEntry::TYPE_DIR;
        std::memset(root.name, 0, sizeof(root.name));
        root.dir.firstChildIdx = 0;
        root.dir.numChildren = 0;
        // The root has no directory entry of its own, so it is added by hand as entry 0 and its
        // first block comes from the volume header.
        walk.dirsToRead.push_back(DirToRead{ 0, discHeader.rootDirCopyOffsets[0] });

        while (!walk.dirsToRead.empty()) {
            // Copied, because pop_front destroys the queued element before it is used.
            const DirToRead dirToRead = walk.dirsToRead.front();
            walk.dirsToRead.pop_front();
            readDirEntries(walk, dirToRead);
        }

        return true;
    } catch (const BadDataException& e) {
        setError(errorOut, e.what());
    } catch (const CDImageFileInputStream::StreamException& e) {
        setError(errorOut, e.what());
    } catch (const std::bad_alloc&) {
        setError(errorOut, "out of memory");
    } catch (...) {
        setError(errorOut, "the image ends inside its directories: it is truncated or unreadable");
    }

    // Reached only after a failure; drops the entries gathered before the fault.
    fsEntriesOut.clear();
    return false;
}

bool OperaFS::getFSEntriesFromDiscImage(const char* const pDiscImagePath, std::vector<FSEntry>& fsEntriesOut) noexcept {
    std::string error;
    return getFSEntriesFromDiscImage(pDiscImagePath, fsEntriesOut, error);
}
