// SPDX-License-Identifier: GPL-2.0-or-later
#include "World/Switch.h"

#include "Map/MapData.h"
#include "Audio/Sound.h"
#include "World/Thinkers.h"

#include <initializer_list>

// Flips wall switches between their two textures and lets reusable ones flip back.
// P_ChangeSwitchTexture finds the switch on the line's front side, swaps in its partner and, for a
// reusable switch, adds a button_t to the thinker ring. T_Button then counts that button down,
// restores the texture and retires it. P_InitSwitchList has to run first, since no texture is
// recognised while gNumSwitches is zero.
const uint32_t gSwitchList[MAXSWITCHES] = {
    39, 44, 40, 45, 41, 46, 42, 47, 72, 73, 43, 48,
};

uint32_t gNumSwitches;

// The special of the exit switch, which has a sound of its own
static constexpr uint32_t EXIT_SWITCH_SPECIAL = 11;

void P_InitSwitchList() noexcept {
    gNumSwitches = MAXSWITCHES;
}

static uint32_t& getButtonTexture(side_t& side, const bwhere_e where) noexcept {
    switch (where) {
        case top:
            return side.toptexture;
        case middle:
            return side.midtexture;
        default:
            return side.bottomtexture;
    }
}

// A button of the line that has not flipped back yet
static bool hasPendingButton(const line_t& line) noexcept {
    if (!gThinkerCap.next)
        return false;

    // The payload is read as a button_t only once the function is known to be T_Button. A button
    // that has already flipped back carries RemoveMeThink instead and no longer counts.
    for (thinker_t* pThinker = gThinkerCap.next; pThinker != &gThinkerCap; pThinker = pThinker->next) {
        if ((pThinker->function == T_Button) && (((const button_t*) getThinkerPayload(*pThinker))->line == &line))
            return true;
    }

    return false;
}

void P_ChangeSwitchTexture(line_t& line, const bool bUseAgain) noexcept {
    // Picked before the special is cleared below, or a one-shot exit switch would lose its own
    // sound.
    const uint32_t sound = (line.special == EXIT_SWITCH_SPECIAL) ? sfx_swtchx : sfx_swtchn;

    if (!bUseAgain) {
        line.special = 0;
    }

    side_t& side = *line.SidePtr[0];
    sector_t& sector = *line.frontsector;

    // Pressed again before it flipped back: it is still on and flips back once
    if (bUseAgain && hasPendingButton(line)) {
        S_StartSound(&sector.SoundX, sound);
        return;
    }

    for (uint32_t i = 0; i < gNumSwitches; ++i) {
        for (const bwhere_e where : { top, middle, bottom }) {
            uint32_t& texture = getButtonTexture(side, where);

            if (texture != gSwitchList[i])
                continue;

            S_StartSound(&sector.SoundX, sound);
            // Works from either half of a pair: 40 at index 2 becomes 45 at index 3, and 45
            // becomes 40.
            texture = gSwitchList[i ^ 1];

            if (bUseAgain) {
                button_t& button = *(button_t*) AddThinker(T_Button, sizeof(button_t));
                button.line = &line;
                button.btexture = gSwitchList[i];
                button.btimer = BUTTONTIME;
                button.where = where;
            }

            // Stopping at the first match is essential: 39 has just become 44, which the next
            // index would find and turn back into 39.
            return;
        }
    }
}

void T_Button(void* const pThinker) noexcept {
    button_t& button = *(button_t*) pThinker;

    // A timer of 60 is lowered on 59 calls and the 60th flips the texture back.
    if (button.btimer > 1) {
        button.btimer -= 1;
        return;
    }

    line_t& line = *button.line;
    getButtonTexture(*line.SidePtr[0], button.where) = button.btexture;
    S_StartSound(&line.frontsector->SoundX, sfx_swtchn);
    RemoveThinker(&button);
}
