// SPDX-License-Identifier: GPL-2.0-or-later
#include "Game/RunGame.h"

#include "World/Game.h"
#include "UI/GameLoop.h"
#include "Game/PlayScreen.h"
#include "UI/Prefs.h"
#include "Platform/Input.h"
#include "UI/Finale.h"
#include "UI/Intermission.h"

LevelEnd G_LevelEnded(const gameaction_e action) noexcept {
    if ((action == ga_died) || (action == ga_warped))
        return LevelEnd::PLAY_AGAIN;

    if (action == ga_secretexit) {
        gNextMap = SECRET_MAP;
        return LevelEnd::INTERMISSION;
    }

    gNextMap = G_GetMapAfter(gGameMap);

    // The highest level reached is kept at once, so that it survives a crash or a quit later on
    if (gMaxLevel < gNextMap) {
        gMaxLevel = gNextMap;
        Prefs::save();
    }

    return LevelEnd::INTERMISSION;
}

void G_RunGame() noexcept {
    while (!Input::isQuitRequested()) {
        gCurrentScreen = Screen::PLAY;
        const gameaction_e result = RunGameLoop(P_Start, P_Stop, P_Ticker, P_Drawer);

        // A quit leaves the level uncounted
        if (result == ga_quit)
            return;

        G_PlayerFinishLevel();

        if (G_LevelEnded(gGameAction) == LevelEnd::PLAY_AGAIN)
            continue;

        gCurrentScreen = Screen::INTERMISSION;
        RunGameLoop(IN_Start, IN_Stop, IN_Ticker, IN_Drawer);

        // A quit on the intermission ends the game there, before the finale would start
        if (Input::isQuitRequested())
            return;

        if (gGameMap == LAST_MAP) {
            gCurrentScreen = Screen::FINALE;
            RunGameLoop(F_Start, F_Stop, F_Ticker, F_Drawer);
            return;
        }

        gGameMap = gNextMap;
    }
}
