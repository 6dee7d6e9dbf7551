// SPDX-License-Identifier: GPL-2.0-or-later
#include "Platform/Dialogs.h"
#include "Base/FatalErrors.h"
#include "Platform/PrefsFolder.h"
#include "Base/Random.h"
#include "Game/CommandLine.h"
#include "UI/GameLoop.h"
#include "Game/Recording.h"
#include "Game/ZorvMain.h"

#include <cstdio>

// Turns the command line into settings, answers the requests that need no game, and otherwise
// hands over to D_ZorvMain. The error box function is installed first, so that later fatal errors
// can use it. Overrides, the recording and the seed are put in place before D_ZorvMain, which
// reads them through globals. The exit code is 2 for a bad command line or recording, 1 for an
// unavailable data folder and 0 otherwise.
int main(int argc, char* argv[]) {
    FatalErrors::setMessageBoxFunc(&Dialogs::showError);
    std::string error;

    if (CommandLine::parse(argc, argv, CommandLine::gOptions, error) != CommandLine::ParseResult::OK) {
        std::fprintf(stderr, "ostrelzorv: %s\nTry 'ostrelzorv --help'.\n", error.c_str());
        return 2;
    }

    const CommandLine::Options& options = CommandLine::gOptions;

    if (!options.configDir.empty()) {
        // Must precede the data folder branch below, which prints the path that results from the
        // override.
        PrefsFolder::setOverride(options.configDir);
    }

    if (options.bPrintDataFolder) {
        std::string folder;

        if (!PrefsFolder::getPath(folder)) {
            std::fprintf(stderr, "ostrelzorv: the data folder cannot be found or created\n");
            return 1;
        }

        std::printf("%s\n", folder.c_str());
        return 0;
    }

    if (options.bShowHelp) {
        std::printf("%s", CommandLine::usageText());
        return 0;
    }

    if (options.bShowVersion) {
        std::printf("ostrelzorv %s\n", ZORV_VERSION);
        return 0;
    }

    // A scripted run must never wait for a click
    if (options.quitAfterTicks != 0) {
        Dialogs::setEnabled(false);
        gQuitAfterRunTicks = options.quitAfterTicks;
    }

    // A recording is read before anything starts, so that a bad one is reported at once
    if (!options.playDemoPath.empty()) {
        if (!Recording::load(options.playDemoPath, Recording::gCommandLineRecording, error)) {
            std::fprintf(stderr, "ostrelzorv: %s\n", error.c_str());
            return 2;
        }

        // Checked here because playBackRecording tests bStartTitle before bTimeDemo: a title
        // recording would play without being timed.
        if (options.bTimeDemo && Recording::gCommandLineRecording.header.bStartTitle) {
            std::fprintf(
                stderr,
                "ostrelzorv: the recording '%s' starts at the title, and --timedemo times play alone: play it "
                "with --playdemo\n",
                options.playDemoPath.c_str());
            return 2;
        }

        // Playback runs unattended too, so dialogs are off even without a tick limit.
        Dialogs::setEnabled(false);
    }

    if (options.bSeedForced) {
        Random::forceRunSeed(options.seed);
        Random::init();
    }

    D_ZorvMain();
    return 0;
}
