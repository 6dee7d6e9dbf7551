// SPDX-License-Identifier: GPL-2.0-or-later
#include "discwriter/CdSectorWriter.h"
#include "discwriter/OperaFsWriter.h"
#include "ThreeDO/OperaFS.h"

#include "support/DiscBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using DiscWriter::Bytes;
using OperaFsWriter::Node;

namespace {
    Bytes textBytes(const std::string& text) {
        return Bytes(text.begin(), text.end());
    }

    // An entry holds its name in the 32 bytes from offset 32, and a name of exactly 32 characters
    // has no terminating zero. strnlen keeps the read from running on into the avatar count at
    // offset 64.
    std::string nameAt(const Bytes& volume, const size_t entryOffset) {
        const char* const pName = (const char*) volume.data() + entryOffset + 32;
        return std::string(pName, strnlen(pName, 32));
    }

    // Offsets of the entries of one directory block, walked by their sizes (72 bytes + 4 per extra avatar)
    std::vector<size_t> entryOffsetsInBlock(const Bytes& volume, const uint32_t block) {
        // Block numbers are widened to size_t before the multiplication, so the byte offset is not
        // computed in 32 bits.
        const size_t base = (size_t) block * 2048;
        std::vector<size_t> offsets;

        // The block header gives the first entry at +16 and the end of the used bytes at +12, both
        // relative to the block. A full block of plain entries runs from 20 to 20 + 28 * 72 =
        // 2036, and the 12 bytes left over are not visited.
        for (size_t offset = base + DiscBytes::getBE32(volume, base + 16);
             offset < base + DiscBytes::getBE32(volume, base + 12);) {
            offsets.push_back(offset);
            // The count at +64 leaves out the main copy, so an ordinary file has 0 and steps by
            // 72, while one with two extra copies steps by 80.
            offset += 72 + 4 * (size_t) DiscBytes::getBE32(volume, offset + 64);
        }

        return offsets;
    }

    // Packs a tree into a Mode 1 image and lists it with the game's own reader
    std::vector<OperaFS::FSEntry>
        listThroughReader(const TestSupport::TempDir& dir, const Bytes& volume, CdSectorWriter::SectorMode mode) {
        // A failed read is recorded here without stopping the test, so callers have to check the
        // number of entries before they index the result.
        const std::string path = (dir / "disc.img").string();
        DiscWriter::writeHostFile(path, CdSectorWriter::makeImage(volume, mode));
        std::vector<OperaFS::FSEntry> entries;
        EXPECT_TRUE(OperaFS::getFSEntriesFromDiscImage(path.c_str(), entries));
        return entries;
    }

    // The zero-padded number gives names of one length for up to 100 files, so alphabetical order
    // equals creation order and the tests can find a file by its index. With a one-letter prefix
    // each file holds 12 bytes, such as "file m05.txt".
    std::vector<Node> manyFiles(const int count, const char* const pPrefix) {
        std::vector<Node> files;

        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof(name), "%s%02d.txt", pPrefix, i);
            files.push_back(Node::file(name, textBytes(std::string("file ") + name)));
        }

        return files;
    }
}

// Checks the header by raw byte offsets instead of through the OperaFS reader, so an error made
// alike in writer and reader would still show.
TEST(OperaFsWriter, VolumeHeaderFields) {
    OperaFsWriter::VolumeOptions options;
    options.label = "ZORV";
    options.numExtraRootAvatars = 2;
    const Bytes volume =
        OperaFsWriter::buildVolume(Node::directory("", { Node::file("a.txt", textBytes("hello")) }), options);

    // The block count compared below is size / 2048, which is exact when the volume ends on a
    // block boundary.
    ASSERT_EQ(volume.size() % 2048, 0u);
    EXPECT_EQ(volume[0], 1);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(volume[i], 0x5A);
    }
    EXPECT_EQ(volume[6], 1);
    // Building the string from a plain pointer stops at the first zero byte, so this also requires
    // the label to be terminated right after its four characters.
    EXPECT_EQ(std::string((const char*) volume.data() + 40), "ZORV");
    EXPECT_EQ(DiscBytes::getBE32(volume, 76), 2048u);
    EXPECT_EQ(DiscBytes::getBE32(volume, 80), volume.size() / 2048);
    EXPECT_EQ(DiscBytes::getBE32(volume, 88), 1u);    // Root directory blocks
    EXPECT_EQ(DiscBytes::getBE32(volume, 92), 2048u);
    // The field holds an index, not a count: the main copy and two extra ones make three avatars,
    // numbered 0 to 2, whose block numbers stand at 100, 104 and 108.
    EXPECT_EQ(DiscBytes::getBE32(volume, 96), 2u);    // Last avatar index of the root

    // Every avatar of the root holds the same directory block
    const uint32_t rootBlock = DiscBytes::getBE32(volume, 100);
    for (const size_t copyField : { 104, 108 }) {
        const uint32_t copyBlock = DiscBytes::getBE32(volume, copyField);
        // The comparison below reads a whole block at this position, so a number past the end of
        // the volume has to stop the test first.
        ASSERT_LT(copyBlock, DiscBytes::getBE32(volume, 80));
        EXPECT_TRUE(std::equal(
            volume.begin() + rootBlock * 2048,
            volume.begin() + (rootBlock + 1) * 2048,
            volume.begin() + copyBlock * 2048));
    }
}

// Forty plain entries need 2880 bytes, more than the 2028 left in a block after its header. The
// directory therefore has to split, and (2048 - 20) / 72 rounds down to 28 entries in the first
// block.
TEST(OperaFsWriter, DirectoryBlocksAndEntryFields) {
    const Bytes volume = OperaFsWriter::buildVolume(Node::directory("", manyFiles(40, "m")));
    const uint32_t rootBlock = DiscBytes::getBE32(volume, 100);
    ASSERT_EQ(DiscBytes::getBE32(volume, 88), 2u);

    // Block 0 of the directory: 28 entries of 72 bytes after the 20-byte header; block 1: the other 12
    const size_t b0 = (size_t) rootBlock * 2048;
    // The blocks of one directory lie next to each other in the volume, so the second is found by
    // adding 2048 rather than by following the link.
    const size_t b1 = b0 + 2048;
    EXPECT_EQ(DiscBytes::getBE32(volume, b0 + 0), 1u);    // Next block, relative to the directory's first
    EXPECT_EQ(DiscBytes::getBE32(volume, b0 + 16), 20u);
    EXPECT_EQ(DiscBytes::getBE32(volume, b0 + 12), 20u + 28 * 72);
    // All bits set in the link field ends the chain of blocks.
    EXPECT_EQ(DiscBytes::getBE32(volume, b1 + 0), 0xFFFFFFFFu);
    EXPECT_EQ(DiscBytes::getBE32(volume, b1 + 12), 20u + 12 * 72);

    const std::vector<size_t> first = entryOffsetsInBlock(volume, rootBlock);
    const std::vector<size_t> second = entryOffsetsInBlock(volume, rootBlock + 1);
    ASSERT_EQ(first.size(), 28u);
    ASSERT_EQ(second.size(), 12u);

    // The low bits hold 2 for an ordinary file, and 0x40000000 marks the last entry of a block.
    // Entry 27 closes block 0 but not the directory, so its top bit stays clear.
    for (size_t i = 0; i < 28; ++i) {
        EXPECT_EQ(DiscBytes::getBE32(volume, first[i]), (i == 27) ? 0x40000002u : 2u) << i;
    }

    // The final entry ends both its block and the directory: 0x80000000 | 0x40000000 | 2.
    EXPECT_EQ(DiscBytes::getBE32(volume, second.back()), 0xC0000002u);
    EXPECT_EQ(nameAt(volume, second.back()), "m39.txt");

    const size_t entry = first[5];
    EXPECT_EQ(nameAt(volume, entry), "m05.txt");
    // Three related fields: the block size, the exact size in bytes, and the number of blocks,
    // which is rounded up, so 12 bytes take 1 block of 2048.
    EXPECT_EQ(DiscBytes::getBE32(volume, entry + 12), 2048u);
    EXPECT_EQ(DiscBytes::getBE32(volume, entry + 16), 12u);    // "file m05.txt"
    EXPECT_EQ(DiscBytes::getBE32(volume, entry + 20), 1u);
    EXPECT_EQ(DiscBytes::getBE32(volume, entry + 64), 0u);
    // The field at +68 is the block number of the main copy, counted from the start of the volume,
    // so multiplying by 2048 gives the position of the data.
    EXPECT_EQ(
        std::memcmp(volume.data() + (size_t) DiscBytes::getBE32(volume, entry + 68) * 2048, "file m05.txt", 12), 0);
}

TEST(OperaFsWriter, NamesAvatarsAndKinds) {
    const std::string name32 = "Exactly_32_characters_long_name!";
    ASSERT_EQ(name32.size(), 32u);

    // 2500 bytes do not fit in one block, so each copy takes two. The block count at +20 and the
    // extra avatar count at +64 are both 2 here, for different reasons.
    Node withAvatars = Node::file("avatars.dat", Bytes(2500, 0xA5));
    withAvatars.numExtraAvatars = 2;
    Node special = Node::file("label", textBytes("special"));
    special.fileKind = OperaFsWriter::KIND_SPECIAL_FILE;

    const Bytes volume = OperaFsWriter::buildVolume(
        Node::directory("", { Node::file(name32, textBytes("x")), withAvatars, special }));
    const std::vector<size_t> entries = entryOffsetsInBlock(volume, DiscBytes::getBE32(volume, 100));
    ASSERT_EQ(entries.size(), 3u);

    // Compares the full width of the field, since this name leaves no room for a terminator.
    EXPECT_EQ(std::memcmp(volume.data() + entries[0] + 32, name32.data(), 32), 0);
    EXPECT_EQ(entries[2] - entries[1], 72u + 8u);    // Two further block numbers follow the entry
    EXPECT_EQ(DiscBytes::getBE32(volume, entries[1] + 64), 2u);
    EXPECT_EQ(DiscBytes::getBE32(volume, entries[1] + 20), 2u);

    // The main copy's block number is at 68 and the extra ones follow at 72 and 76. Each has to
    // lead to a complete copy of the data, not just to its first block.
    for (const size_t copyField : { 68, 72, 76 }) {
        const size_t start = (size_t) DiscBytes::getBE32(volume, entries[1] + copyField) * 2048;
        EXPECT_TRUE(std::all_of(volume.begin() + start, volume.begin() + start + 2500, [](uint8_t b) {
            return b == 0xA5;
        })) << copyField;
    }

    // The special file is the last entry of its directory, so its flag word also carries the two
    // end marks. The mask removes them and leaves the kind.
    EXPECT_EQ(DiscBytes::getBE32(volume, entries[2]) & 7, 6u);
    // A 33rd character makes the build fail instead of being cut off, which could give two files
    // the same name.
    EXPECT_THROW(
        OperaFsWriter::buildVolume(Node::directory("", { Node::file(name32 + "X", {}) })), DiscWriter::WriterError);
}

// The reader lists a whole level before the next one, which keeps the children of a directory in
// one run that a first index and a count can describe. Here the root is 0, its four directories 1
// to 4, the files of A 5 and 6, those of B 7 and 8, and those of Many 9 to 48.
TEST(OperaFsWriter, ReaderListsTheTreeBreadthFirst) {
    Node a = Node::directory("A", { Node::file("a1", textBytes("one")), Node::file("a2", textBytes("two")) });
    // The extra copy of this directory must not make its files appear twice; the total of 49
    // entries would show it.
    a.numExtraAvatars = 1;
    Node many = Node::directory("Many", manyFiles(40, "f"));
    const Node root = Node::directory(
        "",
        {
            a,
            Node::directory("B", { Node::file("b1", Bytes(5000, 0x42)), Node::file("empty", {}) }),
            many,
            Node::directory("Empty"),
        });

    struct Expected {
        const char* pName;
        uint8_t type;
        uint32_t firstChild;
        uint32_t numChildren;
    };
    // The rows match the first six entries by position. An empty directory still gets a first
    // index, the place where its children would start: 49, one past the last entry.
    const Expected expected[] = {
        { "", OperaFS::FSEntry::TYPE_DIR, 1, 4 },       { "A", OperaFS::FSEntry::TYPE_DIR, 5, 2 },
        { "B", OperaFS::FSEntry::TYPE_DIR, 7, 2 },      { "Many", OperaFS::FSEntry::TYPE_DIR, 9, 40 },
        { "Empty", OperaFS::FSEntry::TYPE_DIR, 49, 0 }, { "a1", OperaFS::FSEntry::TYPE_FILE, 0, 0 },
    };

    TestSupport::TempDir dir;
    const Bytes volume = OperaFsWriter::buildVolume(root);

    // One volume is wrapped in three sector layouts, and each has to give the same listing, so
    // nothing in the result may depend on the layout.
    for (const CdSectorWriter::SectorMode mode : { CdSectorWriter::SectorMode::MODE1,
                                                   CdSectorWriter::SectorMode::MODE2_FORM1,
                                                   CdSectorWriter::SectorMode::MODE2_FORMLESS }) {
        const std::vector<OperaFS::FSEntry> entries = listThroughReader(dir, volume, mode);
        // 1 root + 4 directories + 2 + 2 + 40 files. The fixed indices up to 48 used below rely on
        // this check.
        ASSERT_EQ(entries.size(), 49u);

        for (size_t i = 0; i < std::size(expected); ++i) {
            EXPECT_STREQ(entries[i].name, expected[i].pName);
            EXPECT_EQ(entries[i].type, expected[i].type);

            // The child fields are compared for directories alone; the zeros in the row of a1 are
            // just filler.
            if (expected[i].type == OperaFS::FSEntry::TYPE_DIR) {
                EXPECT_EQ(entries[i].dir.firstChildIdx, expected[i].firstChild) << i;
                EXPECT_EQ(entries[i].dir.numChildren, expected[i].numChildren) << i;
            }
        }

        EXPECT_STREQ(entries[48].name, "f39.txt");
        EXPECT_STREQ(entries[7].name, "b1");
        EXPECT_EQ(entries[7].file.size, 5000u);
        // The listed offset counts bytes in the volume, not in the image with its sector headers,
        // so the contents can be looked up in the volume whatever the layout.
        EXPECT_TRUE(std::all_of(
            volume.begin() + entries[7].file.offset, volume.begin() + entries[7].file.offset + 5000, [](uint8_t b) {
                return b == 0x42;
            }));
        EXPECT_EQ(entries[8].file.size, 0u);
    }
}

TEST(OperaFsWriter, PacksAHostDirectory) {
    ZORV_REQUIRE_FIXTURES("opera");
    const std::filesystem::path src = TestSupport::fixturesDir() / "opera" / "src";
    const Bytes volume = OperaFsWriter::buildVolume(OperaFsWriter::readHostDirectory(src));

    TestSupport::TempDir dir;
    const std::vector<OperaFS::FSEntry> entries = listThroughReader(dir, volume, CdSectorWriter::SectorMode::MODE1);
    ASSERT_FALSE(entries.empty());

    // Every file of the tree is listed with its size and its bytes at its offset
    size_t numFiles = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(src)) {
        numFiles += item.is_regular_file() ? 1 : 0;
    }

    size_t numListedFiles = 0;
    // A std::function lets the lambda call itself by name. A failed ASSERT inside leaves just the
    // current call, so the files after it in that directory go uncounted and the final comparison
    // fails as well.
    std::function<void(uint32_t, const std::filesystem::path&)> check = [&](const uint32_t dirIdx,
                                                                            const std::filesystem::path& hostDir) {
        for (uint32_t i = 0; i < entries[dirIdx].dir.numChildren; ++i) {
            const OperaFS::FSEntry& entry = entries[entries[dirIdx].dir.firstChildIdx + i];
            const std::filesystem::path hostPath = hostDir / entry.name;

            if (entry.type == OperaFS::FSEntry::TYPE_DIR) {
                check(entries[dirIdx].dir.firstChildIdx + i, hostPath);
            } else {
                const Bytes contents = DiscWriter::readHostFile(hostPath.string());
                // Equal sizes come first because the next check reads as many volume bytes as the
                // host file has.
                ASSERT_EQ(entry.file.size, contents.size()) << hostPath;
                EXPECT_TRUE(std::equal(contents.begin(), contents.end(), volume.begin() + entry.file.offset))
                    << hostPath;
                ++numListedFiles;
            }
        }
    };

    check(0, src);
    // The walk sees just what was listed, so a file left out of the volume would go unnoticed
    // without this count taken from the host side.
    EXPECT_EQ(numListedFiles, numFiles);
}
