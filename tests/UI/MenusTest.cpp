// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/Menus.h"

#include "Audio/Audio.h"
#include "Audio/Sound.h"
#include "Config/Config.h"
#include "Config/Controls.h"
#include "Platform/Input.h"
#include "Platform/PrefsFolder.h"
#include "Renderer/Renderer.h"
#include "UI/Prefs.h"
#include "World/Game.h"

#include "support/FrameBufferScope.h"
#include "support/TestInput.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// The main menu and the options menu driven as a player does: key events through the input devices and the
// controls, one tick at a time, with the default bindings of a fresh config.ini
namespace {
    constexpr SDL_Scancode KEY_OK = SDL_SCANCODE_RETURN;
    constexpr SDL_Scancode KEY_BACK = SDL_SCANCODE_ESCAPE;    // Also the options action
    constexpr SDL_Scancode KEY_UNBOUND = SDL_SCANCODE_Z;

    std::vector<uint32_t> gSoundsStarted;

    void onSoundStarted(const Fixed*, const uint32_t soundId) noexcept {
        gSoundsStarted.push_back(soundId);
    }

    class MenusTest : public ::testing::Test {
    protected:
        TestSupport::TempDir mConfigDir;

        void SetUp() override {
            PrefsFolder::setOverride(mConfigDir.path().string());
            Config::init();
            Input::init({ Config::gInputAnalogToDigitalThreshold, Config::gGamepadDeadZone });
            Controls::init();
            gTotalGameTicks = 0;
            gStartMap = 1;
            gStartSkill = sk_medium;
            gMaxLevel = 24;
            gbIsPlayingMap = false;
            gbQuitToMainRequested = false;
            gSoundsStarted.clear();
            gpSoundStartObserver = &onSoundStarted;
        }

        void TearDown() override {
            gpSoundStartObserver = nullptr;
            gMaxLevel = 1;
            gbIsPlayingMap = false;
            gbQuitToMainRequested = false;
            Renderer::gScreenSize = 0;
            Controls::shutdown();
            Input::shutdown();
            Config::shutdown();
            PrefsFolder::setOverride("");
        }

        // One tick as the screen loop runs it: the devices polled, the controls updated, then the ticker
        static gameaction_e tick(const std::function<gameaction_e()>& ticker) {
            Input::update();
            Controls::update();
            gTotalGameTicks += 1;
            return ticker();
        }

        static gameaction_e menuTick() {
            return tick(M_Ticker);
        }

        // Presses a key for one tick and lets it go on the next (menus act on the release)
        static gameaction_e tap(const SDL_Scancode key, const std::function<gameaction_e()>& ticker) {
            TestInput::pushKeyDown(key);
            gameaction_e result = tick(ticker);

            if (result != ga_nothing)
                return result;

            TestInput::pushKeyUp(key);
            return tick(ticker);
        }

        // Holds a key for 'numTicks' ticks, then lets it go on the next
        static void hold(const SDL_Scancode key, const uint32_t numTicks, const std::function<gameaction_e()>& ticker) {
            TestInput::pushKeyDown(key);

            for (uint32_t i = 0; i < numTicks; ++i) {
                tick(ticker);
            }

            TestInput::pushKeyUp(key);
            tick(ticker);
        }

        // Idles past the main menu's first 30 ticks, in which OK starts no game
        static void idleTo(const uint32_t ticks) {
            while (gTotalGameTicks < ticks) {
                ASSERT_EQ(menuTick(), ga_nothing);
            }
        }

        // Starts the game with the main menu's choices, which end up in gStartMap and gStartSkill
        static void startGame() {
            idleTo(31);
            ASSERT_EQ(tap(KEY_OK, M_Ticker), ga_completed);
        }
    };

    gameaction_e optionsInPlay() {
        O_Control(&gPlayer);
        return ga_nothing;
    }
}

TEST_F(MenusTest, OkStartsAGameOnlyAfterTheFirst30Ticks) {
    M_Start();
    EXPECT_EQ(tap(KEY_OK, M_Ticker), ga_nothing);
    idleTo(28);
    EXPECT_EQ(tap(KEY_OK, M_Ticker), ga_nothing) << "released on tick 30";
    EXPECT_EQ(tap(KEY_OK, M_Ticker), ga_completed) << "released on tick 32";
    EXPECT_EQ(gStartMap, 1u);
    EXPECT_EQ(gStartSkill, sk_medium);
}

// Holding a direction steps once at once, then after every repeat time: 12 ticks on the level item, 15 on the
// difficulty. The level stays from 1 to gMaxLevel, the skill from 0 to 4.
TEST_F(MenusTest, HeldDirectionsRepeatAndStopAtTheLimits) {
    struct Case {
        const char* pName;
        bool bOnDifficulty;
        SDL_Scancode key;
        uint32_t maxLevel;
        skill_e startSkill;
        uint32_t ticksHeld;
        uint32_t expectedMap;
        skill_e expectedSkill;
    };

    const Case CASES[] = {
        { "level, once at once", false, SDL_SCANCODE_RIGHT, 24, sk_medium, 1, 2, sk_medium },
        { "level, 12 ticks", false, SDL_SCANCODE_RIGHT, 24, sk_medium, 12, 2, sk_medium },
        { "level, 13 ticks", false, SDL_SCANCODE_RIGHT, 24, sk_medium, 13, 3, sk_medium },
        { "level, 37 ticks", false, SDL_SCANCODE_RIGHT, 24, sk_medium, 37, 5, sk_medium },
        { "level up to gMaxLevel", false, SDL_SCANCODE_RIGHT, 3, sk_medium, 100, 3, sk_medium },
        { "level 1 with gMaxLevel 1", false, SDL_SCANCODE_RIGHT, 1, sk_medium, 30, 1, sk_medium },
        { "level not below 1", false, SDL_SCANCODE_LEFT, 24, sk_medium, 30, 1, sk_medium },
        { "difficulty, 15 ticks", true, SDL_SCANCODE_LEFT, 24, sk_nightmare, 15, 1, sk_hard },
        { "difficulty, 16 ticks", true, SDL_SCANCODE_LEFT, 24, sk_nightmare, 16, 1, sk_medium },
        { "difficulty, 31 ticks", true, SDL_SCANCODE_LEFT, 24, sk_nightmare, 31, 1, sk_easy },
        { "difficulty not below 0", true, SDL_SCANCODE_LEFT, 24, sk_nightmare, 100, 1, sk_baby },
        { "difficulty up to 4", true, SDL_SCANCODE_RIGHT, 24, sk_baby, 100, 1, sk_nightmare },
    };

    for (const Case& c : CASES) {
        SCOPED_TRACE(c.pName);
        gTotalGameTicks = 0;
        gStartMap = 1;
        gStartSkill = c.startSkill;
        gMaxLevel = c.maxLevel;
        M_Start();
        menuTick();

        if (c.bOnDifficulty) {
            EXPECT_EQ(tap(SDL_SCANCODE_DOWN, M_Ticker), ga_nothing);
        }

        hold(c.key, c.ticksHeld, M_Ticker);
        startGame();
        EXPECT_EQ(gStartMap, c.expectedMap);
        EXPECT_EQ(gStartSkill, c.expectedSkill);
    }
}

// Up from the level item wraps to the options item, down from there back to the level; OK on the options item
// opens the options instead of starting a game, and BACK closes them again
TEST_F(MenusTest, TheCursorWrapsAndOkOnOptionsOpensThem) {
    M_Start();
    idleTo(31);
    EXPECT_EQ(tap(SDL_SCANCODE_UP, M_Ticker), ga_nothing);
    EXPECT_EQ(tap(KEY_OK, M_Ticker), ga_nothing) << "the cursor is on the options item";
    menuTick();

    // In the options Right raises the sound volume; BACK leaves them, and saves the preferences
    Audio::setSoundVolume(5);
    EXPECT_EQ(tap(SDL_SCANCODE_RIGHT, M_Ticker), ga_nothing);
    EXPECT_EQ(Audio::getSoundVolume(), 6u);
    EXPECT_EQ(tap(KEY_BACK, M_Ticker), ga_nothing);
    EXPECT_NE(
        TestSupport::readFileText(mConfigDir / Prefs::PREFS_FILE_NAME).find("SoundVolume = 6"), std::string::npos);

    // OK on a volume item closes the options too
    EXPECT_EQ(tap(KEY_OK, M_Ticker), ga_nothing);
    EXPECT_EQ(tap(KEY_OK, M_Ticker), ga_nothing);
    EXPECT_EQ(tap(SDL_SCANCODE_RIGHT, M_Ticker), ga_nothing);
    EXPECT_EQ(Audio::getSoundVolume(), 6u) << "the options are closed";

    EXPECT_EQ(tap(SDL_SCANCODE_DOWN, M_Ticker), ga_nothing);
    EXPECT_EQ(tap(SDL_SCANCODE_RIGHT, M_Ticker), ga_nothing);
    EXPECT_EQ(tap(KEY_OK, M_Ticker), ga_completed);
    EXPECT_EQ(gStartMap, 2u) << "the cursor went back to the level item";
}

// Fifteen seconds without anything held leave the menu; any key held, bound or not, keeps it; BACK leaves it
TEST_F(MenusTest, IdleTimeAndBackLeaveTheMenu) {
    M_Start();

    for (uint32_t i = 1; i < MENU_SLEEP_TICKS; ++i) {
        ASSERT_EQ(menuTick(), ga_nothing) << "tick " << i;
    }

    EXPECT_EQ(menuTick(), ga_died);

    gTotalGameTicks = 0;
    M_Start();
    TestInput::pushKeyDown(KEY_UNBOUND);

    for (uint32_t i = 0; i < 2 * MENU_SLEEP_TICKS; ++i) {
        ASSERT_EQ(menuTick(), ga_nothing) << "tick " << i;
    }

    TestInput::pushKeyUp(KEY_UNBOUND);

    for (uint32_t i = 1; i < MENU_SLEEP_TICKS; ++i) {
        ASSERT_EQ(menuTick(), ga_nothing) << "tick " << i;
    }

    EXPECT_EQ(menuTick(), ga_died);

    gTotalGameTicks = 0;
    M_Start();
    EXPECT_EQ(tap(KEY_BACK, M_Ticker), ga_died);
}

TEST_F(MenusTest, ExitGameQuitsTheProgram) {
    M_Start();
    idleTo(31);
    EXPECT_EQ(tap(SDL_SCANCODE_UP, M_Ticker), ga_nothing);
    EXPECT_EQ(tap(KEY_OK, M_Ticker), ga_nothing);
    menuTick();

    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tap(SDL_SCANCODE_DOWN, M_Ticker), ga_nothing);
    }

    EXPECT_FALSE(Input::isQuitRequested());
    EXPECT_EQ(tap(KEY_OK, M_Ticker), ga_nothing);
    EXPECT_TRUE(Input::isQuitRequested());
}

namespace {
    // In play the options open and close on BACK, or on the options action alone (a controller's Back button)
    class OptionsInPlayTest : public MenusTest {
    protected:
        void SetUp() override {
            MenusTest::SetUp();
            gPlayer = player_t{};
            gbIsPlayingMap = true;
            O_Init();
        }

        void TearDown() override {
            gPlayer = player_t{};
            MenusTest::TearDown();
        }

        void open() {
            ASSERT_FALSE(gPlayer.isOptionsMenuActive());
            tap(KEY_BACK, optionsInPlay);
            ASSERT_TRUE(gPlayer.isOptionsMenuActive());
        }

        // Which item the cursor is on, found by what a tap of Left changes (then put back with Right)
        uint32_t cursorItem() {
            const uint32_t sound = Audio::getSoundVolume();
            const uint32_t music = Audio::getMusicVolume();
            const uint32_t size = Renderer::gScreenSize;
            tap(SDL_SCANCODE_LEFT, optionsInPlay);
            const uint32_t item = (Audio::getSoundVolume() != sound) ? 0
                : (Audio::getMusicVolume() != music)                 ? 1
                : (Renderer::gScreenSize != size)                    ? 2
                                                                     : 3;
            tap(SDL_SCANCODE_RIGHT, optionsInPlay);
            return item;
        }
    };
}

TEST_F(OptionsInPlayTest, BackOrTheOptionsActionOpenAndCloseThem) {
    open();
    EXPECT_EQ(tap(KEY_BACK, optionsInPlay), ga_nothing);
    EXPECT_FALSE(gPlayer.isOptionsMenuActive());
    EXPECT_TRUE(std::filesystem::exists(mConfigDir / Prefs::PREFS_FILE_NAME)) << "closing saves the preferences";

    // The options action alone, with no menu action bound to the key
    const std::filesystem::path iniPath = mConfigDir / Config::CONFIG_FILE_NAME;
    TestSupport::writeFileText(iniPath, TestSupport::readFileText(iniPath) + "\n[KeyboardControls]\nO = options\n");
    Config::init();
    tap(SDL_SCANCODE_O, optionsInPlay);
    EXPECT_TRUE(gPlayer.isOptionsMenuActive());
    tap(SDL_SCANCODE_O, optionsInPlay);
    EXPECT_FALSE(gPlayer.isOptionsMenuActive());

    // Not while the automap is shown
    gPlayer.AutomapFlags |= AF_ACTIVE;
    tap(KEY_BACK, optionsInPlay);
    EXPECT_FALSE(gPlayer.isOptionsMenuActive());
}

// Held, the cursor moves once at once, then every 12 ticks while on a volume item and every 20 on screen size
// and quit; it wraps from quit to sound volume and back
TEST_F(OptionsInPlayTest, TheCursorRepeatsAndWraps) {
    Audio::setSoundVolume(8);
    Audio::setMusicVolume(8);
    Renderer::gScreenSize = 2;

    struct Case {
        SDL_Scancode key;
        uint32_t ticksHeld;
        uint32_t expectedItem;    // From the sound volume
    };

    // Moves down at 0 (to music), 12 (to screen size), 32 (to quit), 52 (to sound volume)
    const Case CASES[] = {
        { SDL_SCANCODE_DOWN, 1, 1 },  { SDL_SCANCODE_DOWN, 12, 1 }, { SDL_SCANCODE_DOWN, 13, 2 },
        { SDL_SCANCODE_DOWN, 32, 2 }, { SDL_SCANCODE_DOWN, 33, 3 }, { SDL_SCANCODE_DOWN, 52, 3 },
        { SDL_SCANCODE_DOWN, 53, 0 }, { SDL_SCANCODE_UP, 1, 3 },
    };

    for (const Case& c : CASES) {
        SCOPED_TRACE(std::to_string(c.ticksHeld) + " ticks");
        gPlayer = player_t{};
        open();
        hold(c.key, c.ticksHeld, optionsInPlay);
        EXPECT_EQ(cursorItem(), c.expectedItem);
        tap(KEY_BACK, optionsInPlay);
    }
}

// The volumes stay from 0 to 15 and the sound sample plays only when the sound volume changed; the screen size
// stays from 0 to 5 (Right makes the view larger) and the view tables follow at once
TEST_F(OptionsInPlayTest, SettingsStayWithinTheirLimits) {
    open();
    Audio::setSoundVolume(14);
    tap(SDL_SCANCODE_RIGHT, optionsInPlay);
    EXPECT_EQ(Audio::getSoundVolume(), 15u);
    EXPECT_EQ(gSoundsStarted, std::vector<uint32_t>{ sfx_pistol });
    tap(SDL_SCANCODE_RIGHT, optionsInPlay);
    EXPECT_EQ(Audio::getSoundVolume(), 15u);
    EXPECT_EQ(gSoundsStarted.size(), 1u) << "no sample without a change";

    Audio::setSoundVolume(1);
    hold(SDL_SCANCODE_LEFT, 40, optionsInPlay);
    EXPECT_EQ(Audio::getSoundVolume(), 0u);
    EXPECT_EQ(gSoundsStarted.size(), 2u);

    tap(SDL_SCANCODE_DOWN, optionsInPlay);
    Audio::setMusicVolume(15);
    hold(SDL_SCANCODE_RIGHT, 40, optionsInPlay);
    EXPECT_EQ(Audio::getMusicVolume(), 15u);
    hold(SDL_SCANCODE_LEFT, 25, optionsInPlay);
    EXPECT_EQ(Audio::getMusicVolume(), 12u);
    EXPECT_EQ(gSoundsStarted.size(), 2u) << "the music volume plays no sample";

    tap(SDL_SCANCODE_DOWN, optionsInPlay);
    TestSupport::FrameBufferScope frameBuffer(1, 0);
    const uint32_t fullViewWidth = Renderer::g3dViewWidth;
    hold(SDL_SCANCODE_RIGHT, 40, optionsInPlay);
    EXPECT_EQ(Renderer::gScreenSize, 0u);
    hold(SDL_SCANCODE_LEFT, 200, optionsInPlay);
    EXPECT_EQ(Renderer::gScreenSize, 5u);
    EXPECT_LT(Renderer::g3dViewWidth, fullViewWidth) << "the view tables were rebuilt";
}

TEST_F(OptionsInPlayTest, QuitToMainAsksToLeaveTheGame) {
    open();
    tap(SDL_SCANCODE_UP, optionsInPlay);
    EXPECT_FALSE(gbQuitToMainRequested);
    tap(KEY_OK, optionsInPlay);
    EXPECT_TRUE(gbQuitToMainRequested);
    EXPECT_FALSE(Input::isQuitRequested());
}
