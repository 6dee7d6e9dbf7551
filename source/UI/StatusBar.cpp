// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/StatusBar.h"

#include "UI/UIUtils.h"
#include "Audio/Sound.h"
#include "Base/Random.h"
#include "World/Game.h"
#include "UI/GameLoop.h"
#include "Base/ZorvRez.h"
#include "GFX/CelImages.h"
#include "GFX/KeptPixels.h"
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

    // Everything the bar's pixels depend on: what it shows, with which images, at which size
    struct StatusBarLook {
        const void* pImages[4];
        uint32_t imageGeneration;
        float scaleFactor;
        uint32_t screenWidth;
        uint32_t screenHeight;
        bool bShowAmmo;
        uint32_t ammo;
        uint32_t health;
        uint32_t armor;
        uint32_t map;
        uint32_t cardsShown;      // Bit i: key i
        uint32_t weaponsShown;    // Bit i: owned-weapon indicator i
        uint32_t face;

        bool operator==(const StatusBarLook&) const noexcept = default;
    };

    // The bar as last drawn, copied back while it shows the same. It is kept once it showed the same in
    // two frames in a row: a bar that changes from frame to frame (ammunition running down) is drawn
    // without keeping it each time.
    StatusBarLook gKeptBarLook;
    KeptPixels gKeptBar;
    StatusBarLook gDrawnBarLook;
    bool gbBarDrawn;
    UIUtils::UISpriteBlit gBarBackgroundBlit;
    Blit::SpriteRunStore gBarBackgroundRuns;

    // Health 45 misses 80 and 60 but reaches 40, giving band 2 and base 16; anything under 20
    // falls through to the last band, base 32.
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
    gKeptBar.forget();
    gbBarDrawn = false;
}

void ST_Stop() noexcept {
    CelImages::releaseImages(rSBARSHP);
    CelImages::releaseImages(rFACES);
    CelImages::releaseImages(rSTBAR);
    gpStatusBarShape = nullptr;
    gpSBObj = nullptr;
    gpFaces = nullptr;
    gKeptBar.forget();
    gbBarDrawn = false;
}

// Advances one card's flash by a tick and returns true just when the card turns visible, which
// ST_Ticker uses to time the sound. A delay of 0 means no flash is running.
bool ST_TickFlash(sbflash_t& flash, const bool bTriedDoor) noexcept {
    if (bTriedDoor) {
        // The extra one is spent by the closing step, so FLASHTIMES toggles come before it. Trying
        // the door again restarts the count.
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

    // Comes after the idle glance so that it overrides it, and holds for 60 ticks.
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

// Changes the animation state, so call it once per drawn frame: gGibDelay counts draws, not ticks.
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
                // gGibFrame keeps its value, so the final return goes on giving this same face at
                // zero health.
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

namespace {
    StatusBarLook getStatusBarLook(const player_t& player, const uint32_t face) noexcept {
        StatusBarLook look = {};
        look.pImages[0] = gpStatusBarShape;
        look.pImages[1] = gpSBObj;
        look.pImages[2] = gpFaces;
        look.pImages[3] = gpBigNumFont;
        look.imageGeneration = CelImages::getGeneration();
        look.scaleFactor = Renderer::gScaleFactor;
        look.screenWidth = Video::gScreenWidth;
        look.screenHeight = Video::gScreenHeight;
        look.bShowAmmo = (player.readyweapon < NUMWEAPONS) && (gWeaponAmmos[player.readyweapon] < NUMAMMO);
        look.ammo = look.bShowAmmo ? player.ammo[gWeaponAmmos[player.readyweapon]] : 0;
        look.health = player.health;
        look.armor = player.armorpoints;
        look.map = gGameMap;

        for (uint32_t i = 0; i < NUMCARDS; ++i) {
            look.cardsShown |= (player.cards[i] || gFlashCards[i].doDraw) ? (1u << i) : 0u;
        }

        for (uint32_t i = 0; i < NUMMICROS; ++i) {
            look.weaponsShown |= (player.weaponowned[wp_pistol + i]) ? (1u << i) : 0u;
        }

        look.face = face;
        return look;
    }

    // Everything on the bar is drawn down and to the right from a point within its rows
    static_assert((AMMOY >= STATUS_BAR_Y) && (HEALTHY >= STATUS_BAR_Y) && (ARMORY >= STATUS_BAR_Y));
    static_assert((MAPY >= STATUS_BAR_Y) && (FACEY >= STATUS_BAR_Y));
    static_assert(*std::min_element(CARD_Y, CARD_Y + NUMCARDS) >= STATUS_BAR_Y);
    static_assert(*std::min_element(MICRO_Y, MICRO_Y + NUMMICROS) >= STATUS_BAR_Y);

    // Draws the bar. With bToKeep: true when its background covers the bar's rows whole with opaque
    // pixels, so that the bar's pixels depend on its look alone (everything else it draws lies within
    // those rows) and may be kept.
    bool drawBar(const StatusBarLook& look, const bool bToKeep) noexcept {
        bool bBackgroundCovers = false;

        if (gpStatusBarShape &&
            UIUtils::planUISprite(0, STATUS_BAR_Y, *gpStatusBarShape, gBarBackgroundBlit, gBarBackgroundRuns)) {
            gBarBackgroundBlit.draw();
            bBackgroundCovers = bToKeep &&
                gBarBackgroundBlit.coversWhole(
                    0,
                    Video::gScreenWidth,
                    (int64_t) STATUS_BAR_Y * Video::gScreenHeight / Video::REFERENCE_SCREEN_HEIGHT,
                    Video::gScreenHeight);
        }

        if (look.bShowAmmo) {
            UIUtils::printNumber(AMMOX, AMMOY, look.ammo, UIUtils::PNFLAGS_RIGHT);
        }

        UIUtils::printNumber(HEALTHX, HEALTHY, look.health, UIUtils::PNFLAGS_PERCENT | UIUtils::PNFLAGS_RIGHT);
        UIUtils::printNumber(ARMORX, ARMORY, look.armor, UIUtils::PNFLAGS_PERCENT | UIUtils::PNFLAGS_RIGHT);
        UIUtils::printNumber(MAPX, MAPY, look.map, UIUtils::PNFLAGS_CENTER);

        if (gpSBObj) {
            for (uint32_t i = 0; i < NUMCARDS; ++i) {
                if (look.cardsShown & (1u << i)) {
                    UIUtils::drawUISprite(CARD_X[i], CARD_Y[i], *gpSBObj, i);
                }
            }

            for (uint32_t i = 0; i < NUMMICROS; ++i) {
                if (look.weaponsShown & (1u << i)) {
                    UIUtils::drawUISprite(MICRO_X[i], MICRO_Y[i], *gpSBObj, NUMCARDS + i);
                }
            }
        }

        if (gpFaces) {
            UIUtils::drawUISprite(FACEX, FACEY, *gpFaces, look.face);
        }

        return bBackgroundCovers;
    }
}

void ST_Drawer() noexcept {
    // The bar changes only when what it shows changes: otherwise the copy of its last drawing is put back
    const StatusBarLook look = getStatusBarLook(gPlayer, ST_PickFace(gPlayer));

    if ((!(look == gKeptBarLook)) || (!gKeptBar.restore())) {
        const bool bToKeep = gbBarDrawn && (look == gDrawnBarLook);

        if (drawBar(look, bToKeep)) {
            const KeptPixels::Rect barRows = { 0,
                                               STATUS_BAR_Y * Video::gScreenHeight / Video::REFERENCE_SCREEN_HEIGHT,
                                               Video::gScreenWidth,
                                               Video::gScreenHeight };
            gKeptBar.keep(&barRows, 1);
            gKeptBarLook = look;
        } else if (bToKeep) {
            gKeptBar.forget();
        }

        gDrawnBarLook = look;
        gbBarDrawn = true;
    }

    drawMessage();
    UIUtils::drawPerformanceCounter(0, 0);
}
