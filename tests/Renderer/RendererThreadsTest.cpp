// SPDX-License-Identifier: GPL-2.0-or-later
#include "RenderScene.h"

#include "demo/DemoDisc.h"
#include "demo/DemoMaps.h"
#include "Base/Processors.h"
#include "GFX/DrawThreads.h"
#include "Renderer/Renderer_Internal.h"
#include "GFX/Sprites.h"
#include "GFX/Textures.h"
#include "GFX/Video.h"
#include "Map/MapData.h"
#include "Things/Info.h"
#include "Things/MapObj.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <random>
#include <string>
#include <thread>
#include <vector>

// The view drawn in bands of columns on several threads must be the view drawn by one thread, bit
// for bit, at every render scale and screen size; the drawing threads themselves run every part of
// a job once, job after job.
namespace {
    // Parts of a job, each run exactly once, whichever thread takes it
    TEST(DrawThreads, RunsEveryPartOnceJobAfterJob) {
        for (const uint32_t numThreads : { 1u, 2u, 3u, 8u }) {
            SCOPED_TRACE("threads " + std::to_string(numThreads));
            DrawThreads::init(numThreads);
            EXPECT_EQ(DrawThreads::getNumThreads(), numThreads);

            constexpr uint32_t MAX_PARTS = 64;
            std::atomic<uint32_t> runs[MAX_PARTS];
            uint32_t numMismatches = 0;

            for (uint32_t job = 0; job < 2000; ++job) {
                const uint32_t numParts = job % (MAX_PARTS + 1);

                for (std::atomic<uint32_t>& count : runs) {
                    count.store(0, std::memory_order_relaxed);
                }

                auto part = [&](const uint32_t i) noexcept { runs[i].fetch_add(1, std::memory_order_relaxed); };
                DrawThreads::forEachPart(numParts, part);

                for (uint32_t i = 0; i < MAX_PARTS; ++i) {
                    numMismatches += (runs[i].load() != ((i < numParts) ? 1u : 0u));
                }
            }

            EXPECT_EQ(numMismatches, 0u);
        }

        DrawThreads::shutdown();
        EXPECT_EQ(DrawThreads::getNumThreads(), 1u);
    }

    TEST(DrawThreads, DefaultIsOnePerUsableProcessorAndTheCountIsLimited) {
        DrawThreads::init(0);
        EXPECT_EQ(DrawThreads::getNumThreads(), std::min(Processors::getUsableCount(), DrawThreads::MAX_THREADS));
        DrawThreads::init(DrawThreads::MAX_THREADS + 5);
        EXPECT_EQ(DrawThreads::getNumThreads(), DrawThreads::MAX_THREADS);
        DrawThreads::shutdown();
        DrawThreads::shutdown();
        EXPECT_EQ(DrawThreads::getNumThreads(), 1u);
    }

    // The game's default: as many threads as the render scale (2 at render scale 1), never more than the
    // processors it may run on, even when the machine has more
    TEST(DrawThreads, DefaultFollowsTheRenderScaleAndTheUsableProcessors) {
        const uint32_t usable = Processors::getUsableCount();
        const uint32_t oldWidth = Video::gScreenWidth;

        for (const uint32_t scale : { 1u, 2u, 5u, 12u }) {
            Video::gScreenWidth = Video::REFERENCE_SCREEN_WIDTH * scale;
            EXPECT_EQ(Renderer::getDefaultNumDrawThreads(), std::min(std::max(scale, 2u), usable)) << scale;
        }

        uint32_t onOneProcessor = 0;
        TestSupport::runOnOneProcessor([&onOneProcessor] { onOneProcessor = Renderer::getDefaultNumDrawThreads(); });
        EXPECT_EQ(onOneProcessor, 1u);
        Video::gScreenWidth = oldWidth;
    }

    // Once a frame is done the workers sleep: they spend no processor time waiting for the next one
    TEST(DrawThreads, WorkersSleepBetweenFrames) {
        const uint32_t numThreads = std::min(Processors::getUsableCount(), 8u);

        if (numThreads < 3) {
            GTEST_SKIP() << "the workers only wait by spinning with a processor each, and there are "
                         << Processors::getUsableCount();
        }

        const auto processCpuNs = [] {
            timespec ts;
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
            return (double) ts.tv_sec * 1e9 + (double) ts.tv_nsec;
        };

        DrawThreads::init(numThreads);
        std::atomic<uint32_t> numRun{ 0 };
        auto part = [&](uint32_t) noexcept { numRun.fetch_add(1, std::memory_order_relaxed); };

        for (uint32_t frame = 0; frame < 20; ++frame) {
            DrawThreads::beginFrame();

            for (uint32_t job = 0; job < 5; ++job) {
                DrawThreads::forEachPart(4 * numThreads, part);
            }

            DrawThreads::endFrame();
            const double cpuStart = processCpuNs();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const double idleCpuNs = processCpuNs() - cpuStart;

            // Spinning workers would take a quarter of a millisecond each
            EXPECT_LT(idleCpuNs, 100000.0 * (numThreads - 1)) << "frame " << frame;
        }

        EXPECT_EQ(numRun.load(), 20u * 5u * 4u * numThreads);
        DrawThreads::shutdown();
    }

    // Whatever the column buffer held from an earlier frame shows where no surface is drawn: each
    // drawing starts from the same contents
    constexpr uint32_t OLD_COLUMNS = 0x00123456;
    constexpr uint32_t OLD_FRAME = 0x00654321;

    struct Camera {
        float x, y;
        angle_t angle;
    };

    struct Drawing {
        std::vector<uint32_t> pixels;
        uint32_t validCountStep;    // How far the frame moved the simulation's search stamp
    };

    Drawing drawFrame(const Camera& camera, const uint32_t scale, const uint32_t screenSize) {
        RenderScene::FrameBufferScope fb(scale, screenSize, OLD_FRAME);
        Renderer::gViewColumns.assign((size_t) Renderer::g3dViewWidth * Renderer::g3dViewHeight, OLD_COLUMNS);
        const uint32_t validCountBefore = gValidCount;
        Renderer::drawView(
            floatToFixed16(camera.x),
            floatToFixed16(camera.y),
            RenderScene::getEyeZ(camera.x, camera.y),
            camera.angle,
            1);
        return Drawing{ fb.pixels, gValidCount - validCountBefore };
    }

    // A point a little in front of a random line's middle, which lies inside the map
    void randomPointInMap(std::mt19937& random, float& x, float& y) {
        const line_t& line = gpLines[random() % gNumLines];
        const float dx = line.v2f.x - line.v1f.x;
        const float dy = line.v2f.y - line.v1f.y;
        const float length = std::max(std::sqrt(dx * dx + dy * dy), 1.0f);
        const float along = 0.1f + 0.8f * (float) (random() % 1000) / 1000.0f;
        const float away = 8.0f + (float) (random() % 96);
        // The front of a line is on its right, going from v1 to v2
        x = line.v1f.x + dx * along + dy / length * away;
        y = line.v1f.y + dy * along - dx / length * away;
    }
}

// Every demo map, with a crowd of things (turned, mirrored, shadows, full bright), from random places
// at render scales 1 to 5 and every screen size, on 1, 2 and 3 threads (the golden pictures are
// also checked on several threads)
TEST(RendererThreads, BandsDrawWhatOneThreadDraws) {
    const DemoDisc::Content content = DemoDisc::buildContent();
    TestSupport::GameDataFolder data(content.rez.build());
    Textures::init();
    Sprites::init();

    constexpr mobjtype_t CROWD_TYPES[] = { MT_POSSESSED, MT_SHOTGUY, MT_TROOP,  MT_SHADOWS, MT_HEAD,   MT_SKULL,
                                           MT_BARREL,    MT_MISC2,   MT_MISC11, MT_MISC33,  MT_DEADIMP };
    constexpr uint32_t NUM_CROWD = 24;
    constexpr uint32_t NUM_CAMERAS = 6;
    constexpr uint32_t THREAD_COUNTS[] = { 2, 3 };

    std::mt19937 random(20240611);
    const uint32_t numMaps = (uint32_t) DemoMaps::numMaps();
    ASSERT_GE(numMaps, 1u);

    for (uint32_t mapNum = 1; mapNum <= numMaps; ++mapNum) {
        SCOPED_TRACE("map " + std::to_string(mapNum));
        RenderScene::loadLevel(mapNum);
        ASSERT_GT(gNumLines, 0u);

        for (uint32_t i = 0; i < NUM_CROWD; ++i) {
            float x, y;
            randomPointInMap(random, x, y);
            const mobjinfo_t& info = gMObjInfo[CROWD_TYPES[i % std::size(CROWD_TYPES)]];
            SpawnMObj(
                floatToFixed16(x), floatToFixed16(y), (info.flags & MF_SPAWNCEILING) ? ONCEILINGZ : ONFLOORZ, info)
                .angle = (angle_t) random();
        }

        struct View {
            Camera camera;
            uint32_t scale;
            uint32_t screenSize;
        };

        std::vector<View> views;

        for (uint32_t i = 0; i < NUM_CAMERAS; ++i) {
            View view;
            randomPointInMap(random, view.camera.x, view.camera.y);
            view.camera.angle = (angle_t) random();
            view.scale = 1 + (mapNum + i) % 5;
            view.screenSize = (mapNum * 7 + i) % Renderer::NUM_SCREEN_SIZES;
            views.push_back(view);
        }

        DrawThreads::init(1);
        std::vector<Drawing> expected;

        for (const View& view : views) {
            expected.push_back(drawFrame(view.camera, view.scale, view.screenSize));
        }

        for (const uint32_t numThreads : THREAD_COUNTS) {
            DrawThreads::init(numThreads);

            for (size_t i = 0; i < views.size(); ++i) {
                const View& view = views[i];
                SCOPED_TRACE(
                    "threads " + std::to_string(numThreads) + ", scale " + std::to_string(view.scale) +
                    ", screen size " + std::to_string(view.screenSize) + ", view " + std::to_string(i));
                const Drawing drawing = drawFrame(view.camera, view.scale, view.screenSize);
                ASSERT_EQ(drawing.pixels.size(), expected[i].pixels.size());

                size_t numDiffering = 0;
                size_t firstDiffering = 0;
                for (size_t p = drawing.pixels.size(); p-- > 0;) {
                    if (drawing.pixels[p] != expected[i].pixels[p]) {
                        ++numDiffering;
                        firstDiffering = p;
                    }
                }

                EXPECT_EQ(numDiffering, 0u) << "first at x " << firstDiffering % (320 * view.scale) << ", y "
                                            << firstDiffering / (320 * view.scale);
                EXPECT_EQ(drawing.validCountStep, expected[i].validCountStep);
            }
        }

        DrawThreads::shutdown();
        RenderScene::unloadLevel();
    }

    Sprites::shutdown();
    Textures::shutdown();
}
