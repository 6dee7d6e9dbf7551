// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/ZorvDefines.h"

#include <cstdint>

struct state_t;

// The finale after the last map, a screen for RunGameLoop: the end text typed out, then, once OK is held after
// 180 ticks, the cast call of the monsters and the hero. OK kills the member shown; letting BACK go during the
// cast call ends the screen with ga_quit.
void F_Start() noexcept;
void F_Stop() noexcept;
gameaction_e F_Ticker() noexcept;
void F_Drawer(bool bPresent, bool bSaveFrameBuffer) noexcept;

// Prints the characters from pStr up to pStrEnd with the big font, a line per line feed, 15 pixels apart
void F_PrintString(int32_t textX, int32_t textY, const char* pStr, const char* pStrEnd) noexcept;

// Draws the front view of a state's sprite frame twice its size, centred on x 160 with its base near y 180
void DrawActorCentered(const state_t& actorState) noexcept;

// The end text, and the cast's names in order of appearance
extern const char* const gEndTextString;
constexpr uint32_t CAST_COUNT = 8;
extern const char* const CAST_NAMES[CAST_COUNT];

// Where the finale is
struct FinaleStatus {
    bool bCastCall;           // Else the end text
    uint32_t textIndex;       // Characters of the end text shown
    uint32_t castNum;         // 0 to CAST_COUNT - 1
    const state_t* pState;    // The cast member's state shown
    bool bDying;
    bool bAttacking;
};

FinaleStatus F_GetStatus() noexcept;
