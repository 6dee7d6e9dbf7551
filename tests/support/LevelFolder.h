// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "GameDataFolder.h"
#include "Base/ZorvDefines.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace TestSupport {
    // A game data folder holding plain textures and maps compiled from text, for running levels
    // headless through the game's own level start. Map sources may name the wall textures WALL and
    // WALL2 and the flats FLOOR and CEIL (and SKY for a sky ceiling).
    class LevelFolder {
    public:
        // What the folder holds besides the maps, the textures and the status bar
        enum class Art {
            LEVELS_ONLY,
            SCREENS,    // The demo disc's title, fonts, plaques, menu and intermission art, weapons, borders and
                        // sprites, for levels played and drawn through the screens
        };

        // Map number (1 to 24) to map source. A source that does not compile fails the test.
        explicit LevelFolder(const std::map<uint32_t, std::string>& mapSources, Art art = Art::LEVELS_ONLY);
        ~LevelFolder();

    private:
        std::unique_ptr<GameDataFolder> mpData;
    };

    // The world of a level alone, as the play screen runs it but without the status bar, the music and
    // recorded play (those are higher floors; PlayLevel.h runs the play screen itself). A new game on 'map'
    // at 'skill' with the world set up as the play screen sets it up; nothing is drawn.
    void startWorldLevel(skill_e skill, uint32_t map);

    // Runs the world's part of the play ticker (P_RunWorldTick) 'numTicks' times on the controls set for each
    // tick; returns the last action posted
    gameaction_e runWorldTicks(uint32_t numTicks);

    // Tears the level's world down
    void stopWorldLevel();

    // Whatever started the level running registers how to stop it; a folder going away stops it first
    void setRunningLevelStop(void (*pStop)());

    // A square room of 'size' units from (0, 0) with floor 0 and ceiling 128, ready for things
    std::string squareRoomSource(int32_t size);

    // The square room of 1024 with a square pillar from 448 to 576 on both axes, ready for things
    std::string pillarRoomSource();

    // Four rooms in a row along x, each 128 square, joined by open lines; the lines at x 256 and x 384 block
    // sound. The player starts at (64, 64).
    std::string roomsInARowSource();
}
