// SPDX-License-Identifier: GPL-2.0-or-later
// New games, the level sequence and the player between levels
#include "World/Game.h"
#include "Game/PlayScreen.h"
#include "UI/Prefs.h"
#include "Game/RunGame.h"
#include "Map/MapData.h"
#include "World/Setup.h"
#include "Things/Info.h"
#include "Things/MapObj.h"
#include "Things/States.h"

#include "support/PlayLevel.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace {
    const std::string ONE_ROOM = TestSupport::squareRoomSource(512) + "thing 64 64 0 1\nthing 300 300 0 3001\n";

    // save.ini goes to a folder of the test's own
    class GameFlowTest : public testing::Test {
    protected:
        void SetUp() override {
            const char* const pOld = std::getenv("OSTREL_ZORV_CONFIG_DIR");
            mOldConfigDir = pOld ? pOld : "";
            setenv("OSTREL_ZORV_CONFIG_DIR", mDir.path().c_str(), 1);
        }

        void TearDown() override {
            setenv("OSTREL_ZORV_CONFIG_DIR", mOldConfigDir.c_str(), 1);
        }

        std::string savedPrefs() const {
            const auto path = mDir / Prefs::PREFS_FILE_NAME;
            return std::filesystem::exists(path) ? TestSupport::readFileText(path) : std::string();
        }

        TestSupport::TempDir mDir;
        std::string mOldConfigDir;
    };
}

TEST_F(GameFlowTest, LevelSequenceWithTheSecretExit) {
    struct Case {
        uint32_t map;
        uint32_t maxLevelBefore;
        gameaction_e action;
        LevelEnd end;
        uint32_t nextMap;
        uint32_t maxLevelAfter;
    };

    const Case CASES[] = {
        { 8, 5, ga_completed, LevelEnd::INTERMISSION, 9, 9 },
        { 8, 12, ga_completed, LevelEnd::INTERMISSION, 9, 12 },
        { 3, 3, ga_secretexit, LevelEnd::INTERMISSION, 24, 3 },
        { 24, 3, ga_completed, LevelEnd::INTERMISSION, 4, 4 },
        { 24, 10, ga_completed, LevelEnd::INTERMISSION, 4, 10 },
        { 23, 23, ga_completed, LevelEnd::INTERMISSION, 23, 23 },
        { 22, 22, ga_completed, LevelEnd::INTERMISSION, 23, 23 },
        { 6, 6, ga_died, LevelEnd::PLAY_AGAIN, 0, 6 },
        { 6, 6, ga_warped, LevelEnd::PLAY_AGAIN, 0, 6 },
    };

    for (const Case& c : CASES) {
        SCOPED_TRACE("map " + std::to_string(c.map) + " action " + std::to_string((int) c.action));
        std::filesystem::remove(mDir / Prefs::PREFS_FILE_NAME);
        gGameMap = c.map;
        gMaxLevel = c.maxLevelBefore;
        gNextMap = 0;
        EXPECT_EQ(G_LevelEnded(c.action), c.end);
        EXPECT_EQ(gNextMap, c.nextMap);
        EXPECT_EQ(gMaxLevel, c.maxLevelAfter);

        // A higher level reached is saved at once, before the intermission
        const bool bRaised = (c.maxLevelAfter > c.maxLevelBefore);
        EXPECT_EQ(savedPrefs().find("MaxLevel = " + std::to_string(c.maxLevelAfter)) != std::string::npos, bRaised)
            << savedPrefs();
    }

    gMaxLevel = 1;
}

TEST_F(GameFlowTest, SkillPatchesAreUndoneByTheNextGame) {
    TestSupport::LevelFolder level({ { 1, ONE_ROOM } });

    G_InitNew(sk_nightmare, 1);
    EXPECT_EQ(gStates[S_SARG_ATK2].Time, 8u);
    EXPECT_EQ(gMObjInfo[MT_SHADOWS].Speed, 15u);
    EXPECT_EQ(gMObjInfo[MT_HEADSHOT].Speed, 40u);

    G_InitNew(sk_hard, 1);
    EXPECT_EQ(gStates[S_SARG_ATK1].Time, 16u);
    EXPECT_EQ(gStates[S_SARG_ATK3].Time, 16u);
    EXPECT_EQ(gMObjInfo[MT_SERGEANT].Speed, 8u);
    EXPECT_EQ(gMObjInfo[MT_BRUISERSHOT].Speed, 30u);
    EXPECT_EQ(gMObjInfo[MT_TROOPSHOT].Speed, 20u);
    EXPECT_EQ(gMObjInfo[MT_HEADSHOT].Speed, 20u);
}

TEST_F(GameFlowTest, ThePlayerBetweenLevelsAndOnRebirth) {
    TestSupport::LevelFolder level({ { 1, ONE_ROOM }, { 2, ONE_ROOM } });
    TestSupport::startLevel(sk_medium, 1);
    EXPECT_EQ(gPlayer.health, 100u);
    EXPECT_EQ(gPlayer.ammo[am_clip], 50u);
    EXPECT_EQ(gPlayer.readyweapon, wp_pistol);
    EXPECT_TRUE(gPlayer.weaponowned[wp_fist]);
    EXPECT_FALSE(gPlayer.weaponowned[wp_shotgun]);

    // What the player carries goes on to the next level; keys, powers and references into the old level do not
    gPlayer.health = 57;
    gPlayer.mo->MObjHealth = 57;
    gPlayer.ammo[am_shell] = 20;
    gPlayer.weaponowned[wp_shotgun] = true;
    gPlayer.cards[it_redcard] = true;
    gPlayer.powers[pw_invisibility] = 100;
    gPlayer.mo->flags |= MF_SHADOW;
    gPlayer.attacker = gMObjHead.prev;
    gPlayer.lastsoundsector = &gpSectors[0];
    G_ExitLevel();
    EXPECT_EQ(gGameAction, ga_completed);
    G_PlayerFinishLevel();
    EXPECT_FALSE(gPlayer.mo->flags & MF_SHADOW);
    TestSupport::stopLevel();
    EXPECT_EQ(gMObjHead.next, &gMObjHead);
    EXPECT_EQ(gPlayer.mo, nullptr);
    EXPECT_EQ(gPlayer.attacker, nullptr);
    EXPECT_EQ(gPlayer.lastsoundsector, nullptr);

    gGameMap = 2;
    P_Start();
    EXPECT_EQ(gPlayer.health, 57u);
    EXPECT_EQ(gPlayer.mo->MObjHealth, 57u);
    EXPECT_EQ(gPlayer.ammo[am_shell], 20u);
    EXPECT_TRUE(gPlayer.weaponowned[wp_shotgun]);
    EXPECT_FALSE(gPlayer.cards[it_redcard]);
    EXPECT_EQ(gPlayer.powers[pw_invisibility], 0u);

    // A dead player starts the level again afresh
    gPlayer.playerstate = PST_REBORN;
    EXPECT_EQ(TestSupport::runTicks(1), ga_died);
    TestSupport::stopLevel();
    gPlayer.playerstate = PST_DEAD;
    P_Start();
    EXPECT_EQ(gPlayer.playerstate, PST_LIVE);
    EXPECT_EQ(gPlayer.health, 100u);
    EXPECT_EQ(gPlayer.ammo[am_shell], 0u);
    EXPECT_FALSE(gPlayer.weaponowned[wp_shotgun]);
    TestSupport::stopLevel();
}

TEST_F(GameFlowTest, SlowTickFlags) {
    TestSupport::LevelFolder level({ { 1, ONE_ROOM } });
    TestSupport::startLevel(sk_medium, 1);
    std::string ticks1, ticks2, ticks4;

    for (uint32_t tick = 1; tick <= 60; ++tick) {
        TestSupport::runTicks(1);
        if (gbTick1)
            ticks1 += std::to_string(tick) + " ";
        if (gbTick2)
            ticks2 += std::to_string(tick) + " ";
        if (gbTick4)
            ticks4 += std::to_string(tick) + " ";
    }

    EXPECT_EQ(ticks1, "60 ");
    EXPECT_EQ(ticks2, "30 60 ");
    EXPECT_EQ(ticks4, "15 30 45 60 ");
    TestSupport::stopLevel();
}

TEST_F(GameFlowTest, QuitToTheMainMenu) {
    TestSupport::LevelFolder level({ { 1, ONE_ROOM } });
    TestSupport::startLevel(sk_medium, 1);
    gbQuitToMainRequested = true;
    EXPECT_EQ(TestSupport::runTicks(1), ga_quit);
    EXPECT_EQ(gGameAction, ga_quit);
    TestSupport::stopLevel();
    gbQuitToMainRequested = false;
}

TEST(GameFlowDeathTest, MapsOutsideTheGameAndMapsWithoutAPlayerStartAreRejected) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";

    // Map 25 would read sprite resources as level data
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            G_InitNew(sk_medium, 25);
        },
        testing::ExitedWithCode(1),
        "Cannot start a game on map 25: the maps are numbered 1 to 24");
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            G_InitNew(sk_medium, 0);
        },
        testing::ExitedWithCode(1),
        "map 0: the maps are numbered 1 to 24");
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            SetupLevel(25);
        },
        testing::ExitedWithCode(1),
        "There is no map 25");

    // Without a player start the player would have no body to see from
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            TestSupport::LevelFolder level({ { 5, TestSupport::squareRoomSource(256) + "thing 64 64 0 3001\n" } });
            TestSupport::startLevel(sk_medium, 5);
        },
        testing::ExitedWithCode(1),
        "Map 5 has no player start");
}
