// SPDX-License-Identifier: GPL-2.0-or-later
#include "discwriter/CelEncoder.h"
#include "discwriter/PngReader.h"
#include "Base/PngWriter.h"

#include "support/DiscBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using CelEncoder::RgbaImage;
using DiscWriter::Bytes;

namespace {
    constexpr uint32_t RED = 0xFFFF0000;
    constexpr uint32_t BLUE = 0xFF0000FF;
    constexpr uint32_t NONE = 0x00000000;

    RgbaImage image(const uint32_t width, std::vector<uint32_t> pixels) {
        return RgbaImage{ width, (uint32_t) (pixels.size() / width), std::move(pixels) };
    }

    // An image with edges, flat areas, gradients and a transparent surround: the kind of art the game has
    RgbaImage testArt(const uint32_t width, const uint32_t height) {
        RgbaImage art{ width, height, {} };

        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                const int dx = (int) x - (int) width / 2;
                const int dy = (int) y - (int) height / 2;
                const int r2 = dx * dx + dy * dy;
                const int radius = (int) std::min(width, height) / 2 - 1;

                if (r2 > radius * radius) {
                    art.pixels.push_back(NONE);
                } else if (std::abs(dx) < 3 || std::abs(dy) < 3) {
                    art.pixels.push_back(0xFFE0E0E0);
                } else {
                    const uint32_t shade = 80 + (uint32_t) (120 * y / height);
                    art.pixels.push_back(0xFF000000 | (shade << 16) | ((shade / 2) << 8) | 0x20);
                }
            }
        }

        return art;
    }
}

// Rows worked out bit by bit: 8-bit row header (words in the row - 2), then 2-bit type and 6-bit count - 1
TEST(CelEncoder, PackedRowsUseTheShortestPackets) {
    struct Case {
        const char* pWhat;
        RgbaImage image;
        CelEncoder::Options options;
        Bytes expected;
    };
    const Case cases[] = {
        { // LITERAL 1 (index 0), REPEAT 4 (index 1), END: 26 bits after the header, two words
          "literal, repeat, end",
          image(8, { BLUE, RED, RED, RED, RED, NONE, NONE, NONE }),
          { 4, true, true },
          { 0x00, 0x40, 0x0C, 0x31, 0x00, 0x00, 0x00, 0x00 } },
        { // 96 pixels of one colour: REPEAT 64, REPEAT 32
          "long run",
          image(96, std::vector<uint32_t>(96, RED)),
          { 1, true, true },
          { 0x00, 0xFF, 0x6F, 0x80, 0x00, 0x00, 0x00, 0x00 } },
        { // Alternating colours: one LITERAL of 8
          "alternating",
          image(8, { RED, BLUE, RED, BLUE, RED, BLUE, RED, BLUE }),
          { 1, true, true },
          { 0x00, 0x47, 0x55, 0x00, 0x00, 0x00, 0x00, 0x00 } },
        { // Transparent pixels before an opaque one: TRANSPARENT 2, then LITERAL 1
          "leading transparency",
          image(3, { NONE, NONE, RED }),
          { 2, true, true },
          { 0x00, 0x81, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00 } },
        { // 16-bit direct colour: 16-bit row header, LITERAL 1 of 0xFC00, END
          "direct colour",
          image(2, { RED, NONE }),
          { 16, false, true },
          { 0x00, 0x00, 0x40, 0xFC, 0x00, 0x00, 0x00, 0x00 } },
        { // Unpacked 16-bit: 3 pixels (6 bytes) per row padded to 8; transparent is 0x0000, opaque has bit 15 set
          "unpacked direct",
          image(3, { RED, NONE, BLUE, BLUE, RED, NONE }),
          { 16, false, false },
          { 0xFC, 0x00, 0x00, 0x00, 0x80, 0x1F, 0, 0, 0x80, 0x1F, 0xFC, 0x00, 0x00, 0x00, 0, 0 } },
        { // Unpacked coded 2 bpp: transparent drawn as black, which takes PLUT entry 0
          "unpacked coded",
          image(4, { RED, NONE, BLUE, RED }),
          { 2, true, false },
          { 0x49, 0, 0, 0, 0, 0, 0, 0 } },
    };

    for (const Case& c : cases) {
        const CelEncoder::EncodedCel cel = CelEncoder::encode(c.image, c.options);
        EXPECT_EQ(cel.pixelData, c.expected) << c.pWhat;
    }

    const CelEncoder::EncodedCel coded = CelEncoder::encode(image(4, { RED, NONE, BLUE, RED }), { 2, true, false });
    EXPECT_EQ(coded.plut, (std::vector<uint16_t>{ 0x0000, 0x7C00, 0x001F }));
}

TEST(CelEncoder, RowsLongerThanAWordAndManyRows) {
    // 40 alternating pixels at 4 bpp: a literal of 40 takes 8 + 160 bits, plus the row header: 6 words
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 40; ++x) {
            pixels.push_back(((x + y) & 1) ? RED : BLUE);
        }
    }

    const CelEncoder::EncodedCel cel = CelEncoder::encode(image(40, pixels), { 4, true, true });
    ASSERT_EQ(cel.pixelData.size(), 3u * 24);

    for (size_t row = 0; row < 3; ++row) {
        EXPECT_EQ(cel.pixelData[row * 24], 4) << row;           // 6 words - 2
        EXPECT_EQ(cel.pixelData[row * 24 + 1], 0x67) << row;    // LITERAL, count 40 - 1
    }
}

TEST(CelEncoder, ContainerLayouts) {
    const CelEncoder::EncodedCel cel =
        CelEncoder::encode(image(3, { RED, BLUE, 0xFF00FF00, RED, RED, RED }), { 4, true, true });
    ASSERT_EQ(cel.plut.size(), 3u);

    // Resource image: control block, PLUT from byte 60, pixels at 68 (60 + 6 rounded up, and never inside the block)
    const Bytes rez = CelEncoder::makeResourceImage(cel);
    EXPECT_EQ(DiscBytes::getBE32(rez, 0), CelEncoder::CCB_FLAG_PACKED);
    EXPECT_EQ(DiscBytes::getBE32(rez, 8) + 12, 68u);
    EXPECT_EQ(DiscBytes::getBE32(rez, 52), 3u | (1u << 6));    // 4 bpp, height 2
    EXPECT_EQ(DiscBytes::getBE32(rez, 56), 2u);                // width 3
    EXPECT_EQ(DiscBytes::getBE16(rez, 60), 0x7C00u);
    EXPECT_EQ(DiscBytes::getBE16(rez, 62), 0x001Fu);
    EXPECT_EQ(DiscBytes::getBE16(rez, 64), 0x03E0u);
    EXPECT_EQ(Bytes(rez.begin() + 68, rez.end()), cel.pixelData);

    // CEL file: "CCB " (80 bytes: id, size, version, block), "PLUT" (count rounded up to even), "PDAT"
    const Bytes file = CelEncoder::makeCelFile(cel);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "CCB ");
    EXPECT_EQ(DiscBytes::getBE32(file, 4), 80u);
    EXPECT_EQ(DiscBytes::getBE32(file, 12 + 52), 3u | (1u << 6));
    EXPECT_EQ(DiscBytes::getBE32(file, 12 + 60), 3u);
    EXPECT_EQ(DiscBytes::getBE32(file, 12 + 64), 2u);
    EXPECT_EQ(std::string(file.begin() + 80, file.begin() + 84), "PLUT");
    EXPECT_EQ(DiscBytes::getBE32(file, 84), 12u + 8);
    EXPECT_EQ(DiscBytes::getBE32(file, 88), 4u);
    EXPECT_EQ(DiscBytes::getBE16(file, 92), 0x7C00u);
    EXPECT_EQ(std::string(file.begin() + 100, file.begin() + 104), "PDAT");
    EXPECT_EQ(DiscBytes::getBE32(file, 104), 8u + cel.pixelData.size());
    EXPECT_EQ(file.size(), 108u + cel.pixelData.size());

    // Image array with offset headers: table of two offsets, each image after its (x, y) header
    const Bytes first = CelEncoder::withOffsetHeader(-5, 12, rez);
    const Bytes array = CelEncoder::makeImageArray({ first, CelEncoder::withOffsetHeader(40, -2, rez) });
    EXPECT_EQ(DiscBytes::getBE32(array, 0), 8u);
    EXPECT_EQ(DiscBytes::getBE32(array, 4), 8u + (first.size() + 3) / 4 * 4);
    EXPECT_EQ(DiscBytes::getBE16(array, 8), 0xFFFBu);
    EXPECT_EQ(DiscBytes::getBE16(array, 10), 12u);
    EXPECT_EQ(DiscBytes::getBE16(array, DiscBytes::getBE32(array, 4)), 40u);
    EXPECT_EQ(DiscBytes::getBE32(array, 12 + 52), 3u | (1u << 6));
}

TEST(CelEncoder, ReducesColorsToThePlut) {
    std::vector<uint32_t> pixels;
    for (uint32_t i = 0; i < 300; ++i) {
        pixels.push_back(0xFF000000 | ((i * 7 % 256) << 16) | ((i * 13 % 256) << 8) | (i % 256));
    }

    for (const uint32_t bpp : { 1u, 2u, 4u, 6u, 8u }) {
        const CelEncoder::EncodedCel cel = CelEncoder::encode(image(30, pixels), { bpp, true, false });
        EXPECT_EQ(cel.plut.size(), CelEncoder::maxPlutColors(bpp)) << bpp;
    }

    EXPECT_THROW(CelEncoder::encode(image(1, { RED }), { 16, true, true }), DiscWriter::WriterError);
    EXPECT_THROW(CelEncoder::encode(image(1, { RED }), { 8, false, true }), DiscWriter::WriterError);
    EXPECT_THROW(CelEncoder::encode(image(1, { RED }), { 3, true, true }), DiscWriter::WriterError);
    EXPECT_THROW(
        CelEncoder::encode(RgbaImage{ 2049, 1, std::vector<uint32_t>(2049, RED) }, {}), DiscWriter::WriterError);
}

TEST(CelEncoder, PackedVersusUnpackedSize) {
    const RgbaImage art = testArt(64, 64);
    // For every pixel format, packing the rows makes this art smaller
    const CelEncoder::Options variants[] = { { 4, true, true }, { 8, true, true }, { 16, false, true } };

    for (const CelEncoder::Options& packed : variants) {
        SCOPED_TRACE(packed.bitsPerPixel);
        const CelEncoder::Options unpacked = { packed.bitsPerPixel, packed.bCoded, false };
        EXPECT_LT(CelEncoder::encode(art, packed).pixelData.size(), CelEncoder::encode(art, unpacked).pixelData.size());
    }
}

TEST(PngReader, ReadsWhatPngWriterWrote) {
    TestSupport::TempDir dir;
    const std::vector<uint32_t> pixels = { 0xFF102030, 0x80FFFFFF, 0x00000000, 0xFFFF0000, 0x7F00FF00, 0xFF0000FF };
    const std::string path = (dir / "image.png").string();
    ASSERT_TRUE(PngWriter::writeRgba(path.c_str(), 3, 2, pixels.data(), 3));

    const RgbaImage read = PngReader::readRgba(path);
    EXPECT_EQ(read.width, 3u);
    EXPECT_EQ(read.height, 2u);
    EXPECT_EQ(read.pixels, pixels);

    TestSupport::writeFileText(dir / "bad.png", "not a png");
    EXPECT_THROW(PngReader::readRgba((dir / "bad.png").string()), DiscWriter::WriterError);
}
