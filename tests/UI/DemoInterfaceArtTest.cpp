// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/DemoInterfaceData.h"

#include "Base/ZorvRez.h"
#include "ThreeDO/CelUtils.h"
#include "UI/IntroLogos.h"
#include "demo/DemoDisc.h"
#include "GFX/CelImages.h"
#include "GFX/Sprites.h"
#include "Things/Info.h"
#include "Things/States.h"
#include "UI/Finale.h"
#include "UI/StatusBar.h"
#include "UI/UIUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {
    class DemoInterfaceArtTest : public ::testing::Test {
    protected:
        DemoInterfaceData mData;
    };

    // A rectangle of the reference screen, inclusive bounds
    struct Rect {
        std::string name;
        int32_t x0, y0, x1, y1;
    };

    Rect placeOpaque(const std::string& name, const int32_t x, const int32_t y, const CelImage& image) {
        const PixelBox box = findOpaquePixels(image);
        return { name, x + box.x0, y + box.y0, x + box.x1, y + box.y1 };
    }

    // Where a big-font number is drawn: from its left edge to the pen's end, down the tallest glyph
    Rect placeNumber(const std::string& name, const int32_t left, const int32_t y, const char* const pText) {
        int32_t height = 0;

        for (uint32_t i = 0; i < gpBigNumFont->numImages; ++i) {
            height = std::max<int32_t>(height, gpBigNumFont->getImage(i).height);
        }

        return { name, left, y, left + (int32_t) UIUtils::getBigStringWidth(pText) - 1, y + height - 1 };
    }
}

// Every image the screens take by a fixed number is on the demo disc
TEST_F(DemoInterfaceArtTest, HoldsEveryImageTheScreensAskFor) {
    const struct {
        uint32_t resource;
        CelLoadFlags flags;
        uint32_t minImages;        // 0: a single image
        uint32_t width, height;    // Of a single image, if fixed (else 0)
    } CASES[] = {
        { rBACKGRNDBROWN, CelLoadFlagBits::NONE, 0, 320, 200 },
        { rCHARSET, CelLoadFlagBits::MASKED, 54, 0, 0 },    // A-Z, a-z, '.', '!'
        { rPAUSED, CelLoadFlagBits::NONE, 0, 0, 0 },
        { rLOADING, CelLoadFlagBits::NONE, 0, 0, 0 },
        { rBIGNUMB, CelLoadFlagBits::MASKED, 12, 0, 0 },    // 0-9, '%', '-'
        { rINTERMIS, CelLoadFlagBits::MASKED, 3, 0, 0 },    // Kills, items, secrets
        { rSTBAR, CelLoadFlagBits::NONE, 0, 320, 40 },
        { rSBARSHP, CelLoadFlagBits::MASKED, NUMCARDS + NUMMICROS, 0, 0 },
        { rFACES, CelLoadFlagBits::MASKED, LASTSPLAT + 1, 0, 0 },
        { rSKULLS, CelLoadFlagBits::MASKED, 2, 0, 0 },
        { rMAINZORV, CelLoadFlagBits::NONE, 0, 320, 200 },
        { rMAINMENU, CelLoadFlagBits::MASKED, 7, 0, 0 },    // Five skills, (unused), heading
        { rSLIDER, CelLoadFlagBits::MASKED, 2, 0, 0 },      // Bar, handle
    };

    for (const auto& c : CASES) {
        SCOPED_TRACE("resource " + std::to_string(c.resource));

        if (c.minImages == 0) {
            const CelImage& image = CelImages::loadImage(c.resource, c.flags);
            EXPECT_FALSE(findOpaquePixels(image).isEmpty());

            if (c.width != 0) {
                EXPECT_EQ(image.width, c.width);
                EXPECT_EQ(image.height, c.height);
            }
        } else {
            const CelImageArray& images = CelImages::loadImages(c.resource, c.flags);
            ASSERT_GE(images.numImages, c.minImages);

            for (uint32_t i = 0; i < images.numImages; ++i) {
                EXPECT_FALSE(findOpaquePixels(images.getImage(i)).isEmpty()) << "image " << i << " shows nothing";
            }
        }
    }

    // A plaque lies within the screen when centred at y 80
    for (const uint32_t plaque : { (uint32_t) rPAUSED, (uint32_t) rLOADING }) {
        const CelImage& image = CelImages::loadImage(plaque, CelLoadFlagBits::NONE);
        EXPECT_LE(image.width, 320u);
        EXPECT_LE(80u + image.height, 160u) << "above the status bar";
    }
}

// The intermission's labels end left of x 176, where the widest percentage drawn right-aligned at x 232 starts
TEST_F(DemoInterfaceArtTest, IntermissionLabelsLeaveRoomForThePercentages) {
    const CelImageArray& labels = CelImages::loadImages(rINTERMIS, CelLoadFlagBits::MASKED);
    const int32_t LABEL_X[3] = { 71, 65, 27 };
    const int32_t LABEL_Y[3] = { 70, 100, 130 };
    ASSERT_EQ(labels.numImages, 3u);

    for (uint32_t i = 0; i < 3; ++i) {
        const Rect label = placeOpaque("label " + std::to_string(i), LABEL_X[i], LABEL_Y[i], labels.getImage(i));
        EXPECT_LE(label.x1, 175) << label.name;
        EXPECT_GE(label.x0, 0) << label.name;
    }

    EXPECT_GE(232 - (int32_t) UIUtils::getBigStringWidth("100%"), 176);
}

// The title, the credit pages and the main menu background cover the whole screen (what they leave transparent
// would keep the previous frame); the two logos decode and fit on the screen
TEST_F(DemoInterfaceArtTest, FullScreenPicturesCoverEveryPixelAndTheLogosFit) {
    for (const uint32_t resource : { rTITLE, rKAVOCREDITS, rCREDITS, rQUARNCREDITS, rMAINZORV }) {
        SCOPED_TRACE("resource " + std::to_string(resource));
        const CelImage& image = CelImages::loadImage(resource, CelLoadFlagBits::NONE);
        ASSERT_EQ(image.width, 320u);
        ASSERT_EQ(image.height, 200u);
        uint32_t numTransparent = 0;

        for (uint32_t i = 0; i < 320u * 200u; ++i) {
            numTransparent += ((image.pPixels[i] & 0x8000) == 0);
        }

        EXPECT_EQ(numTransparent, 0u);
    }

    const DemoDisc::Content content = DemoDisc::buildContent();

    for (const char* const pName : { IntroLogos::FIRST_LOGO_FILE, IntroLogos::SECOND_LOGO_FILE }) {
        SCOPED_TRACE(pName);
        const auto found = std::find_if(content.rootFiles.begin(), content.rootFiles.end(), [&](const auto& node) {
            return node.name == pName;
        });
        ASSERT_NE(found, content.rootFiles.end());
        CelImage logo;
        ASSERT_TRUE(CelUtils::loadCelFileCelImage(
            reinterpret_cast<const std::byte*>(found->contents.data()), (uint32_t) found->contents.size(), logo));
        EXPECT_GT(logo.width, 0u);
        EXPECT_LE(logo.width, 320u);
        EXPECT_LE(logo.height, 200u);
        logo.free();
    }
}

// What the status bar draws at its fixed places stays inside the bar, and no two of them cover each other, even
// with every key and weapon held and the widest numbers
TEST_F(DemoInterfaceArtTest, StatusBarShapesDoNotOverlap) {
    const CelImageArray& shapes = CelImages::loadImages(rSBARSHP, CelLoadFlagBits::MASKED);
    const CelImageArray& faces = CelImages::loadImages(rFACES, CelLoadFlagBits::MASKED);
    std::vector<Rect> rects;

    for (uint32_t i = 0; i < NUMCARDS; ++i) {
        rects.push_back(placeOpaque("key " + std::to_string(i), CARD_X[i], CARD_Y[i], shapes.getImage(i)));
    }

    for (uint32_t i = 0; i < NUMMICROS; ++i) {
        rects.push_back(
            placeOpaque("weapon " + std::to_string(i + 1), MICRO_X[i], MICRO_Y[i], shapes.getImage(NUMCARDS + i)));
    }

    Rect face = placeOpaque("face", FACEX, FACEY, faces.getImage(0));

    for (uint32_t i = 1; i < faces.numImages; ++i) {
        const Rect r = placeOpaque("", FACEX, FACEY, faces.getImage(i));
        face = {
            "faces", std::min(face.x0, r.x0), std::min(face.y0, r.y0), std::max(face.x1, r.x1), std::max(face.y1, r.y1)
        };
    }

    rects.push_back(face);
    rects.push_back(placeNumber("ammunition 600", AMMOX - (int32_t) UIUtils::getBigStringWidth("600"), AMMOY, "600"));
    rects.push_back(
        placeNumber("health 200%", HEALTHX - (int32_t) UIUtils::getBigStringWidth("200%"), HEALTHY, "200%"));
    rects.push_back(placeNumber("armour 200%", ARMORX - (int32_t) UIUtils::getBigStringWidth("200%"), ARMORY, "200%"));
    rects.push_back(placeNumber("map 24", MAPX - (int32_t) (UIUtils::getBigStringWidth("24") / 2), MAPY, "24"));

    for (size_t i = 0; i < rects.size(); ++i) {
        const Rect& a = rects[i];
        EXPECT_GE(a.x0, 0) << a.name;
        EXPECT_LE(a.x1, 319) << a.name;
        EXPECT_GE(a.y0, STATUS_BAR_Y) << a.name;
        EXPECT_LE(a.y1, 199) << a.name;

        for (size_t j = i + 1; j < rects.size(); ++j) {
            const Rect& b = rects[j];
            const bool bOverlap = (a.x0 <= b.x1) && (b.x0 <= a.x1) && (a.y0 <= b.y1) && (b.y0 <= a.y1);
            EXPECT_FALSE(bOverlap) << a.name << " and " << b.name;
        }
    }
}

// Every frame the finale's cast call shows (the walk, the attacks and the death of each member, the hero's
// included) is on the demo disc and stands on the screen below the member's name, its feet near y 180
TEST_F(DemoInterfaceArtTest, TheCastCallsFramesStandBelowTheirNames) {
    Sprites::init();
    const mobjtype_t CAST[] = { MT_POSSESSED, MT_SHOTGUY, MT_TROOP,   MT_SERGEANT,
                                MT_SKULL,     MT_HEAD,    MT_BRUISER, MT_PLAYER };

    for (const mobjtype_t type : CAST) {
        const mobjinfo_t& info = gMObjInfo[type];
        std::vector<const state_t*> states;

        for (const state_t* const pFirst : { info.seestate, info.missilestate, info.meleestate, info.deathstate }) {
            for (const state_t* pState = pFirst;
                 pState && (std::find(states.begin(), states.end(), pState) == states.end());
                 pState = pState->nextstate) {
                states.push_back(pState);
            }
        }

        for (const state_t* const pState : states) {
            SCOPED_TRACE("thing type " + std::to_string(type) + ", state " + std::to_string(pState - gStates));
            TestSupport::FrameBufferScope fb(1, 0, 0);
            DrawActorCentered(*pState);
            const PixelBox box = findChangedPixels(fb.pixels, std::vector<uint32_t>(fb.pixels.size(), 0), 320);
            ASSERT_FALSE(box.isEmpty());
            EXPECT_GE(box.x0, 0);
            EXPECT_LE(box.x1, 319);
            EXPECT_GE(box.y0, 40) << "below the name";
            EXPECT_GE(box.y1, 170) << "the lost soul hovers a little";
            EXPECT_LE(box.y1, 190);
        }
    }

    Sprites::shutdown();
}
