#include "ZorvMain.h"

#include "CommandLine.h"
#include "Config.h"
#include "Controls.h"
#include "Prefs.h"
#include "GameLoop.h"
#include "Game.h"
#include "GameDataFS.h"
#include "RunGame.h"
#include "StateDump.h"
#include "Resources.h"
#include "ZorvRez.h"
#include "Audio/Audio.h"
#include "Audio/Sound.h"
#include "Base/Input.h"
#include "GFX/CelImages.h"
#include "GFX/Renderer.h"
#include "GFX/Video.h"
#include "Map/Setup.h"
#include "UI/MapViewer.h"
#include "UI/UIUtils.h"

#include <cstdio>

// Start-up order: configuration, preferences, game data file system, resources,
// image cache, video, input, audio, controls, renderer, big-number font, play
// setup, options menu. Shutdown releases them in exactly the reverse order.
static void D_ZorvInit() noexcept {
    Config::init();     // First: everything after reads its settings
    CommandLine::chooseDataSource(CommandLine::gOptions);
    Prefs::load();
    GameDataFS::init();
    Resources::init();
    CelImages::init();
    Video::init();
    Input::init({ Config::gInputAnalogToDigitalThreshold, Config::gGamepadDeadZone });
    Audio::init();      // After the preferences: the volumes come from save.ini
    Audio::loadAllSounds();
    Controls::init();
    Renderer::init();
    gpBigNumFont = &CelImages::loadImages(rBIGNUMB, CelLoadFlagBits::MASKED);
    P_Init();
}

static void D_ZorvShutdown() noexcept {
    Renderer::shutdown();
    Controls::shutdown();
    Audio::shutdown();
    Input::shutdown();
    Video::shutdown();
    gpBigNumFont = nullptr;
    CelImages::shutdown();
    Resources::shutdown();
    GameDataFS::shutdown();
    Prefs::save();      // Every orderly exit keeps the preferences
    Config::shutdown();
}

// Stands in for the title and credit screens until they exist: a plain screen with the title music that
// idles until quit
static void startIdleScreen() noexcept {
    S_StartSong(Song_intro);
}

static void drawIdleScreen(const bool bPresent, const bool bSaveFrameBuffer) noexcept {
    Video::debugClearScreen();
    Video::clearScreen(0, 0, 0);
    Video::endFrame(bPresent, bSaveFrameBuffer);
}

static void writeScreenshotIfWanted() noexcept {
    const std::string& path = CommandLine::gOptions.screenshotPath;

    if (path.empty())
        return;

    if (!Video::writeFrameBufferPng(path.c_str())) {
        std::printf("Failed to write the screenshot '%s'!\n", path.c_str());
    }
}

void D_ZorvMain() noexcept {
    D_ZorvInit();

    const CommandLine::Options& options = CommandLine::gOptions;
    StateDump::setOutputPath(options.dumpStatePath);

    if (options.viewMapNum != 0) {
        MapViewer::run(options.viewMapNum);
    } else {
        // Until the title screen and menus exist the game starts at once
        const skill_e skill = (options.skillNum != 0) ? (skill_e)(options.skillNum - 1) : gStartSkill;
        const uint32_t map = (options.warpMapNum != 0) ? options.warpMapNum : gStartMap;
        G_InitNew(skill, map);
        G_RunGame();
    }

    while (!Input::isQuitRequested()) {
        RunGameLoop(startIdleScreen, nullptr, nullptr, drawIdleScreen);
    }

    writeScreenshotIfWanted();
    StateDump::writeIfWanted();
    D_ZorvShutdown();
}
