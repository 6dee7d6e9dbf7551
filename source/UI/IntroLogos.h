// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/ZorvDefines.h"

// The two logos shown once at start-up, each a standalone CEL file of the disc faded in, held and faded out
namespace IntroLogos {
    enum class LogoState : uint32_t {
        FADE_IN = 0,
        HOLD = 1,
        FADE_OUT = 2,
    };

    constexpr const char* FIRST_LOGO_FILE = "3do.logo.cel";
    constexpr const char* SECOND_LOGO_FILE = "KavoLogo.cel";

    // Shows both logos; the second is skipped when the first ended with a quit
    void run() noexcept;

    // The screen callbacks of the two logos
    void on3doLogoStarting() noexcept;
    void onKavoLogoStarting() noexcept;
    void onLogoStopping() noexcept;
    gameaction_e updateLogo() noexcept;
    void drawLogo(bool bPresent, bool bSaveFrameBuffer) noexcept;
}
