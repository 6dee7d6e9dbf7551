// SPDX-License-Identifier: GPL-2.0-or-later
#include "Game/PlayScreen.h"

#include "Config/Controls.h"
#include "World/Game.h"
#include "Game/Cheats.h"
#include "Game/Recording.h"
#include "Game/StateDump.h"
#include "Audio/Audio.h"
#include "Audio/Sound.h"
#include "Platform/Input.h"
#include "Renderer/Renderer.h"
#include "GFX/Video.h"
#include "World/WorldTick.h"
#include "Things/MapObj.h"
#include "UI/Automap.h"
#include "UI/Menus.h"
#include "UI/StatusBar.h"
#include "UI/UIUtils.h"
#include "Base/ZorvRez.h"

#include <cstdio>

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
    gbQuitToMainRequested = false;
    AM_Start();
    ST_Start();
    showLoadingPlaque();
    P_StartWorld();
    Renderer::prepareFrames();
    Cheats::init();
    S_SetListenerFunc(getSoundListener);
    S_StartSong(gGameMap + 4);
    gbFocusLossPausePending = false;
    Input::setGameActivity(Input::GameActivity::PLAYING);
}

void P_Stop() noexcept {
    StateDump::captureIfWanted();
    Cheats::shutdown();
    S_StopSong();
    ST_Stop();
    S_SetListenerFunc(nullptr);
    P_StopWorld();
    gbIsPlayingMap = false;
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

// What the screens over the world take from the player's controls before he acts: the automap's, then the
// options menu's
static void takeScreenControls(player_t& player) noexcept {
    AM_Control(player);
    O_Control(&player);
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

    // The cheats come first: a warp ends the level before anything in it moves, and a release of keys that they
    // matched is kept in a recording being made
    gGameAction = ga_nothing;

    if (Cheats::update()) {
        Recording::keepKeysReleasedThisTick();
    }

    if (gGameAction == ga_warped)
        return ga_warped;

    checkForPauseButton();
    P_RunWorldTick(takeScreenControls);
    Input::setGameActivity(getPlayActivity());

    if (gbGamePaused)
        return gGameAction;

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

    if (gPlayer.isAutomapActive()) {
        AM_Drawer();
    } else {
        Renderer::drawPlayerView();
    }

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
