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
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

// Views of the demo maps compared pixel for pixel with the pictures in tests/GFX/golden, so that
// any change to what the renderer draws is noticed. After an intended change, regenerate them
// with ZORV_UPDATE_GOLDEN=1 in the environment and look at the new pictures before committing.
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
}

TEST(RendererGolden, DemoMapViews) {
    const bool bUpdate = (std::getenv("ZORV_UPDATE_GOLDEN") != nullptr);
    const DemoDisc::Content content = DemoDisc::buildContent();
    TestSupport::GameDataFolder data(content.rez.build());
    Textures::init();

    const uint32_t numMaps = DemoMaps::numMaps();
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
                continue;
            }

            ASSERT_TRUE(std::filesystem::exists(path)) << "missing golden picture " << path << " (make it with ZORV_UPDATE_GOLDEN=1)";
            const CelEncoder::RgbaImage golden = PngReader::readRgba(path.string());
            ASSERT_EQ(golden.width, Video::gScreenWidth);
            ASSERT_EQ(golden.height, Video::gScreenHeight);

            uint32_t numDiffering = 0;
            for (size_t i = 0; i < fb.pixels.size(); ++i) {
                numDiffering += ((golden.pixels[i] & 0x00FFFFFFu) != fb.pixels[i]);
            }
            EXPECT_EQ(numDiffering, 0u) << "pixels differ from " << path;
        }

        MapViewer::unloadLevel();
    }

    Textures::shutdown();
}
