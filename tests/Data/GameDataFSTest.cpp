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
    // Tests reading game files from a CD image and from a plain folder, then the fatal messages
    // given when the data cannot be used. The mode and path live in Config globals that
    // GameDataFS::init() reads, so they are set before it is called. The image tests share a
    // fixture that builds a tiny disc, and readWhole() turns a whole-file read into a vector to
    // compare. The error tests run init() in a child process and match its output and exit code.
    const std::vector<uint8_t> HELLO = { 'h', 'e', 'l', 'l', 'o' };

    // A disc holding Dir/file.txt ("hello"), an empty file and a directory
    class GameDataFSCDImage : public ::testing::Test {
    protected:
        TestSupport::TempDir mTmp;

        void SetUp() override {
            DiscBytes::OperaVolume vol(12);
            vol.putDirBlock(
                1,
                0xFFFFFFFF,
                {
                    { 7, "Dir", 2048, 1, 2 },
                    { 2, "empty.bin", 0, 0, 0 },
                });
            // The last number of an entry is the block it points to: Dir leads to block 2, and
            // file.txt there to block 3, where the 5 bytes of HELLO are put.
            vol.putDirBlock(2, 0xFFFFFFFF, { { 2, "file.txt", 5, 1, 3 } });
            vol.putData(3, HELLO);
            Config::gbUseGameDataDirectory = false;
            Config::gGameDataCDImagePath = DiscBytes::writeFile(mTmp / "disc.img", vol.mode1());
            GameDataFS::init();
        }

        void TearDown() override {
            GameDataFS::shutdown();
        }
    };

    // A failed read must leave the pointer null and the size 0. It returns an empty vector, just
    // as an empty file does, so the result alone cannot tell the two apart.
    std::vector<uint8_t> readWhole(const char* pPath, size_t numExtra = 0) {
        std::byte* pMem = nullptr;
        size_t size = 0;
        if (!GameDataFS::getContentsOfFile(pPath, pMem, size, numExtra, std::byte(0xAB))) {
            EXPECT_EQ(pMem, nullptr);
            EXPECT_EQ(size, 0u);
            return {};
        }
        // size counts the file's own bytes, so numExtra is added to copy the 0xAB filler too: 5 +
        // 2 = 7 bytes. The caller owns the buffer and frees it with delete[].
        std::vector<uint8_t> out((uint8_t*) pMem, (uint8_t*) pMem + size + numExtra);
        delete[] pMem;
        return out;
    }
}

TEST_F(GameDataFSCDImage, PathLookup) {
    struct Case {
        const char* path;
        bool bFound;
    };
    // Separators of either kind may lead, trail or be doubled, but names must match in full and in
    // case. A directory is not found as a file, and a path cannot continue through a file.
    const Case cases[] = {
        { "Dir/file.txt", true },
        { "/Dir/file.txt", true },
        { "Dir//file.txt", true },
        { "\\Dir\\file.txt", true },
        { "Dir/file.txt/", true },
        { "dir/file.txt", false },
        { "Dir/File.txt", false },
        { "Dir/file.tx", false },
        { "Dir/file.txt2", false },
        { "Dir", false },
        { "Dir/", false },
        { "/", false },
        { "", false },
        { "empty.bin/x", false },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GameDataFS::findOperaFSEntry(c.path) != nullptr, c.bFound);
        EXPECT_EQ(GameDataFS::openFile(c.path) != nullptr, c.bFound);
    }
}

TEST_F(GameDataFSCDImage, WholeFilesAndStreams) {
    EXPECT_EQ(readWhole("Dir/file.txt"), HELLO);
    std::vector<uint8_t> withExtra = HELLO;
    withExtra.insert(withExtra.end(), { 0xAB, 0xAB });
    EXPECT_EQ(readWhole("Dir/file.txt", 2), withExtra);
    EXPECT_TRUE(readWhole("empty.bin").empty());
    EXPECT_TRUE(readWhole("missing").empty());

    // An open stream of size 0 tells the empty file from a missing one, which readWhole() cannot.
    auto pEmpty = GameDataFS::openFile("empty.bin");
    ASSERT_TRUE(pEmpty);
    EXPECT_EQ(pEmpty->size(), 0u);

    auto pStream = GameDataFS::openFile("Dir/file.txt");
    ASSERT_TRUE(pStream);
    EXPECT_EQ(pStream->size(), 5u);
    std::byte b[3];
    // From position 1, three bytes are 'e', 'l', 'l' and end at 4, leaving one byte, too few for
    // the next read of two.
    pStream->skip(1);
    pStream->readBytes(b, 3);
    EXPECT_EQ(b[2], std::byte('l'));
    EXPECT_EQ(pStream->tell(), 4u);
    EXPECT_THROW(pStream->readBytes(b, 2), GameDataFS::GameFileInputStream_CDImage::StreamException);
    // Seeking to the size itself is allowed, though nothing can be read there; one further throws.
    pStream->seek(5);
    EXPECT_THROW(pStream->readBytes(b, 1), GameDataFS::GameFileInputStream_CDImage::StreamException);
    EXPECT_THROW(pStream->seek(6), GameDataFS::GameFileInputStream_CDImage::StreamException);
    // In 32 bits 5 + UINT32_MAX wraps to 4, which would look like a valid position, yet this must
    // throw. The failed calls leave the position at 5.
    EXPECT_THROW(pStream->skip(UINT32_MAX), GameDataFS::GameFileInputStream_CDImage::StreamException);
    EXPECT_EQ(pStream->tell(), 5u);

    // Several files open at once, each with its own handle
    auto pOther = GameDataFS::openFile("Dir/file.txt");
    pOther->readBytes(b, 1);
    EXPECT_EQ(b[0], std::byte('h'));
}

TEST(GameDataFS, DirectoryModeWithAndWithoutTrailingSeparator) {
    TestSupport::TempDir tmp;
    std::filesystem::create_directories(tmp / "data/Sounds");
    DiscBytes::writeFile(tmp / "data/Sounds/a.bin", HELLO);
    Config::gbUseGameDataDirectory = true;

    // Without a suffix init() adds the '/'; with one it must not add a second.
    for (const std::string suffix : { "", "/" }) {
        Config::gGameDataDirectoryPath = (tmp / "data").string() + suffix;
        GameDataFS::init();
        EXPECT_EQ(GameDataFS::gGameDataDir, (tmp / "data").string() + "/");
        EXPECT_EQ(readWhole("Sounds/a.bin"), HELLO);
        auto pStream = GameDataFS::openFile("Sounds/a.bin");
        ASSERT_TRUE(pStream);
        EXPECT_EQ(pStream->size(), 5u);
        EXPECT_FALSE(GameDataFS::openFile("Sounds/missing.bin"));
        EXPECT_FALSE(GameDataFS::openFile(nullptr));
        GameDataFS::shutdown();
    }

    // A trailing backslash also counts as a separator
    Config::gGameDataDirectoryPath = "dir\\";
    GameDataFS::init();
    EXPECT_EQ(GameDataFS::gGameDataDir, "dir\\");
    GameDataFS::shutdown();
    // Config outlives the test, so the flag is put back for tests that run later in this process.
    Config::gbUseGameDataDirectory = false;
}

// Each message names the absolute path tried, what belongs there, and the ways to choose other data
TEST(GameDataFSDeathTest, DataErrorsNameThePathWhatIsExpectedAndTheFix) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The threadsafe style starts the test program anew for each death test and runs this test up
    // to that statement, so the files below are made again in the child.
    TestSupport::TempDir tmp;
    std::filesystem::create_directories(tmp / "empty");
    // 5000 bytes hold two full 2352-byte sectors, so the missing sync pattern is what fails, not
    // the length.
    DiscBytes::writeFile(tmp / "text.img", std::vector<uint8_t>(5000, 'x'));
    std::filesystem::create_directories(tmp / "damaged");
    // These 8 bytes end where the directory size should start, so the 12-byte header is
    // incomplete.
    DiscBytes::writeFile(tmp / "damaged/REZFILE", { 'B', 'R', 'G', 'R', 0, 0, 0, 0 });

    const std::string IMAGE_FIX =
        "Expected there: an image of the game's 3DO CD in raw 2352-byte sectors, Mode 1 or Mode 2.\n"
        "A free demo disc is made by 'zorvdisc demo PATH'.\n"
        "To play other data, start the game with --cdimage PATH \\(a CD image\\) or --datadir PATH \\(a folder\\), "
        "or set CDImagePath \\(or UseDataDirectory = 1 and DataDirectoryPath\\) in '/.*/config.ini'.";
    const std::string FOLDER_FIX =
        "Expected there: the files of the game's 3DO disc as extracted, 'REZFILE' among them.\n"
        "A free demo disc is made by 'zorvdisc demo PATH'.\n"
        "To play other data, start the game with --cdimage PATH \\(a CD image\\) or --datadir PATH \\(a folder\\), "
        "or set DataDirectoryPath \\(or UseDataDirectory = 0 and CDImagePath\\) in '/.*/config.ini'.";

    struct Case {
        const char* name;
        bool bFolder;
        std::string path;
        std::string expected;
    };
    const Case cases[] = {
        { "missing image",
          false,
          "nowhere.img",
          "The game data in the CD image '/.*/nowhere.img' cannot be used: the file does not exist.\n" + IMAGE_FIX },
        { "not a 3DO disc",
          false,
          (tmp / "text.img").string(),
          "The game data in the CD image '/.*/text.img' cannot be used: it is not a readable 3DO disc: its first "
          "sector has no CD sync "
          "pattern: it is not an image of raw 2352-byte sectors.\n" +
              IMAGE_FIX },
        { "folder without REZFILE",
          true,
          (tmp / "empty").string(),
          "The game data in the folder '/.*/empty' cannot be used: it holds no file 'REZFILE'.\n" + FOLDER_FIX },
        { "missing folder",
          true,
          (tmp / "gone").string(),
          "The game data in the folder '/.*/gone' cannot be used: there is no such folder.\n" + FOLDER_FIX },
        { "damaged resource file",
          true,
          (tmp / "damaged").string(),
          "The game data in the folder '/.*/damaged' cannot be used: its resource file 'REZFILE' is damaged: the file "
          "is shorter "
          "than its header.\n" +
              FOLDER_FIX },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config::gbUseGameDataDirectory = c.bFolder;
        // Both paths get the same value; the flag decides which of them is used.
        Config::gGameDataCDImagePath = c.path;
        Config::gGameDataDirectoryPath = c.path;
        // EXPECT_EXIT matches the child's stderr, so stdout is redirected there as well. Either
        // init() call may be the one that ends the program.
        EXPECT_EXIT(
            {
                dup2(STDERR_FILENO, STDOUT_FILENO);
                GameDataFS::init();
                Resources::init();
            },
            ::testing::ExitedWithCode(1),
            "\\[FATAL ERROR\\] " + c.expected);
    }

    // When config.ini's image is missing the demo discs are looked for too: the message names them all
    Config::gbUseGameDataDirectory = false;
    Config::gGameDataCDImagePath = "nowhere.img";
    GameDataFS::setDemoDiscPathsTried({ "/home/a/ZorvDemo.img", "/usr/share/games/ostrelzorv/ZorvDemo.img" });
    // The pattern covers only part of the output: the paths tried take the place of the usual line
    // about the free demo disc.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            GameDataFS::init();
        },
        ::testing::ExitedWithCode(1),
        "Mode 2.\nNo free demo disc either at '/home/a/ZorvDemo.img' or at "
        "'/usr/share/games/ostrelzorv/ZorvDemo.img'; one is made by 'zorvdisc demo PATH'.\nTo play other data");
    GameDataFS::setDemoDiscPathsTried({});
}
