// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/DemoInterfaceData.h"

#include "Base/Random.h"
#include "discwriter/CelEncoder.h"
#include "discwriter/RezFileWriter.h"
#include "World/Game.h"
#include "UI/GameLoop.h"
#include "GFX/CelImages.h"
#include "GFX/Video.h"
#include "Renderer/Renderer.h"
#include "Base/ZorvRez.h"
#include "UI/StatusBar.h"
#include "UI/UIUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

using TestSupport::FrameBufferScope;

namespace {
    constexpr uint32_t BACKGROUND = 0x00123456;

    class StatusBarTest : public ::testing::Test {
    protected:
        DemoInterfaceData mData;

        void SetUp() override {
            // A fixed seed makes the random glances and their times the same on each run.
            Random::init(1234);
            gPlayer = player_t{};
            gPlayer.health = 100;
            gPlayer.readyweapon = wp_pistol;
            gPlayer.pendingweapon = wp_nochange;
            gPlayer.weaponowned[wp_fist] = true;
            gPlayer.weaponowned[wp_pistol] = true;
            gPlayer.ammo[am_clip] = 50;
            gGameMap = 1;
            ST_Start();
        }

        void TearDown() override {
            ST_Stop();
            gPlayer = player_t{};
        }

        // The whole screen after the status bar is drawn over a plain background
        static std::vector<uint32_t> drawBar(const uint32_t scale = 1, const uint32_t screenSize = 0) {
            FrameBufferScope fb(scale, screenSize, BACKGROUND);
            ST_Drawer();
            return fb.pixels;
        }

        // The rows above the bar
        static std::vector<uint32_t> aboveBar(const std::vector<uint32_t>& frame) {
            return std::vector<uint32_t>(frame.begin(), frame.begin() + 320 * STATUS_BAR_Y);
        }

        // The bar's background alone
        static std::vector<uint32_t> drawBackgroundOnly() {
            FrameBufferScope fb(1, 0, BACKGROUND);
            UIUtils::drawUISprite(0, STATUS_BAR_Y, *gpStatusBarShape);
            return fb.pixels;
        }

        // What the bar draws over its background within a rectangle of the reference screen (inclusive bounds)
        static PixelBox drawnWithin(
            const std::vector<uint32_t>& frame,
            const int32_t x0,
            const int32_t y0,
            const int32_t x1,
            const int32_t y1) {
            const std::vector<uint32_t> background = drawBackgroundOnly();
            std::vector<uint32_t> clipped = background;

            for (int32_t y = y0; y <= y1; ++y) {
                for (int32_t x = x0; x <= x1; ++x) {
                    clipped[(size_t) (y * 320 + x)] = frame[(size_t) (y * 320 + x)];
                }
            }

            return findChangedPixels(clipped, background, 320);
        }
    };
}

TEST_F(StatusBarTest, FaceBandsFollowHealth) {
    const struct {
        uint32_t health;
        uint32_t newFace;
        uint32_t face;
    } CASES[] = {
        { 200, 0, 0 }, { 100, 1, 1 }, { 80, 0, 0 },  { 80, 2, 2 },  { 79, 0, 8 },  { 79, 2, 10 }, { 60, 1, 9 },
        { 59, 0, 16 }, { 40, 7, 23 }, { 39, 0, 24 }, { 20, 3, 27 }, { 19, 0, 32 }, { 19, 2, 34 }, { 1, 5, 37 },
    };

    for (const auto& c : CASES) {
        gPlayer.health = c.health;
        gNewFace = c.newFace;
        EXPECT_EQ(ST_PickFace(gPlayer), c.face) << "health " << c.health << ", face offset " << c.newFace;
    }
}

TEST_F(StatusBarTest, GodModeAndInvulnerabilityShowTheGodFace) {
    const struct {
        uint32_t health;
        uint32_t automapFlags;
        uint32_t invulnerability;
        uint32_t face;
    } CASES[] = {
        { 100, AF_GODMODE, 0, GODFACE }, { 5, AF_GODMODE | AF_NOCLIP, 0, GODFACE },
        { 50, 0, 1800, GODFACE },        { 50, 0, 1, GODFACE },
        { 0, AF_GODMODE, 0, GODFACE },   { 50, AF_NOCLIP, 0, 16 },
    };

    for (const auto& c : CASES) {
        gPlayer.health = c.health;
        gPlayer.AutomapFlags = c.automapFlags;
        gPlayer.powers[pw_invulnerability] = c.invulnerability;
        gNewFace = 0;
        gGibFrame = 3;
        EXPECT_EQ(ST_PickFace(gPlayer), c.face) << "health " << c.health;

        if (c.face == GODFACE) {
            EXPECT_EQ(gGibFrame, 0u);
        }
    }
}

// A special face holds for 60 ticks after the tick that took it and gives way to an idle glance on the 61st
TEST_F(StatusBarTest, SpecialFacesGiveWayAfter60Ticks) {
    const struct {
        spclface_e special;
        uint32_t faceOffset;
    } CASES[] = {
        { f_faceleft, 3 }, { f_faceright, 4 }, { f_hurtbad, 5 }, { f_gotgat, 6 }, { f_mowdown, 7 },
    };

    for (const auto& c : CASES) {
        SCOPED_TRACE(c.special);
        gStBar.specialFace = c.special;
        ST_Ticker();
        EXPECT_EQ(gStBar.specialFace, f_none);

        for (uint32_t tick = 0; tick <= 60; ++tick) {
            ASSERT_EQ(gNewFace, c.faceOffset) << "tick " << tick;
            ST_Ticker();
        }

        EXPECT_LE(gNewFace, 2u) << "an idle glance on tick 61";
        gPlayer.health = 50;
        EXPECT_EQ(ST_PickFace(gPlayer), 16 + gNewFace);
    }
}

// The face timer counts below zero: the tick after it reaches 0 picks a new glance and a new time
TEST_F(StatusBarTest, FaceTimerRunsOutBelowZero) {
    std::set<uint32_t> glances;

    for (uint32_t round = 0; round < 200; ++round) {
        gFaceTics = 1;
        // 7 lies outside the glances 0 to 2, so it tells an untouched face from a newly picked
        // one.
        gNewFace = 7;
        ST_Ticker();
        ASSERT_EQ(gFaceTics, 0);
        ASSERT_EQ(gNewFace, 7u);

        ST_Ticker();
        ASSERT_LE(gNewFace, 2u);
        ASSERT_GE(gFaceTics, 0);
        ASSERT_LE(gFaceTics, 60);
        // The new time is a multiple of 4 from 0 to 60. A time of 0 means that the very next tick
        // picks again.
        ASSERT_EQ(gFaceTics % 4, 0);
        glances.insert(gNewFace);
    }

    EXPECT_EQ(glances, (std::set<uint32_t>{ 0, 1, 2 }));
}

// A locked door tried without its key: the key shows three times for 15 ticks, the first 14 ticks after the
// attempt, with 15 ticks between, each show starting with the item sound
TEST_F(StatusBarTest, RefusedKeyFlashesOnItsTicks) {
    const struct {
        uint32_t first;
        uint32_t last;
    } SHOWN[] = { { 14, 28 }, { 44, 58 }, { 74, 88 } };

    const auto isShown = [&](const uint32_t tick) {
        for (const auto& s : SHOWN) {
            if (tick >= s.first && tick <= s.last)
                return true;
        }
        return false;
    };

    for (uint32_t key = 0; key < NUMCARDS; ++key) {
        SCOPED_TRACE("key " + std::to_string(key));

        // Through the status bar's ticker
        gStBar.tryopen[key] = true;
        ST_Ticker();
        EXPECT_FALSE(gStBar.tryopen[key]);

        for (uint32_t tick = 0; tick <= 120; ++tick) {
            if (tick > 0) {
                ST_Ticker();
            }

            for (uint32_t other = 0; other < NUMCARDS; ++other) {
                ASSERT_EQ(gFlashCards[other].doDraw, (other == key) && isShown(tick))
                    << "tick " << tick << ", key " << other;
            }
        }

        // The same steps one key at a time, with the ticks of the sound
        sbflash_t flash = {};
        std::vector<uint32_t> soundTicks;

        for (uint32_t tick = 0; tick <= 120; ++tick) {
            if (ST_TickFlash(flash, tick == 0)) {
                soundTicks.push_back(tick);
            }

            ASSERT_EQ(flash.doDraw, isShown(tick)) << "tick " << tick;
        }

        EXPECT_EQ(soundTicks, (std::vector<uint32_t>{ 14, 44, 74 }));
        EXPECT_EQ(flash.delay, 0u);
    }
}

TEST_F(StatusBarTest, TryingAgainRestartsTheFlash) {
    for (const uint32_t retryTick : { 5u, 20u, 50u }) {
        SCOPED_TRACE("retry on tick " + std::to_string(retryTick));
        sbflash_t flash = {};
        std::vector<uint32_t> soundTicks;

        for (uint32_t tick = 0; tick <= retryTick + 120; ++tick) {
            if (ST_TickFlash(flash, (tick == 0) || (tick == retryTick))) {
                soundTicks.push_back(tick);
            }
        }

        std::vector<uint32_t> expected;

        for (const uint32_t t : { 14u, 44u, 74u }) {
            if (t < retryTick) {
                expected.push_back(t);
            }
        }

        for (const uint32_t t : { 14u, 44u, 74u }) {
            expected.push_back(retryTick + t);
        }

        EXPECT_EQ(soundTicks, expected);
    }
}

// The gib faces advance per drawn frame, one every 11 frames, and the last stays while the player is dead
TEST_F(StatusBarTest, GibAnimationRunsOnceAndStays) {
    gPlayer.health = 0;
    gStBar.gotgibbed = true;
    ST_Ticker();
    EXPECT_TRUE(gGibDraw);
    EXPECT_FALSE(gStBar.gotgibbed);

    std::vector<uint32_t> faces;

    // ST_PickFace itself moves the animation on, so one call stands for one drawn frame; an extra
    // call in this loop would shift the expected faces.
    for (uint32_t frame = 0; frame < 100; ++frame) {
        faces.push_back(ST_PickFace(gPlayer));

        // A gib while the animation runs does not restart it; the request waits
        if (frame == 30) {
            gStBar.gotgibbed = true;
            ST_Ticker();
            EXPECT_TRUE(gStBar.gotgibbed);
        }
    }

    for (uint32_t frame = 0; frame < 100; ++frame) {
        // The first splat lasts 10 frames and the later ones 11 each: frame 20 gives (20 - 10) /
        // 11 = 0, still FIRSTSPLAT + 1, and frame 21 gives FIRSTSPLAT + 2. The minimum holds the
        // last face once the animation is through.
        const uint32_t expected = (frame < 10) ? FIRSTSPLAT : std::min(FIRSTSPLAT + 1 + (frame - 10) / 11, LASTSPLAT);
        ASSERT_EQ(faces[frame], expected) << "frame " << frame;
    }

    EXPECT_FALSE(gGibDraw);
}

// The numbers end just left of their fixed positions (the map number centred on its own), whatever their length,
// and nothing but the number is drawn around them
TEST_F(StatusBarTest, NumbersAlignAtTheirFixedPositions) {
    const struct {
        const char* pName;
        int32_t x0, x1;    // Panel columns of the number (the rows are 174 to 190)
        uint32_t* pValue;
        bool bCentered;
        int32_t anchor;
        uint32_t values[5];    // The last digits are alike: the same glyph ends each number
    } NUMBERS[] = {
        { "ammunition", 2, 63, &gPlayer.ammo[am_clip], false, AMMOX, { 0, 10, 50, 100, 600 } },
        { "health", 65, 122, &gPlayer.health, false, HEALTHX, { 1, 9, 24, 100, 200 } },
        { "armour", 178, 234, &gPlayer.armorpoints, false, ARMORX, { 0, 7, 50, 100, 200 } },
        { "map", 276, 317, &gGameMap, true, MAPX, { 1, 9, 10, 19, 24 } },
    };

    for (const auto& number : NUMBERS) {
        SCOPED_TRACE(number.pName);
        int32_t rightEdge = -1;

        for (const uint32_t value : number.values) {
            const uint32_t oldValue = *number.pValue;
            *number.pValue = value;
            const PixelBox box = drawnWithin(drawBar(), number.x0, 172, number.x1, 192);
            *number.pValue = oldValue;
            ASSERT_FALSE(box.isEmpty()) << value;
            EXPECT_GE(box.y0, AMMOY) << value;

            if (number.bCentered) {
                EXPECT_LE(std::abs((box.x0 + box.x1 + 1) / 2 - number.anchor), 2) << value;
            } else {
                EXPECT_LT(box.x1, number.anchor) << value;
                EXPECT_GE(box.x0, number.anchor - (int32_t) UIUtils::getBigStringWidth("200%")) << value;

                if (rightEdge < 0) {
                    rightEdge = box.x1;
                }

                EXPECT_EQ(box.x1, rightEdge) << value;
            }
        }
    }
}

TEST_F(StatusBarTest, WeaponsWithoutAmmunitionShowNoNumber) {
    const struct {
        weapontype_e weapon;
        bool bNumber;
    } CASES[] = {
        { wp_fist, false },   { wp_chainsaw, false }, { wp_nochange, false },
        { wp_pistol, true },  { wp_shotgun, true },   { wp_chaingun, true },
        { wp_missile, true }, { wp_plasma, true },    { wp_bfg, true },
    };

    for (const uint32_t ammo : { 0u, 50u }) {
        for (uint32_t& count : gPlayer.ammo) {
            count = ammo;
        }

        for (const auto& c : CASES) {
            gPlayer.readyweapon = c.weapon;
            EXPECT_EQ(!drawnWithin(drawBar(), 2, 172, 63, 192).isEmpty(), c.bNumber)
                << "weapon " << c.weapon << ", ammunition " << ammo;
        }
    }
}

// Keys held show all the time; a flash shows a key the player lacks only in its visible phases
TEST_F(StatusBarTest, KeysShowWhenHeldOrFlashing) {
    const auto keyDrawn = [&](const uint32_t key) {
        const PixelBox opaque = findOpaquePixels(gpSBObj->getImage(key));
        return !drawnWithin(
                    drawBar(),
                    CARD_X[key] + opaque.x0,
                    CARD_Y[key] + opaque.y0,
                    CARD_X[key] + opaque.x1,
                    CARD_Y[key] + opaque.y1)
                    .isEmpty();
    };

    for (uint32_t key = 0; key < NUMCARDS; ++key) {
        EXPECT_FALSE(keyDrawn(key)) << key;
    }

    gPlayer.cards[it_redskull] = true;
    gStBar.tryopen[it_redskull] = true;
    gStBar.tryopen[it_bluecard] = true;

    for (uint32_t tick = 0; tick < 100; tick += 3) {
        EXPECT_TRUE(keyDrawn(it_redskull)) << "tick " << tick;
        EXPECT_EQ(keyDrawn(it_bluecard), gFlashCards[it_bluecard].doDraw) << "tick " << tick;
        EXPECT_FALSE(keyDrawn(it_yellowcard)) << "tick " << tick;

        for (uint32_t i = 0; i < 3; ++i) {
            ST_Ticker();
        }
    }
}

TEST_F(StatusBarTest, OwnedWeaponsLightTheirNumbers) {
    const auto lit = [&](const uint32_t i) {
        return !drawnWithin(drawBar(), MICRO_X[i], MICRO_Y[i], MICRO_X[i] + 11, MICRO_Y[i] + 9).isEmpty();
    };

    // Indicator i belongs to weapon wp_pistol + i. All are taken away first because the fixture
    // hands out a pistol; then each number is seen dark just before its weapon is owned and lit
    // just after.
    for (uint32_t i = 0; i < NUMMICROS; ++i) {
        gPlayer.weaponowned[wp_pistol + i] = false;
    }

    for (uint32_t i = 0; i < NUMMICROS; ++i) {
        EXPECT_FALSE(lit(i)) << i;
        gPlayer.weaponowned[wp_pistol + i] = true;
        EXPECT_TRUE(lit(i)) << i;
    }

    // The fist and chainsaw have no number
    gPlayer.weaponowned[wp_chainsaw] = true;
    const std::vector<uint32_t> withChainsaw = drawBar();
    gPlayer.weaponowned[wp_chainsaw] = false;
    EXPECT_EQ(drawBar(), withChainsaw);
}

// Pickup messages show over the top-left of the view for a few seconds, wrapped to the view's width
TEST_F(StatusBarTest, MessagesShowOverTheViewForAWhile) {
    const char* const MESSAGES[] = { "Picked up a clip.", "You pick up a medikit that you REALLY need!" };

    for (const uint32_t screenSize : { 0u, 5u }) {
        for (const char* const pMessage : MESSAGES) {
            SCOPED_TRACE(std::string(pMessage) + ", screen size " + std::to_string(screenSize));
            // Cutting off the bar keeps out its own changes, such as a new glance of the face
            // while the ticks run.
            const std::vector<uint32_t> withoutMessage = aboveBar(drawBar(1, screenSize));
            gPlayer.message = pMessage;
            ST_Ticker();
            EXPECT_EQ(gPlayer.message, nullptr);

            const Renderer::ScreenSize view = Renderer::REFERENCE_SCREEN_SIZES[screenSize];
            // The view is centred in the 320 x 160 area above the bar: one 280 wide would start at
            // (320 - 280) / 2 = 20.
            const int32_t viewX = (320 - view.w) / 2;
            const int32_t viewY = (160 - view.h) / 2;
            const PixelBox box = findChangedPixels(aboveBar(drawBar(1, screenSize)), withoutMessage, 320);
            ASSERT_FALSE(box.isEmpty());
            EXPECT_GE(box.x0, viewX);
            EXPECT_LT(box.x1, viewX + view.w);
            EXPECT_GE(box.y0, viewY);
            EXPECT_LT(box.y1, viewY + view.h);
            EXPECT_LT(box.x0, viewX + 8) << "at the left of the view";
            EXPECT_LT(box.y0, viewY + 8) << "at the top of the view";

            // The tick that took the message counts as the first, so MESSAGE_TICS - 1 more reach
            // its last tick, and one further hides it.
            for (uint32_t tick = 1; tick < MESSAGE_TICS; ++tick) {
                ST_Ticker();
            }

            EXPECT_NE(aboveBar(drawBar(1, screenSize)), withoutMessage) << "still there on its last tick";
            ST_Ticker();
            EXPECT_EQ(aboveBar(drawBar(1, screenSize)), withoutMessage) << "gone after " << MESSAGE_TICS << " ticks";
        }
    }

    // The same message again shows again; the performance overlay keeps its line
    gPlayer.message = MESSAGES[0];
    ST_Ticker();
    gPerfCounterMode = PerfCounterMode::USEC;
    gPerfCounterAverageUSec = 16667;
    const std::vector<uint32_t> withOverlay = aboveBar(drawBar());
    // Ending the message by hand leaves the overlay alone, so the two drawings differ by the
    // message only.
    gStatusMessageTics = 0;
    const PixelBox message = findChangedPixels(withOverlay, aboveBar(drawBar()), 320);
    // Reset before the assertion, which on failure would return and leave the overlay on for later
    // tests.
    gPerfCounterMode = PerfCounterMode::NONE;
    ASSERT_FALSE(message.isEmpty());
    EXPECT_GE(message.y0, 16);
}

// A disc whose shape and face arrays are short: what is missing is not drawn, the rest is
TEST(StatusBarShortArrays, MissingImagesAreNotDrawn) {
    using namespace CelEncoder;

    const auto image = [](const uint32_t w, const uint32_t h, const uint32_t color) {
        RgbaImage rgba{ w, h, std::vector<uint32_t>(w * h, color) };
        return makeResourceImage(encode(rgba, { 16, false, true }));
    };

    RezFileWriter::Builder rez;
    const uint32_t type = RezFileWriter::makeType("TEST");
    rez.add(rSTBAR, type, image(320, 40, 0xFF404040));
    rez.add(rSBARSHP, type, makeImageArray({ image(6, 10, 0xFF0000FF), image(6, 10, 0xFFFFFF00) }));    // Two keys
    rez.add(rFACES, type, makeImageArray({ image(32, 32, 0xFFFFC0A0) }));                               // One face
    TestSupport::GameDataFolder data(rez.build());

    gPlayer = player_t{};
    gPlayer.readyweapon = wp_fist;
    ST_Start();
    const auto drawBar = [] {
        FrameBufferScope fb(1, 0, BACKGROUND);
        ST_Drawer();
        return std::vector<uint32_t>(fb.pixels.begin() + 320 * STATUS_BAR_Y, fb.pixels.end());
    };

    gPlayer.health = 100;
    gNewFace = 0;
    const std::vector<uint32_t> plain = drawBar();

    // Keys 2 to 5 and every weapon indicator are missing; so are every face but the first
    for (uint32_t key = it_redcard; key < NUMCARDS; ++key) {
        gPlayer.cards[key] = true;
    }
    for (bool& bOwned : gPlayer.weaponowned) {
        bOwned = true;
    }
    gPlayer.health = 10;
    gPlayer.AutomapFlags = AF_GODMODE;
    const std::vector<uint32_t> withMissing = drawBar();
    const size_t faceCentre = (size_t) (FACEY + 16 - STATUS_BAR_Y) * 320 + FACEX + 16;
    EXPECT_NE(plain[faceCentre], 0x404040u) << "face 0 is there";
    EXPECT_EQ(withMissing[faceCentre], 0x404040u) << "the god face is not";

    gPlayer.AutomapFlags = 0;
    EXPECT_EQ(drawBar(), withMissing) << "band 32's face is missing too";

    gPlayer.cards[it_bluecard] = true;
    EXPECT_NE(drawBar(), withMissing) << "key 0 is there";
    ST_Stop();
    gPlayer = player_t{};
}

// The bar copied back from the frame before, while it shows the same, is the bar drawn afresh, whatever the
// framebuffer held; a change of anything it shows, or of the framebuffer's size, draws it again
TEST_F(StatusBarTest, KeptBarIsTheBarDrawnAfresh) {
    const struct {
        const char* name;
        std::function<void()> change;
        uint32_t scale;
    } STEPS[] = {
        { "first drawing", [] {}, 1 },
        { "nothing changed", [] {}, 1 },
        { "health", [] { gPlayer.health = 99; }, 1 },
        { "armour", [] { gPlayer.armorpoints = 37; }, 1 },
        { "ammunition", [] { gPlayer.ammo[am_clip] = 49; }, 1 },
        { "a weapon without ammunition", [] { gPlayer.readyweapon = wp_fist; }, 1 },
        { "map", [] { gGameMap = 12; }, 1 },
        { "a key held", [] { gPlayer.cards[it_redcard] = true; }, 1 },
        { "a key flashing", [] { gFlashCards[it_blueskull].doDraw = true; }, 1 },
        { "a weapon owned", [] { gPlayer.weaponowned[wp_plasma] = true; }, 1 },
        { "the face's glance", [] { gNewFace = 2; }, 1 },
        { "god mode", [] { gPlayer.AutomapFlags |= AF_GODMODE; }, 1 },
        { "render scale", [] {}, 2 },
        { "nothing changed at that scale", [] {}, 2 },
        { "render scale back", [] {}, 1 },
    };

    const player_t startPlayer = gPlayer;
    const uint32_t startMap = gGameMap;
    const uint32_t startFace = gNewFace;
    const auto startAgain = [&] {
        ST_Stop();
        ST_Start();
        gPlayer = startPlayer;
        gGameMap = startMap;
        gNewFace = startFace;
    };

    // Afresh: the bar started again (which forgets what it kept), with everything changed so far
    std::vector<std::vector<uint32_t>> afresh;
    const uint32_t fill = 0x00102030;

    for (size_t i = 0; i < std::size(STEPS); ++i) {
        startAgain();

        for (size_t j = 0; j <= i; ++j) {
            STEPS[j].change();
        }

        FrameBufferScope fb(STEPS[i].scale, 0, fill);
        ST_Drawer();
        afresh.push_back(fb.pixels);
    }

    // Frame after frame: drawn, drawn and kept, then copied back over whatever the framebuffer held
    startAgain();

    for (size_t i = 0; i < std::size(STEPS); ++i) {
        SCOPED_TRACE(STEPS[i].name);
        STEPS[i].change();

        for (uint32_t frame = 0; frame < 3; ++frame) {
            FrameBufferScope fb(STEPS[i].scale, 0, (frame == 0) ? fill : 0x00ABCDEF + frame);
            ST_Drawer();
            const size_t barStart = (size_t) Video::gScreenWidth * STATUS_BAR_Y * STEPS[i].scale;
            EXPECT_TRUE(std::equal(fb.pixels.begin() + barStart, fb.pixels.end(), afresh[i].begin() + barStart))
                << "frame " << frame;
        }
    }
}
