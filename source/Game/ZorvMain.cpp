// SPDX-License-Identifier: GPL-2.0-or-later
#include "Game/ZorvMain.h"

#include "Game/CommandLine.h"
#include "Config/Config.h"
#include "Config/Controls.h"
#include "UI/Prefs.h"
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
#include "Game/TitleLoop.h"
#include "UI/IntroLogos.h"
#include "UI/IntroMovies.h"
#include "UI/Menus.h"
#include "UI/MapViewer.h"
#include "UI/UIUtils.h"

#include "Base/Random.h"

#include <algorithm>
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
    O_Init();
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

static void writeScreenshotIfWanted() noexcept {
    const std::string& path = CommandLine::gOptions.screenshotPath;

    if (path.empty())
        return;

    if (!Video::writeFrameBufferPng(path.c_str())) {
        std::printf("Failed to write the screenshot '%s'!\n", path.c_str());
    }
}

// The skill and map of a game started at once: the command line's, else save.ini's
static skill_e getStartSkill(const uint32_t skillNum) noexcept {
    return (skillNum != 0) ? (skill_e) (skillNum - 1) : gStartSkill;
}

static uint32_t getStartMap(const uint32_t mapNum) noexcept {
    return (mapNum != 0) ? mapNum : gStartMap;
}

// Every random re-seed of a recorded run follows the recording's seed; the generator is seeded from it at once,
// so that even the melts before the first game are the same in every replay
static void forceRecordingSeed(const uint32_t seed) noexcept {
    Random::forceRunSeed(seed);
    Random::init();
}

// A recording from the first screen on holds the ticks of the movies too: their clock must be the ticks, not the
// sound that the audio output plays at its own pace
static void startScreensRecordingRun(const uint32_t seed) noexcept {
    forceRecordingSeed(seed);
    IntroMovies::gbClockedByTicks = true;
}

static uint32_t chooseRecordingSeed(const CommandLine::Options& options) noexcept {
    return options.bSeedForced ? options.seed : std::random_device{}();
}

// The program as a player starts it: the logos, the movies, then the title and credits until a quit
static void runFromTheLogos() noexcept {
    IntroLogos::run();
    IntroMovies::run();
    TitleScreens::runTitleLoop();
}

// A recording that starts at the title brings the menu's first choices and the highest level it offers along;
// the command line and save.ini fill in the rest
static void applyMenuStart(const Recording::Header& header, const CommandLine::Options& options) noexcept {
    if (header.maxLevel != 0) {
        Prefs::keepMaxLevelAtLeast(gMaxLevel);
        gMaxLevel = header.maxLevel;
    }

    gStartSkill = getStartSkill(header.skill ? header.skill : options.skillNum);
    gStartMap = std::min(getStartMap(header.map ? header.map : options.warpMapNum), gMaxLevel);
}

static void playBackRecording(const CommandLine::Options& options) noexcept {
    const Recording::Recording& recording = Recording::gCommandLineRecording;
    const Recording::Header& header = recording.header;
    const uint32_t seed = header.bHasSeed ? header.seed : (options.bSeedForced ? options.seed : 0);
    Recording::applySettings(header);

    if (header.bStartTitle) {
        applyMenuStart(header, options);
        startScreensRecordingRun(seed);
        Recording::startPlayback(recording, true);
        runFromTheLogos();
        return;
    }

    // A recording of play alone decides what it holds; the command line and save.ini fill in the rest. The
    // program ends with its game.
    const skill_e skill = getStartSkill(header.skill ? header.skill : options.skillNum);
    const uint32_t map = getStartMap(header.map ? header.map : options.warpMapNum);
    Random::forceRunSeed(seed);
    Recording::startPlayback(recording, true);
    G_InitNew(skill, map);

    if (options.bTimeDemo) {
        G_RunTimeDemo();
    } else {
        G_RunGame();
    }
}

// --warp or --skill: a game at once, then the title loop like after any other game. A recording made meanwhile
// holds that game's play alone, with the seed it replays with.
static void playGameAtOnce(const CommandLine::Options& options) noexcept {
    const skill_e skill = getStartSkill(options.skillNum);
    const uint32_t map = getStartMap(options.warpMapNum);

    if (!options.recordPath.empty()) {
        const uint32_t seed = chooseRecordingSeed(options);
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
    Recording::closeRecording();
    TitleScreens::runTitleLoop();
}

// A recording from the program's first screen on: the menu's first choices, the highest level it offers and the
// seed come along
static void startTitleRecording(const CommandLine::Options& options) noexcept {
    const uint32_t seed = chooseRecordingSeed(options);
    startScreensRecordingRun(seed);
    Recording::Header header = Recording::currentSettings();
    header.bStartTitle = true;
    header.map = gStartMap;
    header.skill = (uint32_t) gStartSkill + 1;
    header.maxLevel = gMaxLevel;
    header.bHasSeed = true;
    header.seed = seed;
    Recording::startRecording(options.recordPath, header);
}

void D_ZorvMain() noexcept {
    D_ZorvInit();

    const CommandLine::Options& options = CommandLine::gOptions;
    StateDump::setOutputPath(options.dumpStatePath);
    gpBeginTickFunc = &Recording::beginScreenTick;

    if (options.viewMapNum != 0) {
        MapViewer::run(options.viewMapNum);
    } else if (!options.playDemoPath.empty()) {
        playBackRecording(options);
    } else if ((options.warpMapNum != 0) || (options.skillNum != 0)) {
        playGameAtOnce(options);
    } else {
        if (!options.recordPath.empty()) {
            startTitleRecording(options);
        }

        runFromTheLogos();
    }

    writeScreenshotIfWanted();
    StateDump::writeIfWanted();
    Recording::writeIfWanted();
    Recording::stop();
    gpBeginTickFunc = nullptr;
    D_ZorvShutdown();
}
