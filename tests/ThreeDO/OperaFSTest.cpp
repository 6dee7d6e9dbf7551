// SPDX-License-Identifier: GPL-2.0-or-later
#include "ThreeDO/CDImageFileInputStream.h"
#include "ThreeDO/OperaFS.h"

#include "support/DiscBytes.h"
#include "support/Sha256.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>

using OperaFS::FSEntry;
using Entry = DiscBytes::OperaVolume::Entry;

namespace {
    // A file that cannot be opened leaves the stream failed, so the parser finds no input and
    // throws, which fails the test.
    nlohmann::json loadJson(const std::filesystem::path& path) {
        std::ifstream in(path);
        return nlohmann::json::parse(in);
    }

    // Binary mode keeps newline bytes unchanged on every platform, and opening truncates, so a
    // name can be reused within one directory. The stream closes on return, so the bytes are
    // written out before a caller opens the path.
    std::string writeFile(const TestSupport::TempDir& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = (dir / name).string();
        std::ofstream out(path, std::ios::binary);
        out.write((const char*) bytes.data(), (std::streamsize) bytes.size());
        return path;
    }

    // Hands back the list even when the reader fails, so that callers can check both the result
    // and that the list was emptied.
    std::vector<FSEntry> walk(const std::string& path, bool& bOk) {
        std::vector<FSEntry> entries(3);    // Stale content must be cleared
        bOk = OperaFS::getFSEntriesFromDiscImage(path.c_str(), entries);
        return entries;
    }
}

// Every image of the conformance set: the reader's view of the image, then the
// whole breadth-first list and every file's bytes
TEST(OperaFS, ConformanceImages) {
    ZORV_REQUIRE_FIXTURES("opera");
    const auto dir = TestSupport::fixturesDir() / "opera";
    const nlohmann::json listing = loadJson(dir / "listing.json");
    const nlohmann::json& expectedEntries = listing["entries"];

    // The listing is const, so looking up a key does not add it: each key read here has to exist
    // in the JSON. One entry list serves all accepted images, whatever their mode and sector size.
    for (const auto& [imageName, image] : listing["images"].items()) {
        SCOPED_TRACE(imageName);
        const std::string path = (dir / imageName).string();

        CDImageFileInputStream in;
        // A rejected image has to fail both ways: the stream throws on opening, and the directory
        // walk reports false with no entries.
        if (image["open"] == "reject") {
            EXPECT_ANY_THROW(in.open(path.c_str()));
            bool bOk = true;
            EXPECT_TRUE(walk(path, bOk).empty());
            EXPECT_FALSE(bOk);
            continue;
        }

        in.open(path.c_str());
        EXPECT_EQ(in.getMode(), image["mode"].get<uint32_t>());
        EXPECT_EQ(in.getUserBytesPerSector(), image["user_bytes_per_sector"].get<uint32_t>());
        EXPECT_EQ(in.size(), image["size"].get<uint32_t>());

        bool bOk = false;
        const std::vector<FSEntry> entries = walk(path, bOk);
        ASSERT_TRUE(bOk);
        // Fatal, because the loop below indexes the list with positions taken from the listing.
        ASSERT_EQ(entries.size(), expectedEntries.size());

        for (const nlohmann::json& expected : expectedEntries) {
            const FSEntry& entry = entries[expected["index"].get<size_t>()];
            SCOPED_TRACE(expected["path"].get<std::string>());
            EXPECT_EQ(std::string(entry.name), expected["name"].get<std::string>());

            if (expected["type"] == "dir") {
                // The type decides whether dir or file holds the entry's values, so a wrong type
                // ends the test before the wrong one is read.
                ASSERT_EQ(entry.type, FSEntry::TYPE_DIR);
                EXPECT_EQ(entry.dir.firstChildIdx, expected["firstChildIdx"].get<uint32_t>());
                EXPECT_EQ(entry.dir.numChildren, expected["numChildren"].get<uint32_t>());
            } else {
                ASSERT_EQ(entry.type, FSEntry::TYPE_FILE);
                EXPECT_EQ(entry.file.size, expected["size"].get<uint32_t>());
                EXPECT_EQ(entry.file.offset, expected["offset"].get<uint32_t>());

                std::vector<uint8_t> bytes(entry.file.size);
                // The entry's offset is used directly as a position in the stream, so both have to
                // count bytes the same way in each image mode.
                in.seek(entry.file.offset);
                in.readBytes(reinterpret_cast<std::byte*>(bytes.data()), entry.file.size);
                EXPECT_EQ(TestSupport::sha256Hex(bytes.data(), bytes.size()), expected["sha256"].get<std::string>());
            }
        }
    }
}

TEST(OperaFS, BreadthFirstOrderAndEmptyDirectoryBlocks) {
    TestSupport::TempDir tmp;
    DiscBytes::OperaVolume vol(16);
    vol.putDirBlock(
        1,
        0xFFFFFFFF,
        {
            { 7, "A", 2048, 1, 2 },
            { 7, "B", 2048, 1, 3 },
        });
    // A's first block holds no entries and links on to its second
    vol.putDirBlock(2, 2, {});
    // The link value counts from the directory's first block, not from the start of the volume: A
    // starts at block 2 and links to 2, which gives block 4.
    vol.putDirBlock(
        4,
        0xFFFFFFFF,
        {
            { 2, "a1", 5, 1, 10 },
            { 6, "a2", 0, 0, 0 },
        });
    // The entry of type 1 is left out of the result, so b2 directly follows b1 and B counts two
    // children, not three.
    vol.putDirBlock(
        3,
        0xFFFFFFFF,
        {
            { 2, "b1", 2048, 1, 11 },
            { 1, "skipped", 0, 0, 0 },
            { 2, "b2", 7, 1, 12, 3 },
        });

    bool bOk = false;
    const auto entries = walk(writeFile(tmp, "v.bin", vol.mode1()), bOk);
    ASSERT_TRUE(bOk);
    const std::vector<std::string> names = { "", "A", "B", "a1", "a2", "b1", "b2" };
    ASSERT_EQ(entries.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(entries[i].name, names[i]);
    }
    // Children of one directory are adjacent, and directories are expanded in list order: the root
    // is 0, A and B are 1 and 2, A's children 3 and 4, B's children 5 and 6.
    EXPECT_EQ(entries[0].dir.firstChildIdx, 1u);
    EXPECT_EQ(entries[0].dir.numChildren, 2u);
    EXPECT_EQ(entries[1].dir.firstChildIdx, 3u);
    EXPECT_EQ(entries[2].dir.firstChildIdx, 5u);
    EXPECT_EQ(entries[2].dir.numChildren, 2u);
    EXPECT_EQ(entries[4].type, FSEntry::TYPE_FILE);
    // Blocks become bytes: block 12 starts at 12 * 2048 = 24576.
    EXPECT_EQ(entries[6].file.offset, 12u * 2048u);
    EXPECT_EQ(entries[6].file.size, 7u);
}

// Damaged volumes: each must give false and an empty list, never hang
TEST(OperaFS, RejectsDamagedVolumes) {
    TestSupport::TempDir tmp;

    struct Case {
        const char* name;
        std::function<void(DiscBytes::OperaVolume&)> damage;
    };

    // Block 1 holds the root directory and starts at byte 2048. Its 20-byte header has the end of
    // the used bytes at 12 and the position of the first entry at 16, so a first entry at 12 or an
    // end at 19 falls inside the header, and an end at 2049 passes the 2048-byte block.
    const std::vector<Case> cases = {
        { "root block size 4096", [](auto& v) { DiscBytes::putBE32(v.bytes, 92, 4096); } },
        { "bad sync byte", [](auto& v) { v.bytes[3] = 0x5B; } },
        { "root beyond disc", [](auto& v) { DiscBytes::putBE32(v.bytes, 100, 16); } },
        { "entry block size",
          [](auto& v) {
              v.putDirBlock(1, 0xFFFFFFFF, { { 2, "f", 1, 1, 5, 0, 1024 } });
          } },
        { "byte count over blocks",
          [](auto& v) {
              // One block holds 2048 bytes, so 2049 is the smallest count that does not fit.
              v.putDirBlock(1, 0xFFFFFFFF, { { 2, "f", 2049, 1, 5 } });
          } },
        { "first byte in header", [](auto& v) { DiscBytes::putBE32(v.bytes, 2048 + 16, 12); } },
        { "free byte before first", [](auto& v) { DiscBytes::putBE32(v.bytes, 2048 + 12, 19); } },
        { "entries overflow block", [](auto& v) { DiscBytes::putBE32(v.bytes, 2048 + 12, 2049); } },
        { "avatars past entries",
          [](auto& v) {
              // The entry starts after the 20-byte header, and the number 64 bytes into it is
              // raised from 0 to 1. The entry then claims one avatar more than the block's used
              // bytes contain.
              v.putDirBlock(1, 0xFFFFFFFF, { { 2, "f", 1, 1, 5, 0 } });
              DiscBytes::putBE32(v.bytes, 2048 + 20 + 64, 1);
          } },
        { "directory is its own parent",
          [](auto& v) {
              // The subdirectory points at block 1, the root's own block, so a walk without a
              // check would keep finding it again.
              v.putDirBlock(1, 0xFFFFFFFF, { { 7, "loop", 0, 1, 1 } });
          } },
        { "block links to itself",
          [](auto& v) {
              // Link 0 counts from the directory's first block, so block 1 leads back to block 1.
              v.putDirBlock(1, 0, { { 2, "f", 1, 1, 5 } });
          } },
        { "next block beyond image",
          [](auto& v) {
              v.putDirBlock(1, 100, { { 2, "f", 1, 1, 5 } });
          } },
        { "file offset beyond 4 GiB",
          [](auto& v) {
              // 0x200000 * 2048 is exactly 2^32, the first offset that no longer fits in 32 bits;
              // it would wrap to 0.
              v.putDirBlock(1, 0xFFFFFFFF, { { 2, "f", 1, 1, 0x200000 } });
          } },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh, valid volume with one file, so the damage is the only
        // reason for the rejection.
        DiscBytes::OperaVolume vol(16);
        vol.putDirBlock(1, 0xFFFFFFFF, { { 2, "f", 1, 1, 5 } });
        c.damage(vol);
        bool bOk = true;
        EXPECT_TRUE(walk(writeFile(tmp, "v.bin", vol.mode1()), bOk).empty());
        EXPECT_FALSE(bOk);
    }
}

TEST(OperaFS, ThirtyTwoCharacterNameIsKeptWhole) {
    TestSupport::TempDir tmp;
    DiscBytes::OperaVolume vol(8);
    // 26 letters and 6 digits make 32 characters. The comparison below reads the name up to its
    // terminator, so the entry needs room for a zero after them.
    const std::string name32 = "abcdefghijklmnopqrstuvwxyz012345";
    vol.putDirBlock(1, 0xFFFFFFFF, { { 2, name32, 1, 1, 5 } });
    bool bOk = false;
    const auto entries = walk(writeFile(tmp, "v.bin", vol.mode1()), bOk);
    ASSERT_TRUE(bOk);
    // The root takes index 0, so the file is entry 1.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(std::string(entries[1].name), name32);
}
