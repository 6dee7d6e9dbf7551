// SPDX-License-Identifier: GPL-2.0-or-later
#include "PlayLevel.h"

#include "Game/PlayScreen.h"
#include "World/Game.h"

namespace TestSupport {
    // A level the test left running ends as the play screen ends it, unless the test stopped it itself
    static void stopPlayingLevel() {
        if (gbIsPlayingMap) {
            stopLevel();
        }
    }

    void startLevel(const skill_e skill, const uint32_t map) {
        G_InitNew(skill, map);
        gTotalGameTicks = 0;
        P_Start();
        gGameAction = ga_nothing;
        setRunningLevelStop(&stopPlayingLevel);
    }

    gameaction_e runTicks(const uint32_t numTicks) {
        gameaction_e action = ga_nothing;

        for (uint32_t i = 0; i < numTicks; ++i) {
            gTotalGameTicks += 1;
            action = P_Ticker();
        }

        return action;
    }

    void stopLevel() {
        P_Stop();
        setRunningLevelStop(nullptr);
    }

    void playNextLevel() {
        P_Stop();
        G_PlayerFinishLevel();
        P_Start();
        gGameAction = ga_nothing;
    }
}
