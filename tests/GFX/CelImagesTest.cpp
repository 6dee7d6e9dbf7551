// SPDX-License-Identifier: GPL-2.0-or-later
#include "GFX/CelImages.h"
#include "Data/Resources.h"

#include "support/DiscBytes.h"
#include "support/GameDataFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {
    // A 2 x 1 unpacked 16-bit resource image with the pixels 0x0000, 'pixel'
    std::vector<uint8_t> makeImage(uint8_t pixel) {
        std::vector<uint8_t> image(72, 0);
        DiscBytes::putBE32(image, 52, 6);
        DiscBytes::putBE32(image, 56, 1);
        DiscBytes::putBE32(image, 8, 56);
        // The pixels are the last four bytes, high byte first, so this is the low half of the
        // second one: 9 gives 0x0009.
        image[71] = pixel;
        return image;
    }

    // Resources 3 (one image), 4 (an array of two), 5 (not an image) in one group
    std::vector<uint8_t> makeRezFile() {
        std::vector<uint8_t> array(8, 0);
        // Offsets count from the start of the array: the first image follows the 8-byte table, the
        // second starts 72 bytes later, at 80.
        DiscBytes::putBE32(array, 0, 8);
        DiscBytes::putBE32(array, 4, 8 + 72);
        for (uint8_t p : { 1, 2 }) {
            const auto image = makeImage(p);
            array.insert(array.end(), image.begin(), image.end());
        }
        const std::vector<std::vector<uint8_t>> resources = { makeImage(9), array, { 1, 2, 3 } };

        std::vector<uint8_t> file = { 'B', 'R', 'G', 'R', 0, 0, 0, 1 };
        // The vector holds only 8 bytes here, so these writes rely on putBE32 extending it.
        DiscBytes::putBE32(file, 8, 12 + 12 * (uint32_t) resources.size());
        DiscBytes::putBE32(file, 12, 0x43454C20);
        DiscBytes::putBE32(file, 16, 3);
        DiscBytes::putBE32(file, 20, (uint32_t) resources.size());
        // Data starts after the three 12-byte entries, at 24 + 36 = 60. Sizes of 72, 152 and 3
        // give offsets 60, 132 and 284, which hold only if the resources are appended below in the
        // same order and without gaps.
        uint32_t dataOffset = 24 + 12 * (uint32_t) resources.size();
        for (size_t i = 0; i < resources.size(); ++i) {
            DiscBytes::putBE32(file, 24 + 12 * i, dataOffset);
            DiscBytes::putBE32(file, 28 + 12 * i, (uint32_t) resources[i].size());
            DiscBytes::putBE32(file, 32 + 12 * i, 0);
            dataOffset += (uint32_t) resources[i].size();
        }
        for (const auto& r : resources) {
            file.insert(file.end(), r.begin(), r.end());
        }
        return file;
    }

    class CelImagesTest : public ::testing::Test {
    protected:
        // Constructed before SetUp and destroyed after TearDown, so the data is there from init to
        // shutdown.
        TestSupport::GameDataFolder mData{ makeRezFile() };

        void SetUp() override {
            CelImages::init();
        }

        void TearDown() override {
            CelImages::shutdown();
        }
    };
}

TEST_F(CelImagesTest, LoadsOnceAndKeepsTheFirstFlags) {
    EXPECT_EQ(CelImages::getImage(3), nullptr);
    const CelImage& image = CelImages::loadImage(3, CelLoadFlagBits::MASKED);
    EXPECT_EQ(image.pPixels[0], 0x0000);
    // MASKED sets the top bit of the non-zero pixel, 0x0009 to 0x8009, and leaves the zero pixel
    // alone.
    EXPECT_EQ(image.pPixels[1], 0x8009);
    EXPECT_EQ(Resources::getData(3), nullptr);    // The raw resource is dropped after decoding

    CelImages::releaseImages(3);
    // Releasing keeps the decoded image: the same address comes back, still masked although NONE
    // is asked for now.
    EXPECT_EQ(&CelImages::loadImage(3, CelLoadFlagBits::NONE), &image);
    EXPECT_EQ(CelImages::loadImage(3, CelLoadFlagBits::NONE).pPixels[1], 0x8009);
    const CelImageArray& asArray = CelImages::loadImages(3, CelLoadFlagBits::NONE);
    EXPECT_EQ(asArray.numImages, 1u);
    EXPECT_EQ(&asArray.getImage(0), &image);
    EXPECT_EQ(CelImages::getImage(3), &image);

    const CelImageArray& array = CelImages::loadImages(4, CelLoadFlagBits::NONE);
    ASSERT_EQ(array.numImages, 2u);
    EXPECT_EQ(array.getImage(1).pPixels[1], 0x0002);
    EXPECT_EQ(&CelImages::loadImage(4, CelLoadFlagBits::MASKED), &array.getImage(0));
    EXPECT_EQ(CelImages::getImages(4), &array);

    CelImages::freeImages(4);
    EXPECT_EQ(CelImages::getImage(4), nullptr);
    CelImages::freeImages(1000);
    EXPECT_EQ(CelImages::getImages(6), nullptr);
    EXPECT_EQ(CelImages::getImage(6), nullptr);

    CelImages::freeAll();
    EXPECT_EQ(CelImages::getImage(3), nullptr);
    // Non-null here means only that the number is in range (3 to 5), as resource 5 was never
    // loaded.
    EXPECT_NE(CelImages::getImages(5), nullptr);
}

// The threadsafe style runs the test program afresh for each EXPECT_EXIT, so the fixture is set up
// again in the child and its exit does not end this process.
TEST_F(CelImagesTest, FailuresAreFatal) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // EXPECT_EXIT matches its pattern against stderr alone, so stdout is pointed there to catch
    // messages printed to it.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            CelImages::loadImage(6, 0);
        },
        ::testing::ExitedWithCode(1),
        "\\[FATAL ERROR\\] Invalid resource number '6': unable to load this resource!");
    // Resource 5 exists but is three bytes long, so decoding fails rather than the lookup.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            CelImages::loadImages(5, 0);
        },
        ::testing::ExitedWithCode(1),
        "\\[FATAL ERROR\\] Failed to load a CEL format image used by the game!");

    // The message names the resource and what is wrong with it
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            CelImages::loadImage(5, 0);
        },
        ::testing::ExitedWithCode(1),
        "The image in resource 5 of the resource file cannot be decoded: it is too short to hold a CEL control "
        "block and pixels\\.");
    // The pattern need match only part of the output, so the same call as in the second check can
    // be tested for a different message.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            CelImages::loadImages(5, 0);
        },
        ::testing::ExitedWithCode(1),
        "The image array in resource 5 of the resource file cannot be decoded: it is too short to hold an image "
        "array\\.");
}
