// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/BitInputStream.h"
#include "Base/ByteInputStream.h"
#include "Base/Endian.h"
#include "Base/FileInputStream.h"
#include "Base/FileUtils.h"
#include "Base/Finally.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <cstring>
#include <vector>

namespace {
    // Spares the tests a cast per value, since std::byte takes no implicit conversion from int.
    std::vector<std::byte> bytes(std::initializer_list<int> values) {
        std::vector<std::byte> out;
        for (int v : values) {
            out.push_back(std::byte(v));
        }
        return out;
    }
}

TEST(Endian, BigToHostReversesBytesOnThisHost) {
    const auto data = bytes({ 0x12, 0x34, 0x56, 0x78 });
    uint32_t u32;
    uint16_t u16;
    int16_t s16;
    // memcpy keeps the bytes in memory order and needs no alignment of the source, which reading
    // through a cast pointer would.
    std::memcpy(&u32, data.data(), 4);
    std::memcpy(&u16, data.data(), 2);
    std::memcpy(&s16, data.data() + 2, 2);
    EXPECT_EQ(Endian::bigToHost(u32), 0x12345678u);
    EXPECT_EQ(Endian::bigToHost(u16), 0x1234u);
    // Converts the variable in place, where bigToHost returns the result.
    Endian::convertBigToHost(s16);
    EXPECT_EQ(s16, 0x5678);

    // FF FE is 0xFFFE, which is -2 as a signed 16-bit number: the sign has to come out of the
    // swapped bytes.
    const auto negative = bytes({ 0xFF, 0xFE });
    int16_t n;
    std::memcpy(&n, negative.data(), 2);
    EXPECT_EQ(Endian::bigToHost(n), -2);
}

// Loads from any kind of byte at any alignment; high bytes of a char stay unsigned; usable in constant expressions
TEST(Endian, LoadsBigEndianNumbersFromRawBytes) {
    const auto data = bytes({ 0x00, 0xFF, 0xFE, 0x80, 0x01 });
    // Reads FF FE 80 01 from an odd offset. If 0x80 were sign-extended before the bytes are
    // joined, it would turn the FE above it into FF.
    EXPECT_EQ(Endian::loadBig32(data.data() + 1), 0xFFFE8001u);
    EXPECT_EQ(Endian::loadBig16(data.data() + 1), 0xFFFEu);
    EXPECT_EQ((int16_t) Endian::loadBig16(data.data() + 1), -2);

    const uint8_t unsignedBytes[] = { 0x80, 0x00, 0x00, 0x7F };
    EXPECT_EQ(Endian::loadBig32(unsignedBytes), 0x8000007Fu);

    // The compiler does the check here: a load that cannot run in a constant expression would not
    // build.
    static_assert(Endian::loadBig32("\x89PNG") == 0x89504E47u);
    static_assert(Endian::loadBig16("\xFF\x01") == 0xFF01u);
}

// The steps build on each other, with the position going 0, 1, 2, 4, 7. An access that would pass
// the seventh byte throws before it moves, so the next step goes on from the same place.
TEST(ByteInputStream, ChecksEveryAccessAndKeepsPositionOnFailure) {
    const auto data = bytes({ 1, 2, 3, 4, 5, 6, 7 });
    ByteInputStream in(data.data(), (uint32_t) data.size());
    EXPECT_EQ(in.read<uint8_t>(), 1);
    // Moves up to the next multiple of 2, from 1 to 2. The second call finds 2 aligned already and
    // must not move.
    in.align(2);
    EXPECT_EQ(in.tell(), 2u);
    in.align(2);
    EXPECT_EQ(in.tell(), 2u);
    EXPECT_EQ(Endian::bigToHost(in.read<uint16_t>()), 0x0304);
    EXPECT_EQ(in.getNumBytesLeft(), 3u);
    EXPECT_THROW(in.read<uint32_t>(), ByteInputStream::StreamException);
    EXPECT_EQ(in.tell(), 4u);
    EXPECT_THROW(in.consume(4), ByteInputStream::StreamException);
    std::array<std::byte, 3> out;
    in.readBytes(out.data(), 3);
    EXPECT_EQ(out[2], std::byte(7));
    EXPECT_FALSE(in.hasBytesLeft());
    // The next multiple of 4 after 7 is 8, which lies outside the 7 bytes.
    EXPECT_THROW(in.align(4), ByteInputStream::StreamException);
    // Reading nothing at the very end is allowed and needs no destination.
    in.readBytes(nullptr, 0);
}

TEST(BitInputStream, ReadsMostSignificantBitFirstAcrossBytes) {
    const auto data = bytes({ 0xA5, 0x3C, 0xFF });
    BitInputStream in(data.data(), (uint32_t) data.size());
    // 0xA5 is 101 00101 in bits, so the first 3 bits and the next 5 both give 5.
    EXPECT_EQ(in.readBitsAsUInt<uint8_t>(3), 5);
    EXPECT_EQ(in.readBitsAsUInt<uint8_t>(5), 5);
    EXPECT_EQ(in.getCurByteIndex(), 1u);
    // 0x3C is 00 111100 in bits: the first two give 0 and leave six for the next read.
    EXPECT_EQ(in.readBitsAsUInt<uint8_t>(2), 0);
    // 111100 11111111 across the boundary
    EXPECT_EQ(in.readBitsAsUInt<uint16_t>(14), 0x3CFF);
    // 3 + 5 + 2 + 14 = 24 bits have been read, which is all of the three bytes.
    EXPECT_THROW(in.readBitsAsUInt<uint8_t>(1), BitInputStream::StreamException);
}

TEST(BitInputStream, Align64) {
    std::vector<std::byte> data(17, std::byte(0));
    BitInputStream in(data.data(), (uint32_t) data.size());
    in.seekToByteIndex(8);
    in.align64();
    EXPECT_EQ(in.getCurByteIndex(), 8u);
    // Four bits into byte 8 the position is no longer aligned, so align64 goes on to byte 16.
    in.readBitsAsUInt<uint8_t>(4);
    in.align64();
    EXPECT_EQ(in.getCurByteIndex(), 16u);
    // One bit into byte 16 the next boundary is byte 24, past the 17 bytes of data.
    in.readBitsAsUInt<uint8_t>(1);
    EXPECT_THROW(in.align64(), BitInputStream::StreamException);

    // With 16 bytes the boundary after byte 9 is the end itself, and standing at the end is not an
    // error.
    BitInputStream exact(data.data(), 16);
    exact.seekToByteIndex(9);
    exact.align64();
    EXPECT_EQ(exact.getCurByteIndex(), 16u);
}

TEST(FileUtils, ReadWriteAndEmptyFile) {
    TestSupport::TempDir dir;
    const std::string path = (dir / "a.bin").string();
    const auto data = bytes({ 9, 8, 7 });

    EXPECT_TRUE(FileUtils::writeDataToFile(path.c_str(), data.data(), data.size()));
    // The last argument appends instead of replacing: 3 bytes and then the first 2 again make 5.
    EXPECT_TRUE(FileUtils::writeDataToFile(path.c_str(), data.data(), 2, true));

    std::byte* pMem = nullptr;
    size_t size = 0;
    // Asks for one extra byte of value 0 behind the contents. The buffer then holds 6 bytes, while
    // size counts the 5 of the file.
    ASSERT_TRUE(FileUtils::getContentsOfFile(path.c_str(), pMem, size, 1, std::byte(0)));
    // The caller owns the buffer and must free it with delete[]. The guard does so even when an
    // ASSERT below leaves the test early.
    auto freeMem = finally([&]() { delete[] pMem; });
    ASSERT_EQ(size, 5u);
    EXPECT_EQ(pMem[3], std::byte(9));
    EXPECT_EQ(pMem[4], std::byte(8));
    EXPECT_EQ(pMem[5], std::byte(0));

    // Writing nothing truncates the file but reports failure; an empty file cannot be read
    EXPECT_FALSE(FileUtils::writeDataToFile(path.c_str(), data.data(), 0));
    // Neither start value is what a failed read must leave, so the checks prove that both outputs
    // are reset. The pointer is not followed.
    std::byte* pEmpty = reinterpret_cast<std::byte*>(1);
    size_t emptySize = 99;
    EXPECT_FALSE(FileUtils::getContentsOfFile(path.c_str(), pEmpty, emptySize));
    EXPECT_EQ(pEmpty, nullptr);
    EXPECT_EQ(emptySize, 0u);
    EXPECT_FALSE(FileUtils::getContentsOfFile((dir / "missing").c_str(), pEmpty, emptySize));
    // Folders missing from the path are not created; the write fails.
    EXPECT_FALSE(FileUtils::writeDataToFile((dir / "no/such/dir").c_str(), data.data(), 3));
}

// A file is replaced whole: the new contents go in beside it and are renamed over it. A disk that
// fills up in the middle leaves the old file as it was and no temporary file; a symbolic link keeps
// naming the file it named, which is the one replaced.
TEST(FileUtils, ReplacingAFileLeavesTheOldOneOrTheNewOneWhole) {
    TestSupport::TempDir dir;
    const std::filesystem::path path = dir / "settings.ini";
    const std::string text(20000, 'x');
    const auto* const pText = reinterpret_cast<const std::byte*>(text.data());
    std::string reason;

    ASSERT_TRUE(FileUtils::replaceFileContents(path.c_str(), pText, text.size(), &reason)) << reason;
    EXPECT_EQ(TestSupport::readFileText(path), text);
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));

    // At most 4 KiB of any file fit
    const std::string other(20000, 'y');
    // Both start as true, so the checks below can pass on the results of the two calls alone.
    bool bReplaced = true;
    bool bCreated = true;
    {
        // The results are stored and checked after the block, so little more than the two calls
        // runs under the limit. 20000 bytes against 4096 makes each write fail partway.
        TestSupport::FileSizeLimit fullDisk(4096);
        bReplaced = FileUtils::
            replaceFileContents(path.c_str(), reinterpret_cast<const std::byte*>(other.data()), other.size(), &reason);
        // A target that did not exist before must not be left behind empty or half written.
        bCreated = FileUtils::replaceFileContents(
            (dir / "new.ini").c_str(), reinterpret_cast<const std::byte*>(other.data()), other.size(), &reason);
    }

    EXPECT_FALSE(bReplaced);
    EXPECT_FALSE(bCreated);
    // Both calls write to reason, so this is the text of the second. EFBIG is the error of a write
    // past the file size limit.
    EXPECT_EQ(reason, std::strerror(EFBIG));
    EXPECT_EQ(TestSupport::readFileText(path), text);
    EXPECT_FALSE(std::filesystem::exists(dir / "new.ini"));
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));

    // Through a link; a stale temporary file, even a link to another file, is replaced and that file kept
    std::filesystem::create_symlink(path, dir / "link.ini");
    std::filesystem::create_symlink(dir / "other.txt", path.string() + ".tmp");
    TestSupport::writeFileText(dir / "other.txt", "keep");
    // Five letters instead of 20000 tell the new contents from the old ones.
    ASSERT_TRUE(FileUtils::replaceFileContents((dir / "link.ini").c_str(), pText, 5, &reason)) << reason;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
    EXPECT_EQ(TestSupport::readFileText(path), "xxxxx");
    // Writing through the stale link would have put the letters into this file.
    EXPECT_EQ(TestSupport::readFileText(dir / "other.txt"), "keep");
}

// Only regular files are opened for reading: a FIFO would wait for a writer for good, so it is refused
// at once, as a folder is; every refusal says why
TEST(FileUtils, OnlyRegularFilesAreReadAndARefusalSaysWhy) {
    TestSupport::TempDir dir;
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder");
    TestSupport::writeFileText(dir / "empty", "");

    const struct {
        const char* pName;
        const char* pReason;
        bool bStreamOpens;    // A stream reads an empty file (and finds nothing in it)
    } CASES[] = {
        { "fifo", "it is a FIFO (a named pipe), not a regular file", false },
        { "folder", "it is a folder, not a file", false },
        { "missing", "No such file or directory", false },
        { "empty", "the file is empty", true },
    };

    for (const auto& c : CASES) {
        SCOPED_TRACE(c.pName);
        const std::string path = (dir / c.pName).string();
        std::byte* pMem = nullptr;
        size_t size = 0;
        std::string reason;
        // Asks for no extra bytes and passes a place for the reason, which has to match the table
        // word for word.
        EXPECT_FALSE(FileUtils::getContentsOfFile(path.c_str(), pMem, size, 0, std::byte(0), &reason));
        EXPECT_EQ(reason, c.pReason);

        FileInputStream in;

        if (c.bStreamOpens) {
            EXPECT_NO_THROW(in.open(path.c_str()));
        } else {
            EXPECT_THROW(in.open(path.c_str()), FileInputStream::StreamException);
        }
    }

    EXPECT_EQ(FileUtils::whyNotReadable((dir / "fifo").c_str()), CASES[0].pReason);
    // An empty file can be opened, so there is no reason to give, though getContentsOfFile refuses
    // it for having no contents.
    EXPECT_EQ(FileUtils::whyNotReadable((dir / "empty").c_str()), "");
}

TEST(FileInputStream, ReadsSeeksAndThrows) {
    TestSupport::TempDir dir;
    const std::string path = (dir / "f.bin").string();
    const auto data = bytes({ 1, 2, 3, 4, 5 });
    ASSERT_TRUE(FileUtils::writeDataToFile(path.c_str(), data.data(), data.size()));

    FileInputStream in;
    // A failed open leaves the stream closed, and the same object can be opened on another file
    // afterwards.
    EXPECT_THROW(in.open((dir / "missing").c_str()), FileInputStream::StreamException);
    EXPECT_FALSE(in.isOpen());

    in.open(path.c_str());
    EXPECT_EQ(in.size(), 5u);
    // The bytes at 3 and 4 are 4 and 5, read in file order and so 0x0405 after the conversion.
    in.seek(3);
    EXPECT_EQ(in.tell(), 3u);
    uint16_t v;
    in.read(v);
    EXPECT_EQ(Endian::bigToHost(v), 0x0405);
    // Seeking past the end is accepted and the read there throws. Seeking back makes the stream
    // usable again.
    in.seek(100);
    std::byte b;
    EXPECT_THROW(in.readBytes(&b, 1), FileInputStream::StreamException);
    in.seek(1);
    // From 1 the skip leads to offset 2, where the value is 3.
    in.skip(1);
    in.readBytes(&b, 1);
    EXPECT_EQ(b, std::byte(3));
    std::array<std::byte, 3> three;
    // Only the bytes 4 and 5 are left, so a request for three throws.
    EXPECT_THROW(in.readBytes(three.data(), 3), FileInputStream::StreamException);

    // The open file passes to the new stream, and the old one must report itself closed.
    FileInputStream moved(std::move(in));
    EXPECT_TRUE(moved.isOpen());
    EXPECT_FALSE(in.isOpen());
}

TEST(Finally, RunsOnReturnAndOnException) {
    int count = 0;
    {
        auto f = finally([&]() { ++count; });
    }
    EXPECT_EQ(count, 1);
    try {
        // The guard runs while the stack unwinds, before the handler is entered. The exception has
        // to be caught, since an uncaught one need not unwind the stack.
        auto f = finally([&]() { ++count; });
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(count, 2);
}
