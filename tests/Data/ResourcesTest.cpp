// SPDX-License-Identifier: GPL-2.0-or-later
#include "Config/Config.h"
#include "Data/GameDataFS.h"
#include "Data/Resources.h"

#include "support/DiscBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {
    // Tests the resource manager on small resource files built in memory. makeRezFile() lays out
    // groups and a payload whose bytes count up from 0, so a loaded byte shows which offset it
    // came from. The fixture writes the file as REZFILE into a temporary folder and points
    // GameDataFS at it, which has to happen before Resources::init() reads the directory. Failures
    // that end the program run in a child process and are matched by exit code and message.
    struct Group {
        uint32_t type;
        uint32_t startNum;
        std::vector<std::pair<uint32_t, uint32_t>> offsetsAndSizes;
    };

    // A resource file: header, directory block, then 'payload' from offset 'payloadOffset'
    std::vector<uint8_t> makeRezFile(const std::vector<Group>& groups, uint32_t extraDirBytes = 0) {
        std::vector<uint8_t> dir;
        for (const Group& g : groups) {
            DiscBytes::putBE32(dir, dir.size(), g.type);
            DiscBytes::putBE32(dir, dir.size(), g.startNum);
            DiscBytes::putBE32(dir, dir.size(), (uint32_t) g.offsetsAndSizes.size());
            for (auto [offset, size] : g.offsetsAndSizes) {
                DiscBytes::putBE32(dir, dir.size(), offset);
                DiscBytes::putBE32(dir, dir.size(), size);
                DiscBytes::putBE32(dir, dir.size(), 0xCCCCCCCC);
            }
        }
        dir.resize(dir.size() + extraDirBytes, 0x77);

        std::vector<uint8_t> file = { 'B', 'R', 'G', 'R' };
        DiscBytes::putBE32(file, 4, (uint32_t) groups.size());
        // Counts the extra bytes too, so the reader meets them as part of the directory.
        DiscBytes::putBE32(file, 8, (uint32_t) dir.size());
        file.insert(file.end(), dir.begin(), dir.end());
        file.resize(256, 0);
        for (uint32_t i = 0; i < 64; ++i) {
            file.push_back((uint8_t) i);
        }
        return file;    // Bytes 256..319 hold 0..63
    }

    // Serves a resource file from a data directory
    class ResourcesTest : public ::testing::Test {
    protected:
        TestSupport::TempDir mTmp;

        // May be called again within a test: it replaces the file and sets up GameDataFS anew, but
        // a directory that Resources has already read stays as it was.
        void useRezFile(const std::vector<uint8_t>& bytes) {
            DiscBytes::writeFile(mTmp / "REZFILE", bytes);
            Config::gbUseGameDataDirectory = true;
            Config::gGameDataDirectoryPath = mTmp.path().string();
            GameDataFS::init();
        }

        // FatalFailures calls Resources::init() only in the child, so shutdown() also runs here
        // without an earlier init().
        void TearDown() override {
            Resources::shutdown();
            GameDataFS::shutdown();
            Config::gbUseGameDataDirectory = false;
        }
    };
}

TEST_F(ResourcesTest, DirectoryIsSortedAndOffsetsMasked) {
    // Groups out of number order; the last 11 directory bytes cannot hold a group header
    useRezFile(makeRezFile(
        {
            { 0x11, 20, { { 0xC0000000 | 260, 4 }, { 300, 2 } } },
            { 0x22, 5, { { 256, 3 } } },
        },
        11));
    Resources::init();

    // One past the highest number: the group starting at 20 holds 20 and 21.
    EXPECT_EQ(Resources::getEndResourceNum(), 22u);
    ASSERT_TRUE(Resources::get(5));
    EXPECT_EQ(Resources::get(5)->type, 0x22u);
    EXPECT_EQ(Resources::get(20)->offset, 260u);
    EXPECT_EQ(Resources::get(21)->number, 21u);
    EXPECT_EQ(Resources::get(6), nullptr);
    EXPECT_EQ(Resources::get(22), nullptr);
    EXPECT_EQ(Resources::gResourceMgr.freeResource(7), nullptr);

    const std::byte* pData = Resources::loadData(20);
    ASSERT_TRUE(pData);
    // Offset 260 is payload byte 4, reached only if the two top bits set in the directory are
    // masked off.
    EXPECT_EQ(pData[0], std::byte(4));
    EXPECT_EQ(pData[3], std::byte(7));
    EXPECT_EQ(Resources::getData(20), pData);
    // Resource 5 exists, but getData() does not load it.
    EXPECT_EQ(Resources::getData(5), nullptr);
}

TEST_F(ResourcesTest, LoadOnceReleaseKeepsFreeDrops) {
    useRezFile(makeRezFile({ { 1, 3, { { 256, 8 } } } }));
    Resources::init();

    const Resource* pRes = Resources::load(3);
    std::byte* const pFirst = pRes->pData;
    // Overwriting the file shows whether a second load reads it again
    useRezFile(std::vector<uint8_t>(400, 0xEE));
    EXPECT_EQ(Resources::load(3)->pData, pFirst);
    EXPECT_EQ(pFirst[1], std::byte(1));

    // release() leaves the data in memory and free() drops it, so pFirst must not be read after
    // that. The next load goes back to the file at offset 256 and finds 0xEE.
    Resources::release(3);
    EXPECT_EQ(Resources::getData(3), pFirst);
    Resources::free(3);
    EXPECT_EQ(Resources::getData(3), nullptr);
    EXPECT_EQ(Resources::loadData(3)[1], std::byte(0xEE));

    Resources::gResourceMgr.freeAllResources();
    EXPECT_EQ(Resources::getData(3), nullptr);
    EXPECT_TRUE(Resources::get(3));
}

TEST_F(ResourcesTest, FatalFailures) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";

    std::vector<uint8_t> badMagic = makeRezFile({ { 1, 3, { { 256, 8 } } } });
    badMagic[3] = 'X';
    std::vector<uint8_t> noGroups = makeRezFile({ { 1, 3, { { 256, 8 } } } });
    DiscBytes::putBE32(noGroups, 4, 0);
    std::vector<uint8_t> dirTooBig = makeRezFile({ { 1, 3, { { 256, 8 } } } });
    DiscBytes::putBE32(dirTooBig, 8, 100000);
    std::vector<uint8_t> cutGroup = makeRezFile({ { 1, 3, { { 256, 8 } } } });
    // Offset 20 is the group's count, after the 12-byte header, the type and the first number.
    DiscBytes::putBE32(cutGroup, 20, 2);    // Claims two resources, holds one

    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        // Reached only when init() succeeds, so its value does not matter for cases with a bad
        // header or directory.
        uint32_t loadNum;
        const char* message;
    };
    // With 320 bytes in the file, 300 + 21 = 321 is one too many. The huge size tests overflow:
    // 256 + 0xFFFFFFF0 wraps to 240 in 32 bits, which would seem to fit.
    const std::vector<Case> cases = {
        { "bad magic", badMagic, 0, "'REZFILE' is damaged: its header is invalid" },
        { "no groups", noGroups, 0, "'REZFILE' is damaged: its header is invalid" },
        { "truncated header",
          { 'B', 'R', 'G', 'R', 0 },
          0,
          "'REZFILE' is damaged: the file is shorter than its header" },
        { "directory past end",
          dirTooBig,
          0,
          "'REZFILE' is damaged: its directory \\(100000 bytes\\) runs past the end of the file" },
        { "group cut short",
          cutGroup,
          0,
          "'REZFILE' is damaged: its directory is damaged: a group lists more resources" },
        { "unknown number",
          makeRezFile({ { 1, 3, { { 256, 8 } } } }),
          4,
          "resource 4 of 'REZFILE' cannot be loaded: there is no such resource" },
        { "data past end",
          makeRezFile({ { 1, 3, { { 300, 21 } } } }),
          3,
          "resource 3 of 'REZFILE' cannot be loaded: its 21 bytes at offset 300 run past the end" },
        { "huge size",
          makeRezFile({ { 1, 3, { { 256, 0xFFFFFFF0 } } } }),
          3,
          "resource 3 of 'REZFILE' cannot be loaded: its 4294967280 bytes" },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useRezFile(c.file);
        EXPECT_EXIT(
            {
                dup2(STDERR_FILENO, STDOUT_FILENO);
                Resources::init();
                Resources::load(c.loadNum);
            },
            ::testing::ExitedWithCode(1),
            std::string("\\[FATAL ERROR\\] The game data in the folder '.*' cannot be used: .*") + c.message);
    }

    // GameDataFS::init() has already run with the file in place, so here Resources::init() is what
    // finds it gone.
    std::filesystem::remove(mTmp / "REZFILE");
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            Resources::init();
        },
        ::testing::ExitedWithCode(1),
        "\\[FATAL ERROR\\] The game data in the folder '.*' cannot be used: it holds no file 'REZFILE'");
}
