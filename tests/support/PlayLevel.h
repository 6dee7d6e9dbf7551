// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "LevelFolder.h"

#include <cstdint>

namespace TestSupport {
    // A new game on 'map' at 'skill' with the level set up by the play screen itself (status bar, music,
    // recorded play); nothing is drawn
    void startLevel(skill_e skill, uint32_t map);

    // Runs the play ticker 'numTicks' times; returns the last action it posted
    gameaction_e runTicks(uint32_t numTicks);

    // Tears the level down as the play screen does
    void stopLevel();

    // Ends the level and plays gGameMap again as the game flow starts the next level: the player carries over
    // what a level's end leaves (no powers, no keys)
    void playNextLevel();
}
