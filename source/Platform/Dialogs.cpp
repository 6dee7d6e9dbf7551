// SPDX-License-Identifier: GPL-2.0-or-later
#include "Platform/Dialogs.h"

#include "Platform/VideoOutput.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>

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

    static bool showBox(const Uint32 flags, const char* const pTitle, const char* const pMessage) noexcept {
        if (!enabled())
            return false;

        return (SDL_ShowSimpleMessageBox(flags, pTitle, pMessage, VideoOutput::getWindow()) == 0);
    }

    bool showError(const char* const pTitle, const char* const pMessage) noexcept {
        return showBox(SDL_MESSAGEBOX_ERROR, pTitle, pMessage);
    }

    bool showInformation(const char* const pTitle, const char* const pMessage) noexcept {
        return showBox(SDL_MESSAGEBOX_INFORMATION, pTitle, pMessage);
    }
}
