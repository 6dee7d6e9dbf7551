// SPDX-License-Identifier: GPL-2.0-or-later
// The cheats typed key by key through the tick's input, as a recording types them: one key let go per tick

#include "support/PlayLevel.h"
#include "support/Scenario.h"
#include "support/TestInput.h"
#include "support/TestSupport.h"

#include "Audio/Audio.h"
#include "Audio/Sound.h"
#include "Config/Config.h"
#include "Config/Controls.h"
#include "Game/Cheats.h"
#include "Game/Recording.h"
#include "Platform/Input.h"
#include "Things/MapObj.h"
#include "Things/Player.h"
#include "UI/Automap.h"
#include "World/Game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace TestSupport;

namespace {
    // Two rooms with solid ground between them: [0, 256] and [384, 640] along x
    const std::string TWO_ROOMS = "defaults floorpic=FLOOR ceilingpic=CEIL wall=WALL\n"
                                  "sector west floor=0 ceiling=128\n  0 0\n  0 256\n  256 256\n  256 0\n  0 0\nend\n"
                                  "sector east floor=0 ceiling=128\n  384 0\n  384 256\n  640 256\n  640 0\n  384 0\n"
                                  "end\n"
                                  "thing 128 128 0 1\n";

    // Every key held for one tick from 'firstTick' on, one after the other with a tick between, so that each is
    // let go on its own; the actions 'held' are held in those ticks. A key is a key name ('_' for a space), a
    // letter or a digit.
    std::string typeKeys(const std::vector<std::string>& keys, const uint32_t firstTick, const std::string& held = "") {
        std::string script;
        uint32_t tick = firstTick;

        for (const std::string& key : keys) {
            script += std::to_string(tick) + " key=" + key + " " + held + "\n";
            tick += 2;
        }

        return script;
    }

    std::vector<std::string> letters(const std::string& text) {
        std::vector<std::string> keys;

        for (const char c : text) {
            keys.emplace_back(1, c);
        }

        return keys;
    }

    // Ticks to run for a script that types 'numKeys' from tick 0: the last is let go on the tick after it
    uint32_t ticksToType(const size_t numKeys) {
        return 2 * (uint32_t) numKeys;
    }

    // The default sequences of config.ini (its own tests check that they are the defaults), as scancodes: letters
    // from 4 for A, digits from 30 for 1 with 0 after 9
    struct DefaultCheat {
        Config::CheatKeySequence* pSequence;
        const char* pKeys;
    };

    const DefaultCheat DEFAULT_CHEATS[] = {
        { &Config::gCheatKeys_GodMode, "KRWVP" },
        { &Config::gCheatKeys_NoClip, "MOTBAZ" },
        { &Config::gCheatKeys_MapAndThingsRevealToggle, "HUGN" },
        { &Config::gCheatKeys_AllWeaponsAndAmmo, "YEPS" },
        { &Config::gCheatKeys_AllWeaponsAmmoAndKeys, "ZELOT" },
        { &Config::gCheatKeys_WarpToMap, "BRAVUN" },
        { &Config::gCheatKeys_ChangeMusic, "TONQE" },
        { &Config::gCheatKeys_GrantInvisibility, "SEEKWARDI" },
        { &Config::gCheatKeys_GrantRadSuit, "SEEKWARDR" },
        { &Config::gCheatKeys_GrantBeserk, "SEEKWARDS" },
        { &Config::gCheatKeys_GrantInvulnerability, "SEEKWARDV" },
    };

    // Scenarios on the default cheat sequences; the rest of the configuration stays as the other tests have it
    class CheatsTest : public ::testing::Test {
    protected:
        TempDir mTempDir;
        std::vector<Config::CheatKeySequence> mSavedSequences;

        void SetUp() override {
            for (const DefaultCheat& cheat : DEFAULT_CHEATS) {
                mSavedSequences.push_back(*cheat.pSequence);
                *cheat.pSequence = {};

                for (uint32_t i = 0; cheat.pKeys[i] != 0; ++i) {
                    cheat.pSequence->keys[i] = (uint8_t) (4 + cheat.pKeys[i] - 'A');
                }
            }
        }

        void TearDown() override {
            for (size_t i = 0; i < mSavedSequences.size(); ++i) {
                *DEFAULT_CHEATS[i].pSequence = mSavedSequences[i];
            }
        }
    };
}

TEST_F(CheatsTest, GodModeTogglesOnAndOffAndHealsOnlyWhenSwitchedOn) {
    Scenario game(TWO_ROOMS);
    game.player().health = 40;
    game.body().MObjHealth = 40;
    game.play(typeKeys(letters("KRWVP"), 0) + typeKeys(letters("KRWVP"), 20));

    game.run(ticksToType(5));
    EXPECT_TRUE(game.player().AutomapFlags & AF_GODMODE);
    EXPECT_EQ(game.player().health, 100u);
    EXPECT_EQ(game.body().MObjHealth, 100u);
    EXPECT_TRUE(game.soundStarted(sfx_itmbk));
    EXPECT_EQ(game.player().cheatFxTicksLeft, Cheats::CHEAT_FX_TICKS);

    game.player().health = 70;
    game.body().MObjHealth = 70;
    game.run(30);
    EXPECT_FALSE(game.player().AutomapFlags & AF_GODMODE);
    EXPECT_EQ(game.player().health, 70u);
}

TEST_F(CheatsTest, AWrongKeyRestartsASequenceAndIsNotItsFirstKeyAgain) {
    struct Case {
        const char* pTyped;
        bool bGodMode;
    };

    const Case CASES[] = {
        { "KRWVP", true },      { "XKRWVP", true }, { "KRXWVP", false },    // A wrong key in the middle
        { "KRXKRWVP", true },                                               // ... and the sequence typed again in full
        { "KKRWVP", false },       // The second K breaks the sequence and does not start it again
        { "KRWVKRWVP", false },    // Likewise the K that breaks it near its end
        { "KRWV", false },
    };

    for (const Case& c : CASES) {
        SCOPED_TRACE(c.pTyped);
        Scenario game(TWO_ROOMS);
        const std::vector<std::string> keys = letters(c.pTyped);
        game.play(typeKeys(keys, 0));
        game.run(ticksToType(keys.size()));
        EXPECT_EQ((game.player().AutomapFlags & AF_GODMODE) != 0, c.bGodMode);
        EXPECT_EQ(game.soundStarted(sfx_itmbk), c.bGodMode);
    }
}

TEST_F(CheatsTest, TheWarpTakesTwoDigitsOfAMapNumber) {
    struct Case {
        const char* pName;
        std::vector<std::string> keys;
        uint32_t warpedTo;    // 0: no warp
    };

    const Case CASES[] = {
        { "05", letters("BRAVUN05"), 5 },
        { "24", letters("BRAVUN24"), 24 },
        { "keypad 1 and 3", { "B", "R", "A", "V", "U", "N", "Keypad_1", "Keypad_3" }, 13 },
        { "25 is no map", letters("BRAVUN25"), 0 },
        { "00 is no map", letters("BRAVUN00"), 0 },
        { "a letter cancels", letters("BRAVUNX05"), 0 },
        { "one digit waits", letters("BRAVUN5"), 0 },
        { "digits alone", letters("05"), 0 },
    };

    for (const Case& c : CASES) {
        SCOPED_TRACE(c.pName);
        Scenario game(TWO_ROOMS);
        game.play(typeKeys(c.keys, 0));
        const gameaction_e action = game.run(ticksToType(c.keys.size()));

        if (c.warpedTo) {
            EXPECT_EQ(action, ga_warped);
            EXPECT_EQ(gGameMap, c.warpedTo);
            EXPECT_EQ(gNextMap, c.warpedTo);
            EXPECT_TRUE(game.soundStarted(sfx_itmbk));
        } else {
            EXPECT_EQ(action, ga_nothing);
            EXPECT_EQ(gGameMap, 1u);
            EXPECT_FALSE(game.soundStarted(sfx_itmbk));
        }
    }

    // Two keys let go in one tick end the wait for digits
    {
        Scenario game(TWO_ROOMS);
        game.play(typeKeys(letters("BRAVUN"), 0) + "12 key=0 key=5\n" + typeKeys(letters("05"), 14));
        EXPECT_EQ(game.run(18), ga_nothing);
        EXPECT_FALSE(Cheats::gbReadyForWarpToMapCheat);
        EXPECT_EQ(gGameMap, 1u);
    }

    // A warp typed while paused unpauses the game, and the level ends before anything in it moves
    {
        Scenario paused(TWO_ROOMS);
        paused.placePlayer(128, 128, 0);
        paused.play("0 pause\n" + typeKeys(letters("BRAVUN07"), 2, "forward") + "17 forward\n");
        paused.run(2);
        ASSERT_TRUE(gbGamePaused);
        const Fixed x = paused.body().x;
        EXPECT_EQ(paused.run(ticksToType(8)), ga_warped);
        EXPECT_FALSE(gbGamePaused);
        EXPECT_EQ(paused.body().x, x);
    }
}

TEST_F(CheatsTest, TheMusicCheatPlaysAMapsSongOrTheBunnySong) {
    Scenario game(TWO_ROOMS);
    game.play(typeKeys(letters("TONQE00"), 0));
    game.run(ticksToType(7));
    EXPECT_EQ(Audio::gPlayingMusicTrackNum, SONG_LOOKUP[Song_bunny]);
    EXPECT_TRUE(game.soundStarted(sfx_itmbk));

    // Map 12 has the same track as map 1, so the bunny song plays between
    game.play(typeKeys(letters("TONQE12"), 0));
    game.run(ticksToType(7));
    EXPECT_EQ(Audio::gPlayingMusicTrackNum, SONG_LOOKUP[Song_e1m1 + 11]);

    game.clearSounds();
    game.play(typeKeys(letters("TONQE00TONQE30"), 0));
    game.run(ticksToType(14));
    EXPECT_EQ(Audio::gPlayingMusicTrackNum, SONG_LOOKUP[Song_bunny]) << "30 is no map: the song plays on";
    EXPECT_EQ(game.sounds().size(), 1u);
}

TEST_F(CheatsTest, TheRevealStepsThroughLinesThingsAndNothing) {
    Scenario game(TWO_ROOMS);
    const bool EXPECTED[][2] = { { true, false }, { true, true }, { false, false }, { true, false } };

    for (const auto& expected : EXPECTED) {
        game.play(typeKeys(letters("HUGN"), 0));
        game.run(ticksToType(4));
        EXPECT_EQ(gShowAllAutomapLines, expected[0]);
        EXPECT_EQ(gShowAllAutomapThings, expected[1]);
    }
}

TEST_F(CheatsTest, NoClipWalksThroughAWallAndCarriesOverToTheNextLevel) {
    const auto walkEast = [](Scenario& game) {
        game.placePlayer(200, 128, 0);
        game.play("0-59 forward run");
        game.run(60);
        return game.body().x / 65536.0;
    };

    Scenario game(TWO_ROOMS);
    EXPECT_LT(walkEast(game), 256.0);

    game.play(typeKeys(letters("MOTBAZ"), 0));
    game.run(ticksToType(6));
    EXPECT_TRUE(game.player().AutomapFlags & AF_NOCLIP);
    EXPECT_GT(walkEast(game), 384.0);

    playNextLevel();
    EXPECT_TRUE(game.player().AutomapFlags & AF_NOCLIP);
    EXPECT_EQ(game.body().flags & (MF_NOCLIP | MF_SOLID), MF_NOCLIP);
    EXPECT_GT(walkEast(game), 384.0);

    // Switched off after the level change, the body is solid again
    game.play(typeKeys(letters("MOTBAZ"), 0));
    game.run(ticksToType(6));
    EXPECT_FALSE(game.player().AutomapFlags & AF_NOCLIP);
    EXPECT_EQ(game.body().flags & (MF_NOCLIP | MF_SOLID), MF_SOLID);
    EXPECT_LT(walkEast(game), 256.0);
}

TEST_F(CheatsTest, WeaponsAmmunitionKeysAndPowers) {
    struct Case {
        const char* pTyped;
        std::function<void(const player_t&)> check;
    };

    const auto allWeaponsAndAmmo = [](const player_t& player) {
        EXPECT_EQ(player.armorpoints, 200u);
        EXPECT_EQ(player.armortype, 2u);
        EXPECT_TRUE(player.backpack);

        for (const bool bOwned : player.weaponowned) {
            EXPECT_TRUE(bOwned);
        }
        for (uint32_t ammo = 0; ammo < NUMAMMO; ++ammo) {
            EXPECT_EQ(player.ammo[ammo], player.maxammo[ammo]);
        }

        EXPECT_EQ(player.maxammo[am_clip], 400u) << "the backpack doubles the limits";
    };

    const Case CASES[] = {
        { "YEPS",
          [&](const player_t& player) {
              allWeaponsAndAmmo(player);
              EXPECT_FALSE(player.cards[it_redcard]);
          } },
        { "ZELOT",
          [&](const player_t& player) {
              allWeaponsAndAmmo(player);
              EXPECT_TRUE(player.cards[it_bluecard] && player.cards[it_yellowcard] && player.cards[it_redcard]);
              EXPECT_FALSE(player.cards[it_blueskull] || player.cards[it_yellowskull] || player.cards[it_redskull]);
          } },
        { "SEEKWARDI", [](const player_t& player) { EXPECT_GT(player.powers[pw_invisibility], 0u); } },
        { "SEEKWARDR", [](const player_t& player) { EXPECT_GT(player.powers[pw_ironfeet], 0u); } },
        { "SEEKWARDS", [](const player_t& player) { EXPECT_GT(player.powers[pw_strength], 0u); } },
        { "SEEKWARDV", [](const player_t& player) { EXPECT_GT(player.powers[pw_invulnerability], 0u); } },
    };

    for (const Case& c : CASES) {
        SCOPED_TRACE(c.pTyped);
        Scenario game(TWO_ROOMS);
        game.player().cards[it_redskull] = true;
        const std::vector<std::string> keys = letters(c.pTyped);
        game.play(typeKeys(keys, 0));
        game.run(ticksToType(keys.size()));
        c.check(game.player());
        EXPECT_TRUE(game.soundStarted(sfx_itmbk));
    }
}

// Typed on the keyboard while recording, a cheat's keys are kept in the recording and type it again when it is
// played back; a key that matched nothing is left out
TEST_F(CheatsTest, ARecordingKeepsTheKeysThatTypedACheat) {
    Input::init({ 0.5f, 0.15f });
    Controls::init();
    const std::filesystem::path recordingPath = mTempDir.path() / "typed.rec";
    std::string text;

    {
        Scenario game(TWO_ROOMS);
        Recording::startRecording(recordingPath.string(), freshConfigSettings());
        const auto tick = [&game]() {
            Input::update();
            Controls::update();
            game.run(1);
        };

        TestInput::pushKeyDown(SDL_SCANCODE_Q);
        tick();
        tick();
        TestInput::pushKeyUp(SDL_SCANCODE_Q);
        tick();

        // Each key pressed and let go between two polls
        for (const SDL_Scancode key :
             { SDL_SCANCODE_K, SDL_SCANCODE_R, SDL_SCANCODE_W, SDL_SCANCODE_V, SDL_SCANCODE_P }) {
            TestInput::pushKeyDown(key);
            TestInput::pushKeyUp(key);
            tick();
        }

        tick();
        tick();
        EXPECT_TRUE(game.player().AutomapFlags & AF_GODMODE);
        ASSERT_TRUE(Recording::writeIfWanted());
        text = readFileText(recordingPath);
    }

    for (const char* const pKey : { "key=K", "key=R", "key=W", "key=V", "key=P" }) {
        EXPECT_NE(text.find(pKey), std::string::npos) << pKey << " missing from\n" << text;
    }
    EXPECT_EQ(text.find("key=Q"), std::string::npos) << text;

    Scenario replay(TWO_ROOMS);
    replay.play(text);
    replay.run(12);
    EXPECT_TRUE(replay.player().AutomapFlags & AF_GODMODE);

    Controls::shutdown();
    Input::shutdown();
}
