// SPDX-License-Identifier: GPL-2.0-or-later
#include "ThreeDO/CDImageFileInputStream.h"

#include "support/DiscBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {
    // The factor 7 alone would repeat every 256 bytes and make all 2048-byte sectors look the
    // same. The other two terms shift the pattern, so that data from a wrong sector is noticed:
    // byte 0 is 0, while byte 2048 is 13 + 8 = 21.
    std::vector<uint8_t> patternBytes(size_t size) {
        std::vector<uint8_t> data(size);
        for (size_t i = 0; i < size; ++i) {
            data[i] = (uint8_t) (i * 7 + i / 2048 * 13 + i / 251);
        }
        return data;
    }

    // The stream is closed when the function returns, so the file is complete before the caller
    // opens it. Empty input still creates a file, of 0 bytes.
    std::string writeFile(const TestSupport::TempDir& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = (dir / name).string();
        std::ofstream out(path, std::ios::binary);
        out.write((const char*) bytes.data(), (std::streamsize) bytes.size());
        return path;
    }

    // Leaves the stream at offset + count, which the tests use to check tell() and reads that
    // carry on from there.
    std::vector<uint8_t> readAt(CDImageFileInputStream& in, uint32_t offset, uint32_t count) {
        std::vector<uint8_t> out(count);
        in.seek(offset);
        in.readBytes(reinterpret_cast<std::byte*>(out.data()), count);
        return out;
    }
}

TEST(CDImageFileInputStream, Mode1ReadsUserDataAcrossSectors) {
    TestSupport::TempDir dir;
    const auto user = patternBytes(10 * 2048);
    const std::string path = writeFile(dir, "m1.bin", DiscBytes::makeRawImage(user, 1, 2048));

    CDImageFileInputStream in;
    in.open(path.c_str());
    EXPECT_EQ(in.getUserBytesPerSector(), 2048u);
    // Sizes and positions count user bytes only: 10 sectors of 2048, without the sector headers in
    // the file.
    EXPECT_EQ(in.size(), 20480u);

    // 1048 bytes of sector 0, all of sector 1, 1000 of sector 2
    EXPECT_EQ(readAt(in, 1000, 4096), std::vector<uint8_t>(user.begin() + 1000, user.begin() + 5096));
    EXPECT_EQ(in.tell(), 5096u);

    // A read ending on a sector boundary leaves the stream at the next sector's first user byte
    readAt(in, 1000, 1048);
    std::vector<uint8_t> next(10);
    in.readBytes(reinterpret_cast<std::byte*>(next.data()), 10);
    EXPECT_EQ(next, std::vector<uint8_t>(user.begin() + 2048, user.begin() + 2058));

    // Only 10 bytes are left from here, so a read of 11 must fail and not come back short.
    in.seek(20470);
    std::vector<uint8_t> tail(11);
    EXPECT_ANY_THROW(in.readBytes(reinterpret_cast<std::byte*>(tail.data()), 11));
}

TEST(CDImageFileInputStream, SeekLimitAndSkipOverflow) {
    TestSupport::TempDir dir;
    const std::string path = writeFile(dir, "m1.bin", DiscBytes::makeRawImage(patternBytes(2048), 1, 2048));

    CDImageFileInputStream in;
    in.open(path.c_str());
    // The image has a single sector, so the limit on seeking does not come from its size. Every
    // byte of sector 445500 can be reached, and the first byte of sector 445501 is refused.
    EXPECT_NO_THROW(in.seek(445500u * 2048u));
    EXPECT_NO_THROW(in.seek(445500u * 2048u + 2047u));
    EXPECT_THROW(in.seek(445501u * 2048u), CDImageFileInputStream::StreamException);
    in.seek(0);
    in.skip(100);
    EXPECT_EQ(in.tell(), 100u);
    // In 32 bits 100 + UINT32_MAX wraps round to 99, so an unchecked sum would quietly move the
    // stream back by one byte.
    EXPECT_THROW(in.skip(UINT32_MAX), CDImageFileInputStream::StreamException);

    // The new stream takes over the open file, and the old one is left closed with its sector size
    // reset.
    CDImageFileInputStream moved(std::move(in));
    EXPECT_TRUE(moved.isOpen());
    EXPECT_FALSE(in.isOpen());
    EXPECT_EQ(in.getUserBytesPerSector(), 0u);
}

TEST(CDImageFileInputStream, Mode2FormlessAndForm1Layouts) {
    TestSupport::TempDir dir;
    const auto user = patternBytes(3 * 2336);

    struct Case {
        const char* name;
        uint32_t userBytes;
        uint32_t userOffset;
    };
    // Form 1 user data starts 8 bytes later because a subheader follows the 16-byte sector header.
    for (const Case& c : { Case{ "formless", 2336, 16 }, Case{ "form1", 2048, 24 } }) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> data = user;
        // A subheader holds the same four bytes twice, so bytes 0 and 4 that differ show that
        // these are plain data.
        data[0] = 0x12;
        data[4] = 0x34;    // Formless data whose first 8 bytes do not look like a subheader
        const std::string path = writeFile(dir, c.name, DiscBytes::makeRawImage(data, 2, c.userBytes, c.userOffset));

        CDImageFileInputStream in;
        in.open(path.c_str());
        EXPECT_EQ(in.getMode(), 2u);
        EXPECT_EQ(in.getUserBytesPerSector(), c.userBytes);
        // Rounded up to whole sectors: the 7008 bytes fill exactly 3 formless sectors, but need 4
        // of form 1, for a size of 8192.
        const uint32_t numSectors = (uint32_t) ((data.size() + c.userBytes - 1) / c.userBytes);
        EXPECT_EQ(in.size(), numSectors * c.userBytes);
        EXPECT_EQ(readAt(in, 0, 4000), std::vector<uint8_t>(data.begin(), data.begin() + 4000));
        // Three bytes on each side of the first sector boundary, where the headers in between must
        // be left out.
        EXPECT_EQ(
            readAt(in, c.userBytes - 3, 6),
            std::vector<uint8_t>(data.begin() + c.userBytes - 3, data.begin() + c.userBytes + 3));
    }
}

TEST(CDImageFileInputStream, RejectsWhatIsNotARawImage) {
    TestSupport::TempDir dir;
    auto mode3 = DiscBytes::makeRawImage(patternBytes(2048), 1, 2048);
    // Byte 15 of a raw sector holds its mode, after 12 sync bytes and a 3-byte address. The cases
    // below spoil the mode, the last sync byte, and the length, which at 15 bytes ends just before
    // the mode.
    mode3[15] = 3;
    auto badSync = DiscBytes::makeRawImage(patternBytes(2048), 1, 2048);
    badSync[11] = 0xFF;
    auto shortImage = DiscBytes::makeRawImage(patternBytes(2048), 1, 2048);
    shortImage.resize(15);

    const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
        { "plain2048.iso", patternBytes(4096) },
        { "mode3.bin", mode3 },
        { "badsync.bin", badSync },
        { "short.bin", shortImage },
        { "empty.bin", {} },
    };

    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const std::string path = writeFile(dir, name, bytes);
        CDImageFileInputStream in;
        EXPECT_THROW(in.open(path.c_str()), CDImageFileInputStream::StreamException);
        EXPECT_FALSE(in.isOpen());
        // A failed open must leave the stream as if it had not been opened.
        EXPECT_EQ(in.getUserBytesPerSector(), 0u);
    }

    CDImageFileInputStream in;
    EXPECT_THROW(in.open((dir / "missing.bin").c_str()), CDImageFileInputStream::StreamException);
}
