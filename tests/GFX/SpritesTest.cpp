// SPDX-License-Identifier: GPL-2.0-or-later
#include "GFX/Sprites.h"

#include "discwriter/CelEncoder.h"
#include "discwriter/RezFileWriter.h"
#include "support/GameDataFolder.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <unistd.h>

// Sprite resources laid out byte by byte here (the CEL images inside them come from the CEL
// encoder), so that the reader is checked against the format rather than against the sprite writer.
namespace {
    using DiscWriter::Bytes;

    // A coded CEL resource image of w x h pixels, all colour 'color' except pixel (1, 2), which is white
    Bytes celImage(const uint32_t w, const uint32_t h, const uint32_t color) {
        CelEncoder::RgbaImage image{ w, h, std::vector<uint32_t>((size_t) w * h, 0xFF000000u | color) };
        // The index is row 2 times the width plus column 1, so the image has to be at least 2 wide
        // and 3 high. In the 2 x 3 image used below this is index 5, the last pixel.
        image.pixels[2 * w + 1] = 0xFFFFFFFF;
        CelEncoder::Options options;
        options.bitsPerPixel = 4;
        return CelEncoder::makeResourceImage(CelEncoder::encode(image, options));
    }

    // A view is two signed 16-bit offsets, left then top, followed by the CEL image. The padding
    // keeps the next view on a multiple of 4, so its offset can be taken from the size of the
    // buffer.
    void appendView(Bytes& out, const int16_t left, const int16_t top, const Bytes& cel) {
        DiscWriter::appendU16(out, (uint16_t) left);
        DiscWriter::appendU16(out, (uint16_t) top);
        DiscWriter::appendBytes(out, cel);
        DiscWriter::padToMultiple(out, 4);
    }

    // Clears the sprite before decoding, so a null pFrames after a refusal means that the decoder
    // left no frames behind.
    bool decode(const Bytes& data, Sprite& sprite, std::string& error) {
        char buffer[256];
        sprite = Sprite{ nullptr, 0, 0 };
        const bool bOk = Sprites::decodeSprite((const std::byte*) data.data(), (uint32_t) data.size(), sprite, buffer);
        error = buffer;
        return bOk;
    }
}

TEST(Sprites, FramesViewsMirroringSharingAndTransposition) {
    // Four frames: 0 has eight views at 16 (0xC0000010); 1 is one mirrored view (bit 31);
    // 2 and 3 point at the views of frames 0 and 1 again and share their pixels
    const Bytes celA = celImage(20, 50, 0x3060A0);
    const Bytes celB = celImage(2, 3, 0xA06030);
    // Room for four frame words, filled in at the end because the offset of the second view is not
    // known yet. The first word's offset also tells the reader how many frames there are: 16 / 4 =
    // 4.
    Bytes data(16, 0);
    // Offsets in a view table count from the start of that table, not of the resource. Bit 31
    // mirrors a single view, here directions 1 and 7.
    const uint32_t viewWords[8] = { 0x40, 0x80000040, 0x40, 0x40, 0x40, 0x40, 0x40, 0x80000040 };
    for (const uint32_t word : viewWords) DiscWriter::appendU32(data, word);
    // The view table ends at 16 + 32 = 48; the zeros fill the gap up to 80, where the view words
    // point.
    DiscWriter::appendZeros(data, 80 - data.size());
    appendView(data, 3, -2, celA);    // The view at 16 + 0x40 = 80
    const uint32_t offsetB = (uint32_t) data.size();
    appendView(data, -5, 7, celB);
    // Bit 30 says that offset 16 holds a table of eight views. Bit 31 is set as well but mirrors
    // nothing here: with a table, the mirroring comes from the view words, and direction 0 is
    // expected unflipped.
    DiscWriter::putU32(data, 0, 0xC0000010);
    DiscWriter::putU32(data, 4, 0x80000000 | offsetB);
    DiscWriter::putU32(data, 8, 80);
    DiscWriter::putU32(data, 12, offsetB);

    Sprite sprite;
    std::string error;
    ASSERT_TRUE(decode(data, sprite, error)) << error;
    ASSERT_EQ(sprite.numFrames, 4u);

    // A 20 x 50 CEL is a view 50 columns wide and 20 rows high; CEL row y is view column y
    const SpriteFrameAngle& a0 = sprite.pFrames[0].angles[0];
    EXPECT_EQ(a0.width, 50u);
    EXPECT_EQ(a0.height, 20u);
    EXPECT_EQ(a0.leftOffset, 3);
    EXPECT_EQ(a0.topOffset, -2);
    EXPECT_EQ(a0.flipped, 0u);
    // Pixels are stored column by column, so the index is column * height + row = 2 * 20 + 1 = 41.
    // Bit 15 is set on opaque pixels, which makes white 0xFFFF.
    EXPECT_EQ(a0.pTexture[2 * 20 + 1], 0xFFFF);    // CEL pixel (1, 2): column 2, row 1
    EXPECT_EQ(a0.pTexture[2 * 20 + 2], (uint16_t) (0x8000 | CelEncoder::toRgb555(0xFF3060A0)));

    // A frame with a single view has it in all eight directions. Equal pTexture pointers show that
    // an image is decoded once per offset, while the flipped flag belongs to each reference:
    // frames 0 and 2 share pixels but not mirroring.
    for (uint32_t d = 0; d < 8; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(sprite.pFrames[0].angles[d].pTexture, a0.pTexture);
        EXPECT_EQ(sprite.pFrames[0].angles[d].flipped, (d == 1 || d == 7) ? 1u : 0u);
        EXPECT_EQ(sprite.pFrames[2].angles[d].pTexture, a0.pTexture);
        EXPECT_EQ(sprite.pFrames[2].angles[d].flipped, 0u);

        const SpriteFrameAngle& b = sprite.pFrames[1].angles[d];
        EXPECT_EQ(b.width, 3u);
        EXPECT_EQ(b.height, 2u);
        EXPECT_EQ(b.leftOffset, -5);
        EXPECT_EQ(b.topOffset, 7);
        EXPECT_EQ(b.flipped, 1u);
        EXPECT_EQ(sprite.pFrames[3].angles[d].pTexture, b.pTexture);
        EXPECT_EQ(sprite.pFrames[3].angles[d].flipped, 0u);
    }

    // Every shared image is freed once (the sanitizer build checks it)
    Sprites::freeSprite(sprite);
    EXPECT_EQ(sprite.pFrames, nullptr);
    EXPECT_EQ(sprite.numFrames, 0u);
}

// Each case breaks one rule of the format and expects part of the message for that rule, so a
// refusal for another reason fails too.
TEST(Sprites, DamagedResourcesAreRefusedWithTheReason) {
    const Bytes goodView = [] {
        Bytes v;
        appendView(v, 0, 0, celImage(4, 4, 0x808080));
        return v;
    }();

    // Puts the table words first and the remaining bytes right after them, so 'rest' starts at 4
    // times the number of words.
    auto withTable = [&](std::initializer_list<uint32_t> words, const Bytes& rest) {
        Bytes out;
        for (const uint32_t w : words) DiscWriter::appendU32(out, w);
        DiscWriter::appendBytes(out, rest);
        return out;
    };

    struct Case {
        const char* name;
        Bytes data;
        const char* reason;
    };
    // The numbers in the reasons follow from the tables. A first word of 0x100 claims 256 / 4 = 64
    // frames, and offset 2 leaves room for none. View offset 0x9000 counts from the table at 4,
    // giving 36868. 0xFFFFFFFC plus 4 wraps to 0 in 32 bits, and the refusal then comes from the
    // image, not from the range check. The 100 zero bytes start at 4; after 4 bytes of view
    // offsets the image is at 8 with 96 bytes left.
    const Case cases[] = {
        { "empty", {}, "too few for a frame table" },
        { "three bytes", { 0, 0, 0 }, "too few for a frame table" },
        { "no frames", withTable({ 0x40000002 }, goodView), "has no frames" },
        { "frame table past the end", withTable({ 0x100 }, goodView), "table of 64 frames runs past the end" },
        { "frame past the end", withTable({ 8, 0x1000 }, goodView), "view 0 of frame 1 is at offset 4096" },
        { "frame with no image bytes", withTable({ 4 }, { 0, 0, 0, 0 }), "view 0 of frame 0 is at offset 4" },
        { "view table past the end",
          withTable({ 0x40000004, 0, 0 }, {}),
          "view table of frame 0 (offset 4) runs past the end" },
        { "view past the end",
          withTable({ 0x40000004, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x9000 }, goodView),
          "view 7 of frame 0 is at offset 36868" },
        { "view offset wrapping to the start",
          withTable({ 0x40000004, 0x20, 0x20, 0x20, 0x20, 0xFFFFFFFC, 0x20, 0x20, 0x20 }, goodView),
          "does not decode" },
        { "image that does not decode",
          withTable({ 4 }, Bytes(100, 0)),
          "the image at offset 8 (96 bytes) does not decode" },
        { "image cut short", withTable({ 4 }, Bytes(goodView.begin(), goodView.begin() + 72)), "does not decode" },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite sprite;
        std::string error;
        EXPECT_FALSE(decode(c.data, sprite, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(sprite.pFrames, nullptr);
    }

    // The same frame table with a good view decodes
    Sprite sprite;
    std::string error;
    // Word 4 means one frame whose view follows directly, which shows that the refusals above come
    // from the damage and not from the helper.
    ASSERT_TRUE(decode(withTable({ 4 }, goodView), sprite, error)) << error;
    Sprites::freeSprite(sprite);
}

TEST(Sprites, LoadsOnFirstUseAndADamagedSpriteIsAFatalErrorNamingIt) {
    Bytes good;
    DiscWriter::appendU32(good, 4);
    appendView(good, 1, 2, celImage(6, 8, 0x204080));
    Bytes damaged = good;
    // Keeps the frame word, the view offsets and the first 32 bytes of the image, so the table is
    // still valid and the failure comes from decoding.
    damaged.resize(40);

    RezFileWriter::Builder rez;
    const uint32_t type = RezFileWriter::makeType("SPRT");
    rez.add(393, type, good);
    rez.add(394, type, damaged);
    TestSupport::GameDataFolder data(rez.build());
    Sprites::init();

    // get() hands out the entry without loading it; load() fills that same entry, so the two
    // addresses match below.
    EXPECT_EQ(Sprites::get(393)->pFrames, nullptr);
    const Sprite& sprite = Sprites::load(393);
    EXPECT_EQ(&sprite, Sprites::get(393));
    EXPECT_EQ(sprite.numFrames, 1u);
    EXPECT_EQ(sprite.resourceNum, 393u);
    // The 6 x 8 CEL becomes a view 8 columns wide, and the single view also serves direction 5.
    EXPECT_EQ(sprite.pFrames[0].angles[5].width, 8u);
    EXPECT_EQ(&Sprites::load(393), &sprite);
    const uint16_t* const pPixels = sprite.pFrames[0].angles[0].pTexture;
    EXPECT_EQ(Sprites::load(393).pFrames[0].angles[0].pTexture, pPixels);    // Not decoded again

    // The statement runs in a child process, so the exit does not end the tests and sprite 393
    // stays loaded here. The death test matches against stderr only, hence stdout is pointed there
    // first.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            Sprites::load(394);
        },
        ::testing::ExitedWithCode(1),
        "\\[FATAL ERROR\\] Failed to load a sprite used by the game! Sprite resource 394 is damaged: .*does not "
        "decode");

    // Empties the entries but leaves the table in place, so get() still works until shutdown().
    Sprites::freeAll();
    EXPECT_EQ(Sprites::get(393)->pFrames, nullptr);
    EXPECT_EQ(Sprites::get(393)->resourceNum, 0u);
    Sprites::shutdown();
}
