// SPDX-License-Identifier: GPL-2.0-or-later
// The pilot through a whole game. The program runs on the caller's thread as it runs for --playdemo; the
// pilot runs on a thread of its own and the two take turns: each time the program begins a tick and its
// playback holds no more, it hands the turn to the pilot, which reads the state the last tick left, chooses
// the next tick's input and hands the turn back. Only one of them runs at a time.
#include "DemoPilot.h"

#include "Game/Recording.h"
#include "Things/Player.h"
#include "UI/Finale.h"
#include "UI/GameLoop.h"
#include "World/Game.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace DemoPilot {
    namespace {
        std::mutex gTurnMutex;
        std::condition_variable gTurnChanged;
        bool gbPilotsTurn = false;
        bool gbProgramEnded = false;    // The program returned: the pilot's next turn never comes
        bool gbPilotDone = false;       // The pilot adds nothing more: the playback ends
        bool gbHasInput = false;
        Controls::TickInput gInput;

        // The program's side, at the start of a tick that its playback holds no input for
        void feedPlayback() noexcept {
            std::unique_lock<std::mutex> lock(gTurnMutex);

            if (gbPilotDone)
                return;

            gbPilotsTurn = true;
            gTurnChanged.notify_all();
            gTurnChanged.wait(lock, [] { return !gbPilotsTurn; });

            if (gbHasInput) {
                Recording::appendToPlayback(gInput);
                gbHasInput = false;
            }
        }

        // The pilot's side: waits until the program begins its next tick; false when the program has ended
        bool awaitTurn() {
            std::unique_lock<std::mutex> lock(gTurnMutex);
            gTurnChanged.wait(lock, [] { return gbPilotsTurn || gbProgramEnded; });
            return gbPilotsTurn;
        }

        void handBack(const Controls::TickInput* const pInput) {
            std::lock_guard<std::mutex> lock(gTurnMutex);

            if (pInput) {
                gInput = *pInput;
                gbHasInput = true;
            } else {
                gbPilotDone = true;
            }

            gbPilotsTurn = false;
            gTurnChanged.notify_all();
        }

        Recording::Recording* gpMade;
        uint32_t gFlownMap;    // The map whose legs are flown

        // Plays one tick of any screen; false when the program has ended
        bool step(const Controls::TickInput& input) {
            gpMade->ticks.push_back(input);
            handBack(&input);
            return awaitTurn();
        }

        bool stepMenu(const Controls::MenuActionBits actions) {
            Controls::TickInput input;
            input.menuActions = actions;
            return step(input);
        }

        // A tick of the level being flown, for flyLegs
        gameaction_e runTickInTheGame(const Controls::TickInput& input) {
            handBack(&input);

            if (!awaitTurn())
                return ga_quit;

            if ((gCurrentScreen == Screen::PLAY) && (gGameMap == gFlownMap) && gPlayer.mo)
                return ga_nothing;

            // The level ended: the game has chosen the next map and shows the intermission
            if (gCurrentScreen == Screen::INTERMISSION)
                return ((gNextMap == SECRET_MAP) && (gFlownMap != SECRET_MAP)) ? ga_secretexit : ga_completed;

            return ga_quit;
        }

        // Ticks (1/60 s) a screen is looked at before OK ends it
        constexpr uint32_t INTERMISSION_TICKS = 120;
        constexpr uint32_t FINALE_TEXT_TICKS = 240;
        constexpr uint32_t CAST_MEMBER_TICKS = 150;
        constexpr uint32_t MAX_WAIT_TICKS = 3000;

        // Idles (and lets OK go on the intermission once it has been looked at) until play on 'map' begins
        bool playUntilTheLevel(const uint32_t map, std::string& failure) {
            for (uint32_t i = 0; i < MAX_WAIT_TICKS; ++i) {
                if ((gCurrentScreen == Screen::PLAY) && (gGameMap == map) && gPlayer.mo &&
                    (gPlayer.playerstate == PST_LIVE))
                    return true;

                const bool bOk = (gCurrentScreen == Screen::INTERMISSION) && (gTotalGameTicks == INTERMISSION_TICKS);

                if (!stepMenu(bOk ? Controls::MenuActions::OK : Controls::MenuActions::NONE)) {
                    failure = "the program ended before map " + std::to_string(map);
                    return false;
                }
            }

            failure = "map " + std::to_string(map) + " never began";
            return false;
        }

        // A dead player presses use until the map begins again
        bool playAgainAfterDeath(std::string& failure) {
            for (uint32_t i = 0; i < MAX_WAIT_TICKS; ++i) {
                if ((gCurrentScreen == Screen::PLAY) && gPlayer.mo && (gPlayer.playerstate == PST_LIVE))
                    return true;

                Controls::TickInput input;

                if ((i % 2) == 0) {
                    input.gameActions = Controls::GameActions::USE;
                }

                if (!step(input)) {
                    failure = "the program ended after a death";
                    return false;
                }
            }

            failure = "the map did not begin again after a death";
            return false;
        }

        constexpr uint32_t MAX_DEATHS = 3;

        void driveTheGame(const skill_e skill, WholeGame& game) {
            if (!awaitTurn())
                return;

            // The logos and the movies end when OK is let go, the title too; the menu takes no OK in its first
            // 30 ticks: down to the difficulty, right to the skill, OK
            const uint32_t menuRights = (uint32_t) skill;
            const auto menuAt = [&](const uint32_t tick) -> Controls::MenuActionBits {
                if ((tick <= 14) && ((tick == 0) || ((tick % 3) != 0)))
                    return Controls::MenuActions::OK;
                if (tick == 29)
                    return Controls::MenuActions::DOWN;
                if ((tick >= 34) && (tick < 34 + 5 * menuRights) && (((tick - 34) % 5) == 0))
                    return Controls::MenuActions::RIGHT;
                if (tick == 49)
                    return Controls::MenuActions::OK;
                return Controls::MenuActions::NONE;
            };

            for (uint32_t tick = 0; tick < 50; ++tick) {
                if (!stepMenu(menuAt(tick))) {
                    game.failure = "the program ended in the screens before the game";
                    return;
                }
            }

            for (Stage& stage : game.stages) {
                const Playthrough& playthrough = *stage.pPlaythrough;

                if (!playUntilTheLevel(playthrough.map, game.failure))
                    return;

                if (gGameSkill != skill) {
                    game.failure = "the game began at skill " + std::to_string((uint32_t) gGameSkill + 1);
                    return;
                }

                gFlownMap = playthrough.map;

                while (true) {
                    const gameaction_e action = flyLegs(playthrough, &runTickInTheGame, *gpMade, stage.result);

                    if (action == playthrough.end)
                        break;

                    if ((action != ga_died) || (stage.deaths >= MAX_DEATHS)) {
                        game.failure = stage.result.failure.empty() ? std::string(playthrough.name) + ": ended so"
                                                                    : stage.result.failure;
                        return;
                    }

                    stage.deaths += 1;

                    if (!playAgainAfterDeath(game.failure))
                        return;
                }
            }

            // The last intermission, then the finale: its text is read, OK brings the cast call on
            for (uint32_t i = 0; (i < MAX_WAIT_TICKS) && (gCurrentScreen != Screen::FINALE); ++i) {
                const bool bOk = (gCurrentScreen == Screen::INTERMISSION) && (gTotalGameTicks == INTERMISSION_TICKS);

                if (!stepMenu(bOk ? Controls::MenuActions::OK : Controls::MenuActions::NONE)) {
                    game.failure = "the program ended before the finale";
                    return;
                }
            }

            for (uint32_t i = 0; (i < MAX_WAIT_TICKS) && !F_GetStatus().bCastCall; ++i) {
                const bool bOk = (gCurrentScreen == Screen::FINALE) && (gTotalGameTicks >= FINALE_TEXT_TICKS);

                if ((gCurrentScreen != Screen::FINALE) ||
                    !stepMenu(bOk ? Controls::MenuActions::OK : Controls::MenuActions::NONE)) {
                    game.failure = "the finale's cast call never began";
                    return;
                }
            }

            // A member walks and attacks until OK kills it, and the next comes on when its death has played: the
            // first ones are looked at and killed in turn, the last one looked at
            for (uint32_t member = 0; member <= WHOLE_GAME_CAST_KILLS; ++member) {
                for (uint32_t i = 0; i < CAST_MEMBER_TICKS; ++i) {
                    const bool bKill = (member < WHOLE_GAME_CAST_KILLS) && (i + 1 == CAST_MEMBER_TICKS);

                    if ((gCurrentScreen != Screen::FINALE) ||
                        !stepMenu(bKill ? Controls::MenuActions::OK : Controls::MenuActions::NONE)) {
                        game.failure = "the cast call ended early";
                        return;
                    }
                }

                for (uint32_t i = 0; (member < WHOLE_GAME_CAST_KILLS) && (F_GetStatus().castNum == member); ++i) {
                    if ((i >= MAX_WAIT_TICKS) || (gCurrentScreen != Screen::FINALE) ||
                        !stepMenu(Controls::MenuActions::NONE)) {
                        game.failure = "cast member " + std::to_string(member) + " did not die";
                        return;
                    }
                }
            }
        }
    }

    WholeGame wholeGameRoute() {
        WholeGame game;
        std::vector<std::string> names = { "map01", "map02", "map03-secret", "map24" };

        for (uint32_t map = 4; map <= LAST_MAP; ++map) {
            names.push_back((map < 10 ? "map0" : "map") + std::to_string(map));
        }

        for (const std::string& name : names) {
            for (const Playthrough& playthrough : playthroughs()) {
                if (name == playthrough.name) {
                    game.stages.push_back({ &playthrough, {} });
                }
            }
        }

        return game;
    }

    Recording::Header wholeGameHeader() {
        Recording::Header header = headerFor(1, sk_baby);
        header.bStartTitle = true;
        header.maxLevel = 1;
        return header;
    }

    Recording::Recording flyWholeGame(
        const Recording::Header& header,
        const skill_e skill,
        WholeGame& game,
        void (*const runProgram)(const Recording::Recording& recording)) {
        Recording::Recording made;
        made.header = header;
        gpMade = &made;
        gbPilotsTurn = false;
        gbProgramEnded = false;
        gbPilotDone = false;
        gbHasInput = false;

        std::thread pilot([&] {
            driveTheGame(skill, game);

            // The last tick played, the playback ends when the program asks for the next one
            handBack(nullptr);
        });

        Recording::setPlaybackFeeder(&feedPlayback);
        Recording::Recording empty;
        empty.header = header;
        runProgram(empty);
        Recording::setPlaybackFeeder(nullptr);

        {
            std::lock_guard<std::mutex> lock(gTurnMutex);
            gbProgramEnded = true;
            gTurnChanged.notify_all();
        }

        pilot.join();
        gpMade = nullptr;
        return made;
    }
}
