/*
 * Tests reading game files from the two sources that Config selects: a disc image built in memory
 * and written to a temporary file, or a plain directory. Config has to be filled in before
 * GameDataFS::init, which acts on it, and each init that succeeds is paired with a shutdown. The
 * tests cover path lookup, whole-file reads, streams and the fatal exit on an image that cannot be
 * opened.
 */
#include "Game/Config.h"
#include "Game/GameDataFS.h"

#include "support/DiscBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {
    const std::vector<uint8_t> HELLO = { 'h', 'e', 'l', 'l', 'o' };

    // A disc holding Dir/file.txt ("hello"), an empty file and a directory
    class GameDataFSCDImage : public ::testing::Test {
    protected:
        TestSupport::TempDir mTmp;

        void SetUp() override {
            DiscBytes::OperaVolume vol(12);
            // The last number of an entry is the block where its contents are put: Dir leads to
            // the directory block at 2, and file.txt to the data at 3. The 5 in file.txt's entry
            // is the length of HELLO.
            vol.putDirBlock(1, 0xFFFFFFFF, {
                { 7, "Dir", 2048, 1, 2 },
                { 2, "empty.bin", 0, 0, 0 },
            });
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

    // Returns the file's bytes followed by numExtra filler bytes of 0xAB. A failed read also
    // returns an empty vector, so the result alone does not tell a missing file from an empty one;
    // on failure the outputs must be null and 0.
    std::vector<uint8_t> readWhole(const char* pPath, size_t numExtra = 0) {
        std::byte* pMem = nullptr;
        size_t size = 0;
        if (!GameDataFS::getContentsOfFile(pPath, pMem, size, numExtra, std::byte(0xAB))) {
            EXPECT_EQ(pMem, nullptr);
            EXPECT_EQ(size, 0u);
            return {};
        }
        // The reported size leaves out the extra bytes, so they are added here: "hello" with 2
        // extra gives 5 + 2 = 7 bytes.
        std::vector<uint8_t> out((uint8_t*) pMem, (uint8_t*) pMem + size + numExtra);
        // The buffer belongs to the caller and is an array, hence delete[].
        delete[] pMem;
        return out;
    }
}

TEST_F(GameDataFSCDImage, PathLookup) {
    struct Case { const char* path; bool bFound; };
    // Leading, doubled, trailing and backslash separators are all accepted, but names must match
    // in full and in case. A directory is not found as a file, and a file cannot be used as a
    // directory.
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

    auto pEmpty = GameDataFS::openFile("empty.bin");
    ASSERT_TRUE(pEmpty);
    EXPECT_EQ(pEmpty->size(), 0u);

    auto pStream = GameDataFS::openFile("Dir/file.txt");
    ASSERT_TRUE(pStream);
    EXPECT_EQ(pStream->size(), 5u);
    std::byte b[3];
    // Skipping 1 and reading 3 takes "ell", which ends at offset 4.
    pStream->skip(1);
    pStream->readBytes(b, 3);
    EXPECT_EQ(b[2], std::byte('l'));
    EXPECT_EQ(pStream->tell(), 4u);
    // One byte is left at offset 4, so asking for two must throw.
    EXPECT_THROW(pStream->readBytes(b, 2), GameDataFS::GameFileInputStream_CDImage::StreamException);
    // The end itself is a valid position, although nothing can be read there; 6 is past it.
    pStream->seek(5);
    EXPECT_THROW(pStream->readBytes(b, 1), GameDataFS::GameFileInputStream_CDImage::StreamException);
    EXPECT_THROW(pStream->seek(6), GameDataFS::GameFileInputStream_CDImage::StreamException);
    // From offset 5 this sum would wrap to 4 in 32 bits and look like a valid position, so the
    // check must not be fooled by overflow.
    EXPECT_THROW(pStream->skip(UINT32_MAX), GameDataFS::GameFileInputStream_CDImage::StreamException);
    // The failed calls must leave the position where it was.
    EXPECT_EQ(pStream->tell(), 5u);

    // Several files open at once, each with its own handle
    auto pOther = GameDataFS::openFile("Dir/file.txt");
    // The first stream stands at 5, so getting 'h' shows that the position is not shared.
    pOther->readBytes(b, 1);
    EXPECT_EQ(b[0], std::byte('h'));
}

TEST(GameDataFS, DirectoryModeWithAndWithoutTrailingSeparator) {
    TestSupport::TempDir tmp;
    std::filesystem::create_directories(tmp / "data/Sounds");
    DiscBytes::writeFile(tmp / "data/Sounds/a.bin", HELLO);
    Config::gbUseGameDataDirectory = true;

    for (const std::string suffix : { "", "/" }) {
        Config::gGameDataDirectoryPath = (tmp / "data").string() + suffix;
        GameDataFS::init();
        // Both spellings of the path must end in exactly one separator.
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
    // The test never creates this folder: in directory mode init only has to take the path over.
    GameDataFS::init();
    EXPECT_EQ(GameDataFS::gGameDataDir, "dir\\");
    GameDataFS::shutdown();
    // Config is global, so the flag is put back for the tests that follow.
    Config::gbUseGameDataDirectory = false;
}

TEST(GameDataFSDeathTest, UnusableImageIsFatalAndNamesThePath) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    TestSupport::TempDir tmp;
    Config::gbUseGameDataDirectory = false;
    Config::gGameDataCDImagePath = (tmp / "nowhere.img").string();
    // init ends the process, so it runs in a child process. The pattern is matched against the
    // child's stderr, and dup2 sends stdout there too, so the message is seen whichever of the two
    // it is written to.
    EXPECT_EXIT(
        { dup2(STDERR_FILENO, STDOUT_FILENO); GameDataFS::init(); },
        ::testing::ExitedWithCode(1),
        "\\[FATAL ERROR\\] Failed to open, read or interpret the CD-ROM image for 3DO Zorv at the specified path '.*nowhere.img'!"
    );
}
