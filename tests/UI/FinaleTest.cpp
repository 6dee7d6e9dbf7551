// SPDX-License-Identifier: GPL-2.0-or-later
// The finale: the end text typed per drawn frame, the cast call and its keys, the cast drawn twice its size
#include "support/DemoInterfaceData.h"
#include "support/GameDataFolder.h"
#include "support/GoldenPicture.h"
#include "support/ScreenTicks.h"

#include "Audio/Sound.h"
#include "Base/ZorvRez.h"
#include "Config/Controls.h"
#include "GFX/Sprites.h"
#include "Things/Info.h"
#include "Things/States.h"
#include "UI/Finale.h"
#include "World/Game.h"
#include "demo/DemoDisc.h"
#include "discwriter/RezFileWriter.h"
#include "discwriter/SpriteWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using TestSupport::FrameBufferScope;

namespace {
    struct HeardSound {
        uint32_t tick;
        uint32_t sound;
    };

    std::vector<HeardSound> gSounds;

    void logSound(const Fixed*, const uint32_t soundId) noexcept {
        gSounds.push_back({ gTotalGameTicks, soundId });
    }

    constexpr mobjtype_t CAST[CAST_COUNT] = {
        MT_POSSESSED, MT_SHOTGUY, MT_TROOP, MT_SERGEANT, MT_SKULL, MT_HEAD, MT_BRUISER, MT_PLAYER,
    };

    // Ticks a death takes on screen: its states' times, the last (endless) one shown for 15
    uint32_t deathTicks(const mobjinfo_t& info) {
        uint32_t ticks = 0;

        for (const state_t* pState = info.deathstate; pState; pState = pState->nextstate) {
            if (pState->Time == TIME_INF) {
                ticks += 15;
                break;
            }

            ticks += pState->Time;
        }

        return ticks;
    }

    // The finale run tick by tick as the screen loop runs it, with the menu actions held in each tick
    class FinaleTest : public ::testing::Test {
    protected:
        void SetUp() override {
            gSounds.clear();
            gpSoundStartObserver = &logSound;
            gTotalGameTicks = 0;
            F_Start();
        }

        void TearDown() override {
            gpSoundStartObserver = nullptr;
        }

        gameaction_e tick(const Controls::MenuActionBits held = Controls::MenuActions::NONE) {
            return mTicks.tick(held);
        }

        // Holds OK through the end text until the cast call starts (at tick 180)
        void reachCastCall() {
            while (!F_GetStatus().bCastCall) {
                ASSERT_LT(gTotalGameTicks, 180u);
                ASSERT_EQ(tick(Controls::MenuActions::OK), ga_nothing);
            }
        }

        // Ticks until the cast shows member 'castNum' (at most 'limit' ticks), holding 'held'
        void runUntilMember(const uint32_t castNum, const Controls::MenuActionBits held, const uint32_t limit = 5000) {
            for (uint32_t t = 0; (t < limit) && (F_GetStatus().castNum != castNum); ++t) {
                ASSERT_EQ(tick(held), ga_nothing);
            }

            ASSERT_EQ(F_GetStatus().castNum, castNum);
        }

        TestSupport::ScreenTicks mTicks{ F_Ticker };
    };
}

// OK held through the end text does nothing before tick 180; then the cast call starts with the first
// member's sound. BACK does nothing during the text.
TEST_F(FinaleTest, OkHeldStartsTheCastCallAtTick180) {
    for (uint32_t t = 1; t < 180; ++t) {
        ASSERT_EQ(tick((t % 2) ? Controls::MenuActions::BACK : Controls::MenuActions::OK), ga_nothing) << t;
    }

    EXPECT_FALSE(F_GetStatus().bCastCall);
    EXPECT_TRUE(gSounds.empty());
    EXPECT_EQ(tick(Controls::MenuActions::OK), ga_nothing);
    EXPECT_TRUE(F_GetStatus().bCastCall);
    EXPECT_EQ(F_GetStatus().castNum, 0u);
    ASSERT_EQ(gSounds.size(), 1u);
    EXPECT_EQ(gSounds[0].sound, gMObjInfo[MT_POSSESSED].seesound);
}

// With OK held each member dies as it comes on, with its death sound; the next follows when the death has
// played to its end, and after the hero the cast starts again
TEST_F(FinaleTest, OkHeldKillsEachMemberInTurnAndTheCastWraps) {
    reachCastCall();
    gSounds.clear();

    for (uint32_t member = 0; member <= CAST_COUNT; ++member) {
        const uint32_t castNum = member % CAST_COUNT;
        SCOPED_TRACE(CAST_NAMES[castNum]);
        ASSERT_EQ(tick(Controls::MenuActions::OK), ga_nothing);
        EXPECT_TRUE(F_GetStatus().bDying);
        EXPECT_EQ(F_GetStatus().pState, gMObjInfo[CAST[castNum]].deathstate);
        ASSERT_FALSE(gSounds.empty());
        EXPECT_EQ(gSounds.back().sound, gMObjInfo[CAST[castNum]].deathsound);
        const uint32_t deathTick = gTotalGameTicks;

        if (member == CAST_COUNT)
            break;

        runUntilMember((castNum + 1) % CAST_COUNT, Controls::MenuActions::OK);
        EXPECT_EQ(gTotalGameTicks + 1 - deathTick, deathTicks(gMObjInfo[CAST[castNum]]));
        EXPECT_FALSE(F_GetStatus().bDying);
        EXPECT_EQ(F_GetStatus().pState, gMObjInfo[CAST[(castNum + 1) % CAST_COUNT]].seestate);
    }
}

// Left alone a member walks twelve frames, attacks with its attack sound, and walks on; the hero's attack frame
// leads back to his walk, not to his endless standing state
TEST_F(FinaleTest, MembersLeftAloneWalkAndAttack) {
    reachCastCall();
    bool bAttacked = false;

    for (uint32_t t = 0; t < 600; ++t) {
        tick();
        const FinaleStatus status = F_GetStatus();
        bAttacked |= status.bAttacking && (status.pState == gMObjInfo[MT_POSSESSED].missilestate);
    }

    EXPECT_TRUE(bAttacked);
    EXPECT_TRUE(std::any_of(gSounds.begin(), gSounds.end(), [](const HeardSound& s) { return s.sound == sfx_pistol; }));
    EXPECT_EQ(F_GetStatus().castNum, 0u);

    runUntilMember(CAST_COUNT - 1, Controls::MenuActions::OK);
    tick();
    bool bHeroAttacked = false;

    for (uint32_t t = 0; t < 1000; ++t) {
        tick();
        const FinaleStatus status = F_GetStatus();
        bHeroAttacked |= (status.pState == &gStates[S_PLAY_ATK1]);
        ASSERT_NE(status.pState, &gStates[S_PLAY]) << "tick " << t;
    }

    EXPECT_TRUE(bHeroAttacked);
    EXPECT_EQ(F_GetStatus().castNum, CAST_COUNT - 1);
}

// BACK let go during the cast call ends the finale
TEST_F(FinaleTest, BackEndsTheCastCall) {
    reachCastCall();
    tick();
    tick(Controls::MenuActions::BACK);
    EXPECT_EQ(tick(), ga_quit);
}

namespace {
    class FinaleDrawingTest : public FinaleTest {
    protected:
        void SetUp() override {
            Sprites::init();
            FinaleTest::SetUp();
        }

        void TearDown() override {
            FinaleTest::TearDown();
            Sprites::shutdown();
        }

        static std::vector<uint32_t> drawFinale(const uint32_t scale = 1) {
            FrameBufferScope fb(scale, 0, 0xDEADBEEF);
            F_Drawer(false, false);
            return fb.pixels;
        }

        DemoInterfaceData mData;
    };
}

// The text is typed one character per six drawn frames, whatever the ticks; typed out it stays
TEST_F(FinaleDrawingTest, TheEndTextIsTypedPerDrawnFrame) {
    for (uint32_t t = 0; t < 100; ++t) {
        tick();
    }

    EXPECT_EQ(F_GetStatus().textIndex, 0u);

    for (uint32_t frame = 0; frame < 6 * 20; ++frame) {
        drawFinale();
    }

    EXPECT_EQ(F_GetStatus().textIndex, 20u);

    for (size_t frame = 0; frame < 6 * (std::strlen(gEndTextString) + 5); ++frame) {
        drawFinale();
    }

    EXPECT_EQ(F_GetStatus().textIndex, std::strlen(gEndTextString));
    TestSupport::checkGolden(TestSupport::goldenDir("UI"), "finale_text_scale1", drawFinale(1), 320, 200);
}

// A member of the cast twice its size above its name, at render scales 1 and 2
TEST_F(FinaleDrawingTest, ACastMember) {
    reachCastCall();
    runUntilMember(2, Controls::MenuActions::OK);

    for (const uint32_t scale : { 1u, 2u }) {
        SCOPED_TRACE(scale);
        TestSupport::checkGolden(
            TestSupport::goldenDir("UI"),
            "finale_imp_scale" + std::to_string(scale),
            drawFinale(scale),
            320 * scale,
            200 * scale);
    }
}

// A sprite on the disc with fewer frames than a state names: that frame is not drawn, the others are
TEST(FinaleSpriteTest, AFrameTheSpriteLacksIsSkipped) {
    SpriteWriter::View view;
    view.image = CelEncoder::RgbaImage{ 8, 10, std::vector<uint32_t>(80, 0xFF40C080) };
    view.leftOffset = 4;
    view.topOffset = 10;
    SpriteWriter::Frame frame;
    frame.views.push_back(view);
    CelEncoder::Options options;
    options.bitsPerPixel = 16;
    options.bCoded = false;
    options.bPacked = true;

    RezFileWriter::Builder rez;
    rez.add(rSPR_ZOMBIE, DemoDisc::TYPE_SPRITE, SpriteWriter::buildSprite({ frame }, options));
    TestSupport::GameDataFolder data(rez.build());
    Sprites::init();

    FrameBufferScope fb(1, 0, 0);
    ASSERT_GT(gStates[S_POSS_DIE1].SpriteFrame & FF_FRAMEMASK, 0u);
    DrawActorCentered(gStates[S_POSS_DIE1]);
    EXPECT_EQ(fb.pixels, std::vector<uint32_t>(320 * 200, 0));

    // Frame 0: 16 x 20 pixels with the top-left at (160 - 8, 180 - 20)
    DrawActorCentered(gStates[S_POSS_RUN1]);
    const PixelBox box = findChangedPixels(fb.pixels, std::vector<uint32_t>(320 * 200, 0), 320);
    EXPECT_EQ(box.x0, 152);
    EXPECT_EQ(box.y0, 160);
    EXPECT_EQ(box.x1, 167);
    EXPECT_EQ(box.y1, 179);
    Sprites::shutdown();
}
