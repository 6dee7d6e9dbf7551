// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/TitleScreens.h"

#include "Audio/Sound.h"
#include "Base/ZorvRez.h"
#include "Config/Controls.h"
#include "GFX/Video.h"
#include "UI/GameLoop.h"
#include "UI/UIUtils.h"
#include "World/Game.h"

namespace TitleScreens {
    // Latch behind the wipe choice in START_Title. It stays set through later titles, and only
    // resetFirstTitle clears it.
    static bool gOnlyOnce;

    void resetFirstTitle() noexcept {
        gOnlyOnce = false;
    }

    void START_Title() noexcept {
        // Only the first start touches gbDoWipe; later starts leave whatever value it already has.
        if (!gOnlyOnce) {
            gOnlyOnce = true;
            gbDoWipe = false;
        }

        S_StartSong(Song_intro);
    }

    void STOP_Title() noexcept {}

    // Held, not released: holding OK through the title opens the menu at once
    static gameaction_e tickTimedPage(const uint32_t numTicks) noexcept {
        using namespace Controls;

        // Time is tested before input, so on tick 480 of the title a held OK still yields ga_died,
        // not ga_exitdemo.
        if (gTotalGameTicks >= numTicks)
            return ga_died;

        if (MenuActions::areActive(MenuActions::OK) || MenuActions::areActive(MenuActions::BACK))
            return ga_exitdemo;

        return ga_nothing;
    }

    gameaction_e TIC_Abortable() noexcept {
        return tickTimedPage(TITLE_TICKS);
    }

    gameaction_e TIC_Credits() noexcept {
        return tickTimedPage(CREDITS_TICKS);
    }

    // The order matters: the backdrop may be copied over the whole screen, so the counter has to
    // follow it or it would be overwritten. drawBackdrop also takes its kept copy before the
    // counter is drawn, which keeps old counter text out of later frames. Both flags pass
    // unchanged to Video::endFrame.
    static void drawPage(const uint32_t resourceNum, const bool bPresent, const bool bSaveFrameBuffer) noexcept {
        Video::debugClearScreen();
        UIUtils::drawBackdrop(resourceNum);
        UIUtils::drawPerformanceCounter(0, 0);
        Video::endFrame(bPresent, bSaveFrameBuffer);
    }

    void DRAW_Title(const bool bPresent, const bool bSaveFrameBuffer) noexcept {
        drawPage(rTITLE, bPresent, bSaveFrameBuffer);
    }

    void DRAW_KavoCredits(const bool bPresent, const bool bSaveFrameBuffer) noexcept {
        drawPage(rKAVOCREDITS, bPresent, bSaveFrameBuffer);
    }

    void DRAW_TessanCredits(const bool bPresent, const bool bSaveFrameBuffer) noexcept {
        drawPage(rCREDITS, bPresent, bSaveFrameBuffer);
    }

    void DRAW_QuarnCredits(const bool bPresent, const bool bSaveFrameBuffer) noexcept {
        drawPage(rQUARNCREDITS, bPresent, bSaveFrameBuffer);
    }
}
