// SPDX-License-Identifier: GPL-2.0-or-later
#include "Game/ZorvMain.h"

#include "Game/CommandLine.h"
#include "Config/Config.h"
#include "Config/Controls.h"
#include "Game/Prefs.h"
#include "UI/GameLoop.h"
#include "World/Game.h"
#include "Data/GameDataFS.h"
#include "Game/Recording.h"
#include "Game/RunGame.h"
#include "Game/TimeDemo.h"
#include "Game/StateDump.h"
#include "Data/Resources.h"
#include "Base/ZorvRez.h"
#include "Audio/Audio.h"
#include "Audio/Sound.h"
#include "Platform/Input.h"
#include "GFX/CelImages.h"
#include "Renderer/Renderer.h"
#include "GFX/Video.h"
#include "World/Setup.h"
#include "Things/Shoot.h"
#include "Things/Slide.h"
#include "UI/MapViewer.h"
#include "UI/UIUtils.h"

#include "Base/Random.h"

#include <cstdio>
#include <random>

// Start-up order: configuration, preferences, game data file system, resources,
// image cache, video, input, audio, controls, renderer, big-number font, play
// setup, options menu. Shutdown releases them in exactly the reverse order.
static void D_ZorvInit() noexcept {
    Config::init();    // First: everything after reads its settings
    CommandLine::chooseDataSource(CommandLine::gOptions);
    Prefs::load();
    GameDataFS::init();
    Resources::init();
    CelImages::init();
    Video::init();
    Input::init({ Config::gInputAnalogToDigitalThreshold, Config::gGamepadDeadZone });
    Audio::init();    // After the preferences: the volumes come from save.ini
    Audio::loadAllSounds();
    Controls::init();
    Renderer::init();
    gpBigNumFont = &CelImages::loadImages(rBIGNUMB, CelLoadFlagBits::MASKED);
    P_Init();
}

static void D_ZorvShutdown() noexcept {
    Slide::shutdown();
    Shoot::shutdown();
    Renderer::shutdown();
    Controls::shutdown();
    Audio::shutdownForExit();    // The program ends next: its end takes the audio device down
    Input::shutdown();
    Video::shutdown();
    gpBigNumFont = nullptr;
    CelImages::shutdown();
    Resources::shutdown();
    GameDataFS::shutdown();
    Prefs::save();    // Every orderly exit keeps the preferences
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
    } else if (!options.playDemoPath.empty()) {
        // The recording decides what it holds; the command line and save.ini fill in the rest
        const Recording::Recording& recording = Recording::gCommandLineRecording;
        const Recording::Header& header = recording.header;
        const uint32_t skillNum = header.skill ? header.skill : options.skillNum;
        const skill_e skill = (skillNum != 0) ? (skill_e) (skillNum - 1) : gStartSkill;
        const uint32_t map = header.map ? header.map : ((options.warpMapNum != 0) ? options.warpMapNum : gStartMap);
        const uint32_t seed = header.bHasSeed ? header.seed : (options.bSeedForced ? options.seed : 0);
        Recording::applySettings(header);
        Random::forceRunSeed(seed);
        Recording::startPlayback(recording, true);
        G_InitNew(skill, map);

        if (options.bTimeDemo) {
            G_RunTimeDemo();
        } else {
            G_RunGame();
        }

        Recording::stop();
    } else {
        // Until the title screen and menus exist the game starts at once
        const skill_e skill = (options.skillNum != 0) ? (skill_e) (options.skillNum - 1) : gStartSkill;
        const uint32_t map = (options.warpMapNum != 0) ? options.warpMapNum : gStartMap;

        // A recording replays only with the seed it was made with
        if (!options.recordPath.empty()) {
            const uint32_t seed = options.bSeedForced ? options.seed : std::random_device{}();
            Random::forceRunSeed(seed);
            Recording::Header header = Recording::currentSettings();
            header.map = map;
            header.skill = (uint32_t) skill + 1;
            header.bHasSeed = true;
            header.seed = seed;
            Recording::startRecording(options.recordPath, header);
        }

        G_InitNew(skill, map);
        G_RunGame();
    }

    while (!Input::isQuitRequested()) {
        RunGameLoop(startIdleScreen, nullptr, nullptr, drawIdleScreen);
    }

    writeScreenshotIfWanted();
    StateDump::writeIfWanted();
    Recording::writeIfWanted();
    D_ZorvShutdown();
}
