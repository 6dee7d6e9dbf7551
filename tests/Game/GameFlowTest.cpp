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

#include "Base/Random.h"
#include "Base/ZorvRez.h"
#include "Config/Config.h"
#include "Config/Controls.h"
#include "Game/Recording.h"
#include "Game/TitleLoop.h"
#include "GFX/CelImages.h"
#include "GFX/Video.h"
#include "Platform/Input.h"
#include "Platform/PrefsFolder.h"
#include "Renderer/Renderer.h"
#include "UI/Finale.h"
#include "UI/GameLoop.h"
#include "UI/TickCounter.h"
#include "UI/TitleScreens.h"
#include "UI/UIUtils.h"

#include "support/PlayLevel.h"
#include "support/Scenario.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

namespace {
    // The last number of a thing line is its type: 1 is the player start, which a level needs, and
    // 3001 puts a monster into the room.
    const std::string ONE_ROOM = TestSupport::squareRoomSource(512) + "thing 64 64 0 1\nthing 300 300 0 3001\n";

    // save.ini goes to a folder of the test's own
    class GameFlowTest : public testing::Test {
    protected:
        void SetUp() override {
            const char* const pOld = std::getenv("OSTREL_ZORV_CONFIG_DIR");
            // Copied into a string, because the setenv below may invalidate the pointer that
            // getenv returned.
            mOldConfigDir = pOld ? pOld : "";
            setenv("OSTREL_ZORV_CONFIG_DIR", mDir.path().c_str(), 1);
        }

        void TearDown() override {
            setenv("OSTREL_ZORV_CONFIG_DIR", mOldConfigDir.c_str(), 1);
        }

        // Gives an empty text when nothing has been saved, so a search in it simply finds nothing.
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

// G_InitNew changes the shared state and object tables in place for the nightmare skill, so a
// later game on another skill has to put the normal values back. The order of the two games is
// what the test is about.
TEST_F(GameFlowTest, SkillPatchesAreUndoneByTheNextGame) {
    TestSupport::LevelFolder level({ { 1, ONE_ROOM } });

    G_InitNew(sk_nightmare, 1);
    EXPECT_EQ(gStates[S_SARG_ATK2].Time, 8u);
    EXPECT_EQ(gMObjInfo[MT_SHADOWS].Speed, 15u);
    EXPECT_EQ(gMObjInfo[MT_HEADSHOT].Speed, 40u);

    G_InitNew(sk_hard, 1);
    // Back at 16 ticks, twice the 8 that the nightmare game gave to this attack's second state.
    // The head shot likewise drops from 40 to 20.
    EXPECT_EQ(gStates[S_SARG_ATK1].Time, 16u);
    EXPECT_EQ(gStates[S_SARG_ATK3].Time, 16u);
    EXPECT_EQ(gMObjInfo[MT_SERGEANT].Speed, 8u);
    EXPECT_EQ(gMObjInfo[MT_BRUISERSHOT].Speed, 30u);
    EXPECT_EQ(gMObjInfo[MT_TROOPSHOT].Speed, 20u);
    EXPECT_EQ(gMObjInfo[MT_HEADSHOT].Speed, 20u);
}

// Follows one player through an exit, the next level and a death, to see what is kept and what is
// reset at each step.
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
    // Health is held twice, in the player and in its body on the map, so both are changed
    // together.
    gPlayer.mo->MObjHealth = 57;
    gPlayer.ammo[am_shell] = 20;
    gPlayer.weaponowned[wp_shotgun] = true;
    gPlayer.cards[it_redcard] = true;
    gPlayer.powers[pw_invisibility] = 100;
    gPlayer.mo->flags |= MF_SHADOW;
    // The object list is circular, so the entry before the head is the last object of this level.
    gPlayer.attacker = gMObjHead.prev;
    gPlayer.lastsoundsector = &gpSectors[0];
    G_ExitLevel();
    EXPECT_EQ(gGameAction, ga_completed);
    // Has to run while the level still exists: it takes the shadow flag off the player's body, and
    // stopLevel() below leaves no body.
    G_PlayerFinishLevel();
    EXPECT_FALSE(gPlayer.mo->flags & MF_SHADOW);
    TestSupport::stopLevel();
    // A head that points to itself is an empty list.
    EXPECT_EQ(gMObjHead.next, &gMObjHead);
    // These pointed into the level that is now gone and would dangle if they were kept.
    EXPECT_EQ(gPlayer.mo, nullptr);
    EXPECT_EQ(gPlayer.attacker, nullptr);
    EXPECT_EQ(gPlayer.lastsoundsector, nullptr);

    gGameMap = 2;
    // Sets up the map in gGameMap. The player was alive at the exit, so the 57 health carries over
    // and the new body gets the same value.
    P_Start();
    EXPECT_EQ(gPlayer.health, 57u);
    EXPECT_EQ(gPlayer.mo->MObjHealth, 57u);
    EXPECT_EQ(gPlayer.ammo[am_shell], 20u);
    EXPECT_TRUE(gPlayer.weaponowned[wp_shotgun]);
    EXPECT_FALSE(gPlayer.cards[it_redcard]);
    EXPECT_EQ(gPlayer.powers[pw_invisibility], 0u);

    // A dead player starts the level again afresh
    gPlayer.playerstate = PST_REBORN;
    // Asking for a rebirth ends the level at the next tick with ga_died.
    EXPECT_EQ(TestSupport::runTicks(1), ga_died);
    TestSupport::stopLevel();
    // This state at the start of a level makes P_Start() hand out a new player's equipment: full
    // health, no shells and no shotgun.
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
    // The request takes effect within a single tick, both as the result of the tick and in
    // gGameAction.
    EXPECT_EQ(TestSupport::runTicks(1), ga_quit);
    EXPECT_EQ(gGameAction, ga_quit);
    TestSupport::stopLevel();
    // The flag is global, so it is cleared here to keep a later test from quitting.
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

// Whole games through the screen loop and the real screens, as the program plays them: the window under the
// dummy video driver, the renderer, input and controls up as at start-up, save.ini in a folder of its own,
// the levels compiled from map sources, and a clock that runs ten ticks a frame so that every screen goes as
// fast as it can. A recording drives the controls through play and the screens that follow it.
namespace {
    int64_t gFastNow;

    int64_t tenTicksPerReading() noexcept {
        gFastNow += 10 * TickCounter::NS_PER_TICK;
        return gFastNow;
    }

    // A screen the game went through, with what the flow had chosen when it began
    struct Visit {
        Screen screen;
        uint32_t map;
        uint32_t nextMap;
        uint32_t maxLevel;
        std::string savedPrefs;    // save.ini as it was then
        player_t player;           // After the screen's first frame
        player_t lastPlayer;       // After its last
    };

    std::vector<Visit> gVisits;
    std::filesystem::path gPrefsPath;
    uint32_t gLastScreenTicks;

    // Told of every frame: a screen's first frame is one whose screen ran fewer ticks than the frame before
    void noteScreens(const int64_t, const uint32_t) noexcept {
        const bool bNewScreen = gVisits.empty() || (gTotalGameTicks <= gLastScreenTicks) ||
            (gVisits.back().screen != gCurrentScreen) || (gVisits.back().map != gGameMap);
        gLastScreenTicks = gTotalGameTicks;

        if (bNewScreen) {
            const std::string prefs = std::filesystem::exists(gPrefsPath) ? TestSupport::readFileText(gPrefsPath) : "";
            gVisits.push_back({ gCurrentScreen, gGameMap, gNextMap, gMaxLevel, prefs, gPlayer, gPlayer });
        }

        gVisits.back().lastPlayer = gPlayer;
    }

    // "play 8, intermission 8, play 9": the screens in turn, with the map of those of a level
    std::string describe(const std::vector<Visit>& visits) {
        std::string text;

        for (const Visit& visit : visits) {
            const bool bOfALevel = (visit.screen == Screen::PLAY) || (visit.screen == Screen::INTERMISSION) ||
                (visit.screen == Screen::FINALE);
            text += std::string(text.empty() ? "" : ", ") + getScreenName(visit.screen) +
                (bOfALevel ? " " + std::to_string(visit.map) : "");
        }

        return text;
    }

    // A room with the player start at (64, 128) facing east and, 64 units ahead, 'edge' on the line at x 128:
    // a walk-over line to the room's other half, or (with 'bWall') the room's east wall
    std::string roomWith(const std::string& edge, const bool bWall = false, const std::string& sectorExtra = "") {
        std::string source = "defaults floorpic=FLOOR ceilingpic=CEIL wall=WALL\n"
                             "sector near floor=0 ceiling=128 light=160" +
            sectorExtra + "\n  0 0\n  0 256\n  128 256 " + edge + "\n  128 0\n  0 0\nend\n";

        if (!bWall) {
            source +=
                "sector far floor=0 ceiling=128 light=160\n  128 0\n  128 256\n  384 256\n  384 0\n  128 0\nend\n";
        }

        return source + "thing 64 128 0 1\n";
    }

    const std::string EXIT_ROOM = roomWith("special=52");
    const std::string SECRET_EXIT_ROOM = roomWith("special=51", true);
    const std::string PLAIN_ROOM = roomWith("");

    class WholeGameTest : public ::testing::Test {
    protected:
        TestSupport::TempDir mConfigDir;
        std::unique_ptr<TestSupport::LevelFolder> mpLevels;

        void SetUp() override {
            PrefsFolder::setOverride(mConfigDir.path().string());
            gPrefsPath = mConfigDir / Prefs::PREFS_FILE_NAME;
            Config::init();
            Config::gbFullscreen = false;
            Config::gRenderScale = 1;
            gVisits.clear();
            gLastScreenTicks = 0;
        }

        // Starts the program's subsystems on game data holding these maps
        void start(const std::map<uint32_t, std::string>& maps) {
            mpLevels = std::make_unique<TestSupport::LevelFolder>(maps, TestSupport::LevelFolder::Art::SCREENS);
            Video::init();
            Input::init({ Config::gInputAnalogToDigitalThreshold, Config::gGamepadDeadZone });
            Controls::init();
            Renderer::init();
            gpBigNumFont = &CelImages::loadImages(rBIGNUMB, CelLoadFlagBits::MASKED);
            P_Init();
            gFastNow = 0;
            TickCounter::gpClockFunc = &tenTicksPerReading;
            gpBeginTickFunc = &Recording::beginScreenTick;
            gpFrameTimeObserver = &noteScreens;
        }

        void TearDown() override {
            gpFrameTimeObserver = nullptr;
            gpBeginTickFunc = nullptr;
            TickCounter::gpClockFunc = &TickCounter::monotonicClockNanoseconds;
            Recording::stop();
            Random::clearRunSeed();

            if (mpLevels) {
                gpBigNumFont = nullptr;
                Renderer::shutdown();
                Controls::shutdown();
                Input::shutdown();    // Also forgets the quit the end of the recording asked for
                Video::shutdown();
                mpLevels.reset();
            }

            gPlayer = player_t{};
            gMaxLevel = 1;
            Config::shutdown();
            PrefsFolder::setOverride("");
        }

        // Plays a recording (a recording's text) to its end, from a new game on 'map' or, for a recording that
        // starts at the title, from the title loop
        static void play(const std::string& script, const skill_e skill = sk_medium, const uint32_t map = 1) {
            Recording::Recording recording;
            std::string error;
            ASSERT_TRUE(Recording::parse(script, recording, error)) << error;
            Recording::applySettings(TestSupport::freshConfigSettings());
            Random::forceRunSeed(1);
            Recording::startPlayback(recording, true);

            if (recording.header.bStartTitle) {
                TitleScreens::runTitleLoop();
            } else {
                G_InitNew(skill, map);
                G_RunGame();
            }

            EXPECT_TRUE(Input::isQuitRequested()) << "the recording ran out";
        }

        static std::string savedMaxLevel(const Visit& visit) {
            const size_t at = visit.savedPrefs.find("MaxLevel = ");
            return (at == std::string::npos) ? "none" : visit.savedPrefs.substr(at + 11, 2);
        }
    };
}

// Completing map 8 with 5 the highest level reached raises it to 9 and saves it before the intermission shows;
// OK there goes on to map 9
TEST_F(WholeGameTest, ACompletedLevelIsSavedBeforeItsIntermission) {
    start({ { 8, EXIT_ROOM }, { 9, PLAIN_ROOM } });
    gMaxLevel = 5;
    play("0-59 forward\n100 menu-ok\nticks 160\n", sk_medium, 8);

    ASSERT_EQ(describe(gVisits), "play 8, intermission 8, play 9");
    EXPECT_EQ(gVisits[1].nextMap, 9u);
    EXPECT_EQ(gVisits[1].maxLevel, 9u);
    EXPECT_EQ(savedMaxLevel(gVisits[1]), "9\n");
    EXPECT_EQ(gMaxLevel, 9u);
}

// The secret exit of map 3 leads to map 24 without raising the highest level; completing 24 leads to map 4,
// which raises it from 3
TEST_F(WholeGameTest, TheSecretExitLeadsToMap24AndOnToMap4) {
    start({ { 3, SECRET_EXIT_ROOM }, { 24, EXIT_ROOM }, { 4, PLAIN_ROOM } });
    gMaxLevel = 3;
    play("0-19 forward\n20 use\n100 menu-ok\n102-170 forward\n250 menu-ok\nticks 300\n", sk_medium, 3);

    ASSERT_EQ(describe(gVisits), "play 3, intermission 3, play 24, intermission 24, play 4");
    EXPECT_EQ(gVisits[1].nextMap, 24u);
    EXPECT_EQ(gVisits[1].maxLevel, 3u);
    EXPECT_EQ(gVisits[3].nextMap, 4u);
    EXPECT_EQ(gVisits[3].maxLevel, 4u);
    EXPECT_EQ(savedMaxLevel(gVisits[3]), "4\n");
}

// Dying starts the map again at once, without an intermission, with a fresh player: what he had picked up is
// gone, he has his pistol, 50 bullets and 100 health
TEST_F(WholeGameTest, DeathPlaysTheMapAgainWithAFreshPlayer) {
    const std::string burningRoom = roomWith("", true, " special=16") + "thing 110 128 0 2001\n";
    start({ { 5, burningRoom } });
    play("0-10 forward\n400-420 use\nticks 440\n", sk_medium, 5);

    ASSERT_EQ(describe(gVisits), "play 5, play 5");
    EXPECT_TRUE(gVisits[0].lastPlayer.weaponowned[wp_shotgun]);
    EXPECT_EQ(gVisits[0].lastPlayer.health, 0u);
    const player_t& reborn = gVisits[1].player;
    EXPECT_EQ(reborn.health, 100u);
    EXPECT_EQ(reborn.ammo[am_clip], 50u);
    EXPECT_EQ(reborn.ammo[am_shell], 0u);
    EXPECT_EQ(reborn.readyweapon, wp_pistol);
    EXPECT_FALSE(reborn.weaponowned[wp_shotgun]);
}

// From the title into the main menu, a game on the last map, its intermission without a next level, the finale's
// text and cast call, and back to the title
TEST_F(WholeGameTest, TheLastMapEndsWithTheFinaleAndTheTitle) {
    start({ { 23, EXIT_ROOM } });
    gMaxLevel = 23;
    gStartMap = 23;
    gStartSkill = sk_medium;
    TitleScreens::resetFirstTitle();
    play("start title\n0-1 menu-ok\n40 menu-ok\n42-100 forward\n150 menu-ok\n160-400 menu-ok\n420 menu-back\n"
         "ticks 440\n");

    ASSERT_EQ(describe(gVisits), "title, menu, play 23, intermission 23, finale 23, title");
    EXPECT_EQ(gVisits[3].nextMap, 23u);
    EXPECT_TRUE(F_GetStatus().bCastCall);
    EXPECT_EQ(gMaxLevel, 23u);
}

// A quit in the middle of a level counts nothing: no intermission and no higher level saved
TEST_F(WholeGameTest, AQuitInTheMiddleOfALevelCountsNothing) {
    start({ { 6, EXIT_ROOM } });
    gMaxLevel = 6;
    play("0-5 forward\nticks 10\n", sk_medium, 6);

    ASSERT_EQ(describe(gVisits), "play 6");
    EXPECT_EQ(gMaxLevel, 6u);
    EXPECT_FALSE(
        std::filesystem::exists(gPrefsPath) &&
        (TestSupport::readFileText(gPrefsPath).find("MaxLevel = 7") != std::string::npos));
}

// A recording that runs out on the last map's intermission ends the program there, without the finale
TEST_F(WholeGameTest, AQuitOnTheLastIntermissionEndsBeforeTheFinale) {
    start({ { 23, EXIT_ROOM } });
    gMaxLevel = 23;
    play("0-59 forward\nticks 100\n", sk_medium, 23);

    ASSERT_EQ(describe(gVisits), "play 23, intermission 23");
    EXPECT_EQ(gCurrentScreen, Screen::INTERMISSION);
}
