// SPDX-License-Identifier: GPL-2.0-or-later
#include "discwriter/CelEncoder.h"
#include "discwriter/PngReader.h"
#include "ThreeDO/CelUtils.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>

using CelEncoder::RgbaImage;
using DiscWriter::Bytes;

namespace {
    // Encodes pictures as 3DO cels in a range of pixel formats, loads them back with CelUtils and
    // compares each decoded pixel with its source. patternImage and color555 build sources whose
    // colours survive 5-bit channels exactly. roundTrip takes one source through the format table,
    // skips formats that fitsExactly finds lossy, wraps the encoded cel in four containers and
    // hands what was decoded to expectPixels. The last test encodes with too few palette entries
    // on purpose, so it bypasses roundTrip and allows a tolerance instead.
    struct Variant {
        uint32_t bpp;
        bool bCoded;
        bool bPacked;
    };

    // Coded entries stop at 8 bpp and uncoded ones exist only at 16 bpp, because
    // CelEncoder::encode throws for 16 bpp coded and 8 bpp uncoded. roundTrip does not catch that,
    // so such an entry would fail the tests that use it.
    constexpr Variant VARIANTS[] = {
        { 1, true, true }, { 1, true, false }, { 2, true, true },   { 2, true, false },
        { 4, true, true }, { 4, true, false }, { 6, true, true },   { 6, true, false },
        { 8, true, true }, { 8, true, false }, { 16, false, true }, { 16, false, false },
    };

    // A picture with the given colours in runs (and single pixels on odd rows unless 'bRunsOnly'), and
    // optionally a transparent top row, right edge and hole
    RgbaImage patternImage(
        const uint32_t width,
        const uint32_t height,
        const std::vector<uint32_t>& colors,
        const bool bTransparency,
        const bool bRunsOnly = false) {
        RgbaImage image{ width, height, {} };

        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                // For a 31 pixel wide image the right edge is columns 28 to 30, and the hole is
                // columns 11 to 14 of rows 1, 4, 7 and 10.
                const bool bHole = bTransparency &&
                    ((y == 0) || (x + 3 >= width) || ((x > width / 3) && (x < width / 2) && (y % 3 == 1)));
                // Runs are 5 pixels long. Adding y below shifts the colours by one per row, so
                // neighbouring rows differ and a decoder that loses its row position is noticed.
                const uint32_t run = ((y % 2) && !bRunsOnly) ? x : x / 5;
                image.pixels.push_back(bHole ? 0 : colors[(run + y) % colors.size()]);
            }
        }

        return image;
    }

    // 5-bit channels expanded the usual way, so that the conversion to 1-5-5-5 is exact
    uint32_t color555(const uint32_t r5, const uint32_t g5, const uint32_t b5) {
        // Copies the top bits into the low ones, so 16 becomes 132 and 31 becomes 255. Channels
        // must be 0 to 31: a larger value would spill into the next channel.
        const auto expand = [](const uint32_t c) { return (c << 3) | (c >> 2); };
        return 0xFF000000u | (expand(r5) << 16) | (expand(g5) << 8) | expand(b5);
    }

    // What the game's decoder must give for a source pixel: opaque colours with bit 15 set, transparent 0x0000,
    // except that coded unpacked cels draw transparency as black and rely on the MASKED load flag
    uint16_t expectedPixel(const uint32_t argb) {
        // Alpha 128 is the lowest opaque value. Opaque black gives 0x8000 and so stays distinct
        // from a transparent pixel.
        return ((argb >> 24) >= 128) ? (uint16_t) (0x8000u | CelEncoder::toRgb555(argb)) : 0;
    }

    bool hasTransparency(const RgbaImage& image) {
        return std::any_of(image.pixels.begin(), image.pixels.end(), [](const uint32_t argb) {
            return (argb >> 24) < 128;
        });
    }

    // The variant can hold the image without loss: its colours fit the PLUT, and where transparency has to be
    // drawn as black (coded and unpacked), no opaque pixel is black
    bool fitsExactly(const RgbaImage& image, const Variant& v) {
        if (!v.bCoded)
            return true;

        // Holds converted colours, so source colours that meet in the same 1-5-5-5 value count
        // once, as they can share a PLUT entry.
        std::set<uint16_t> colors;

        for (const uint32_t argb : image.pixels) {
            if ((argb >> 24) >= 128) {
                colors.insert(CelEncoder::toRgb555(argb));
            }
        }

        if (hasTransparency(image) && !v.bPacked) {
            if (colors.count(0))
                return false;

            // The black drawn for transparency needs an entry of its own: three colours with
            // transparency take four entries unpacked but three packed.
            colors.insert(0);
        }

        return colors.size() <= CelEncoder::maxPlutColors(v.bpp);
    }

    void expectPixels(const CelImage& decoded, const RgbaImage& source, const std::string& what) {
        ASSERT_NE(decoded.pPixels, nullptr) << what;
        ASSERT_EQ(decoded.width, source.width) << what;
        // The loop below indexes the decoded pixels by the source's size, so the dimensions must
        // match before it starts. A failed assertion leaves only this helper; roundTrip carries on
        // and still frees the image.
        ASSERT_EQ(decoded.height, source.height) << what;

        for (size_t i = 0; i < source.pixels.size(); ++i) {
            ASSERT_EQ(decoded.pPixels[i], expectedPixel(source.pixels[i]))
                << what << ", pixel " << i % source.width << ", " << i / source.width;
        }
    }

    void roundTrip(const RgbaImage& source, const std::string& name) {
        for (const Variant& v : VARIANTS) {
            // Uncoded variants always pass this check, so every source is tested at least at 16
            // bpp, packed and unpacked.
            if (!fitsExactly(source, v))
                continue;

            const std::string what = name + " at " + std::to_string(v.bpp) + " bpp" +
                (v.bCoded ? " coded" : " uncoded") + (v.bPacked ? " packed" : " unpacked");
            const CelEncoder::EncodedCel cel = CelEncoder::encode(source, { v.bpp, v.bCoded, v.bPacked });
            const CelLoadFlags mask = (v.bCoded && !v.bPacked && hasTransparency(source)) ? CelLoadFlagBits::MASKED
                                                                                          : CelLoadFlagBits::NONE;

            const Bytes file = CelEncoder::makeCelFile(cel);
            const Bytes rez = CelEncoder::makeResourceImage(cel);
            // A negative and a larger than one byte offset show that both header fields are read
            // as signed 16-bit values.
            const Bytes withOffsets = CelEncoder::withOffsetHeader(-7, 300, rez);
            // Both entries hold the same pixels but different offsets, which shows that each image
            // is read with its own header.
            const Bytes array = CelEncoder::makeImageArray({ withOffsets, CelEncoder::withOffsetHeader(5, -1, rez) });

            CelImage image;

            // loadCelFileCelImage is given no load flags, so a cel that needs MASKED to get its
            // transparency back can only be checked through the resource loaders.
            if (mask == CelLoadFlagBits::NONE) {
                ASSERT_TRUE(CelUtils::loadCelFileCelImage(
                    reinterpret_cast<const std::byte*>(file.data()), (uint32_t) file.size(), image))
                    << what;
                expectPixels(image, source, what + " (CEL file)");
                image.free();
            }

            ASSERT_TRUE(CelUtils::loadRezFileCelImage(
                reinterpret_cast<const std::byte*>(rez.data()), (uint32_t) rez.size(), mask, image))
                << what;
            expectPixels(image, source, what + " (resource image)");
            image.free();

            ASSERT_TRUE(CelUtils::loadRezFileCelImage(
                reinterpret_cast<const std::byte*>(withOffsets.data()),
                (uint32_t) withOffsets.size(),
                mask | CelLoadFlagBits::HAS_OFFSETS,
                image))
                << what;
            expectPixels(image, source, what + " (with offsets)");
            EXPECT_EQ(image.offsetX, -7);
            EXPECT_EQ(image.offsetY, 300);
            image.free();

            CelImageArray images;
            ASSERT_TRUE(CelUtils::loadRezFileCelImages(
                reinterpret_cast<const std::byte*>(array.data()),
                (uint32_t) array.size(),
                mask | CelLoadFlagBits::HAS_OFFSETS,
                images))
                << what;
            ASSERT_EQ(images.numImages, 2u);
            expectPixels(images.getImage(0), source, what + " (array image 0)");
            expectPixels(images.getImage(1), source, what + " (array image 1)");
            EXPECT_EQ(images.getImage(1).offsetX, 5);
            EXPECT_EQ(images.getImage(1).offsetY, -1);
            images.free();
        }
    }
}

TEST(CelRoundTrip, GameDecoderReadsEveryVariant) {
    const std::vector<uint32_t> two = { color555(31, 0, 0), color555(0, 10, 31) };
    const std::vector<uint32_t> three = { color555(31, 31, 0), color555(2, 20, 4), color555(16, 16, 16) };

    std::vector<uint32_t> sixteen;
    for (uint32_t i = 0; i < 16; ++i) {
        sixteen.push_back(color555(i * 2, 31 - i, (i * 7) % 32));
    }

    // Colour 0 is opaque black, and the 200 pixel wide image uses it at column 195 of row 5, as
    // (195 + 5) % 200 is 0. With transparency present, fitsExactly therefore refuses its coded
    // unpacked variants.
    std::vector<uint32_t> many;
    for (uint32_t i = 0; i < 200; ++i) {
        many.push_back(color555(i % 32, (i / 4) % 32, (i * 3) % 32));
    }

    roundTrip(patternImage(96, 5, two, false), "2 colours");
    roundTrip(patternImage(31, 13, three, true), "3 colours and transparency");
    roundTrip(patternImage(23, 17, sixteen, false), "16 colours");
    roundTrip(patternImage(200, 9, many, true), "200 colours and transparency");
    roundTrip(patternImage(1, 1, two, false), "one pixel");

    // Rows as wide as the format allows; 64-pixel packets never cross into the next row
    roundTrip(patternImage(2048, 2, sixteen, true, true), "2048 wide");

    // A packed row can skip at most 1028 bytes (4100 at 8 and 16 bpp): 2048 alternating pixels at 4 bpp need more
    EXPECT_THROW(CelEncoder::encode(patternImage(2048, 2, two, false), { 4, true, true }), DiscWriter::WriterError);
    // The row that fails above needs 32 literals of 64 pixels, each 8 + 256 bits, which makes 1056
    // bytes. Unpacked rows carry no row header with a length to overflow, so the same picture
    // encodes.
    EXPECT_NO_THROW(CelEncoder::encode(patternImage(2048, 2, two, false), { 4, true, false }));
}

TEST(CelRoundTrip, SourceImagesOfTheConformanceSet) {
    ZORV_REQUIRE_FIXTURES("cel");

    for (const char* const pName : { "multi16_23x17.png", "two_96x5.png", "alpha_31x13.png" }) {
        roundTrip(PngReader::readRgba((TestSupport::fixturesDir() / "cel" / "src" / pName).string()), pName);
    }
}

// Reduced palettes: each decoded colour is the PLUT colour nearest to the source
TEST(CelRoundTrip, ReducedColorsStayClose) {
    // Red and blue change every two columns and green on every row, giving 32 * 16 = 512 distinct
    // colours, far more than the 16 entries a 4-bit index can reach.
    RgbaImage gradient{ 64, 16, {} };
    for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            gradient.pixels.push_back(color555(x / 2, y * 2, 31 - x / 2));
        }
    }

    const CelEncoder::EncodedCel cel = CelEncoder::encode(gradient, { 4, true, true });
    const Bytes rez = CelEncoder::makeResourceImage(cel);
    CelImage image;
    ASSERT_TRUE(CelUtils::loadRezFileCelImage(
        reinterpret_cast<const std::byte*>(rez.data()), (uint32_t) rez.size(), CelLoadFlagBits::NONE, image));

    for (size_t i = 0; i < gradient.pixels.size(); ++i) {
        const uint16_t source = CelEncoder::toRgb555(gradient.pixels[i]);
        const uint16_t decoded = image.pPixels[i];
        // The gradient is fully opaque, so colour reduction must not turn any pixel transparent.
        EXPECT_NE(decoded & 0x8000, 0);

        for (const int shift : { 10, 5, 0 }) {
            // Compares red, green and blue in 5-bit steps, with the mask dropping bit 15 from red.
            // A source channel of 20 may decode as anything from 14 to 26.
            EXPECT_LE(std::abs(((source >> shift) & 31) - ((decoded >> shift) & 31)), 6) << i;
        }
    }

    image.free();
}
