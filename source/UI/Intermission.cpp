// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/Intermission.h"

#include "GFX/Video.h"

// Neither screen shows anything yet: each ends after its first tick, leaving the last frame shown.
void IN_Start() noexcept {}
void IN_Stop() noexcept {}
gameaction_e IN_Ticker() noexcept {
    return ga_completed;
}
void IN_Drawer(const bool bPresent, const bool bSaveFrameBuffer) noexcept {
    Video::endFrame(bPresent, bSaveFrameBuffer);
}

void F_Start() noexcept {}
void F_Stop() noexcept {}
gameaction_e F_Ticker() noexcept {
    return ga_completed;
}
void F_Drawer(const bool bPresent, const bool bSaveFrameBuffer) noexcept {
    Video::endFrame(bPresent, bSaveFrameBuffer);
}
