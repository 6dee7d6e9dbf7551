#include "RenderScene.h"

#include "Base/PngWriter.h"
#include "demo/DemoDisc.h"
#include "demo/DemoMaps.h"
#include "discwriter/PngReader.h"
#include "GFX/Renderer.h"
#include "GFX/Sprites.h"
#include "GFX/Textures.h"
#include "GFX/Video.h"
#include "Things/Info.h"
#include "Things/MapObj.h"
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

    // Compares the framebuffer with a golden picture, or writes it when regenerating
    void checkGolden(const std::string& name, const RenderScene::FrameBufferScope& fb, const bool bUpdate) {
        const std::filesystem::path path = goldenDir() / (name + ".png");

        if (bUpdate) {
            ASSERT_TRUE(PngWriter::writeRgb(path.string().c_str(), Video::gScreenWidth, Video::gScreenHeight, fb.pixels.data(), Video::gScreenWidth));
            std::printf("  rewrote %s\n", path.string().c_str());
            return;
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

    // Things set out in front of the player start: monsters facing different ways, a shadow, items,
    // full-bright lights, a thing hanging from the ceiling and a corpse; (forward, left) from the
    // start in its own frame, and the facing relative to the start's
    struct PlacedThing {
        mobjtype_t  type;
        float       forward, left;
        angle_t     turn;
    };

    const PlacedThing PLACED_THINGS[] = {
        { MT_POSSESSED, 96, 0, 0x80000000 },
        { MT_TROOP, 144, 40, 0x60000000 },
        { MT_SHADOWS, 128, -36, 0xA0000000 },
        { MT_HEAD, 220, -10, 0x20000000 },
        { MT_MISC2, 64, 20, 0 },
        { MT_MISC11, 72, -24, 0 },
        { MT_MISC33, 180, 70, 0 },
        { MT_MISC42, 110, 30, 0 },
        { MT_DEADIMP, 160, -60, 0 },
        { MT_BARREL, 240, 50, 0 },
    };
}

TEST(RendererGolden, DemoMapViews) {
    const bool bUpdate = updateRequested();

    if (bUpdate) {
        std::printf("ZORV_UPDATE_GOLDEN=1: REWRITING THE GOLDEN PICTURES in %s\n", goldenDir().string().c_str());
    }
    const DemoDisc::Content content = DemoDisc::buildContent();
    TestSupport::GameDataFolder data(content.rez.build());
    Textures::init();
    Sprites::init();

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

            checkGolden(name, fb, bUpdate);
        }

        MapViewer::unloadLevel();
    }

    Sprites::shutdown();
    Textures::shutdown();
}

// The same maps with things in view: sprites turned, mirrored, clipped by the walls in front, lit by
// their sectors or at full brightness, and drawn as shadows
TEST(RendererGolden, DemoMapViewsWithThings) {
    const bool bUpdate = updateRequested();

    if (bUpdate) {
        std::printf("ZORV_UPDATE_GOLDEN=1: REWRITING THE GOLDEN PICTURES in %s\n", goldenDir().string().c_str());
    }
    const DemoDisc::Content content = DemoDisc::buildContent();
    TestSupport::GameDataFolder data(content.rez.build());
    Textures::init();
    Sprites::init();

    const uint32_t numMaps = std::min<uint32_t>(DemoMaps::numMaps(), 4);

    for (uint32_t mapNum = 1; mapNum <= numMaps; ++mapNum) {
        MapViewer::loadLevel(mapNum);
        float startX, startY;
        angle_t startAngle;
        MapViewer::getPlayerStart(startX, startY, startAngle);
        const float a = (float) startAngle * (float)(6.283185307179586 / 4294967296.0);

        for (const PlacedThing& placed : PLACED_THINGS) {
            const float x = startX + std::cos(a) * placed.forward - std::sin(a) * placed.left;
            const float y = startY + std::sin(a) * placed.forward + std::cos(a) * placed.left;
            const mobjinfo_t& info = gMObjInfo[placed.type];
            const Fixed z = (info.flags & MF_SPAWNCEILING) ? ONCEILINGZ : ONFLOORZ;
            SpawnMObj(floatToFixed16(x), floatToFixed16(y), z, info).angle = startAngle + placed.turn;
        }

        for (const uint32_t scale : { 1u, 3u }) {
            const std::string name = "map0" + std::to_string(mapNum) + "_things_x" + std::to_string(scale);
            SCOPED_TRACE(name);
            RenderScene::FrameBufferScope fb(scale, 0, 0);
            Renderer::drawView(floatToFixed16(startX), floatToFixed16(startY), MapViewer::getEyeZ(startX, startY), startAngle, 0);
            checkGolden(name, fb, bUpdate);
        }

        MapViewer::unloadLevel();
    }

    Sprites::shutdown();
    Textures::shutdown();
}
