// SPDX-License-Identifier: GPL-2.0-or-later
#include "Game/PlayScreen.h"

#include "Config/Controls.h"
#include "World/Game.h"
#include "Game/Recording.h"
#include "Game/StateDump.h"
#include "World/Thinkers.h"
#include "Audio/Audio.h"
#include "Audio/Sound.h"
#include "Platform/Input.h"
#include "Base/Random.h"
#include "Renderer/Renderer.h"
#include "GFX/Video.h"
#include "World/Setup.h"
#include "World/Specials.h"
#include "Things/MapObj.h"
#include "Things/MoveMObj.h"
#include "Things/PlayerMove.h"
#include "Things/Shoot.h"
#include "Things/Slide.h"
#include "UI/Menus.h"
#include "UI/StatusBar.h"
#include "UI/UIUtils.h"
#include "Base/ZorvRez.h"

uint32_t gTimeMark1;
uint32_t gTimeMark2;
uint32_t gTimeMark4;
bool gbRefreshDrawn;

// Sounds are placed relative to the player's body while a level is played
static bool getSoundListener(SoundListener& listener) noexcept {
    const mobj_t* const pMObj = gPlayer.mo;

    if (!pMObj)
        return false;

    listener = { pMObj->x, pMObj->y, pMObj->angle };
    return true;
}

// The loading plaque over the last picture shown, presented before the level loads. Headless callers of the
// play screen (tests, tools) have no window to show it in.
static void showLoadingPlaque() noexcept {
    if (!Video::getWindow())
        return;

    UIUtils::drawPlaque(rLOADING);
    Video::present();
}

void P_Start() noexcept {
    gbIsPlayingMap = true;
    gPlayer.AutomapFlags &= (AF_NOCLIP | AF_GODMODE);
    gbQuitToMainRequested = false;
    gTimeMark1 = 0;
    gTimeMark2 = 0;
    gTimeMark4 = 0;
    ST_Start();
    showLoadingPlaque();
    G_DoLoadLevel();
    Slide::init();
    Shoot::init();
    Random::init();
    PlayerCalcHeight(gPlayer);

    if (gPlayer.AutomapFlags & AF_NOCLIP) {
        gPlayer.mo->flags |= MF_NOCLIP | MF_SOLID;
    }

    S_SetListenerFunc(getSoundListener);
    S_StartSong(gGameMap + 4);
}

void P_Stop() noexcept {
    StateDump::captureIfWanted();
    S_StopSong();
    ST_Stop();
    S_SetListenerFunc(nullptr);
    ReleaseMapMemory();
    PurgeLineSpecials();
    gbIsPlayingMap = false;
}

static void advanceTimeMark(uint32_t& mark, const uint32_t period, bool& bFlag) noexcept {
    mark += 1;

    if (mark >= period) {
        mark = 0;
        bFlag = true;
    }
}

static void checkForPauseButton() noexcept {
    if (gPlayer.isOptionsMenuActive())
        return;

    if (Controls::GameActions::areJustEnded(Controls::GameActions::PAUSE)) {
        gbGamePaused = !gbGamePaused;

        if (gbGamePaused) {
            Audio::pauseAllSounds();
            Audio::pauseMusic();
        } else {
            Audio::resumeAllSounds();
            Audio::resumeMusic();
        }
    }
}

gameaction_e P_Ticker() noexcept {
    if (gbQuitToMainRequested) {
        gGameAction = ga_quit;
        return ga_quit;
    }

    // The tick's controls: from the devices, or from the recording being played back
    if (!Recording::beginTick()) {
        Input::requestQuit();
        gGameAction = ga_quit;
        return ga_quit;
    }

    gGameAction = ga_nothing;
    gbTick1 = false;
    gbTick2 = false;
    gbTick4 = false;
    advanceTimeMark(gTimeMark1, 60, gbTick1);
    advanceTimeMark(gTimeMark2, 30, gbTick2);
    advanceTimeMark(gTimeMark4, 15, gbTick4);

    checkForPauseButton();

    if (gbGamePaused)
        return gGameAction;

    if (gPlayer.playerstate == PST_REBORN) {
        G_DoReborn();
    }

    O_Control(&gPlayer);
    P_PlayerThink(gPlayer);

    if (!gPlayer.isOptionsMenuActive()) {
        RunThinkers();
        P_RunMobjBase();
    }

    P_UpdateSpecials();
    ST_Ticker();

    // A played-back recording ends the run after its last tick
    if (Recording::isPlaybackFinished()) {
        Input::requestQuit();
        gGameAction = ga_quit;
    }

    return gGameAction;
}

void P_Drawer(const bool bPresent, const bool bSaveFrameBuffer) noexcept {
    // Paused: the plaque over the last game frame, which stays in the framebuffer
    if (gbGamePaused && gbRefreshDrawn) {
        UIUtils::drawPlaque(rPAUSED);
        Video::endFrame(bPresent, bSaveFrameBuffer);
        return;
    }

    Video::debugClearScreen();
    Renderer::drawPlayerView();
    ST_Drawer();

    // The options lie over the game view and the status bar
    if (gPlayer.isOptionsMenuActive()) {
        O_Drawer(bPresent, bSaveFrameBuffer);
        gbRefreshDrawn = false;
        return;
    }

    Video::endFrame(bPresent, bSaveFrameBuffer);
    gbRefreshDrawn = true;
}
