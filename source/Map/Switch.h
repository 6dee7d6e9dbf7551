#pragma once

#include <cstdint>

// Wall textures of the switches, in pairs (off, on): the partner of entry i is entry i ^ 1
static constexpr uint32_t MAXSWITCHES = 12;
extern const uint32_t gSwitchList[MAXSWITCHES];
extern uint32_t gNumSwitches;

void P_InitSwitchList() noexcept;
