// SPDX-License-Identifier: GPL-2.0-or-later
#include "Platform/Dialogs.h"

#include "Platform/VideoOutput.h"
#include "Base/TextWrap.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Dialogs {
    static int gEnabledState = -1;    // -1 = not decided yet (read the environment)

    bool enabled() noexcept {
        if (gEnabledState < 0) {
            const char* const pEnv = std::getenv("OSTREL_ZORV_NO_DIALOGS");
            gEnabledState = (pEnv && std::strcmp(pEnv, "1") == 0) ? 0 : 1;
        }
        return (gEnabledState != 0);
    }

    void setEnabled(const bool bEnabled) noexcept {
        gEnabledState = bEnabled ? 1 : 0;
    }

    // A box is as wide as its longest line: lines of at most this many characters keep it within a screen
    // 1024 pixels wide, with the font of SDL's own boxes (about 7 pixels a character) and their margins
    static constexpr size_t MAX_LINE_COLUMNS = 100;

    static bool showBox(const Uint32 flags, const char* const pTitle, const char* const pMessage) noexcept {
        if (!enabled())
            return false;

        std::string wrapped;

        try {
            wrapped = TextWrap::wrap(pMessage ? pMessage : "", MAX_LINE_COLUMNS);
        } catch (...) {
            wrapped.clear();
        }

        const char* const pText = wrapped.empty() ? pMessage : wrapped.c_str();
        return (SDL_ShowSimpleMessageBox(flags, pTitle, pText, VideoOutput::getWindow()) == 0);
    }

    bool showError(const char* const pTitle, const char* const pMessage) noexcept {
        return showBox(SDL_MESSAGEBOX_ERROR, pTitle, pMessage);
    }

    bool showInformation(const char* const pTitle, const char* const pMessage) noexcept {
        return showBox(SDL_MESSAGEBOX_INFORMATION, pTitle, pMessage);
    }
}
