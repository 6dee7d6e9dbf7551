// SPDX-License-Identifier: GPL-2.0-or-later
// The whole game on the demo disc (tests/data/playthrough/whole-game.rec): from the program's first screen
// through the main menu, where it chooses the middle skill, every map from 1 to 23 in turn with map 3's secret
// exit to 24 and on to 4, each intermission, the finale's text and its cast call (three of the cast killed, the
// fourth looked at). The program plays it back here as it does for --playdemo, in this process and with a clock
// that moves one tick at each reading, so that every frame runs one tick at once as --timedemo does; played
// twice, it must end both times in the state kept beside it.
//
//   ZORV_UPDATE_WHOLE_GAME=1    the pilot plays the whole game again and writes the recording and its dump
//                               (when a demo map, a playthrough's legs, the screens or the simulation change
//                               on purpose; look at the diff)
#include "DemoPilot.h"

#include "demo/DemoDisc.h"

#include "Game/CommandLine.h"
#include "Game/Recording.h"
#include "Game/ZorvMain.h"
#include "Platform/Dialogs.h"
#include "Platform/PrefsFolder.h"
#include "UI/Finale.h"
#include "UI/TickCounter.h"
#include "UI/TitleScreens.h"
#include "support/JsonDiff.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace DemoPilot;

namespace {
    int64_t gClockNow;

    int64_t oneTickPerReading() noexcept {
        gClockNow += TickCounter::NS_PER_TICK;
        return gClockNow;
    }

    struct ProgramRun {
        std::string imagePath;
        std::string configDir;
        std::string dumpPath;
    };

    ProgramRun gRun;

    // The program as for --cdimage IMAGE --config-dir DIR --playdemo REC --dump-state DUMP, with a fresh
    // config.ini and save.ini
    void runProgram(const Recording::Recording& recording) {
        std::filesystem::remove_all(gRun.configDir);
        CommandLine::Options options;
        options.cdImagePath = gRun.imagePath;
        options.configDir = gRun.configDir;
        options.playDemoPath = "whole-game.rec";
        options.dumpStatePath = gRun.dumpPath;
        CommandLine::gOptions = options;
        PrefsFolder::setOverride(gRun.configDir);
        Recording::gCommandLineRecording = recording;
        Dialogs::setEnabled(false);
        TitleScreens::resetFirstTitle();
        gClockNow = 0;
        TickCounter::gpClockFunc = &oneTickPerReading;
        D_ZorvMain();
        TickCounter::gpClockFunc = &TickCounter::monotonicClockNanoseconds;
        PrefsFolder::setOverride("");
        CommandLine::gOptions = {};
    }

    std::string dataPath(const std::string& name) {
        return std::string(ZORV_SOURCE_DIR) + "/tests/data/playthrough/" + name;
    }

    bool underSanitizers() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        return true;
#else
        return false;
#endif
    }
}

TEST(DemoWholeGame, PlaysFromTheFirstScreenToTheFinalesCastCall) {
    // Over a hundred thousand ticks, each drawn: the optimised build plays it, the sanitizers' would take long
    if (underSanitizers())
        GTEST_SKIP() << "played back in the optimised build";

    TestSupport::TempDir dir;
    gRun = { (dir / "demo.img").string(), (dir / "config").string(), (dir / "dump.json").string() };
    const DiscWriter::Bytes image = DemoDisc::buildImage();
    TestSupport::writeFileText(gRun.imagePath, std::string(image.begin(), image.end()));
    const std::string recPath = dataPath("whole-game.rec");
    const std::string dumpPath = dataPath("whole-game.expected.json");
    const char* const pUpdate = std::getenv("ZORV_UPDATE_WHOLE_GAME");
    bool bUpdate = pUpdate && (std::string(pUpdate) == "1");

    if (bUpdate) {
        WholeGame game = wholeGameRoute();
        const Recording::Recording made = flyWholeGame(wholeGameHeader(), sk_medium, game, &runProgram);
        EXPECT_EQ(game.failure, "");

        for (const Stage& stage : game.stages) {
            const Result& result = stage.result;
            std::printf(
                "%s: %u ticks, health %u, armour %u, kills %u/%u, items %u/%u, secrets %u/%u, deaths %u%s%s\n",
                stage.pPlaythrough->name,
                result.ticks,
                result.health,
                result.armor,
                result.kills,
                result.totalKills,
                result.items,
                result.totalItems,
                result.secrets,
                result.totalSecrets,
                stage.deaths,
                result.failure.empty() ? "" : ": ",
                result.failure.c_str());
        }

        ASSERT_EQ(game.failure, "");
        TestSupport::writeFileText(recPath, Recording::format(made));
    }

    Recording::Recording recording;
    std::string error;
    ASSERT_TRUE(Recording::load(recPath, recording, error)) << error;
    ASSERT_TRUE(recording.header.bStartTitle);

    // Played twice in the same process: the second run starts from what the first left behind
    for (const char* const pRun : { "first", "second" }) {
        const auto start = std::chrono::steady_clock::now();
        runProgram(recording);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("whole game, %s run: %zu ticks played back in %.1f s\n", pRun, recording.ticks.size(), seconds);
        EXPECT_TRUE(F_GetStatus().bCastCall) << pRun << " run: the recording did not end in the finale's cast call";
        EXPECT_EQ(F_GetStatus().castNum, WHOLE_GAME_CAST_KILLS) << pRun << " run: the cast member shown at the end";

        const std::string dump = TestSupport::readFileText(gRun.dumpPath);

        if (bUpdate) {
            TestSupport::writeFileText(dumpPath, dump);
            bUpdate = false;
        }

        const std::string kept = TestSupport::readFileText(dumpPath);
        EXPECT_TRUE(dump == kept) << pRun << " run: " << recPath << " ended in another state than " << dumpPath << ": "
                                  << TestSupport::firstJsonDifference(dump, kept);
        std::filesystem::remove(gRun.dumpPath);
    }
}
