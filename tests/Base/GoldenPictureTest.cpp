// SPDX-License-Identifier: GPL-2.0-or-later
// The golden-picture check of the test support: a match passes, a difference fails naming the first differing
// pixel and leaves the actual and difference pictures, a missing golden picture fails
#include "support/GoldenPicture.h"
#include "support/TestSupport.h"

#include "Base/PngWriter.h"
#include "discwriter/PngReader.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {
    constexpr uint32_t WIDTH = 3;
    constexpr uint32_t HEIGHT = 2;
    const std::vector<uint32_t> PICTURE = { 0x000000, 0x102030, 0xFFFFFF, 0x808080, 0x00FF00, 0x0000FF };

    // For EXPECT_FATAL_FAILURE, which takes no local variables
    std::filesystem::path gMissingDir;
}

TEST(GoldenPicture, MatchesFailsAndLeavesTheFailurePictures) {
    if (TestSupport::goldenUpdateRequested()) {
        GTEST_SKIP() << "ZORV_UPDATE_GOLDEN=1 rewrites instead of comparing";
    }

    const TestSupport::TempDir dir;
    ASSERT_TRUE(PngWriter::writeRgb((dir / "tiny.png").string().c_str(), WIDTH, HEIGHT, PICTURE.data(), WIDTH));
    TestSupport::checkGolden(dir.path(), "tiny", PICTURE, WIDTH, HEIGHT);

    // Pixel (2, 1) changed, and a pixel never drawn over the fill (top bits set) at (0, 1)
    std::vector<uint32_t> changed = PICTURE;
    changed[5] = 0x0000FE;
    changed[3] = 0xDE808080;
    const std::filesystem::path failures = std::filesystem::path(ZORV_BINARY_DIR) / "golden-failures";
    const std::string name = "golden_check_self_test";
    ASSERT_TRUE(PngWriter::writeRgb((dir / (name + ".png")).string().c_str(), WIDTH, HEIGHT, PICTURE.data(), WIDTH));
    EXPECT_NONFATAL_FAILURE(TestSupport::checkGolden(dir.path(), name, changed, WIDTH, HEIGHT), "2 pixels differ from");
    EXPECT_NONFATAL_FAILURE(
        TestSupport::checkGolden(dir.path(), name, changed, WIDTH, HEIGHT),
        "the first at x 0, y 1: 0xDE808080 instead of 0x808080");

    const CelEncoder::RgbaImage actual = PngReader::readRgba((failures / (name + ".actual.png")).string());
    const CelEncoder::RgbaImage diff = PngReader::readRgba((failures / (name + ".diff.png")).string());
    ASSERT_EQ(actual.pixels.size(), PICTURE.size());
    ASSERT_EQ(diff.pixels.size(), PICTURE.size());
    EXPECT_EQ(actual.pixels[5] & 0x00FFFFFFu, 0x0000FEu);
    for (size_t i = 0; i < PICTURE.size(); ++i) {
        const bool bDiffers = (i == 3) || (i == 5);
        EXPECT_EQ(diff.pixels[i] & 0x00FFFFFFu, bDiffers ? 0x00FFFFFFu : ((PICTURE[i] >> 2) & 0x003F3F3Fu)) << i;
    }
    std::filesystem::remove(failures / (name + ".actual.png"));
    std::filesystem::remove(failures / (name + ".diff.png"));

    gMissingDir = dir.path();
    EXPECT_FATAL_FAILURE(
        TestSupport::checkGolden(gMissingDir, "absent", PICTURE, WIDTH, HEIGHT), "missing golden picture");
}
