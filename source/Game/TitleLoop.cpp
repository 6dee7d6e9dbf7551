// SPDX-License-Identifier: GPL-2.0-or-later
#include "Game/TitleLoop.h"

#include "Audio/Sound.h"
#include "Game/RunGame.h"
#include "Platform/Input.h"
#include "UI/GameLoop.h"
#include "UI/Menus.h"
#include "UI/TitleScreens.h"
#include "World/Game.h"

namespace TitleScreens {
    // The main menu, and the game it starts
    static void RunMenu() noexcept {
        gCurrentScreen = Screen::MENU;

        if (RunGameLoop(M_Start, M_Stop, M_Ticker, M_Drawer) != ga_completed)
            return;

        S_StopSong();
        G_InitNew(gStartSkill, gStartMap);
        G_RunGame();
    }

    bool runTitleScreen() noexcept {
        if (Input::isQuitRequested())
            return false;

        gCurrentScreen = Screen::TITLE;

        if (RunGameLoop(START_Title, STOP_Title, TIC_Abortable, DRAW_Title) != ga_exitdemo)
            return true;

        if (Input::isQuitRequested())
            return false;

        RunMenu();
        return false;
    }

    void runCreditScreens() noexcept {
        if (Input::isQuitRequested())
            return;

        // Each page runs until its time is up (ga_died) and the next one follows, or until the user cuts it
        // short and the menu follows
        for (const GameLoopDrawFunc drawer : { DRAW_KavoCredits, DRAW_TessanCredits, DRAW_QuarnCredits }) {
            gCurrentScreen = Screen::CREDITS;
            const gameaction_e result = RunGameLoop(nullptr, nullptr, TIC_Credits, drawer);

            if (result == ga_exitdemo) {
                if (!Input::isQuitRequested()) {
                    RunMenu();
                }

                return;
            }

            if (result != ga_died)
                return;
        }
    }

    void runTitleLoop() noexcept {
        while (!Input::isQuitRequested()) {
            if (runTitleScreen()) {
                runCreditScreens();
            }
        }
    }
}
