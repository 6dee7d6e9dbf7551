#include "RenderScene.h"

#include "Base/PngWriter.h"
#include "demo/DemoDisc.h"
#include "demo/DemoMaps.h"
#include "discwriter/PngReader.h"
#include "GFX/Renderer.h"
#include "GFX/Textures.h"
#include "GFX/Video.h"
#include "UI/MapViewer.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Views of the demo maps compared pixel for pixel with the pictures in tests/GFX/golden, so that
// any change to what the renderer draws is noticed. After an intended change, regenerate them
// with ZORV_UPDATE_GOLDEN=1 (exactly) in the environment and look at the new pictures before
// committing. A failing view leaves NAME.actual.png and NAME.diff.png in golden-failures/ of the
// build folder.
namespace {
    struct View {
        const char*     name;
        float           dx, dy;         // From the player start, in the start's own frame (forward, left)
        angle_t         turn;
        uint32_t        scale;
    };

    const View VIEWS[] = {
        { "start", 0, 0, 0, 1 },
        { "behind", 0, 0, 0x80000000, 1 },
        { "ahead_left", 96, 32, 0x20000000, 2 },
    };

    std::filesystem::path goldenDir() {
        return std::filesystem::path(ZORV_SOURCE_DIR) / "tests" / "GFX" / "golden";
    }

    bool updateRequested() {
        const char* const pValue = std::getenv("ZORV_UPDATE_GOLDEN");
        return pValue && (std::string(pValue) == "1");
    }

    // The actual picture and a difference picture (differing pixels white, the rest a dim copy) beside the build
    void writeFailurePictures(const std::string& name, const std::vector<uint32_t>& actual, const CelEncoder::RgbaImage& golden) {
        const std::filesystem::path dir = std::filesystem::path(ZORV_BINARY_DIR) / "golden-failures";
        std::filesystem::create_directories(dir);
        const uint32_t width = Video::gScreenWidth;
        const uint32_t height = Video::gScreenHeight;
        std::vector<uint32_t> diff(actual.size());

        for (size_t i = 0; i < actual.size(); ++i) {
            diff[i] = ((golden.pixels[i] & 0x00FFFFFFu) != actual[i]) ? 0x00FFFFFFu : ((actual[i] >> 2) & 0x003F3F3Fu);
        }

        PngWriter::writeRgb((dir / (name + ".actual.png")).string().c_str(), width, height, actual.data(), width);
        PngWriter::writeRgb((dir / (name + ".diff.png")).string().c_str(), width, height, diff.data(), width);
        std::printf("golden view %s differs: wrote %s\n", name.c_str(), (dir / (name + ".{actual,diff}.png")).string().c_str());
    }
}

TEST(RendererGolden, DemoMapViews) {
    const bool bUpdate = updateRequested();

    if (bUpdate) {
        std::printf("ZORV_UPDATE_GOLDEN=1: REWRITING THE GOLDEN PICTURES in %s\n", goldenDir().string().c_str());
    }
    const DemoDisc::Content content = DemoDisc::buildContent();
    TestSupport::GameDataFolder data(content.rez.build());
    Textures::init();

    // The four full maps; the small rooms of maps 5 to 24 add nothing the renderer does not draw there
    const uint32_t numMaps = std::min<uint32_t>(DemoMaps::numMaps(), 4);
    ASSERT_GE(numMaps, 1u);

    for (uint32_t mapNum = 1; mapNum <= numMaps; ++mapNum) {
        MapViewer::loadLevel(mapNum);
        float startX, startY;
        angle_t startAngle;
        MapViewer::getPlayerStart(startX, startY, startAngle);

        for (const View& view : VIEWS) {
            const std::string name = "map" + std::string(mapNum < 10 ? "0" : "") + std::to_string(mapNum) + "_" + view.name;
            SCOPED_TRACE(name);

            RenderScene::FrameBufferScope fb(view.scale, 0, 0);
            const float a = (float) startAngle * (float)(6.283185307179586 / 4294967296.0);
            const float x = startX + std::cos(a) * view.dx - std::sin(a) * view.dy;
            const float y = startY + std::sin(a) * view.dx + std::cos(a) * view.dy;
            Renderer::drawView(floatToFixed16(x), floatToFixed16(y), MapViewer::getEyeZ(x, y), startAngle + view.turn, 0);

            const std::filesystem::path path = goldenDir() / (name + ".png");

            if (bUpdate) {
                ASSERT_TRUE(PngWriter::writeRgb(path.string().c_str(), Video::gScreenWidth, Video::gScreenHeight, fb.pixels.data(), Video::gScreenWidth));
                std::printf("  rewrote %s\n", path.string().c_str());
                continue;
            }

            ASSERT_TRUE(std::filesystem::exists(path)) << "missing golden picture " << path << " (make it with ZORV_UPDATE_GOLDEN=1)";
            const CelEncoder::RgbaImage golden = PngReader::readRgba(path.string());
            ASSERT_EQ(golden.width, Video::gScreenWidth);
            ASSERT_EQ(golden.height, Video::gScreenHeight);

            uint32_t numDiffering = 0;
            size_t firstDiffering = 0;
            for (size_t i = 0; i < fb.pixels.size(); ++i) {
                if ((golden.pixels[i] & 0x00FFFFFFu) != fb.pixels[i]) {
                    firstDiffering = (numDiffering == 0) ? i : firstDiffering;
                    ++numDiffering;
                }
            }

            if (numDiffering != 0) {
                writeFailurePictures(name, fb.pixels, golden);
            }

            EXPECT_EQ(numDiffering, 0u) << "pixels differ from " << path << "; the first at x " << firstDiffering % Video::gScreenWidth
                << ", y " << firstDiffering / Video::gScreenWidth << ": 0x" << std::hex << fb.pixels[firstDiffering]
                << " instead of 0x" << (golden.pixels[firstDiffering] & 0x00FFFFFFu);
        }

        MapViewer::unloadLevel();
    }

    Textures::shutdown();
}
