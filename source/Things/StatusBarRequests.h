// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Things/Player.h"

#include <cstdint>

// What game code asks of the status bar: the face to show for an event, the start of the gib animation, and the
// flash of a key the player lacks. The status bar takes each request on its next tick.
enum spclface_e : uint32_t {
    f_none,
    f_faceleft,     // Hurt from the left
    f_faceright,    // Hurt from the right
    f_hurtbad,      // Lost more than 30 health at once
    f_gotgat,       // Picked up a new weapon
    f_mowdown,      // Held the attack for more than 119 ticks
    NUMSPCLFACES
};

struct stbar_t {
    spclface_e specialFace;    // Reset to f_none once taken
    bool gotgibbed;            // The player was just gibbed
    bool tryopen[NUMCARDS];    // The player just tried a door that needs this key
};

extern stbar_t gStBar;
