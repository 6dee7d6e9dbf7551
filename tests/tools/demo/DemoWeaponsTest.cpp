// SPDX-License-Identifier: GPL-2.0-or-later
// The demo disc's weapons in the player's hands and its view borders, read back by the game's image cache:
// every frame the weapon states name, a weapon that bobs and lowers without showing an edge, flashes over
// the muzzle, borders that leave the view open
#include "demo/DemoDisc.h"

#include "Base/ZorvRez.h"
#include "GFX/CelImages.h"
#include "Renderer/Renderer.h"
#include "Things/States.h"
#include "Things/Weapons.h"
#include "support/GameDataFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {
    constexpr int32_t SCREEN_GUN_Y = -38;
    constexpr int32_t VIEW_HEIGHT = 160;    // The weapon's space over the view: 320 x 160
    constexpr int32_t MOST_BOB = 16;

    class DemoWeapons : public testing::Test {
    protected:
        static void SetUpTestSuite() {
            gpData = new TestSupport::GameDataFolder(DemoDisc::buildContent().rez.build());
            CelImages::init();
        }

        static void TearDownTestSuite() {
            CelImages::shutdown();
            delete gpData;
            gpData = nullptr;
        }

        static inline TestSupport::GameDataFolder* gpData = nullptr;
    };
}

TEST_F(DemoWeapons, EveryFrameTheStatesNameAndNoEdgeShows) {
    std::map<uint32_t, uint32_t> framesNamed;
    std::map<uint32_t, std::set<uint32_t>> flashFrames;    // Full bright: muzzle flashes

    for (uint32_t s = 0; s < NUMSTATES; ++s) {
        uint32_t resourceNum, frameNum;
        bool bFullBright;
        gStates[s].decomposeSpriteFrameFieldComponents(resourceNum, frameNum, bFullBright);

        if ((resourceNum >= rSPR_BIGFISTS) && (resourceNum <= rSPR_BIGCHAINSAW)) {
            framesNamed[resourceNum] = std::max(framesNamed[resourceNum], frameNum + 1);

            if (bFullBright) {
                flashFrames[resourceNum].insert(frameNum);
            }
        }
    }

    ASSERT_EQ(framesNamed.size(), 8u);

    for (const auto& [resourceNum, numFrames] : framesNamed) {
        SCOPED_TRACE(resourceNum);
        const CelImageArray& images =
            CelImages::loadImages(resourceNum, CelLoadFlagBits::MASKED | CelLoadFlagBits::HAS_OFFSETS);
        ASSERT_EQ(images.numImages, numFrames);

        for (uint32_t f = 0; f < numFrames; ++f) {
            const CelImage& image = images.getImage(f);
            ASSERT_NE(image.pPixels, nullptr);
            const int32_t top = image.offsetY + SCREEN_GUN_Y;

            // A flash sits over the muzzle of the raised weapon, inside the view
            if (flashFrames[resourceNum].count(f)) {
                EXPECT_LT(top + WEAPONTOP + image.height, VIEW_HEIGHT) << "frame " << f;
                continue;
            }

            // Raised and bobbing up as far as it goes, the image still reaches below the view...
            EXPECT_GE(top + WEAPONTOP - MOST_BOB + image.height, VIEW_HEIGHT) << "frame " << f;

            // ...and lowered it is gone entirely
            EXPECT_GE(top + WEAPONBOTTOM, VIEW_HEIGHT) << "frame " << f;
        }

        CelImages::releaseImages(resourceNum);
    }
}

TEST_F(DemoWeapons, ViewBordersLeaveTheViewOpen) {
    for (uint32_t size = 0; size < Renderer::NUM_SCREEN_SIZES; ++size) {
        SCOPED_TRACE(size);
        const CelImage& border = CelImages::loadImage(rBACKGROUNDMASK + size, CelLoadFlagBits::MASKED);
        ASSERT_EQ(border.width, 320u);
        ASSERT_EQ(border.height, 160u);
        const Renderer::ScreenSize view = Renderer::REFERENCE_SCREEN_SIZES[size];
        const uint32_t viewX = (320 - view.w) / 2;
        const uint32_t viewY = (160 - view.h) / 2;
        uint32_t numWrong = 0;

        for (uint32_t y = 0; y < border.height; ++y) {
            for (uint32_t x = 0; x < border.width; ++x) {
                const bool bInView = (x >= viewX) && (x < viewX + view.w) && (y >= viewY) && (y < viewY + view.h);
                const bool bOpaque = (border.pPixels[y * border.width + x] & 0x8000) != 0;
                numWrong += (bInView == bOpaque);
            }
        }

        EXPECT_EQ(numWrong, 0u);
    }
}
