// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/GoldenPicture.h"

#include "Base/PngWriter.h"
#include "GFX/Video.h"
#include "discwriter/PngReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

void TestSupport::compareWithGolden(
    const std::string& folder,
    const std::string& name,
    const std::vector<uint32_t>& pixels) {
    const std::filesystem::path goldenDir = std::filesystem::path(ZORV_SOURCE_DIR) / "tests" / folder / "golden";
    const std::filesystem::path path = goldenDir / (name + ".png");

    if (std::getenv("ZORV_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(goldenDir);
        ASSERT_TRUE(PngWriter::writeRgb(
            path.string().c_str(), Video::gScreenWidth, Video::gScreenHeight, pixels.data(), Video::gScreenWidth));
        return;
    }

    ASSERT_TRUE(std::filesystem::exists(path))
        << "missing golden picture " << path << " (make it with ZORV_UPDATE_GOLDEN=1)";
    const CelEncoder::RgbaImage golden = PngReader::readRgba(path.string());
    ASSERT_EQ(golden.width, Video::gScreenWidth);
    ASSERT_EQ(golden.height, Video::gScreenHeight);

    uint32_t numDiffering = 0;
    size_t firstDiffering = 0;

    for (size_t i = 0; i < pixels.size(); ++i) {
        if ((golden.pixels[i] & 0x00FFFFFFu) != pixels[i]) {
            firstDiffering = (numDiffering == 0) ? i : firstDiffering;
            numDiffering += 1;
        }
    }

    EXPECT_EQ(numDiffering, 0u) << "pixels differ from " << path << ", the first at x "
                                << firstDiffering % Video::gScreenWidth << ", y "
                                << firstDiffering / Video::gScreenWidth;
}
