// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/ZorvDefines.h"

// The intermission between levels and the finale after the last map, as screens for RunGameLoop
void IN_Start() noexcept;
void IN_Stop() noexcept;
gameaction_e IN_Ticker() noexcept;
void IN_Drawer(bool bPresent, bool bSaveFrameBuffer) noexcept;

void F_Start() noexcept;
void F_Stop() noexcept;
gameaction_e F_Ticker() noexcept;
void F_Drawer(bool bPresent, bool bSaveFrameBuffer) noexcept;
