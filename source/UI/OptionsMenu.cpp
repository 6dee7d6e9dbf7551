// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/Menus.h"

#include "Audio/Audio.h"
#include "Audio/Sound.h"
#include "Base/ZorvRez.h"
#include "Config/Controls.h"
#include "GFX/CelImages.h"
#include "GFX/Video.h"
#include "Platform/Input.h"
#include "Renderer/Renderer.h"
#include "Things/Player.h"
#include "UI/MenuCursor.h"
#include "UI/Prefs.h"
#include "UI/UIUtils.h"
#include "World/Game.h"

namespace {
    // Runs and draws a four-item menu split over two pages, the volumes on one, screen size and
    // quit on the other; the page follows from the cursor's position and has no state of its own.
    // O_Control() handles a tick in order: opening or closing, blink, quit, then cursor and value
    // steps. O_Drawer() reads the same cursor and the current audio and renderer values, so a
    // change shows in the next frame drawn.
    enum OptionsItem : uint32_t {
        SOUND_VOLUME,
        MUSIC_VOLUME,
        SCREEN_SIZE,
        QUIT,
        NUM_ITEMS
    };

    constexpr int32_t SLIDERX = 106;
    constexpr int32_t SLIDESTEP = 6;
    constexpr int32_t SFXVOLY = 60;
    constexpr int32_t MUSICVOLY = 120;
    constexpr int32_t SIZEY = 60;
    constexpr int32_t QUITY = 120;
    constexpr int32_t CURSOR_X = 45;
    constexpr int32_t CURSOR_Y_POS[NUM_ITEMS] = { 58, 118, 58, 118 };

    // Below each heading, its slider bar; a handle sits 5 pixels into the bar at its lowest value
    constexpr int32_t SLIDER_BAR_DY = 20;
    constexpr int32_t HANDLE_X0 = SLIDERX + 5;
    constexpr int32_t SCREEN_SIZE_HANDLE_X0 = 201;    // The largest view
    // Size 5 puts the handle at 201 - 5 * 18 = 111, the same left end as HANDLE_X0.
    constexpr int32_t SCREEN_SIZE_HANDLE_STEP = 18;
    constexpr uint32_t MAX_SCREEN_SIZE = 5;

    // Input repeat: ticks held before the next step (volumes faster)
    constexpr uint32_t REPEAT_TICKS = 19;
    // A step comes once the count passes the limit, so a held volume changes every 12th tick and
    // the other items act every 20th.
    constexpr uint32_t VOLUME_REPEAT_TICKS = 11;

    MenuCursor gCursor;

    bool isOnVolumeItem() noexcept {
        return (gCursor.pos == SOUND_VOLUME) || (gCursor.pos == MUSIC_VOLUME);
    }

    // 'step' +1 or -1 within 0 to 'max'; true when it changed
    bool stepSetting(uint32_t& value, const int32_t step, const uint32_t max) noexcept {
        // Both limits are tested before the step, since an unsigned 0 would otherwise wrap round
        // to a huge value.
        if ((step > 0) && (value < max)) {
            value += 1;
            return true;
        }

        if ((step < 0) && (value > 0)) {
            value -= 1;
            return true;
        }

        return false;
    }

    void changeSetting(const int32_t x) noexcept {
        switch (gCursor.pos) {
            case SOUND_VOLUME: {
                uint32_t volume = Audio::getSoundVolume();

                // The new level is heard at once
                if (stepSetting(volume, x, Audio::MAX_VOLUME)) {
                    Audio::setSoundVolume(volume);
                    S_StartSound(nullptr, sfx_pistol);
                }
                break;
            }
            case MUSIC_VOLUME: {
                uint32_t volume = Audio::getMusicVolume();

                if (stepSetting(volume, x, Audio::MAX_VOLUME)) {
                    Audio::setMusicVolume(volume);
                }
                break;
            }
            // At size 2, a press to the right (x = 1) becomes a step of -1: the size drops to 1
            // and the handle moves from 165 to 183. Pushing against either end changes nothing and
            // rebuilds no tables.
            case SCREEN_SIZE:
                // Right makes the view larger: a lower size number
                if (stepSetting(Renderer::gScreenSize, -x, MAX_SCREEN_SIZE)) {
                    Renderer::initMathTables();
                }
                break;
            default:
                break;
        }
    }

    // Call this on every tick the menu handles, even with nothing held: that is when isRepeatDue()
    // rearms itself so that the next press acts at once.
    void moveCursorAndChange() noexcept {
        if (!gCursor.isRepeatDue(isOnVolumeItem() ? VOLUME_REPEAT_TICKS : REPEAT_TICKS))
            return;

        int32_t x = 0;
        int32_t y = 0;
        Controls::gatherAnalogAndDigitalMenuMovements(x, y);

        // A step up ends here, but a step down goes on to the item just reached: down and right
        // together on the sound volume select the music volume and raise it.
        if (gCursor.move(y, NUM_ITEMS)) {
            changeSetting(x);
        }
    }
}

void O_Init() noexcept {
    // moveCount is left as it was, so resetting the cursor does not make an input that is still
    // held act at once.
    gCursor.pos = 0;
    gCursor.frame = 0;
    gCursor.count = 0;
}

void O_Control(player_t* const pPlayer) noexcept {
    using namespace Controls;

    // Every device has a way in during play: the controller's Back button holds only the options action
    const bool bBack = MenuActions::areJustEnded(MenuActions::BACK) ||
        (pPlayer && GameActions::areJustEnded(GameActions::OPTIONS));

    if (bBack) {
        if (pPlayer) {
            if (!pPlayer->isAutomapActive()) {
                // The flag is flipped before it is tested, so finding the menu inactive below
                // means that this press closed it, which is the moment to save.
                pPlayer->AutomapFlags ^= AF_OPTIONSACTIVE;

                if (!pPlayer->isOptionsMenuActive()) {
                    Prefs::save();
                    return;
                }

                gCursor.pos = 0;
                gCursor.frame = 0;
                // The opening tick returns before blink() is reached, so it is counted here by
                // hand.
                gCursor.count = 1;
                moveCursorAndChange();
                return;
            }
        } else {
            // The main menu's options have no open flag to flip: BACK only saves here, and the
            // rest of the tick runs as usual.
            Prefs::save();
        }
    }

    if (pPlayer && (!pPlayer->isOptionsMenuActive()))
        return;

    gCursor.blink();

    // Tested before the cursor moves, so OK applies to the item the skull was on when the tick
    // began. Either branch only raises a request, and the tick carries on.
    if ((gCursor.pos == QUIT) && MenuActions::areJustEnded(MenuActions::OK)) {
        if (gbIsPlayingMap) {
            gbQuitToMainRequested = true;
        } else {
            Input::requestQuit();
        }
    }

    moveCursorAndChange();
}

void O_Drawer(const bool bPresent, const bool bSaveFrameBuffer) noexcept {
    const CelImageArray& skulls = CelImages::loadImages(rSKULLS, CelLoadFlagBits::MASKED);
    const CelImageArray& slider = CelImages::loadImages(rSLIDER, CelLoadFlagBits::MASKED);
    constexpr uint32_t BAR = 0;
    constexpr uint32_t HANDLE = 1;

    UIUtils::drawUISprite(CURSOR_X, CURSOR_Y_POS[gCursor.pos], skulls, gCursor.frame);
    UIUtils::printBigFontCenter(160, 10, "Options");

    if (isOnVolumeItem()) {
        UIUtils::printBigFontCenter(160, SFXVOLY, "Sound Volume");
        UIUtils::printBigFontCenter(160, MUSICVOLY, "Music Volume");
        UIUtils::drawUISprite(SLIDERX, SFXVOLY + SLIDER_BAR_DY, slider, BAR);
        UIUtils::drawUISprite(SLIDERX, MUSICVOLY + SLIDER_BAR_DY, slider, BAR);
        UIUtils::drawUISprite(
            HANDLE_X0 + SLIDESTEP * (int32_t) Audio::getSoundVolume(), SFXVOLY + SLIDER_BAR_DY, slider, HANDLE);
        UIUtils::drawUISprite(
            HANDLE_X0 + SLIDESTEP * (int32_t) Audio::getMusicVolume(), MUSICVOLY + SLIDER_BAR_DY, slider, HANDLE);
    } else {
        UIUtils::printBigFontCenter(160, SIZEY, "Screen Size");
        UIUtils::drawUISprite(SLIDERX, SIZEY + SLIDER_BAR_DY, slider, BAR);
        UIUtils::drawUISprite(
            SCREEN_SIZE_HANDLE_X0 - SCREEN_SIZE_HANDLE_STEP * (int32_t) Renderer::gScreenSize,
            SIZEY + SLIDER_BAR_DY,
            slider,
            HANDLE);
        UIUtils::printBigFontCenter(160, QUITY, gbIsPlayingMap ? "Quit To Main" : "Exit Game");
    }

    // The counter goes only into a frame that is shown or saved; the frame is ended in either
    // case.
    if (bPresent || bSaveFrameBuffer) {
        UIUtils::drawPerformanceCounter(0, 0);
    }

    Video::endFrame(bPresent, bSaveFrameBuffer);
}
