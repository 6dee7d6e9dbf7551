// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/ZorvDefines.h"

#include <cstdint>

// The title picture and the three credit pages, shown in turn until the user asks for the main menu
namespace TitleScreens {
    constexpr uint32_t TITLE_TICKS = 480;      // 8 s
    constexpr uint32_t CREDITS_TICKS = 600;    // 10 s a page

    // The title's start: the first title of the run begins without a wipe; the title music starts
    void START_Title() noexcept;
    void STOP_Title() noexcept;

    // ga_died once the title's time is up, ga_exitdemo while OK or BACK is held
    gameaction_e TIC_Abortable() noexcept;
    void DRAW_Title(bool bPresent, bool bSaveFrameBuffer) noexcept;

    // The same for a credit page
    gameaction_e TIC_Credits() noexcept;
    void DRAW_KavoCredits(bool bPresent, bool bSaveFrameBuffer) noexcept;
    void DRAW_TessanCredits(bool bPresent, bool bSaveFrameBuffer) noexcept;
    void DRAW_QuarnCredits(bool bPresent, bool bSaveFrameBuffer) noexcept;

    // Makes the next title the run's first one again (for tests)
    void resetFirstTitle() noexcept;
}
