// SPDX-License-Identifier: GPL-2.0-or-later
#include "GFX/Textures.h"
#include "support/GameDataFolder.h"

#include "discwriter/RezFileWriter.h"

#include <gtest/gtest.h>
#include <csignal>
#include <cstddef>
#include <unistd.h>
#include <vector>

namespace {
    using DiscWriter::Bytes;

    // Builds a palette of 16-bit colours, 2 bytes per entry: 32 bytes for a wall, 64 for a flat.
    // Entries not listed are 0. Each index must be below numEntries, as it is not checked.
    Bytes palette(uint32_t numEntries, std::initializer_list<std::pair<uint32_t, uint16_t>> entries) {
        std::vector<uint16_t> colors(numEntries, 0);
        for (const auto& [idx, color] : entries) colors[idx] = color;
        Bytes out;
        for (uint16_t c : colors) DiscWriter::appendU16(out, c);
        return out;
    }

    // The pointer is good only until the vector is resized or destroyed.
    const std::byte* asBytes(const Bytes& b) {
        return (const std::byte*) b.data();
    }
}

// Both decoders expect the palette first and the pixel indices right after it: 4 bits per pixel
// for walls, one byte per pixel for flats.
TEST(Textures, WallAndFlatDecoding) {
    // Wall: byte 0x1F is palette entry 1 then entry 15; column-major order is kept as stored
    Bytes wall = palette(16, { { 1, 0x7C00 }, { 15, 0x03E0 }, { 2, 0x8001 } });
    wall.push_back(0x1F);
    // High nibble first again: entry 2, then entry 1. The wall is now 32 + 2 bytes, enough for
    // four pixels; a 2 x 3 image would need three index bytes and is refused below.
    wall.push_back(0x21);
    uint16_t wallPixels[4] = {};
    ASSERT_TRUE(Textures::decodeWallTextureImage(asBytes(wall), wall.size(), 2, 2, wallPixels));
    EXPECT_EQ(wallPixels[0], 0x7C00);
    EXPECT_EQ(wallPixels[1], 0x03E0);
    EXPECT_EQ(wallPixels[2], 0x8001);    // Bit 15 kept as stored
    EXPECT_EQ(wallPixels[3], 0x7C00);

    // Too little data for the size is refused rather than read past
    EXPECT_FALSE(Textures::decodeWallTextureImage(asBytes(wall), wall.size(), 2, 3, wallPixels));
    // 20 bytes end inside the 32-byte palette, so not even one pixel can be decoded.
    EXPECT_FALSE(Textures::decodeWallTextureImage(asBytes(wall), 20, 1, 1, wallPixels));

    // An odd pixel count takes the high nibble of the last byte only
    uint16_t oddPixels[3] = {};
    // Three pixels take two bytes. The low nibble of 0x21 is left over and must not be written,
    // since oddPixels has no fourth element.
    ASSERT_TRUE(Textures::decodeWallTextureImage(asBytes(wall), wall.size(), 1, 3, oddPixels));
    EXPECT_EQ(oddPixels[2], 0x8001);

    // Flat: the top three bits of each byte are dropped
    Bytes flat = palette(32, { { 5, 0x1234 }, { 31, 0x7FFF } });
    // 0xE5 & 0x1F is 5, so the filler bytes give 0x1234. Without the masking the index would be
    // 229, far outside the 32 entries.
    flat.resize(64 + 4096, 0xE5);
    flat[64 + 4095] = 0x1F;
    std::vector<uint16_t> flatPixels(4096);
    ASSERT_TRUE(Textures::decodeFlatTextureImage(asBytes(flat), flat.size(), flatPixels.data()));
    EXPECT_EQ(flatPixels[0], 0x1234);
    EXPECT_EQ(flatPixels[4095], 0x7FFF);
    // A flat has a fixed size of 64 + 4096 bytes, and one byte less is refused.
    EXPECT_FALSE(Textures::decodeFlatTextureImage(asBytes(flat), flat.size() - 1, flatPixels.data()));
}

// Follows the textures through their life: init() reads the table in resource 1, the load calls
// decode pixels, freeAll() drops the pixels, and shutdown() drops the tables as well.
TEST(Textures, TablesLoadingAndAnimationRedirects) {
    RezFileWriter::Builder rez;
    const uint32_t type = RezFileWriter::makeType("TEST");

    Bytes info;
    DiscWriter::appendU32(info, 2);    // Wall textures at resources 10, 11
    DiscWriter::appendU32(info, 10);
    DiscWriter::appendU32(info, 8);    // Flats at resources 20 ... 27
    DiscWriter::appendU32(info, 20);
    // One record of three words per wall texture, starting with width and height. Flats have no
    // records, as their size is fixed at 64 x 64.
    for (const auto& [w, h] : { std::pair<uint32_t, uint32_t>{ 4, 2 }, { 2, 6 } }) {
        DiscWriter::appendU32(info, w);
        DiscWriter::appendU32(info, h);
        DiscWriter::appendU32(info, 0);
    }
    rez.add(1, type, info);

    for (uint32_t i = 0; i < 2; ++i) {
        // Palette entry 0 differs per texture, so a pixel value tells which resource was loaded.
        Bytes wall = palette(16, { { 0, (uint16_t) (0x100 + i) } });
        // 6 index bytes hold 12 pixels, exactly what the 2 x 6 wall needs; the 4 x 2 wall uses 4
        // of them.
        wall.resize(32 + 6, 0);
        rez.add(10 + i, type, wall);
    }

    for (uint32_t i = 0; i < 8; ++i) {
        Bytes flat = palette(32, { { 0, (uint16_t) (0x200 + i) } });
        flat.resize(64 + 4096, 0);
        rez.add(20 + i, type, flat);
    }

    TestSupport::GameDataFolder data(rez.build());
    Textures::init();

    EXPECT_EQ(Textures::getNumWallTextures(), 2u);
    EXPECT_EQ(Textures::getNumFlatTextures(), 8u);
    EXPECT_EQ(Textures::getFirstWallTexResourceNum(), 10u);
    EXPECT_EQ(Textures::getFirstFlatTexResourceNum(), 20u);
    EXPECT_EQ(Textures::getWall(1)->data.width, 2u);
    EXPECT_EQ(Textures::getWall(1)->data.height, 6u);
    EXPECT_EQ(Textures::getWall(1)->resourceNum, 11u);
    // The sizes are known after init(), but the pixels stay null until the texture is loaded.
    EXPECT_EQ(Textures::getWall(1)->data.pPixels, nullptr);
    EXPECT_EQ(Textures::getFlat(7)->data.width, 64u);
    EXPECT_EQ(Textures::getFlat(7)->animTexNum, 0u);

    Textures::loadWall(1);
    ASSERT_NE(Textures::getWall(1)->data.pPixels, nullptr);
    // Index 11 is the last pixel of the 2 x 6 wall, and 0x101 is the colour given to resource 11.
    EXPECT_EQ(Textures::getWall(1)->data.pPixels[11], 0x101);

    for (uint32_t i = 4; i <= 6; ++i) Textures::loadFlat(i);
    EXPECT_EQ(Textures::getFlatAnim(6), Textures::getFlat(6));    // Loaded, never redirected
    // Redirects flat 6 to flat 4. getFlat(6) still means flat 6 itself; getFlatAnim(6) follows the
    // redirect, hence the colour 0x200 + 4.
    Textures::setFlatAnimTexNum(6, 4);
    EXPECT_EQ(Textures::getFlatAnim(6), Textures::getFlat(4));
    EXPECT_EQ(Textures::getFlatAnim(6)->data.pPixels[0], 0x204);

    // Freeing keeps the tables and the redirects
    Textures::freeAll();
    EXPECT_EQ(Textures::getFlat(4)->data.pPixels, nullptr);
    EXPECT_EQ(Textures::getFlatAnim(6), Textures::getFlat(4));
    EXPECT_EQ(Textures::getNumFlatTextures(), 8u);

    Textures::shutdown();
    EXPECT_EQ(Textures::getNumWallTextures(), 0u);
    EXPECT_EQ(Textures::getFirstFlatTexResourceNum(), 0u);
}

// Each resource holds a palette and nothing more. The 64 x 64 wall would need 32 + 2048 bytes and
// has 32; the flat would need 64 + 4096 and has 64. init() still succeeds, because sizes are
// checked on loading.
TEST(Textures, TruncatedTextureIsAFatalErrorNamingIt) {
    RezFileWriter::Builder rez;
    const uint32_t type = RezFileWriter::makeType("TEST");
    Bytes info;
    DiscWriter::appendU32(info, 1);
    DiscWriter::appendU32(info, 10);
    DiscWriter::appendU32(info, 1);
    DiscWriter::appendU32(info, 11);
    DiscWriter::appendU32(info, 64);
    DiscWriter::appendU32(info, 64);
    DiscWriter::appendU32(info, 0);
    rez.add(1, type, info);
    rez.add(10, type, palette(16, {}));    // No pixels at all
    rez.add(11, type, palette(32, {}));

    TestSupport::GameDataFolder data(rez.build());
    Textures::init();
    // The fatal error exits the child process only, so the flat can be tried next. Stdout is sent
    // to stderr, where the death test looks for the message.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            Textures::loadWall(0);
        },
        ::testing::ExitedWithCode(1),
        "\\[FATAL ERROR\\] ERROR: Wall texture 0 \\(resource 10\\) is too small");
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            Textures::loadFlat(0);
        },
        ::testing::ExitedWithCode(1),
        "\\[FATAL ERROR\\] ERROR: Flat 0 \\(resource 11\\) is too small");
    Textures::shutdown();
}
