// SPDX-License-Identifier: GPL-2.0-or-later
// The world mechanics met through play: the player's controls use doors and switches and walk over lines,
// and the sounds the Parts give start on their ticks
#include "Audio/Sound.h"
#include "World/Game.h"
#include "Map/MapData.h"
#include "World/Setup.h"
#include "Things/MapObj.h"
#include "Things/Player.h"

#include "support/Scenario.h"

#include <gtest/gtest.h>

#include <vector>

using TestSupport::Scenario;

namespace {
    // A hall with a door (special on the hall's side) in its east wall at y 96..160, a closet beyond;
    // the player starts at (64, 64)
    std::string hallWithDoor(const std::string& doorEdge, const std::string& eastWallOfCloset = "") {
        return "defaults floorpic=FLOOR ceilingpic=CEIL wall=WALL\n"
               "wall-texture SW1 39\nwall-texture SW2 40\n"
               "sector hall floor=0 ceiling=128\n  0 0\n  0 256\n  256 256\n  256 160 " +
            doorEdge +
            "\n  256 96\n  256 0\n  0 0\nend\n"
            "sector closet floor=0 ceiling=128\n  272 0\n  272 96\n  272 160\n  272 256\n  400 256\n  400 160 " +
            eastWallOfCloset +
            "\n  400 96\n  400 0\n  272 0\nend\n"
            "sector door floor=0 ceiling=0\n  256 96\n  256 160\n  272 160\n  272 96\n  256 96\nend\n"
            "thing 64 64 0 1\n";
    }

    std::vector<uint32_t> ticksOf(const Scenario& game, const uint32_t sound) {
        std::vector<uint32_t> ticks;
        for (const auto& started : game.sounds()) {
            if (started.sound == sound)
                ticks.push_back(started.tick);
        }
        return ticks;
    }

    const sector_t& doorSector() {
        return gpSectors[2];
    }
}

// The use control opens a door 124 units high: it is open 20 ticks after the use, starts closing 280 ticks
// after reaching the top with its closing sound, and is shut 21 ticks later
TEST(PlayedTest, ADoorOpenedByUseShutsOnItsTick) {
    Scenario game(hallWithDoor("upper=WALL2 special=1"));
    game.placePlayer(220, 128, 0);
    game.play("0 use");
    game.run(2);

    const std::vector<uint32_t> opens = ticksOf(game, sfx_doropn);
    ASSERT_EQ(opens.size(), 1u);
    const uint32_t useTick = opens[0];
    game.run(useTick + 20 - gTotalGameTicks);
    EXPECT_EQ(doorSector().ceilingheight, 124 * FRACUNIT);

    game.run(useTick + 300 - gTotalGameTicks);
    EXPECT_EQ(ticksOf(game, sfx_dorcls), std::vector<uint32_t>{ useTick + 300 });
    game.run(20);
    EXPECT_EQ(doorSector().ceilingheight, 4 * FRACUNIT);
    game.run(1);
    EXPECT_EQ(doorSector().ceilingheight, 0);
    EXPECT_EQ(doorSector().specialdata, nullptr);
}

// A locked door refuses with the player's grunt (the status bar takes the key hint in the same tick); with
// the key it opens
TEST(PlayedTest, ALockedDoorRefusesWithItsSoundAndHint) {
    Scenario game(hallWithDoor("upper=WALL2 special=27"));
    game.placePlayer(220, 128, 0);
    game.play("0 use");
    game.run(3);
    EXPECT_TRUE(game.soundStarted(sfx_oof));
    EXPECT_FALSE(game.soundStarted(sfx_doropn));

    game.player().cards[it_yellowskull] = true;
    game.play("0 use");
    game.run(3);
    EXPECT_TRUE(game.soundStarted(sfx_doropn));
}

// A button flips with the switch sound and back 60 ticks later with it again; the exit switch has its own
// sound and ends the level
TEST(PlayedTest, ButtonsAndTheExitSwitchSoundAndAct) {
    const auto withSwitch = [](const std::string& settings) {
        return "defaults floorpic=FLOOR ceilingpic=CEIL wall=WALL\n"
               "wall-texture SW1 39\nwall-texture SW2 40\n"
               "sector hall floor=0 ceiling=128\n  0 0\n  0 256\n  96 256 " +
            settings +
            "\n  160 256\n  256 256\n"
            "  256 160\n  256 96\n  256 0\n  0 0\nend\n"
            "sector closet floor=0 ceiling=128\n  272 0\n  272 96\n  272 160\n  272 256\n  400 256\n  400 0\n  272 "
            "0\nend\n"
            "sector door floor=0 ceiling=0 tag=5\n  256 96\n  256 160\n  272 160\n  272 96\n  256 96\nend\n"
            "thing 64 64 0 1\n";
    };

    P_Init();    // The switch list, as at program start
    {
        Scenario game(withSwitch("wall=SW1 special=63 tag=5"));
        game.placePlayer(128, 220, 90);
        game.play("0 use");
        game.run(2);
        const std::vector<uint32_t> presses = ticksOf(game, sfx_swtchn);
        ASSERT_EQ(presses.size(), 1u);
        EXPECT_TRUE(game.soundStarted(sfx_doropn)) << "the button opened the door";
        game.run(presses[0] + 60 - gTotalGameTicks);
        EXPECT_EQ(ticksOf(game, sfx_swtchn), (std::vector<uint32_t>{ presses[0], presses[0] + 59 }))
            << "the button thinker starts in the tick of the press: 60 ticks counting that one";
    }

    Scenario exitGame(withSwitch("wall=SW2 special=11"));
    exitGame.placePlayer(128, 220, 90);
    exitGame.play("0 use");
    gameaction_e action = ga_nothing;
    for (uint32_t t = 0; (t < 3) && (action == ga_nothing); ++t) {
        action = exitGame.run(1);
    }
    EXPECT_EQ(action, ga_completed);
    EXPECT_TRUE(exitGame.soundStarted(sfx_swtchx));
    EXPECT_FALSE(exitGame.soundStarted(sfx_swtchn));
}

// Walking over an exit line ends the level on the tick of the crossing
TEST(PlayedTest, WalkingOverTheExitLineEndsTheLevel) {
    Scenario game("defaults floorpic=FLOOR ceilingpic=CEIL wall=WALL\n"
                  "sector near floor=0 ceiling=128\n  0 0\n  0 256\n  256 256 special=52\n  256 0\n  0 0\nend\n"
                  "sector far floor=0 ceiling=128\n  256 0\n  256 256\n  512 256\n  512 0\n  256 0\nend\n"
                  "thing 64 64 0 1\n");
    game.placePlayer(200, 128, 0);
    game.play("0-59 forward");
    gameaction_e action = ga_nothing;
    uint32_t ticks = 0;
    while ((action == ga_nothing) && (ticks < 60)) {
        action = game.run(1);
        ++ticks;
    }
    EXPECT_EQ(action, ga_completed);
    EXPECT_GE(game.body().x, 256 * FRACUNIT);
}
