// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Config/Config.h"

#include <cstdint>
#include <vector>

// The cheats: while a level is played, the keyboard keys let go each tick are matched against the eleven
// sequences of config.ini, and a sequence typed in full runs its cheat. The warp and music cheats then take two
// digits. A cheat that takes effect plays a sound and flashes the screen.
namespace Cheats {
    typedef void (*CheatAction)() noexcept;

    struct Cheat {
        const Config::CheatKeySequence* pSequence;
        CheatAction pAction;
        uint32_t curSequenceIdx;    // Keys of the sequence matched so far
        uint32_t sequenceLength;    // Keys before the first 0, at most 16; 0 disables the cheat
    };

    // Ticks of the confirmation flash (player_t::cheatFxTicksLeft)
    static constexpr uint32_t CHEAT_FX_TICKS = 30;

    extern std::vector<Cheat> gCheats;    // In the order of config.ini's [CheatKeySequences]
    extern bool gbReadyForWarpToMapCheat;
    extern bool gbReadyForMusicCheat;
    extern uint8_t gWarpToMapCheatNum;
    extern uint8_t gMusicCheatNum;
    extern uint8_t gWarpToMapCheatNumDigitsEntered;
    extern uint8_t gMusicCheatNumDigitsEntered;

    // Builds the cheat list from the configured sequences, none matched yet (at level start)
    void init() noexcept;

    // Empties the cheat list (at level end)
    void shutdown() noexcept;

    // One tick: the flash counts down, then the keys let go in this tick feed the digits awaited and every
    // sequence. True when those keys changed what the cheats had matched or awaited: only such keys need to be in
    // a recording for it to play back the same.
    bool update() noexcept;
}
