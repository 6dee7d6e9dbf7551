// SPDX-License-Identifier: GPL-2.0-or-later
#include "ExternalTools.h"
#include "discwriter/CdSectorWriter.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace CdSectorWriter;
using DiscWriter::Bytes;

namespace {
    Bytes patternedUserData(const size_t size, const uint32_t seed) {
        Bytes data(size);
        uint32_t x = seed;

        for (uint8_t& byte : data) {
            x = x * 1103515245u + 12345u;
            byte = (uint8_t) (x >> 16);
        }

        return data;
    }

    Bytes readFixture(const char* const pName) {
        return DiscWriter::readHostFile((TestSupport::fixturesDir() / "opera" / pName).string());
    }

    // GF(2^8) with the field polynomial x^8 + x^4 + x^3 + x^2 + 1, multiplied bit by bit
    uint8_t gfMul(uint8_t a, uint8_t b) {
        uint8_t product = 0;

        while (b) {
            if (b & 1) {
                product ^= a;
            }
            a = (uint8_t) ((a << 1) ^ ((a & 0x80) ? 0x1D : 0));
            b >>= 1;
        }

        return product;
    }

    // Both syndromes of a Reed-Solomon codeword (data then parity): sum(c_i) and sum(c_i * alpha^(n-1-i))
    bool syndromesAreZero(const std::vector<uint8_t>& codeword) {
        uint8_t s0 = 0;
        uint8_t s1 = 0;

        for (const uint8_t c : codeword) {
            s0 ^= c;
            s1 = (uint8_t) (gfMul(s1, 2) ^ c);
        }

        return (s0 == 0) && (s1 == 0);
    }

    // Checks the P and Q codewords as laid out over the 1170 16-bit words from the header (byte 12) on:
    // P column c (0-42) holds words c + 43 * r for rows r 0-25 (rows 24 and 25 are the P parity);
    // Q diagonal d (0-25) holds words (43 * d + 44 * i) mod 1118 for i 0-42, then words 1118 + d and 1144 + d.
    void expectValidParity(const uint8_t* const pSector, const char* const pWhat) {
        const uint8_t* const pWords = pSector + 12;

        for (uint32_t half = 0; half < 2; ++half) {
            for (uint32_t column = 0; column < 43; ++column) {
                std::vector<uint8_t> codeword;
                for (uint32_t row = 0; row < 26; ++row) {
                    codeword.push_back(pWords[(column + 43 * row) * 2 + half]);
                }
                EXPECT_TRUE(syndromesAreZero(codeword)) << pWhat << ": P column " << column << " half " << half;
            }

            for (uint32_t diagonal = 0; diagonal < 26; ++diagonal) {
                std::vector<uint8_t> codeword;
                for (uint32_t i = 0; i < 43; ++i) {
                    codeword.push_back(pWords[((43 * diagonal + 44 * i) % 1118) * 2 + half]);
                }
                codeword.push_back(pWords[(1118 + diagonal) * 2 + half]);
                codeword.push_back(pWords[(1144 + diagonal) * 2 + half]);
                EXPECT_TRUE(syndromesAreZero(codeword)) << pWhat << ": Q diagonal " << diagonal << " half " << half;
            }
        }
    }

    uint32_t readLE32(const uint8_t* const p) {
        return (uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24);
    }
}

TEST(CdSectorWriter, Mode1SectorFields) {
    const Bytes user = patternedUserData(2048, 7);
    uint8_t sector[RAW_SECTOR_SIZE];
    makeSector(SectorMode::MODE1, 4499, user.data(), sector);

    const uint8_t sync[12] = { 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00 };
    EXPECT_EQ(std::memcmp(sector, sync, 12), 0);

    // Sector 4499 of the track is disc address 4649 = 01:01:74, in BCD
    EXPECT_EQ(sector[12], 0x01);
    EXPECT_EQ(sector[13], 0x01);
    EXPECT_EQ(sector[14], 0x74);
    EXPECT_EQ(sector[15], 1);
    EXPECT_EQ(std::memcmp(sector + 16, user.data(), 2048), 0);

    for (int i = 2068; i < 2076; ++i) {
        EXPECT_EQ(sector[i], 0) << "reserved byte " << i;
    }

    // A CRC appended little-endian to its message leaves a zero remainder over both
    EXPECT_EQ(computeEdc(sector, 2068), 0u);
    EXPECT_NE(readLE32(sector + 2064), 0u);
    expectValidParity(sector, "mode 1");
}

TEST(CdSectorWriter, Mode2Form1SectorFields) {
    const Bytes user = patternedUserData(2048, 9);
    uint8_t sector[RAW_SECTOR_SIZE];
    makeSector(SectorMode::MODE2_FORM1, 0, user.data(), sector);

    EXPECT_EQ(sector[12], 0x00);
    EXPECT_EQ(sector[13], 0x02);
    EXPECT_EQ(sector[14], 0x00);
    EXPECT_EQ(sector[15], 2);

    const uint8_t subheader[8] = { 0, 0, 8, 0, 0, 0, 8, 0 };
    EXPECT_EQ(std::memcmp(sector + 16, subheader, 8), 0);
    EXPECT_EQ(std::memcmp(sector + 24, user.data(), 2048), 0);
    EXPECT_EQ(computeEdc(sector + 16, 2060), 0u);

    // The parity covers the sector with its address and mode taken as zero
    uint8_t zeroed[RAW_SECTOR_SIZE];
    std::memcpy(zeroed, sector, RAW_SECTOR_SIZE);
    std::memset(zeroed + 12, 0, 4);
    expectValidParity(zeroed, "mode 2 form 1");
}

TEST(CdSectorWriter, ImagesSplitUserDataOverSectors) {
    struct Case {
        SectorMode mode;
        size_t userSize;
        size_t numSectors;
        uint32_t userOffset;
        uint32_t userBytes;
    };
    const Case cases[] = {
        { SectorMode::MODE1, 2048 * 3, 3, 16, 2048 },
        { SectorMode::MODE1, 2048 * 3 + 1, 4, 16, 2048 },
        { SectorMode::MODE2_FORM1, 5000, 3, 24, 2048 },
        { SectorMode::MODE2_FORMLESS, 2048 * 4, 4, 16, 2336 },
    };

    for (const Case& c : cases) {
        const Bytes user = patternedUserData(c.userSize, 3);
        const Bytes image = makeImage(user, c.mode);
        ASSERT_EQ(image.size(), c.numSectors * RAW_SECTOR_SIZE);

        Bytes back;
        for (size_t s = 0; s < c.numSectors; ++s) {
            const uint8_t* const pUser = image.data() + s * RAW_SECTOR_SIZE + c.userOffset;
            back.insert(back.end(), pUser, pUser + c.userBytes);
            EXPECT_EQ(image[s * RAW_SECTOR_SIZE + 15], (c.mode == SectorMode::MODE1) ? 1 : 2);
        }

        ASSERT_GE(back.size(), user.size());
        EXPECT_TRUE(std::equal(user.begin(), user.end(), back.begin())) << "user size " << c.userSize;
        EXPECT_TRUE(std::all_of(back.begin() + (ptrdiff_t) user.size(), back.end(), [](uint8_t b) { return b == 0; }));
    }
}

// Raw images of the same volume made by independent tools: our sectors must be identical, byte for byte
TEST(CdSectorWriter, MatchesIndependentlyMadeImages) {
    ZORV_REQUIRE_FIXTURES("opera");
    const Bytes volume = readFixture("opera.iso");

    EXPECT_EQ(makeImage(volume, SectorMode::MODE1), readFixture("opera_mode1.bin"));
    EXPECT_EQ(makeImage(volume, SectorMode::MODE2_FORM1), readFixture("opera_mode2_form1.bin"));
    EXPECT_EQ(makeImage(volume, SectorMode::MODE2_FORMLESS), readFixture("opera_mode2_formless.bin"));
}

TEST(CdSectorWriter, StandardToolExtractsMode1ImageToBlocks) {
    ZORV_REQUIRE_TOOL("bchunk");
    TestSupport::TempDir dir;
    const Bytes user = patternedUserData(2048 * 20, 11);
    DiscWriter::writeHostFile((dir / "disc.bin").string(), makeImage(user, SectorMode::MODE1));
    TestSupport::writeFileText(
        dir / "disc.cue",
        "FILE \"disc.bin\" BINARY\n"
        "  TRACK 01 MODE1/2352\n"
        "    INDEX 01 00:00:00\n");

    ASSERT_TRUE(ExternalTools::run("cd " + ExternalTools::quote(dir.path()) + " && bchunk disc.bin disc.cue track"));
    EXPECT_EQ(DiscWriter::readHostFile((dir / "track01.iso").string()), user);
}
