// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

struct line_t;

// Wall textures of the switches, in pairs (off, on): the partner of entry i is entry i ^ 1
static constexpr uint32_t MAXSWITCHES = 12;
extern const uint32_t gSwitchList[MAXSWITCHES];
extern uint32_t gNumSwitches;

void P_InitSwitchList() noexcept;

// Where on its line a pressed button's texture is
enum bwhere_e : uint32_t {
    top,
    middle,
    bottom
};

// A pressed button waiting to flip back
struct button_t {
    line_t* line;
    uint32_t btexture;    // The texture to put back
    uint32_t btimer;      // Ticks
    bwhere_e where;
};

static constexpr uint32_t BUTTONTIME = 60;    // Ticks a button stays pressed

// Flips the switch texture of the line's front side with the switch sound; a one-shot switch loses its
// special, a reusable button (bUseAgain) flips back after BUTTONTIME ticks
void P_ChangeSwitchTexture(line_t& line, bool bUseAgain) noexcept;

void T_Button(void* pButton) noexcept;
