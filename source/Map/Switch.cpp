/*
 * Keeps the switch texture pairs; its count is entries, not pairs.
 */
#include "Switch.h"

const uint32_t gSwitchList[MAXSWITCHES] = {
    39, 44,
    40, 45,
    41, 46,
    42, 47,
    72, 73,
    43, 48,
};

uint32_t gNumSwitches;

void P_InitSwitchList() noexcept {
    gNumSwitches = MAXSWITCHES;
}
