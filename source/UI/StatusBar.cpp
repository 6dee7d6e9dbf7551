// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/StatusBar.h"

#include "UI/UIUtils.h"
#include "Audio/Sound.h"
#include "Base/Random.h"
#include "World/Game.h"
#include "UI/GameLoop.h"
#include "Base/ZorvRez.h"
#include "GFX/CelImages.h"
#include "Renderer/Renderer.h"
#include "GFX/Video.h"
#include "Things/Pickups.h"

#include <algorithm>
#include <cstring>

const CelImage* gpStatusBarShape;
const CelImageArray* gpSBObj;
const CelImageArray* gpFaces;
sbflash_t gFlashCards[NUMCARDS];
int32_t gFaceTics;
uint32_t gNewFace;
bool gGibDraw;
uint32_t gGibFrame;
uint32_t gGibDelay;
const char* gpStatusMessage;
uint32_t gStatusMessageTics;

namespace {
    // Health at or above each threshold picks the band of that index (8 faces each)
    constexpr uint32_t HEALTH_BAND_MIN[] = { 80, 60, 40, 20 };
    constexpr uint32_t NUM_HEALTH_BANDS = 5;

    // Messages over the view: a margin from its corner, one line of the big font per row, word-wrapped to the
    // view's width
    constexpr int32_t MESSAGE_MARGIN = 3;
    constexpr int32_t MESSAGE_LINE_HEIGHT = 16;
    constexpr size_t MAX_MESSAGE_LINE = 128;

    uint32_t getHealthBandBase(const uint32_t health) noexcept {
        for (uint32_t band = 0; band < NUM_HEALTH_BANDS - 1; ++band) {
            if (health >= HEALTH_BAND_MIN[band])
                return band * FACES_PER_BAND;
        }

        return (NUM_HEALTH_BANDS - 1) * FACES_PER_BAND;
    }

    // Copies the longest run of whole words from 'pText' that fits 'maxWidth' (at least one word, cut to the
    // buffer) and returns where the next line starts
    const char*
        takeMessageLine(const char* const pText, const uint32_t maxWidth, char (&line)[MAX_MESSAGE_LINE]) noexcept {
        size_t fitLen = 0;
        const char* pWordEnd = pText;

        while (*pWordEnd) {
            const char* pNext = pWordEnd;

            while (*pNext == ' ') {
                ++pNext;
            }
            while (*pNext && (*pNext != ' ')) {
                ++pNext;
            }

            const size_t len = (size_t) (pNext - pText);

            if (len >= MAX_MESSAGE_LINE)
                break;

            std::memcpy(line, pText, len);
            line[len] = 0;

            if ((fitLen != 0) && (UIUtils::getBigStringWidth(line) > maxWidth))
                break;

            fitLen = len;
            pWordEnd = pNext;
        }

        if (fitLen == 0) {
            fitLen = std::min(std::strlen(pText), MAX_MESSAGE_LINE - 1);
        }

        std::memcpy(line, pText, fitLen);
        line[fitLen] = 0;
        return pText + fitLen;
    }

    void drawMessage() noexcept {
        if ((!gpStatusMessage) || (gStatusMessageTics == 0))
            return;

        const Renderer::ScreenSize view =
            Renderer::REFERENCE_SCREEN_SIZES[std::min(Renderer::gScreenSize, Renderer::NUM_SCREEN_SIZES - 1)];
        const int32_t x = (int32_t) (Video::REFERENCE_SCREEN_WIDTH - view.w) / 2 + MESSAGE_MARGIN;
        int32_t y = (int32_t) (Renderer::REFERENCE_3D_VIEW_HEIGHT - view.h) / 2 + MESSAGE_MARGIN;
        const uint32_t maxWidth = (uint32_t) view.w - 2 * MESSAGE_MARGIN;

        // Below the performance overlay when it is shown
        if (gPerfCounterMode != PerfCounterMode::NONE) {
            y = std::max(y, MESSAGE_LINE_HEIGHT);
        }

        const char* pText = gpStatusMessage;

        while (true) {
            while (*pText == ' ') {
                ++pText;
            }

            if (!*pText)
                break;

            char line[MAX_MESSAGE_LINE];
            pText = takeMessageLine(pText, maxWidth, line);
            UIUtils::printBigFont(x, y, line);
            y += MESSAGE_LINE_HEIGHT;
        }
    }
}

void ST_Start() noexcept {
    gpStatusBarShape = &CelImages::loadImage(rSTBAR, CelLoadFlagBits::NONE);
    gpSBObj = &CelImages::loadImages(rSBARSHP, CelLoadFlagBits::MASKED);
    gpFaces = &CelImages::loadImages(rFACES, CelLoadFlagBits::MASKED);
    gStBar = {};

    for (sbflash_t& flash : gFlashCards) {
        flash = {};
    }

    gFaceTics = 0;
    gGibDraw = false;
    gpStatusMessage = nullptr;
    gStatusMessageTics = 0;
}

void ST_Stop() noexcept {
    CelImages::releaseImages(rSBARSHP);
    CelImages::releaseImages(rFACES);
    CelImages::releaseImages(rSTBAR);
    gpStatusBarShape = nullptr;
    gpSBObj = nullptr;
    gpFaces = nullptr;
}

bool ST_TickFlash(sbflash_t& flash, const bool bTriedDoor) noexcept {
    if (bTriedDoor) {
        flash.times = FLASHTIMES + 1;
        flash.doDraw = false;
        flash.delay = FLASHDELAY - 1;
        return false;
    }

    if (flash.delay == 0)
        return false;

    if (flash.delay > 1) {
        flash.delay -= 1;
        return false;
    }

    flash.times -= 1;

    if (flash.times == 0) {
        flash.delay = 0;
        flash.doDraw = false;
        return false;
    }

    flash.doDraw = !flash.doDraw;
    flash.delay = FLASHDELAY;
    return flash.doDraw;
}

void ST_Ticker() noexcept {
    // Idle glances: a random one of the first three faces for 0 to 60 ticks
    gFaceTics -= 1;

    if (gFaceTics < 0) {
        gFaceTics = 4 * (int32_t) Random::nextU32(15);
        gNewFace = Random::nextU32(2);
    }

    if (gStBar.specialFace != f_none) {
        gFaceTics = 60;
        gNewFace = SPECIAL_FACE_SPRITE[std::min<uint32_t>(gStBar.specialFace, NUMSPCLFACES - 1)];
        gStBar.specialFace = f_none;
    }

    if (gStBar.gotgibbed && !gGibDraw) {
        gGibDraw = true;
        gGibFrame = 0;
        gGibDelay = GIBTIME;
        gStBar.gotgibbed = false;
    }

    for (uint32_t i = 0; i < NUMCARDS; ++i) {
        const bool bTriedDoor = gStBar.tryopen[i];
        gStBar.tryopen[i] = false;

        if (ST_TickFlash(gFlashCards[i], bTriedDoor)) {
            S_StartSound(nullptr, sfx_itemup);
        }
    }

    // A new message replaces the one shown; the player's field is taken so that the same text picked up
    // again shows again
    if (gPlayer.message) {
        gpStatusMessage = gPlayer.message;
        gStatusMessageTics = MESSAGE_TICS;
        gPlayer.message = nullptr;
    } else if (gStatusMessageTics > 0) {
        gStatusMessageTics -= 1;
    }
}

uint32_t ST_PickFace(const player_t& player) noexcept {
    if ((player.AutomapFlags & AF_GODMODE) || (player.powers[pw_invulnerability] != 0)) {
        gGibFrame = 0;
        return GODFACE;
    }

    if (gGibDraw) {
        if (gGibDelay != 0) {
            gGibDelay -= 1;
        } else {
            gGibDelay = GIBTIME;
            gGibFrame += 1;

            // The last face stays while the player is dead
            if (FIRSTSPLAT + gGibFrame >= LASTSPLAT) {
                gGibDraw = false;
            }
        }

        return FIRSTSPLAT + gGibFrame;
    }

    if (player.health != 0) {
        gGibFrame = 0;
        return getHealthBandBase(player.health) + gNewFace;
    }

    return FIRSTSPLAT + gGibFrame;
}

void ST_Drawer() noexcept {
    const player_t& player = gPlayer;

    if (gpStatusBarShape) {
        UIUtils::drawUISprite(0, STATUS_BAR_Y, *gpStatusBarShape);
    }

    if ((player.readyweapon < NUMWEAPONS) && (gWeaponAmmos[player.readyweapon] < NUMAMMO)) {
        UIUtils::printNumber(AMMOX, AMMOY, player.ammo[gWeaponAmmos[player.readyweapon]], UIUtils::PNFLAGS_RIGHT);
    }

    UIUtils::printNumber(HEALTHX, HEALTHY, player.health, UIUtils::PNFLAGS_PERCENT | UIUtils::PNFLAGS_RIGHT);
    UIUtils::printNumber(ARMORX, ARMORY, player.armorpoints, UIUtils::PNFLAGS_PERCENT | UIUtils::PNFLAGS_RIGHT);
    UIUtils::printNumber(MAPX, MAPY, gGameMap, UIUtils::PNFLAGS_CENTER);

    if (gpSBObj) {
        for (uint32_t i = 0; i < NUMCARDS; ++i) {
            if (player.cards[i] || gFlashCards[i].doDraw) {
                UIUtils::drawUISprite(CARD_X[i], CARD_Y[i], *gpSBObj, i);
            }
        }

        for (uint32_t i = 0; i < NUMMICROS; ++i) {
            if (player.weaponowned[wp_pistol + i]) {
                UIUtils::drawUISprite(MICRO_X[i], MICRO_Y[i], *gpSBObj, NUMCARDS + i);
            }
        }
    }

    const uint32_t face = ST_PickFace(player);

    if (gpFaces) {
        UIUtils::drawUISprite(FACEX, FACEY, *gpFaces, face);
    }

    drawMessage();
    UIUtils::drawPerformanceCounter(0, 0);
}
