// SPDX-License-Identifier: GPL-2.0-or-later
#include "GoldenPicture.h"

#include "Base/PngWriter.h"
#include "discwriter/PngReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace TestSupport {
    namespace {
        // Compares drawn pixels with a stored PNG, or rewrites that PNG when the environment asks
        // for it. checkGolden checks the picture's size, takes one of those two paths and, on a
        // mismatch, writes the pictures that show it before failing the test. The mask is applied
        // to golden pixels only, because the top byte of an actual pixel has to count as a
        // difference.
        constexpr uint32_t RGB_MASK = 0x00FFFFFFu;

        std::string hexColor(const uint32_t pixel) {
            char text[16];
            // Pads to six digits but does not cut, so an undrawn pixel shows whole, as 0xDEADBEEF.
            std::snprintf(text, sizeof(text), "0x%06X", pixel);
            return text;
        }

        void writeFailurePictures(
            const std::string& name,
            const std::vector<uint32_t>& actual,
            const std::vector<uint32_t>& golden,
            const uint32_t width,
            const uint32_t height) {
            const std::filesystem::path dir = std::filesystem::path(ZORV_BINARY_DIR) / "golden-failures";
            std::filesystem::create_directories(dir);
            std::vector<uint32_t> diff(actual.size());

            for (size_t i = 0; i < actual.size(); ++i) {
                // The shift quarters each channel and the mask drops the bits that slid in from
                // the channel above: 0x00FF8040 becomes 0x003F2010.
                diff[i] = ((golden[i] & RGB_MASK) != actual[i]) ? RGB_MASK : ((actual[i] >> 2) & 0x003F3F3Fu);
            }

            const std::filesystem::path actualPath = dir / (name + ".actual.png");
            const std::filesystem::path diffPath = dir / (name + ".diff.png");
            // EXPECT lets the function go on when a write fails, so the caller still reports the
            // mismatch itself.
            EXPECT_TRUE(PngWriter::writeRgb(actualPath.string().c_str(), width, height, actual.data(), width));
            EXPECT_TRUE(PngWriter::writeRgb(diffPath.string().c_str(), width, height, diff.data(), width));
            std::printf(
                "golden picture %s differs: wrote %s and %s\n",
                name.c_str(),
                actualPath.string().c_str(),
                diffPath.string().c_str());
        }
    }

    bool goldenUpdateRequested() {
        const char* const pValue = std::getenv("ZORV_UPDATE_GOLDEN");
        // The null test must come first, as a std::string cannot be made from a null pointer.
        return pValue && (std::string(pValue) == "1");
    }

    std::filesystem::path goldenDir(const std::string& testFolder) {
        return std::filesystem::path(ZORV_SOURCE_DIR) / "tests" / testFolder / "golden";
    }

    void checkGolden(
        const std::filesystem::path& goldenDir,
        const std::string& name,
        const std::vector<uint32_t>& pixels,
        const uint32_t width,
        const uint32_t height) {
        ASSERT_EQ(pixels.size(), (size_t) width * height)
            << "the picture " << name << " is not " << width << " x " << height;
        const std::filesystem::path path = goldenDir / (name + ".png");

        if (goldenUpdateRequested()) {
            // This path returns without comparing, so a regenerating run accepts whatever was
            // drawn.
            std::filesystem::create_directories(goldenDir);
            ASSERT_TRUE(PngWriter::writeRgb(path.string().c_str(), width, height, pixels.data(), width))
                << "cannot write " << path;
            std::printf("ZORV_UPDATE_GOLDEN=1: rewrote %s\n", path.string().c_str());
            return;
        }

        ASSERT_TRUE(std::filesystem::exists(path))
            << "missing golden picture " << path << " (make it with ZORV_UPDATE_GOLDEN=1)";
        const CelEncoder::RgbaImage golden = PngReader::readRgba(path.string());
        // A golden picture of another size ends the check here, since the loop below indexes both
        // pictures by the actual one's count.
        ASSERT_EQ(golden.width, width) << path;
        ASSERT_EQ(golden.height, height) << path;

        uint32_t numDiffering = 0;
        size_t firstDiffering = 0;

        for (size_t i = 0; i < pixels.size(); ++i) {
            if ((golden.pixels[i] & RGB_MASK) != pixels[i]) {
                // Must run before the increment: the index is taken only while the count is still
                // zero.
                firstDiffering = (numDiffering == 0) ? i : firstDiffering;
                ++numDiffering;
            }
        }

        if (numDiffering == 0)
            return;

        writeFailurePictures(name, pixels, golden.pixels, width, height);
        // The index turns back into a position by the row width: 1000 at width 320 is x 40, y 3.
        ADD_FAILURE() << numDiffering << " pixels differ from " << path << "; the first at x " << firstDiffering % width
                      << ", y " << firstDiffering / width << ": " << hexColor(pixels[firstDiffering]) << " instead of "
                      << hexColor(golden.pixels[firstDiffering] & RGB_MASK);
    }
}
