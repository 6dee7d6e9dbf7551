// SPDX-License-Identifier: GPL-2.0-or-later
// Recordings that play demo maps from their start to their exit (tests/data/playthrough/): each replays
// through the play ticker, must reach its exit on its last tick and end in the state kept beside it, in
// every build. The recordings are made by the pilot of DemoPilot.h along the legs of DemoPlaythroughs.cpp.
//
//   ZORV_UPDATE_PLAYTHROUGHS=1     the pilot writes the recordings and their dumps again (when a demo map or
//                                  the simulation changes on purpose; look at the diff)
//   ZORV_PLAYTHROUGH_ONLY=map05    only that playthrough
//   ZORV_PLAYTHROUGH_BALANCE=1     the pilot plays every playthrough on skills 1, 3 and 5 and prints the
//                                  health, kills, items and secrets at the exit
//   ZORV_PILOT_TRACE=1             the pilot prints where the player is after each leg
#include "DemoPilot.h"

#include "demo/DemoDisc.h"

#include "Base/Random.h"
#include "Game/PlayScreen.h"
#include "Game/StateDump.h"
#include "GFX/Textures.h"
#include "World/Setup.h"
#include "support/GameDataFolder.h"
#include "support/JsonDiff.h"
#include "support/PlayLevel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using namespace DemoPilot;

namespace {
    std::string dataPath(const std::string& name) {
        return std::string(ZORV_SOURCE_DIR) + "/tests/data/playthrough/" + name;
    }

    std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void writeFile(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
        ASSERT_TRUE(out.good()) << "cannot write " << path;
    }

    bool envIs(const char* const pName, const char* const pValue) {
        const char* const pSet = std::getenv(pName);
        return pSet && (std::string(pSet) == pValue);
    }

    // Whether the playthrough is one that ZORV_PLAYTHROUGH_ONLY leaves in
    bool isChosen(const Playthrough& playthrough) {
        const char* const pOnly = std::getenv("ZORV_PLAYTHROUGH_ONLY");
        return (!pOnly) || (std::string(pOnly) == playthrough.name);
    }

    class DemoPlaythroughTest : public testing::Test {
    protected:
        void SetUp() override {
            mpData = std::make_unique<TestSupport::GameDataFolder>(DemoDisc::buildContent().rez.build());
            Textures::init();
            P_Init();
        }

        void TearDown() override {
            Recording::stop();
            Random::clearRunSeed();
            Textures::shutdown();
            mpData.reset();
        }

        std::unique_ptr<TestSupport::GameDataFolder> mpData;
    };

    // Measured on demand only: the table is for people to read
    class DemoBalanceTest : public DemoPlaythroughTest {
    protected:
        void SetUp() override {
            if (!envIs("ZORV_PLAYTHROUGH_BALANCE", "1"))
                GTEST_SKIP() << "set ZORV_PLAYTHROUGH_BALANCE=1 to measure";

            DemoPlaythroughTest::SetUp();
        }
    };
}

TEST_F(DemoPlaythroughTest, RecordingsPlayEveryDemoMapFromStartToExit) {
    const bool bUpdate = envIs("ZORV_UPDATE_PLAYTHROUGHS", "1");

    for (const Playthrough& playthrough : playthroughs()) {
        if (!isChosen(playthrough))
            continue;

        const std::string recPath = dataPath(std::string(playthrough.name) + ".rec");
        const std::string dumpPath = dataPath(std::string(playthrough.name) + ".expected.json");

        if (bUpdate) {
            Result result;
            const Recording::Recording made = fly(playthrough, playthrough.skill, result);
            EXPECT_EQ(result.failure, "");
            std::printf(
                "%s: %u ticks, health %u, kills %u of %u\n",
                playthrough.name,
                result.ticks,
                result.health,
                result.kills,
                result.totalKills);
            writeFile(recPath, Recording::format(made));
        }

        Recording::Recording recording;
        std::string error;
        ASSERT_TRUE(Recording::load(recPath, recording, error)) << error;
        ASSERT_EQ(recording.header.map, playthrough.map) << recPath;
        startPlayback(recording);
        gameaction_e action = ga_nothing;
        uint32_t ticks = 0;

        while ((action == ga_nothing) && (ticks < recording.ticks.size() + 60)) {
            action = TestSupport::runTicks(1);
            ticks += 1;
        }

        EXPECT_EQ(action, playthrough.end) << recPath << ": the level did not end with its exit";
        EXPECT_EQ(ticks, recording.ticks.size()) << recPath << ": the exit was not reached on the last tick";
        const std::string dump = StateDump::makeJson();
        P_Stop();

        if (bUpdate) {
            writeFile(dumpPath, dump);
        }

        const std::string kept = readFile(dumpPath);
        EXPECT_TRUE(dump == kept) << recPath << " ended in another state than " << dumpPath << ": "
                                  << TestSupport::firstJsonDifference(dump, kept);
    }
}

// The balance of the maps as the pilot meets it: what it has left and has done at the exit on the easiest,
// the middle and the hardest skill
TEST_F(DemoBalanceTest, OnTheEasiestMiddleAndHardestSkill) {
    std::printf("| playthrough | skill | ticks | health | armour | kills | items | secrets | end |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");

    for (const Playthrough& playthrough : playthroughs()) {
        if (!isChosen(playthrough))
            continue;

        for (const skill_e skill : { sk_baby, sk_medium, sk_nightmare }) {
            Result result;
            fly(playthrough, skill, result);
            Recording::stop();
            std::printf(
                "| %s | %u | %u | %u | %u | %u/%u | %u/%u | %u/%u | %s |\n",
                playthrough.name,
                (uint32_t) skill + 1,
                result.ticks,
                result.health,
                result.armor,
                result.kills,
                result.totalKills,
                result.items,
                result.totalItems,
                result.secrets,
                result.totalSecrets,
                result.failure.empty() ? "exit" : result.failure.c_str());
        }
    }
}
