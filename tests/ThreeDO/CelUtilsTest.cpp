// SPDX-License-Identifier: GPL-2.0-or-later
#include "ThreeDO/CelUtils.h"

#include "Base/Endian.h"
#include "Base/Finally.h"
#include "support/DiscBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {
    using DiscBytes::readBE16File;
    using TestSupport::readFileBytes;

    // An image without pixels gives an empty list, so failed decodes can be compared too. The cast
    // makes the product of width and height a size_t.
    std::vector<uint16_t> pixelsOf(const CelImage& image) {
        if (!image.pPixels) {
            return {};
        }
        return std::vector<uint16_t>(image.pPixels, image.pPixels + (size_t) image.width * image.height);
    }

    const std::byte* asBytes(const std::vector<uint8_t>& v) {
        return reinterpret_cast<const std::byte*>(v.data());
    }

    // Writes bit fields most significant bit first
    struct BitWriter {
        // The last byte is the one being filled, and numBits % 8 tells how many of its bits are
        // taken.
        std::vector<uint8_t> bytes;
        uint32_t numBits = 0;

        // A byte is added only when a bit needs it, so a field may straddle two bytes and no empty
        // byte trails behind. For example, put(3, 2).put(3, 6) gives the bits 11 000011, the byte
        // 0xC3.
        BitWriter& put(uint32_t value, uint32_t bits) {
            for (uint32_t i = bits; i > 0; --i) {
                if (numBits % 8 == 0) {
                    bytes.push_back(0);
                }
                if ((value >> (i - 1)) & 1) {
                    bytes.back() |= (uint8_t) (0x80 >> (numBits % 8));
                }
                ++numBits;
            }
            return *this;
        }

        // Fills up with zero bits to a size counted from the start of the data, not of the row,
        // and moves the write position there so the next field starts a new byte. A size below
        // what has been written would cut data off.
        BitWriter& padTo(size_t numBytes) {
            bytes.resize(numBytes, 0);
            numBits = (uint32_t) numBytes * 8;
            return *this;
        }
    };

    // A control block with its words stored big-endian
    CelControlBlock makeCCB(uint32_t flags, uint32_t mode, uint32_t width, uint32_t height) {
        CelControlBlock ccb = {};
        ccb.flags = Endian::hostToBig(flags);
        // Height and width are stored less one, the height above the six low bits that hold the
        // mode. A 6 x 2 image at 4 bits gives pre0 = (1 << 6) | 3 = 67 and pre1 = 5. Neither size
        // may be 0 here, as the subtraction would wrap.
        ccb.pre0 = Endian::hostToBig(((height - 1) << 6) | mode);
        ccb.pre1 = Endian::hostToBig(width - 1);
        return ccb;
    }

    // The decoder takes the colour table in big-endian order, so the tests can write their colours
    // as plain numbers.
    std::vector<uint16_t> bePLUT(std::initializer_list<uint16_t> colors) {
        std::vector<uint16_t> plut;
        for (uint16_t c : colors) {
            plut.push_back(Endian::hostToBig(c));
        }
        return plut;
    }

    struct Decoded {
        bool bOk;
        std::vector<uint16_t> pixels;
    };

    // Pass null for an image without a colour table. The data size is given in bytes but the table
    // size in entries. The pixels are copied out before the image is freed, and every decode also
    // checks that pixels exist exactly when it succeeded.
    Decoded decode(const CelControlBlock& ccb, const std::vector<uint8_t>& data, const std::vector<uint16_t>* pPLUT) {
        CelImage image;
        const bool bOk = CelUtils::decodeCelImage(
            ccb,
            asBytes(data),
            (uint32_t) data.size(),
            pPLUT ? pPLUT->data() : nullptr,
            pPLUT ? (uint32_t) pPLUT->size() : 0,
            image);
        Decoded out = { bOk, pixelsOf(image) };
        EXPECT_EQ(bOk, image.pPixels != nullptr);
        image.free();
        return out;
    }

    constexpr uint32_t PACKED = CelUtils::CCB_FLAG_PACKED;
    // Values for the mode field that makeCCB puts in the low bits of pre0.
    constexpr uint32_t MODE_4BPP = 3, MODE_8BPP = 5, MODE_16BPP = 6;
}

// Every CEL file, resource image and image array of the conformance set
TEST(CelUtils, ConformanceCelFiles) {
    ZORV_REQUIRE_FIXTURES("cel");
    const auto dir = TestSupport::fixturesDir() / "cel";
    std::ifstream manifestIn(dir / "manifest.json");
    const nlohmann::json manifest = nlohmann::json::parse(manifestIn);

    for (const nlohmann::json& c : manifest["cel_files"]) {
        SCOPED_TRACE(c["file"].get<std::string>());
        const std::vector<uint8_t> data = readFileBytes(dir / c["file"].get<std::string>());
        CelImage image;
        const bool bOk = CelUtils::loadCelFileCelImage(asBytes(data), (uint32_t) data.size(), image);
        // Set up before the checks, because a failed ASSERT leaves the function at once and would
        // otherwise skip the free.
        auto freeImage = finally([&]() { image.free(); });

        if (c["result"] == "ok") {
            ASSERT_TRUE(bOk);
            EXPECT_EQ(image.width, c["width"].get<uint16_t>());
            EXPECT_EQ(image.height, c["height"].get<uint16_t>());
            EXPECT_EQ(pixelsOf(image), readBE16File(dir / c["expected"].get<std::string>()));
        } else if (c["result"] == "reject") {
            EXPECT_FALSE(bOk);
            EXPECT_EQ(image.pPixels, nullptr);
        } else {
            // Left open by the format (an index past the PLUT): here it fails, without reading past the data
            EXPECT_FALSE(bOk);
        }
    }
}

TEST(CelUtils, ConformanceResourceImages) {
    ZORV_REQUIRE_FIXTURES("cel");
    const auto dir = TestSupport::fixturesDir() / "cel";
    std::ifstream manifestIn(dir / "manifest.json");
    const nlohmann::json manifest = nlohmann::json::parse(manifestIn);

    for (const nlohmann::json& c : manifest["resource_images"]) {
        SCOPED_TRACE(c["file"].get<std::string>());
        const std::vector<uint8_t> data = readFileBytes(dir / c["file"].get<std::string>());
        CelImage image;
        ASSERT_TRUE(
            CelUtils::
                loadRezFileCelImage(asBytes(data), (uint32_t) data.size(), c["load_flags"].get<uint32_t>(), image));
        auto freeImage = finally([&]() { image.free(); });
        EXPECT_EQ(image.width, c["width"].get<uint16_t>());
        EXPECT_EQ(image.height, c["height"].get<uint16_t>());
        EXPECT_EQ(image.offsetX, c["offsetX"].get<int16_t>());
        EXPECT_EQ(image.offsetY, c["offsetY"].get<int16_t>());
        EXPECT_EQ(pixelsOf(image), readBE16File(dir / c["expected"].get<std::string>()));
    }

    for (const nlohmann::json& c : manifest["resource_image_arrays"]) {
        SCOPED_TRACE(c["file"].get<std::string>());
        const std::vector<uint8_t> data = readFileBytes(dir / c["file"].get<std::string>());
        CelImageArray images;
        const uint32_t loadFlags = c["load_flags"].get<uint32_t>();
        ASSERT_TRUE(CelUtils::loadRezFileCelImages(asBytes(data), (uint32_t) data.size(), loadFlags, images));
        auto freeImages = finally([&]() { images.free(); });
        // Must hold before the loop below, which passes indexes from the manifest to getImage.
        ASSERT_EQ(images.numImages, c["numImages"].get<uint32_t>());
        EXPECT_EQ(images.loadFlags, loadFlags);

        for (const nlohmann::json& e : c["images"]) {
            const CelImage& image = images.getImage(e["index"].get<uint32_t>());
            EXPECT_EQ(image.width, e["width"].get<uint16_t>());
            EXPECT_EQ(image.height, e["height"].get<uint16_t>());
            EXPECT_EQ(image.offsetX, e["offsetX"].get<int16_t>());
            EXPECT_EQ(image.offsetY, e["offsetY"].get<int16_t>());
            EXPECT_EQ(pixelsOf(image), readBE16File(dir / e["expected"].get<std::string>()));
        }
    }
}

TEST(CelUtils, PackedRows) {
    const std::vector<uint16_t> plut = bePLUT({ 0x0000, 0x7C00, 0x03E0, 0x001F });

    // Row 0: header 2 (next row at 16), REPEAT 4 x index 1, END. Row 1: header 0
    // (8 bytes), LITERAL 2: indexes 2, 3, then the row runs out of bytes.
    BitWriter bits;
    // A row header counts 4-byte words less two: 2 means (2 + 2) * 4 = 16 bytes and 0 means 8.
    // Packets start with a 2-bit type, 0 for END, 1 for LITERAL, 2 for TRANSPARENT and 3 for
    // REPEAT, and a 6-bit count less one, so 3 stands for 4 pixels.
    bits.put(2, 8).put(3, 2).put(3, 6).put(1, 4).put(0, 2).padTo(16);
    bits.put(0, 8).put(1, 2).put(1, 6).put(2, 4).put(3, 4).padTo(24);
    const Decoded coded = decode(makeCCB(PACKED, MODE_4BPP, 6, 2), bits.bytes, &plut);
    ASSERT_TRUE(coded.bOk);
    // Colours from the table gain the opaque bit 0x8000, so 0x7C00 becomes 0xFC00. Pixels that no
    // packet covers stay 0.
    EXPECT_EQ(
        coded.pixels, (std::vector<uint16_t>{ 0xFC00, 0xFC00, 0xFC00, 0xFC00, 0, 0, 0x83E0, 0x801F, 0, 0, 0, 0 }));

    // 16 bpp: header has 10 significant bits; literal pixels get the opaque bit;
    // a run past the row's end is cut there; TRANSPARENT writes zeros
    BitWriter direct;
    // The six high bits of this header are set and must be ignored; the low ten give 1, a row of
    // 12 bytes. One transparent pixel comes first, so of the three literals only two fit in the
    // 3-pixel row and 0x7FFF is dropped.
    direct.put(0xFC00 | 1, 16)
        .put(2, 2)
        .put(0, 6)
        .put(1, 2)
        .put(2, 6)
        .put(0x1234, 16)
        .put(0x0001, 16)
        .put(0x7FFF, 16)
        .padTo(12);
    // The second row starts at byte 12 and takes 8 bytes: one repeated pixel 0x0421, then END,
    // which leaves the last two pixels 0.
    direct.put(0, 16).put(3, 2).put(0, 6).put(0x0421, 16).put(0, 2).padTo(20);
    const Decoded packed16 = decode(makeCCB(PACKED, MODE_16BPP, 3, 2), direct.bytes, nullptr);
    ASSERT_TRUE(packed16.bOk);
    EXPECT_EQ(packed16.pixels, (std::vector<uint16_t>{ 0, 0x9234, 0x8001, 0x8421, 0, 0 }));
}

TEST(CelUtils, UnpackedRowAlignment) {
    // Three 16-bit pixels take 6 bytes, and each row is padded to 8. The 0xEE bytes are that
    // padding and must not show up as pixels.
    const std::vector<uint8_t> aligned = { 0x12, 0x34, 0x00, 0x01, 0x80, 0x00, 0xEE, 0xEE,
                                           0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0xEE, 0xEE };
    const Decoded a = decode(makeCCB(0, MODE_16BPP, 3, 2), aligned, nullptr);
    ASSERT_TRUE(a.bOk);
    // Unlike the packed literals above, unpacked 16-bit pixels keep their top bit as stored, so
    // 0x1234 stays 0x1234.
    EXPECT_EQ(a.pixels, (std::vector<uint16_t>{ 0x1234, 0x0001, 0x8000, 2, 3, 4 }));

    // 12 bytes are too few for two padded rows but exactly enough for two rows of 6, so the rows
    // are read back to back. The second then starts at byte 6 and takes the former padding as its
    // first pixel.
    const std::vector<uint8_t> tight(aligned.begin(), aligned.begin() + 12);
    const Decoded t = decode(makeCCB(0, MODE_16BPP, 3, 2), tight, nullptr);
    ASSERT_TRUE(t.bOk);
    EXPECT_EQ(t.pixels, (std::vector<uint16_t>{ 0x1234, 0x0001, 0x8000, 0xEEEE, 0x0002, 0x0003 }));

    // Indexed unpacked pixels are opaque PLUT colours
    const std::vector<uint16_t> plut = bePLUT({ 0x0001, 0x0002 });
    const Decoded i = decode(makeCCB(0, MODE_8BPP, 2, 1), { 1, 0 }, &plut);
    EXPECT_EQ(i.pixels, (std::vector<uint16_t>{ 0x8002, 0x8001 }));
}

// Data that must fail the decode without reading outside the buffers
TEST(CelUtils, RejectedPixelData) {
    const std::vector<uint16_t> plut = bePLUT({ 0x7C00, 0x03E0 });
    const std::vector<uint8_t> someBytes(64, 0x11);
    BitWriter tooLong;
    // A transparent packet of 64 pixels. A run that merely starts too late in the row is cut, as
    // in PackedRows, but this one is longer than the whole 50-pixel row and must fail.
    tooLong.put(0, 8).put(2, 2).put(63, 6).padTo(8);
    BitWriter badIndex;
    // Repeats index 2 once, while the table holds only indexes 0 and 1.
    badIndex.put(0, 8).put(3, 2).put(0, 6).put(2, 4).padTo(8);

    struct Case {
        const char* name;
        CelControlBlock ccb;
        std::vector<uint8_t> data;
        const std::vector<uint16_t>* pPLUT;
    };
    // Sizes worth knowing: 33 pixels of 16 bits need 66 bytes and only 64 are given. For the
    // packed rows, the bytes 0x11 0x11 read as a header of 273, so the next row would start at
    // byte 1100.
    const std::vector<Case> cases = {
        { "64-pixel packet in a 50-pixel row", makeCCB(PACKED, MODE_4BPP, 50, 1), tooLong.bytes, &plut },
        { "index past the PLUT", makeCCB(PACKED, MODE_4BPP, 4, 1), badIndex.bytes, &plut },
        { "unpacked index past the PLUT", makeCCB(0, MODE_4BPP, 4, 1), { 0x01, 0x23 }, &plut },
        { "mode 0", makeCCB(0, 0, 4, 1), someBytes, &plut },
        { "mode 7", makeCCB(0, 7, 4, 1), someBytes, &plut },
        { "8-bit direct colour", makeCCB(CelUtils::CCB_FLAG_LINEAR, MODE_8BPP, 4, 1), someBytes, &plut },
        { "coded without PLUT", makeCCB(0, MODE_4BPP, 4, 1), someBytes, nullptr },
        { "unpacked data runs out", makeCCB(0, MODE_16BPP, 33, 1), someBytes, nullptr },
        { "packed rows run out", makeCCB(PACKED, MODE_16BPP, 4, 40), someBytes, nullptr },
        { "empty data", makeCCB(PACKED, MODE_16BPP, 4, 1), {}, nullptr },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(decode(c.ccb, c.data, c.pPLUT).bOk);
    }
}

TEST(CelUtils, MaskedTurnsBlackTransparent) {
    // Only the low 15 bits decide: if they are 0 the pixel becomes 0, even when its top bit was
    // set, and otherwise the top bit is set. So 0x8000 turns into 0 and 0x0001 into 0x8001.
    uint16_t pixels[] = { 0x8000, 0x0000, 0x0001, 0x7FFF, 0x8421 };
    CelImage image;
    image.width = 5;
    image.height = 1;
    // The image only borrows the local array, so it must not be freed.
    image.pPixels = pixels;
    CelUtils::transformMaskedImageToImageWithAlpha(image);
    EXPECT_EQ(std::vector<uint16_t>(pixels, pixels + 5), (std::vector<uint16_t>{ 0, 0, 0x8001, 0xFFFF, 0x8421 }));
}

TEST(CelUtils, ResourceContainers) {
    // A 2 x 1 unpacked 16-bit resource image: control block, pixels at sourcePtr + 12 = 68
    std::vector<uint8_t> image(68, 0);
    // Bytes 52 and 56 hold the same two words as in makeCCB. A height of 1 adds nothing to the
    // mode, and a width of 2 is stored as 1.
    DiscBytes::putBE32(image, 52, MODE_16BPP);
    DiscBytes::putBE32(image, 56, 1);
    DiscBytes::putBE32(image, 8, 56);
    image.insert(image.end(), { 0x00, 0x00, 0x00, 0x05 });

    CelImage single;
    ASSERT_TRUE(
        CelUtils::loadRezFileCelImage(asBytes(image), (uint32_t) image.size(), CelLoadFlagBits::MASKED, single));
    // MASKED makes 0x0005 opaque as 0x8005 and leaves black at 0. The array further down is loaded
    // without that flag and keeps 0x0005.
    EXPECT_EQ(pixelsOf(single), (std::vector<uint16_t>{ 0x0000, 0x8005 }));
    single.free();

    // An array whose first offset is 8 holds two images, each with its offset header
    std::vector<uint8_t> array(8, 0);
    DiscBytes::putBE32(array, 0, 8);
    // The first offset is also the size of the table, so 8 bytes mean two entries. The second
    // image follows the first one's 4-byte offset header and 72 bytes, at 84.
    DiscBytes::putBE32(array, 4, 8 + 4 + (uint32_t) image.size());
    // Signed 16-bit big-endian x and y: 0xFFFE is -2 and 0x0003 is 3.
    array.insert(array.end(), { 0xFF, 0xFE, 0x00, 0x03 });
    array.insert(array.end(), image.begin(), image.end());
    array.insert(array.end(), { 0x00, 0x07, 0x80, 0x00 });
    array.insert(array.end(), image.begin(), image.end());

    CelImageArray images;
    ASSERT_TRUE(
        CelUtils::loadRezFileCelImages(asBytes(array), (uint32_t) array.size(), CelLoadFlagBits::HAS_OFFSETS, images));
    ASSERT_EQ(images.numImages, 2u);
    EXPECT_EQ(images.getImage(0).offsetX, -2);
    EXPECT_EQ(images.getImage(0).offsetY, 3);
    EXPECT_EQ(images.getImage(1).offsetX, 7);
    EXPECT_EQ(images.getImage(1).offsetY, -32768);
    EXPECT_EQ(pixelsOf(images.getImage(1)), (std::vector<uint16_t>{ 0x0000, 0x0005 }));
    images.free();

    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        CelLoadFlags flags;
        bool bArray;
        const char* pProblem;    // What the failure says
    };
    std::vector<uint8_t> pixelsPastEnd = image;
    // Places the pixels at 60 + 12 = 72, exactly the size of the data, so not one byte is left for
    // them.
    DiscBytes::putBE32(pixelsPastEnd, 8, 60);
    std::vector<uint8_t> badSecondOffset = array;
    // Offset 4 lies inside the table itself and before the first image.
    DiscBytes::putBE32(badSecondOffset, 4, 4);
    std::vector<uint8_t> tableTooBig = array;
    // The first offset now equals the size of the whole array, 160 bytes, so the table would leave
    // no room for an image.
    DiscBytes::putBE32(tableTooBig, 0, (uint32_t) array.size());
    std::vector<uint8_t> noPlutRoom = image;
    // In this mode the pixels are indexes and need a colour table, which would have to lie between
    // the control block and the pixels.
    DiscBytes::putBE32(noPlutRoom, 52, MODE_8BPP);
    DiscBytes::putBE32(noPlutRoom, 8, 40);    // Pixels at 52: nothing between byte 60 and them

    const std::vector<Case> cases = {
        { "control block only",
          std::vector<uint8_t>(image.begin(), image.begin() + 68),
          0,
          false,
          "it is too short to hold a CEL control block and pixels" },
        { "offset header only",
          { 0, 1, 0, 2 },
          CelLoadFlagBits::HAS_OFFSETS,
          false,
          "it is too short to hold its drawing offsets" },
        { "pixels past the end", pixelsPastEnd, 0, false, "its control block places the pixels past its end" },
        { "PLUT with no room", noPlutRoom, 0, false, "its pixel data is damaged" },
        { "array of 4 bytes", { 0, 0, 0, 4 }, 0, true, "it is too short to hold an image array" },
        { "array offsets out of order",
          badSecondOffset,
          CelLoadFlagBits::HAS_OFFSETS,
          true,
          "image 1 of 2: its table places it outside the array" },
        { "offset table past the end", tableTooBig, 0, true, "its table of images runs past its end" },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;

        if (c.bArray) {
            CelImageArray out;
            EXPECT_FALSE(
                CelUtils::loadRezFileCelImages(asBytes(c.data), (uint32_t) c.data.size(), c.flags, out, &problem));
            // A failed load must leave the result empty, with nothing for the caller to free.
            EXPECT_EQ(out.pImages, nullptr);
            EXPECT_EQ(out.numImages, 0u);
        } else {
            CelImage out;
            EXPECT_FALSE(
                CelUtils::loadRezFileCelImage(asBytes(c.data), (uint32_t) c.data.size(), c.flags, out, &problem));
            EXPECT_EQ(out.pPixels, nullptr);
        }

        // Matches only the start of the message, so further detail may follow the expected words.
        EXPECT_EQ(problem.rfind(c.pProblem, 0), 0u) << problem;
    }

    // An offset table with no entries is an empty array
    CelImageArray empty;
    // A first offset of 3 is less than one 4-byte entry, which makes zero images. The fifth byte
    // is needed, since the 4-byte array above is refused as too short.
    const std::vector<uint8_t> emptyArray = { 0, 0, 0, 3, 9 };
    EXPECT_TRUE(CelUtils::loadRezFileCelImages(asBytes(emptyArray), 5, 0, empty));
    EXPECT_EQ(empty.numImages, 0u);
    empty.free();
}

TEST(CelUtils, CelFileChunks) {
    // CCB (80 bytes), PLUT with two entries, PDAT: a 2 x 1 coded unpacked 8-bit image
    std::vector<uint8_t> file = { 'C', 'C', 'B', ' ' };
    // A chunk's size includes its 8-byte name and size, so the next chunk starts this many bytes
    // further on.
    DiscBytes::putBE32(file, 4, 80);
    file.resize(80, 0);
    // The control block starts 12 bytes into the chunk, so its fields sit at 12 plus the offsets
    // used for resource images.
    DiscBytes::putBE32(file, 12 + 52, MODE_8BPP);
    DiscBytes::putBE32(file, 12 + 56, 1);
    // 16 bytes: the chunk header, the number of entries and two 16-bit colours.
    file.insert(file.end(), { 'P', 'L', 'U', 'T', 0, 0, 0, 16, 0, 0, 0, 2, 0x7C, 0x00, 0x00, 0x1F });
    file.insert(file.end(), { 'P', 'D', 'A', 'T', 0, 0, 0, 16, 1, 0, 0, 0, 0, 0, 0, 0 });

    CelImage image;
    ASSERT_TRUE(CelUtils::loadCelFileCelImage(asBytes(file), (uint32_t) file.size(), image));
    // The data holds index 1 and then index 0, so the second colour comes first.
    EXPECT_EQ(pixelsOf(image), (std::vector<uint16_t>{ 0x801F, 0xFC00 }));
    image.free();

    std::vector<uint8_t> trailing = file;
    // Five bytes are too few for another chunk header.
    trailing.insert(trailing.end(), { 'X', 'X', 'X', 'X', 0 });
    std::vector<uint8_t> smallCCB = file;
    DiscBytes::putBE32(smallCCB, 4, 79);
    std::vector<uint8_t> zeroChunk = file;
    // Stepping on by a size of 0 would stay on the same chunk for ever, so it has to be refused.
    DiscBytes::putBE32(zeroChunk, 80 + 4, 0);
    std::vector<uint8_t> noPDAT(file.begin(), file.begin() + 96);
    std::vector<uint8_t> oversized = file;
    // The pixel chunk starts at byte 96 with 16 bytes left in the file, so 17 reaches one byte too
    // far.
    DiscBytes::putBE32(oversized, 96 + 4, 17);
    std::vector<uint8_t> shortPLUT = file;    // Entries cut off by the chunk size: index 1 is outside
    // With 14 bytes the chunk has room for the count and one colour, though the count still says
    // two. Bytes 94 and 95 are removed as well, so that the pixel chunk follows directly and only
    // the table is at fault.
    DiscBytes::putBE32(shortPLUT, 80 + 4, 14);
    shortPLUT.erase(shortPLUT.begin() + 94, shortPLUT.begin() + 96);

    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        { "5 bytes left over", trailing },
        { "CCB chunk under 80 bytes", smallCCB },
        { "chunk size 0", zeroChunk },
        { "no PDAT", noPDAT },
        { "chunk larger than the file", oversized },
        { "PLUT shorter than its indexes", shortPLUT },
        { "empty file", {} },
    };

    for (const auto& [name, data] : cases) {
        SCOPED_TRACE(name);
        CelImage out;
        EXPECT_FALSE(CelUtils::loadCelFileCelImage(asBytes(data), (uint32_t) data.size(), out));
        EXPECT_EQ(out.pPixels, nullptr);
    }
}
