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
#include "UI/StatusBar.h"
#include "UI/UIUtils.h"
#include "Base/ZorvRez.h"

#include <cstdio>

uint32_t gTimeMark1;
uint32_t gTimeMark2;
uint32_t gTimeMark4;
bool gbQuitToMainRequested;
bool gbIsPlayingMap;
bool gbRefreshDrawn;

static bool gbFocusLossPausePending;    // The pause action was held because the window lost its focus

// Sounds are placed relative to the player's body while a level is played
static bool getSoundListener(SoundListener& listener) noexcept {
    const mobj_t* const pMObj = gPlayer.mo;

    if (!pMObj)
        return false;

    listener = { pMObj->x, pMObj->y, pMObj->angle };
    return true;
}

void P_Start() noexcept {
    gbIsPlayingMap = true;
    gPlayer.AutomapFlags &= (AF_NOCLIP | AF_GODMODE);
    gbQuitToMainRequested = false;
    gTimeMark1 = 0;
    gTimeMark2 = 0;
    gTimeMark4 = 0;
    ST_Start();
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
    gbFocusLossPausePending = false;
    Input::setGameActivity(Input::GameActivity::PLAYING);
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

// What play is doing, for the mouse: grabbed only while play runs
static Input::GameActivity getPlayActivity() noexcept {
    constexpr uint32_t FREE_CAMERA_SHOWN = AF_ACTIVE | AF_FREE_CAM;

    if (gPlayer.isOptionsMenuActive())
        return Input::GameActivity::IN_MENU;

    if (gbGamePaused)
        return Input::GameActivity::PAUSED;

    if ((gPlayer.AutomapFlags & FREE_CAMERA_SHOWN) == FREE_CAMERA_SHOWN)
        return Input::GameActivity::AUTOMAP_FREE_CAMERA;

    return Input::GameActivity::PLAYING;
}

// The window lost its focus: the pause action is held for this tick (so it ends, and pauses, at the next),
// through the tick's input so that a recording holds the pause too. A recording played back has its own.
static void pauseWhenFocusIsLost() noexcept {
    if (Input::wasFocusJustLost() && (!gbGamePaused) && (!Recording::isPlayingBack())) {
        Controls::holdGameActionsUntilUpdate(Controls::GameActions::PAUSE);
        gbFocusLossPausePending = true;
    }
}

static void checkForPauseButton() noexcept {
    if (gPlayer.isOptionsMenuActive())
        return;

    if (Controls::GameActions::areJustEnded(Controls::GameActions::PAUSE)) {
        gbGamePaused = !gbGamePaused;

        if (gbGamePaused && gbFocusLossPausePending) {
            std::printf("The window lost its focus: the game is paused.\n");
            std::fflush(stdout);
        }

        gbFocusLossPausePending = false;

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

    pauseWhenFocusIsLost();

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
    Input::setGameActivity(getPlayActivity());

    if (gbGamePaused)
        return gGameAction;

    if (gPlayer.playerstate == PST_REBORN) {
        G_DoReborn();
    }

    P_PlayerThink(gPlayer);

    if (!gPlayer.isOptionsMenuActive()) {
        RunThinkers();
        P_RunMobjBase();
    }

    P_UpdateSpecials();
    ST_Ticker();
    Input::setGameActivity(getPlayActivity());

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
    Video::endFrame(bPresent, bSaveFrameBuffer);
    gbRefreshDrawn = true;
}
