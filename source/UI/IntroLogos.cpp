// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/IntroLogos.h"

#include "Config/Controls.h"
#include "Data/GameDataFS.h"
#include "GFX/Blit.h"
#include "GFX/Video.h"
#include "Platform/Input.h"
#include "Renderer/Renderer.h"
#include "ThreeDO/CelUtils.h"
#include "UI/GameLoop.h"
#include "UI/UIUtils.h"

#include <cmath>
#include <cstddef>

namespace IntroLogos {
    // Logo time advances by a fixed step per tick, not by a clock, so a hold of 3 seconds is about
    // 180 calls of updateLogo.
    static constexpr float SECONDS_PER_TICK = 1.0f / 60.0f;

    // Null pPixels means there is no logo: updateLogo then ends the screen and drawLogo draws
    // nothing.
    static CelImage gLogoImg;
    static LogoState gLogoCurState;
    // Seconds spent in the current state, not since the logo began.
    static float gLogoCurStateTime;
    static float gLogoFadeInTime;
    static float gLogoHoldTime;
    static float gLogoFadeOutTime;

    // A missing or undecodable file leaves the image empty, and the logo is skipped
    static void loadLogo(const char* const pFilePath) noexcept {
        std::byte* pData = nullptr;
        size_t size = 0;
        gLogoImg = CelImage{};

        if (!GameDataFS::getContentsOfFile(pFilePath, pData, size))
            return;

        // The size is checked before it is narrowed to 32 bits, as a larger file would otherwise
        // be decoded with a cut-off length.
        if ((size > UINT32_MAX) || (!CelUtils::loadCelFileCelImage(pData, (uint32_t) size, gLogoImg))) {
            // A failed decode may leave the image partly filled. Freeing and then resetting it
            // makes pPixels null, which the other functions test.
            gLogoImg.free();
            gLogoImg = CelImage{};
        }

        // The file's bytes belong to this function and are released whether or not the decode
        // worked.
        delete[] pData;
    }

    // A logo without a fade-in starts in HOLD. Its fade-in time may then be 0, because
    // getBrightness divides by that time only in FADE_IN.
    static void startLogo(
        const char* const pFilePath,
        const LogoState firstState,
        const float fadeInTime,
        const float holdTime,
        const float fadeOutTime) noexcept {
        gbDoWipe = false;
        gLogoCurState = firstState;
        gLogoCurStateTime = 0.0f;
        gLogoFadeInTime = fadeInTime;
        gLogoHoldTime = holdTime;
        gLogoFadeOutTime = fadeOutTime;
        Video::clearScreen(0, 0, 0);
        loadLogo(pFilePath);
    }

    void on3doLogoStarting() noexcept {
        startLogo(FIRST_LOGO_FILE, LogoState::HOLD, 0.0f, 3.0f, 1.0f);
    }

    void onKavoLogoStarting() noexcept {
        // One second in, two held and one out make about 4 seconds, as long as the first logo with
        // its 3 and 1.
        startLogo(SECOND_LOGO_FILE, LogoState::FADE_IN, 1.0f, 2.0f, 1.0f);
    }

    void onLogoStopping() noexcept {
        gLogoImg.free();
        gLogoImg = CelImage{};
    }

    gameaction_e updateLogo() noexcept {
        using namespace Controls;

        // Tested before the buttons and the clock, so a logo that did not load ends on its first
        // tick.
        if (!gLogoImg.pPixels)
            return ga_completed;

        // A skip gives a result other than ga_quit, so run goes on to the second logo after the
        // first is skipped.
        if (MenuActions::areJustEnded(MenuActions::OK) || MenuActions::areJustEnded(MenuActions::BACK))
            return ga_exitdemo;

        gLogoCurStateTime += SECONDS_PER_TICK;

        switch (gLogoCurState) {
            case LogoState::FADE_IN:
                // The time past the limit is dropped at a change of state, so each state lasts a
                // whole number of ticks.
                if (gLogoCurStateTime >= gLogoFadeInTime) {
                    gLogoCurStateTime = 0.0f;
                    gLogoCurState = LogoState::HOLD;
                }
                break;
            case LogoState::HOLD:
                if (gLogoCurStateTime >= gLogoHoldTime) {
                    gLogoCurStateTime = 0.0f;
                    gLogoCurState = LogoState::FADE_OUT;
                }
                break;
            case LogoState::FADE_OUT:
                // The state and its time stay as they are here, so a frame drawn after the last
                // tick comes out black.
                if (gLogoCurStateTime >= gLogoFadeOutTime)
                    return ga_completed;
                break;
        }

        return ga_nothing;
    }

    // Turns the state and its time into a factor from 0 to 1. A quarter second into a fade-out of
    // one second gives 0.75.
    static float getBrightness() noexcept {
        switch (gLogoCurState) {
            case LogoState::FADE_IN:
                return std::fmin(gLogoCurStateTime / gLogoFadeInTime, 1.0f);
            case LogoState::HOLD:
                return 1.0f;
            case LogoState::FADE_OUT: {
                const float ratio = gLogoCurStateTime / gLogoFadeOutTime;
                // The last tick can step past the fade's end, where 1 - ratio would be negative.
                return (ratio > 1.0f) ? 0.0f : 1.0f - ratio;
            }
        }

        return 1.0f;
    }

    void drawLogo(const bool bPresent, const bool bSaveFrameBuffer) noexcept {
        if (!gLogoImg.pPixels)
            return;

        // Drawn without transparency, centred; the rest of the screen keeps the black of the start
        const int32_t x = ((int32_t) Video::REFERENCE_SCREEN_WIDTH - (int32_t) gLogoImg.width) / 2;
        // The sizes are made signed before the subtraction. An image higher than the screen gets a
        // negative y, and the clip flags cut off what lies outside.
        const int32_t y = ((int32_t) Video::REFERENCE_SCREEN_HEIGHT - (int32_t) gLogoImg.height) / 2;
        Blit::SpriteBlitArgs<uint16_t> args = Renderer::getScreenImageBlitArgs(gLogoImg, x, y);
        // One factor for the three channels darkens the image without shifting its colours.
        args.rMul = args.gMul = args.bMul = getBrightness();
        Blit::blitSprite<Blit::BCF_COLOR_MULT_RGB | Blit::BCF_H_CLIP | Blit::BCF_V_CLIP>(args);

        UIUtils::drawPerformanceCounter(0, 0);
        Video::endFrame(bPresent, bSaveFrameBuffer);
    }

    void run() noexcept {
        if (Input::isQuitRequested())
            return;

        gCurrentScreen = Screen::LOGO;

        if (RunGameLoop(on3doLogoStarting, onLogoStopping, updateLogo, drawLogo) == ga_quit)
            return;

        // Set again because whoever runs a screen must name it before each RunGameLoop.
        gCurrentScreen = Screen::LOGO;
        RunGameLoop(onKavoLogoStarting, onLogoStopping, updateLogo, drawLogo);
    }
}
