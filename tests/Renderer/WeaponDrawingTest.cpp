// SPDX-License-Identifier: GPL-2.0-or-later
// The weapon over the view: where it is drawn for each screen size, hidden when lowered, its flash on
// top, the shadowy weapon, the screen tints; golden pictures of each kind of frame
#include "RenderScene.h"
#include "support/GoldenPicture.h"

#include "demo/DemoDisc.h"
#include "Config/Config.h"
#include "World/Game.h"
#include "Base/ZorvRez.h"
#include "GFX/CelImages.h"
#include "GFX/DrawThreads.h"
#include "Renderer/Renderer.h"
#include "GFX/Sprites.h"
#include "GFX/Textures.h"
#include "GFX/Video.h"
#include "Things/Info.h"
#include "Things/MapObj.h"
#include "Things/Player.h"
#include "Things/States.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {
    // Reads fb.pixels by the current Video width and height, so it is called while the scope that
    // drew the picture is still open.
    void checkGolden(const std::string& name, const RenderScene::FrameBufferScope& fb) {
        TestSupport::
            checkGolden(TestSupport::goldenDir("Renderer"), name, fb.pixels, Video::gScreenWidth, Video::gScreenHeight);
    }

    // The demo disc's map 1 with the player's body at its start, the pistol raised
    class WeaponView : public testing::Test {
    protected:
        // The data folder is built once and shared by the tests of the suite. What changes from
        // test to test is set up in SetUp() instead.
        static void SetUpTestSuite() {
            gpData = new TestSupport::GameDataFolder(DemoDisc::buildContent().rez.build());
        }

        static void TearDownTestSuite() {
            delete gpData;
            gpData = nullptr;
        }

        // The image, texture and sprite tables are made ready before the level is loaded, and
        // TearDown() takes the same things down in the opposite order.
        void SetUp() override {
            CelImages::init();
            Textures::init();
            Sprites::init();
            // The pictures are of walls without the fake contrast, whatever an earlier test configured
            Config::gbDoFakeContrast = false;
            RenderScene::loadLevel(1);
            float x, y;
            angle_t angle;
            RenderScene::getPlayerStart(x, y, angle);
            // ONFLOORZ leaves the height to the floor at the start position, which is why the view
            // height below is taken from body.z after the spawn.
            mobj_t& body = SpawnMObj(floatToFixed16(x), floatToFixed16(y), ONFLOORZ, gMObjInfo[MT_PLAYER]);
            body.angle = angle;
            // A body with MF_SHADOW set gives the shadowy weapon, so the flag is cleared here and
            // the tests that want it set it themselves.
            body.flags &= ~MF_SHADOW;
            // Clears the powers, the damage and bonus counts and the extra light left by an
            // earlier test, any of which would change the picture. It must come before the body is
            // assigned, or it would wipe the pointer again.
            gPlayer = {};
            gPlayer.mo = &body;
            gPlayer.viewz = body.z + VIEWHEIGHT;
            setWeapon(S_PISTOL, 0, 32);
        }

        void TearDown() override {
            // gPlayer is a global that outlives the level, so its pointer to the body goes before
            // the level does.
            gPlayer.mo = nullptr;
            RenderScene::unloadLevel();
            Sprites::shutdown();
            Textures::shutdown();
            CelImages::shutdown();
        }

        // Fills the weapon and the flash slots together and at the same offsets. Leaving out the
        // flash empties its slot, so a flash set for an earlier frame can't linger into the next
        // one.
        static void
            setWeapon(const statenum_t state, const int32_t x, const int32_t y, const statenum_t flash = S_NULL) {
            gPlayer.psprites[ps_weapon] = { &gStates[state], 2, x, y };
            gPlayer.psprites[ps_flash] = { (flash == S_NULL) ? nullptr : &gStates[flash], 2, x, y };
        }

        // The framebuffer after drawing the player's view with 'setup' applied
        static std::vector<uint32_t>
            draw(const uint32_t scale, const uint32_t screenSize, const std::function<void()>& setup) {
            // The scope sets the scale and screen size for this one frame and ends on return; the
            // caller gets a copy of the pixels. A caller that needs the view's measures afterwards
            // opens a scope of its own.
            RenderScene::FrameBufferScope fb(scale, screenSize, 0);
            // Runs with the framebuffer in place and just before the drawing. What it changes in
            // gPlayer stays changed after the frame, so a test that draws several frames has to
            // undo or overwrite it.
            setup();
            Renderer::drawPlayerView();
            return fb.pixels;
        }

        static inline TestSupport::GameDataFolder* gpData = nullptr;
    };

    // Edges are inclusive. The box starts inside out, so the first pixel added sets all four edges
    // through min and max, and a box that never got a pixel still has left > right and counts as
    // empty.
    struct Box {
        int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
        bool empty() const {
            return left > right;
        }
    };

    // The pixels of the screen where two frames differ
    Box differingBox(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        Box box;

        // Both frames are indexed by the current Video size, so they must have been drawn at the
        // same scale, and that scale must be the one now in force.
        for (uint32_t y = 0; y < Video::gScreenHeight; ++y) {
            for (uint32_t x = 0; x < Video::gScreenWidth; ++x) {
                const size_t i = (size_t) y * Video::gScreenWidth + x;

                if (a[i] != b[i]) {
                    box.left = std::min(box.left, (int32_t) x);
                    box.right = std::max(box.right, (int32_t) x);
                    box.top = std::min(box.top, (int32_t) y);
                    box.bottom = std::max(box.bottom, (int32_t) y);
                }
            }
        }

        return box;
    }

    // Pixels hold red at shift 16, green at 8 and blue at 0: channel(0x00F80000, 16) is 0xF8, or
    // 248.
    uint32_t channel(const uint32_t pixel, const uint32_t shift) {
        return (pixel >> shift) & 0xFF;
    }
}

TEST_F(WeaponView, PlacedByItsOffsetsForEveryScreenSize) {
    // The opaque part of the pistol's image
    const CelImage& pistol =
        CelImages::loadImages(rSPR_BIGPISTOL, CelLoadFlagBits::MASKED | CelLoadFlagBits::HAS_OFFSETS).getImage(0);
    // Only left, right and top are gathered. The bottom edge is not needed, because the gun is cut
    // off by the end of the view and its last row is checked against that.
    Box opaque;

    for (int32_t y = 0; y < pistol.height; ++y) {
        for (int32_t x = 0; x < pistol.width; ++x) {
            // The top bit of a 16 bit texel marks it opaque. Clear texels leave the scene as it
            // was, so they can't show up in a comparison of frames and must not count towards the
            // expected box.
            if (pistol.pPixels[y * pistol.width + x] & 0x8000) {
                opaque.left = std::min(opaque.left, x);
                opaque.right = std::max(opaque.right, x);
                opaque.top = std::min(opaque.top, y);
            }
        }
    }

    // Moves the expected corner from the image's own corner to its first opaque column, and below
    // to its first opaque row, which is what the differing box can see.
    const int32_t offsetX = pistol.offsetX + opaque.left;
    const int32_t offsetY = pistol.offsetY + opaque.top;
    // Both edges are inclusive, hence the 1: opaque columns 3 to 10 are 8 wide.
    const int32_t width = opaque.right - opaque.left + 1;
    // 'pistol' refers to the image being released, so the offsets and width are worked out before
    // this and the reference is not used after it.
    CelImages::releaseImages(rSPR_BIGPISTOL);

    for (uint32_t scale : { 1u, 2u }) {
        for (uint32_t size = 0; size < Renderer::NUM_SCREEN_SIZES; ++size) {
            SCOPED_TRACE("scale " + std::to_string(scale) + " size " + std::to_string(size));
            // Offsets other than the usual 0 and 32, so that an x or y left out of the placement
            // would move the box away from where it is expected.
            const auto withGun = draw(scale, size, [] { setWeapon(S_PISTOL, 10, 40); });
            // At y 128 the gun is below the view, so this is the same scene without it and the two
            // frames differ just where the gun was drawn.
            const auto withoutGun = draw(scale, size, [] { setWeapon(S_PISTOL, 0, 128); });
            // draw() has closed its own scope by now. This one has the same scale and size, for
            // the Video and Renderer measures that the comparison and the expected box are read
            // from.
            RenderScene::FrameBufferScope fb(scale, size, 0);
            const Box box = differingBox(withGun, withoutGun);
            // Stops here if the gun did not show, since the edges of an empty box are the extreme
            // integers it started with and would make nonsense of the sums below.
            ASSERT_FALSE(box.empty());

            // x = offset x + WeaponX, y = offset y + WeaponY - 38, in the 320 x 160 space of the view
            const int32_t expectedLeft = (int32_t) Renderer::g3dViewXOffset +
                (int32_t) ((float) (offsetX + 10) * Renderer::gGunXScale);
            // With y 40 the gun sits 40 - 38 = 2 units below the image's own offset; the scale to
            // screen pixels comes after the subtraction, and the view's corner is added last.
            const int32_t expectedTop = (int32_t) Renderer::g3dViewYOffset +
                (int32_t) ((float) (offsetY + 40 - 38) * Renderer::gGunYScale);
            const int32_t expectedWidth = (int32_t) ((float) width * Renderer::gGunXScale);
            // One pixel of slack for scaled positions that are cut to whole pixels. The width gets
            // two, as its left and right edges can each be off by one.
            EXPECT_NEAR(box.left, expectedLeft, 1);
            EXPECT_NEAR(box.top, expectedTop, 1);
            EXPECT_NEAR(box.right - box.left + 1, expectedWidth, 2);

            // The image reaches down past the view, and nothing is drawn below it
            EXPECT_EQ(box.bottom, (int32_t) (Renderer::g3dViewYOffset + Renderer::g3dViewHeight) - 1);
        }
    }

    // Lowered: nothing of it shows, whatever the bob
    const auto lowered = draw(1, 0, [] { setWeapon(S_PISTOLDOWN, 16, 128); });
    // The reference frame has no weapon state at all, rather than a low one, so it can't contain a
    // stray row of the gun that the lowered frame would share.
    const auto none = draw(1, 0, [] {
        gPlayer.psprites[ps_weapon].StatePtr = nullptr;
        gPlayer.psprites[ps_flash].StatePtr = nullptr;
    });
    EXPECT_TRUE(differingBox(lowered, none).empty());
}

TEST_F(WeaponView, FlashOnTopAndGoldenPictures) {
    // The flash is full bright and drawn after the weapon: where both cover a pixel, the flash shows
    const auto flashOnly = draw(1, 0, [] {
        // setWeapon() fills both slots, so the weapon's is emptied afterwards to leave the flash
        // alone. The next frame's setWeapon() fills it again.
        setWeapon(S_PISTOL, 0, 32, S_PISTOLFLASH);
        gPlayer.psprites[ps_weapon].StatePtr = nullptr;
    });
    const auto gunOnly = draw(1, 0, [] { setWeapon(S_PISTOL, 0, 32); });
    const auto both = draw(1, 0, [] { setWeapon(S_PISTOL, 0, 32, S_PISTOLFLASH); });
    const auto scene = draw(1, 0, [] { setWeapon(S_PISTOL, 0, 128); });
    uint32_t numOverlapping = 0;

    for (size_t i = 0; i < both.size(); ++i) {
        // A pixel that differs from the bare scene in both single frames is covered by both
        // images. There the combined frame must hold the flash's exact colour, which also rules
        // out a blend with the gun beneath.
        if ((flashOnly[i] != scene[i]) && (gunOnly[i] != scene[i])) {
            EXPECT_EQ(both[i], flashOnly[i]);
            numOverlapping += 1;
        }
    }

    // Without an overlapping pixel the loop above would have compared nothing and passed.
    EXPECT_GT(numOverlapping, 0u);

    struct Golden {
        const char* name;
        uint32_t scale;
        uint32_t size;
        std::function<void()> setup;
    };
    const Golden GOLDENS[] = {
        { "weapon_pistol_flash_size0",
          1,
          0,
          [] {
              setWeapon(S_PISTOL2, 0, 32, S_PISTOLFLASH);
              gPlayer.extralight = 1;
          } },
        { "weapon_shotgun_size3_x2", 2, 3, [] { setWeapon(S_SGUN, -8, 40); } },
        { "weapon_shadow_chaingun_x2",
          2,
          0,
          [] {
              setWeapon(S_CHAIN1, 0, 32, S_CHAINFLASH1);
              gPlayer.mo->flags |= MF_SHADOW;
              // Above the last 300 ticks, in which the shadowy weapon flickers, so the picture
              // doesn't depend on a bit of the time left.
              gPlayer.powers[pw_invisibility] = 400;
          } },
        { "weapon_tint_damage",
          1,
          1,
          [] {
              setWeapon(S_MISSILE, 0, 32);
              gPlayer.damagecount = 10;
          } },
        { "weapon_tint_pickup_suit",
          1,
          0,
          [] {
              setWeapon(S_PLASMA, 0, 32);
              gPlayer.bonuscount = 6;
              gPlayer.powers[pw_ironfeet] = 300;
          } },
        { "weapon_tint_invulnerable",
          1,
          0,
          [] {
              setWeapon(S_BFG, 0, 32);
              gPlayer.powers[pw_invulnerability] = 241;
          } },
    };

    for (const Golden& golden : GOLDENS) {
        SCOPED_TRACE(golden.name);
        // The setups set just what their own picture needs and gPlayer keeps it, so the previous
        // picture's tints, light, shadow and powers are cleared first.
        gPlayer.damagecount = 0;
        gPlayer.bonuscount = 0;
        gPlayer.extralight = 0;
        gPlayer.mo->flags &= ~MF_SHADOW;

        for (uint32_t& power : gPlayer.powers) {
            power = 0;
        }

        // The frame is drawn here and not through draw(), because checkGolden() needs the scope
        // itself, still open.
        RenderScene::FrameBufferScope fb(golden.scale, golden.size, 0);
        golden.setup();
        Renderer::drawPlayerView();
        checkGolden(golden.name, fb);
    }
}

TEST_F(WeaponView, ShadowyWeaponBlendsWithTheScene) {
    const auto scene = draw(1, 0, [] { setWeapon(S_PISTOL, 0, 128); });
    // The weapon drawn solid. Where this frame differs from the scene is where the gun is, and
    // those are the pixels examined in the shadowy frame.
    const auto normal = draw(1, 0, [] {
        gPlayer.mo->flags &= ~MF_SHADOW;
        setWeapon(S_PISTOL2, 0, 32);
        gPlayer.extralight = 0;
    });
    const auto shadow = draw(1, 0, [] {
        gPlayer.mo->flags |= MF_SHADOW;
        // 300 is 256 + 32 + 8 + 4, with bit 4 clear. A flicker that already ran at 300 would draw
        // the normal weapon, so this also holds the edge: it starts below 300.
        gPlayer.powers[pw_invisibility] = 300;
        setWeapon(S_PISTOL2, 0, 32);
    });

    // Half the scene plus a twentieth of the weapon's own colour (unlit)
    uint32_t numChecked = 0;

    for (size_t i = 0; i < scene.size(); ++i) {
        if (normal[i] == scene[i])
            continue;

        for (uint32_t shift : { 16u, 8u, 0u }) {
            const double expected = 0.5 * channel(scene[i], shift);
            EXPECT_GE((double) channel(shadow[i], shift), expected - 1.0);
            // The upper bound allows the brightest weapon colour: a twentieth of 255 is 12.75,
            // plus 1 for rounding. A scene channel of 100 must therefore come out between 49 and
            // 63.75.
            EXPECT_LE((double) channel(shadow[i], shift), expected + 0.1 * 255.0 * 0.5 + 1.0);
        }

        numChecked += 1;
    }

    EXPECT_GT(numChecked, 100u);

    // In its last 300 ticks it flickers: normal when bit 4 of the time left is clear
    const auto flicker = draw(1, 0, [] {
        gPlayer.mo->flags |= MF_SHADOW;
        // 32 is within the last 300 ticks and has bit 4 (16) clear, so the weapon is solid
        // although MF_SHADOW is still set. The whole frame is compared, not just the gun's pixels.
        gPlayer.powers[pw_invisibility] = 32;
        setWeapon(S_PISTOL2, 0, 32);
    });
    EXPECT_EQ(flicker, normal);
    gPlayer.mo->flags &= ~MF_SHADOW;
    gPlayer.powers[pw_invisibility] = 0;
}

TEST_F(WeaponView, TintLevels) {
    const auto plain = draw(1, 2, [] { setWeapon(S_PISTOL, 0, 128); });

    // The multipliers apply to the channels of the untinted frame. They are not looked at when
    // bInverted is set.
    struct Case {
        const char* name;
        std::function<void()> setup;
        double rMul, gMul, bMul;
        bool bInverted;
    };
    // Damage 10 multiplies red by 1 + 20/31, about 1.65, so a red of 100 becomes about 165 while
    // green and blue stay. The invulnerable cases follow bit 4 of the time left: 241 and 48 have
    // it set and are inverted, 224 and 32 have it clear and are plain.
    const Case CASES[] = {
        { "damage 10", [] { gPlayer.damagecount = 10; }, 1.0 + 20.0 / 31.0, 1.0, 1.0, false },
        { "bonus 6", [] { gPlayer.bonuscount = 6; }, 1.0 + 6.0 / 31.0, 1.0 + 6.0 / 31.0, 1.0, false },
        { "radiation suit", [] { gPlayer.powers[pw_ironfeet] = 1000; }, 1.0, 1.0 + 30.0 / 31.0, 1.0, false },
        { "suit flickering off", [] { gPlayer.powers[pw_ironfeet] = 224; }, 1.0, 1.0, 1.0, false },
        { "cheat 40", [] { gPlayer.cheatFxTicksLeft = 40; }, 1.0, 1.0, 3.0, false },
        { "invulnerable 241", [] { gPlayer.powers[pw_invulnerability] = 241; }, 1.0, 1.0, 1.0, true },
        { "invulnerable 224", [] { gPlayer.powers[pw_invulnerability] = 224; }, 1.0, 1.0, 1.0, false },
        { "invulnerable 48", [] { gPlayer.powers[pw_invulnerability] = 48; }, 1.0, 1.0, 1.0, true },
        { "invulnerable 32", [] { gPlayer.powers[pw_invulnerability] = 32; }, 1.0, 1.0, 1.0, false },
    };

    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // The counts and powers are cleared inside the setup, before the case sets its own, so
        // each case shows one effect whatever the case before it left in gPlayer.
        const auto tinted = draw(1, 2, [&] {
            setWeapon(S_PISTOL, 0, 128);
            gPlayer.damagecount = 0;
            gPlayer.bonuscount = 0;
            gPlayer.cheatFxTicksLeft = 0;

            for (uint32_t& power : gPlayer.powers) {
                power = 0;
            }

            c.setup();
        });

        RenderScene::FrameBufferScope fb(1, 2, 0);
        const uint32_t viewX = Renderer::g3dViewXOffset;
        const uint32_t viewY = Renderer::g3dViewYOffset;

        for (uint32_t y = 0; y < Video::gScreenHeight; ++y) {
            for (uint32_t x = 0; x < Video::gScreenWidth; ++x) {
                const size_t i = (size_t) y * Video::gScreenWidth + x;
                const bool bInView = (x >= viewX) && (x < viewX + Renderer::g3dViewWidth) && (y >= viewY) &&
                    (y < viewY + Renderer::g3dViewHeight);

                // A tint belongs to the view alone: the border around it must match the untinted
                // frame exactly.
                if (!bInView) {
                    ASSERT_EQ(tinted[i], plain[i]) << "outside the view at " << x << ", " << y;
                } else if (c.bInverted) {
                    // The mask keeps the unused top byte zero after the inversion: 0x00F80000
                    // becomes 0x0007FFFF.
                    ASSERT_EQ(tinted[i], (~plain[i]) & 0x00FFFFFFu);
                } else {
                    const double muls[3] = { c.rMul, c.gMul, c.bMul };
                    const uint32_t shifts[3] = { 16, 8, 0 };

                    for (uint32_t k = 0; k < 3; ++k) {
                        // Channels saturate instead of wrapping: a blue of 100 under the cheat's
                        // factor of 3 would be 300 and is expected as 255.
                        const double expected = std::min(255.0, channel(plain[i], shifts[k]) * muls[k]);
                        ASSERT_NEAR((double) channel(tinted[i], shifts[k]), expected, 1.0);
                    }
                }
            }
        }
    }
}

// The weapon, its flash, the shadowy weapon, the view border and the tints drawn on several threads
// (big images and tints are shared out in bands of rows) are what one thread draws, bit for bit, at
// render scales where the bands are many and uneven
TEST_F(WeaponView, SeveralThreadsDrawWhatOneDraws) {
    struct Frame {
        const char* name;
        uint32_t scale;
        uint32_t size;
        std::function<void()> setup;
    };
    const Frame FRAMES[] = {
        { "pistol and flash",
          3,
          0,
          [] {
              setWeapon(S_PISTOL2, 0, 32, S_PISTOLFLASH);
              gPlayer.extralight = 1;
          } },
        { "shotgun, border", 5, 3, [] { setWeapon(S_SGUN, -8, 40); } },
        { "smallest view", 4, Renderer::NUM_SCREEN_SIZES - 1, [] { setWeapon(S_CHAIN1, 4, 36, S_CHAINFLASH1); } },
        { "shadowy chaingun",
          5,
          0,
          [] {
              setWeapon(S_CHAIN1, 0, 32, S_CHAINFLASH1);
              gPlayer.mo->flags |= MF_SHADOW;
              gPlayer.powers[pw_invisibility] = 400;
          } },
        { "damage tint, border",
          7,
          1,
          [] {
              setWeapon(S_MISSILE, 0, 32);
              gPlayer.damagecount = 10;
          } },
        { "suit and cheat tint",
          5,
          0,
          [] {
              setWeapon(S_PLASMA, 3, 33);
              gPlayer.bonuscount = 6;
              gPlayer.powers[pw_ironfeet] = 300;
              gPlayer.cheatFxTicksLeft = 12;
          } },
        { "invulnerable",
          7,
          2,
          [] {
              setWeapon(S_BFG, 0, 32);
              gPlayer.powers[pw_invulnerability] = 241;
          } },
    };

    // Starts each frame from cleared effects, since the list is drawn once per thread count and
    // the last frame's invulnerability would otherwise reach the first frame of the next round.
    auto drawFrame = [](const Frame& frame) {
        return draw(frame.scale, frame.size, [&] {
            gPlayer.damagecount = 0;
            gPlayer.bonuscount = 0;
            gPlayer.cheatFxTicksLeft = 0;
            gPlayer.extralight = 0;
            gPlayer.mo->flags &= ~MF_SHADOW;

            for (uint32_t& power : gPlayer.powers) {
                power = 0;
            }

            frame.setup();
        });
    };

    // The frames drawn on one thread are the reference that the rounds with 2 and 3 threads are
    // compared to.
    DrawThreads::init(1);
    std::vector<std::vector<uint32_t>> expected;

    for (const Frame& frame : FRAMES) {
        expected.push_back(drawFrame(frame));
    }

    for (const uint32_t numThreads : { 2u, 3u }) {
        DrawThreads::init(numThreads);

        for (size_t i = 0; i < std::size(FRAMES); ++i) {
            SCOPED_TRACE(std::string(FRAMES[i].name) + " on " + std::to_string(numThreads) + " threads");
            const std::vector<uint32_t> pixels = drawFrame(FRAMES[i]);
            // Checked before the contents, as differingBox() indexes both frames without looking
            // at their sizes.
            ASSERT_EQ(pixels.size(), expected[i].size());
            // Compares inside EXPECT_TRUE so that a failure prints the corner of the differing box
            // and not the frames' pixels. The box is worked out just on failure.
            EXPECT_TRUE(pixels == expected[i])
                << "differing pixels in the box from x " << differingBox(pixels, expected[i]).left << ", y "
                << differingBox(pixels, expected[i]).top;
        }
    }

    DrawThreads::shutdown();
}

// A view border is drawn over the weapon and beneath the tint. One made with the view transparent
// is drawn after the view; one that covers part of the view (a block of it opaque, over the
// pistol) is drawn with each slice of view columns instead, and must keep that order, on every
// thread count.
TEST_F(WeaponView, BorderOverTheViewIsAboveTheWeaponAndBeneathTheTint) {
    constexpr uint32_t SCALE = 3;
    constexpr uint32_t SIZE = 2;
    constexpr uint16_t BLOCK_TEXEL = 0x8000u | (31u << 10);    // Opaque, red only
    auto pistol = [] { setWeapon(S_PISTOL, 0, 32); };
    // This frame and the next are drawn before the border is altered, to learn later which pixels
    // of the block lie over the gun.
    const auto scene = draw(SCALE, SIZE, [] { setWeapon(S_PISTOL, 0, 128); });
    const auto withPistol = draw(SCALE, SIZE, pistol);

    // The block: source pixels of the border over the middle of the view's bottom, where the pistol is
    RenderScene::FrameBufferScope fb(SCALE, SIZE, 0);
    // The reference is const but the pixels it points to are not: the block is written straight
    // into the loaded image, which the later frames draw.
    const CelImage& border = CelImages::loadImage(rBACKGROUNDMASK + SIZE, CelLoadFlagBits::MASKED);
    ASSERT_NE(border.pPixels, nullptr);
    // Dividing by SCALE turns screen pixels into the border's source pixels. The block is 24 wide
    // and centred on the view, and 16 high, ending 24 - 16 = 8 source pixels above the view's
    // bottom.
    const uint32_t blockX0 = (Renderer::g3dViewXOffset + Renderer::g3dViewWidth / 2) / SCALE - 12;
    const uint32_t blockY0 = (Renderer::g3dViewYOffset + Renderer::g3dViewHeight) / SCALE - 24;
    const uint32_t blockX1 = blockX0 + 24;
    const uint32_t blockY1 = blockY0 + 16;

    for (uint32_t y = blockY0; y < blockY1; ++y) {
        for (uint32_t x = blockX0; x < blockX1; ++x) {
            border.pPixels[y * border.width + x] = BLOCK_TEXEL;
        }
    }

    // The pixels were changed in place, so this must be announced before the next frame, or a
    // border kept from an earlier one could be drawn without the block.
    CelImages::noteImagesChanged();

    // Pixels well inside the block (a source pixel in from its edges)
    std::vector<size_t> blockPixels;
    uint32_t numOverPistol = 0;

    // Runs over screen pixels, one source pixel in from each side: 22 x 14 source pixels at scale
    // 3 give 22 * 14 * 9 = 2772 entries.
    for (uint32_t y = (blockY0 + 1) * SCALE; y < (blockY1 - 1) * SCALE; ++y) {
        for (uint32_t x = (blockX0 + 1) * SCALE; x < (blockX1 - 1) * SCALE; ++x) {
            const size_t i = (size_t) y * Video::gScreenWidth + x;
            blockPixels.push_back(i);
            numOverPistol += (withPistol[i] != scene[i]);
        }
    }

    // The block must really cover part of the gun, or finding its red there would say nothing
    // about the border being above the weapon.
    ASSERT_GT(numOverPistol, 50u);

    auto damaged = [] {
        setWeapon(S_PISTOL, 0, 32);
        gPlayer.damagecount = 10;
    };
    DrawThreads::init(1);
    const auto covered = draw(SCALE, SIZE, pistol);
    const auto tinted = draw(SCALE, SIZE, damaged);
    // The setup 'pistol' doesn't touch the damage count, so it is cleared by hand or the next
    // plain frame would be tinted too.
    gPlayer.damagecount = 0;

    for (const size_t i : blockPixels) {
        // Red 31 of 31 becomes 31 * 8 = 248, or 0xF8. Under damage 10 it is multiplied by about
        // 1.65 and stops at 255, or 0xFF, so the second value shows that the tint was applied
        // after the border.
        ASSERT_EQ(covered[i], 0x00F80000u) << "at " << i % Video::gScreenWidth << ", " << i / Video::gScreenWidth;
        ASSERT_EQ(tinted[i], 0x00FF0000u) << "at " << i % Video::gScreenWidth << ", " << i / Video::gScreenWidth;
    }

    // Elsewhere the covered frame is the frame with the pistol
    size_t numSame = 0;

    for (size_t i = 0; i < covered.size(); ++i) {
        numSame += (covered[i] == withPistol[i]);
    }

    // The block's outer ring is not in blockPixels: 24 * 16 * 9 - 2772 = 684 pixels that may
    // differ. The slack of 4 * 40 * 9 = 1440 covers it and still catches a change spread over the
    // frame.
    EXPECT_GE(
        numSame + blockPixels.size(),
        covered.size() - 4 * (size_t) (blockX1 - blockX0 + blockY1 - blockY0) * SCALE * SCALE);

    for (const uint32_t numThreads : { 2u, 3u }) {
        SCOPED_TRACE(std::to_string(numThreads) + " threads");
        DrawThreads::init(numThreads);
        EXPECT_TRUE(draw(SCALE, SIZE, pistol) == covered);
        EXPECT_TRUE(draw(SCALE, SIZE, damaged) == tinted);
        gPlayer.damagecount = 0;
    }

    DrawThreads::shutdown();
}

// A border whose plan and pixels outside the view are kept from the frame before gives the frame a border
// drawn afresh gives, whatever the framebuffer held: for each screen size, with the border open over the
// view and with part of it over the view, on one thread and on several
TEST_F(WeaponView, KeptBorderIsTheBorderDrawnAfresh) {
    constexpr uint32_t OLD_FILL = 0x00ABCDEF;
    constexpr uint32_t NEW_FILL = 0x00102030;
    auto pistol = [] { setWeapon(S_PISTOL, 0, 32); };

    // Like draw(), but with a chosen fill, so a pixel that is skipped in the belief that the
    // framebuffer still holds it shows up as the fill colour.
    const auto drawOver = [&](const uint32_t scale, const uint32_t size, const uint32_t fill) {
        RenderScene::FrameBufferScope fb(scale, size, fill);
        pistol();
        Renderer::drawPlayerView();
        return fb.pixels;
    };

    // The first frame is drawn for its side effect, to leave a border to be kept; the second may
    // use it, over a different fill. noteImagesChanged() then forces the third to make the border
    // again, and the last two must be equal.
    const auto check = [&](const uint32_t scale, const uint32_t size) {
        SCOPED_TRACE("scale " + std::to_string(scale) + ", screen size " + std::to_string(size));
        drawOver(scale, size, OLD_FILL);
        const std::vector<uint32_t> kept = drawOver(scale, size, NEW_FILL);
        CelImages::noteImagesChanged();
        const std::vector<uint32_t> afresh = drawOver(scale, size, NEW_FILL);
        EXPECT_TRUE(kept == afresh);
    };

    for (const uint32_t numThreads : { 1u, 3u }) {
        SCOPED_TRACE(std::to_string(numThreads) + " threads");
        DrawThreads::init(numThreads);

        for (uint32_t size = 0; size < Renderer::NUM_SCREEN_SIZES; ++size) {
            check(1, size);
            check(2, size);
        }
    }

    // An opaque block of the border over the view's bottom edge, where the pistol is
    constexpr uint32_t SIZE = 2;
    // At scale 1 a screen pixel is a source pixel, so the block's position needs no division here.
    RenderScene::FrameBufferScope fb(1, SIZE, 0);
    const CelImage& border = CelImages::loadImage(rBACKGROUNDMASK + SIZE, CelLoadFlagBits::MASKED);
    ASSERT_NE(border.pPixels, nullptr);
    const uint32_t blockX0 = Renderer::g3dViewXOffset + Renderer::g3dViewWidth / 2 - 12;
    // Starts 8 rows above the view's bottom and is 16 high, so half of it lies over the view and
    // half below. One block thus has pixels drawn with the view and pixels that can be kept from
    // the frame before.
    const uint32_t blockY0 = Renderer::g3dViewYOffset + Renderer::g3dViewHeight - 8;

    for (uint32_t y = blockY0; y < blockY0 + 16; ++y) {
        for (uint32_t x = blockX0; x < blockX0 + 24; ++x) {
            border.pPixels[y * border.width + x] = 0x8000u | (31u << 10);
        }
    }

    CelImages::noteImagesChanged();

    for (const uint32_t numThreads : { 1u, 3u }) {
        SCOPED_TRACE(std::to_string(numThreads) + " threads, border over the view");
        DrawThreads::init(numThreads);
        check(1, SIZE);
        check(3, SIZE);
    }

    DrawThreads::shutdown();
}
