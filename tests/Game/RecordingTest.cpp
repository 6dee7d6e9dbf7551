// SPDX-License-Identifier: GPL-2.0-or-later
#include "Config/Controls.h"
#include "Game/Recording.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Controls;

// Checks how input recordings turn into ticks and back. Text is parsed into a header and one
// TickInput per tick, formatted as text again, and played tick by tick. The parsing and writing
// tests work only on their own Recording values. The last two set the shared tick input that the
// GameActions, MenuActions and Axis queries read, where an edge is the difference between a tick
// and the one before it. Both therefore end by setting an idle pair, so nothing stays held for the
// next test.
TEST(RecordingTest, HandWrittenLines) {
    const std::string text =
        "# a walk\n"
        "map 2\nskill 4\nseed 77\nalways-run on\nmouse-turn-sensitivity 1.5\nanalog-threshold 0.25\n"
        "0-2 forward\n"
        "3 use            # a comment\n"
        "6-7 turn-left run move=-0.5 mouse-x=3\n"
        "8 menu-ok idle\n";
    Recording::Recording recording;
    std::string error;
    ASSERT_TRUE(Recording::parse(text, recording, error)) << error;

    EXPECT_EQ(recording.header.map, 2u);
    EXPECT_EQ(recording.header.skill, 4u);
    EXPECT_TRUE(recording.header.bHasSeed);
    EXPECT_EQ(recording.header.seed, 77u);
    EXPECT_TRUE(recording.header.bAlwaysRun);
    // Both 1.5 and 0.25 are exact in binary, so comparing the floats with EXPECT_EQ holds.
    EXPECT_EQ(recording.header.mouseTurnSensitivity, 1.5f);
    EXPECT_EQ(recording.header.analogThreshold, 0.25f);

    // Without a ticks setting the highest tick named gives the length: ticks 0 to 8 make nine.
    ASSERT_EQ(recording.ticks.size(), 9u);
    // A range includes both its ends, so 0-2 covers ticks 0, 1 and 2.
    EXPECT_EQ(recording.ticks[0].gameActions, GameActions::MOVE_FORWARD);
    EXPECT_EQ(recording.ticks[2].gameActions, GameActions::MOVE_FORWARD);
    EXPECT_EQ(recording.ticks[3].gameActions, GameActions::USE);
    EXPECT_EQ(recording.ticks[4], TickInput{});    // Ticks not named are idle
    EXPECT_EQ(recording.ticks[5], TickInput{});
    // One line may mix actions and analog values, and they hold for its whole range: the actions
    // are checked on tick 6, the values on tick 7.
    EXPECT_EQ(recording.ticks[6].gameActions, GameActions::TURN_LEFT | GameActions::RUN);
    EXPECT_EQ(recording.ticks[7].moveForwardBack, -0.5f);
    EXPECT_EQ(recording.ticks[7].mouseXMovement, 3.0f);
    // The word idle beside an action does not cancel the action.
    EXPECT_EQ(recording.ticks[8].menuActions, MenuActions::OK);

    // Trailing idle ticks are kept by the length
    ASSERT_TRUE(Recording::parse("ticks 100\n10 attack\n", recording, error)) << error;
    // The same recording is parsed into again: the nine ticks of the first text are replaced, not
    // added to.
    EXPECT_EQ(recording.ticks.size(), 100u);
}

TEST(RecordingTest, ABadLineIsAnErrorNamingTheLine) {
    struct Case {
        const char* pText;
        // Only a part of the message, looked up with find, so the rest of the wording may change.
        const char* pExpected;
    };

    // Ticks must strictly rise from line to line: after 0-3 even tick 3 is refused, as the range
    // already holds it. The last case names the 17 keys A to Q, one more than a tick can hold.
    const Case CASES[] = {
        { "0 forward\n1 jump\n", "line 2: unknown action 'jump'" },
        { "map 25\n", "line 1: the map must be" },
        { "skill 0\n", "line 1: the skill must be" },
        { "\n\nseed -1\n", "line 3: the seed must be" },
        { "always-run maybe\n", "line 1: always-run must be on or off" },
        { "5-3 forward\n", "line 1: '5-3' is not a tick" },
        { "4 forward\n2 use\n", "line 2: tick 2 comes after tick 4" },
        { "0-3 use\n3 attack\n", "line 2: tick 3 comes after tick 3" },
        { "0 move=fast\n", "line 1: the value of 'move'" },
        { "0 move=nan\n", "line 1: the value of 'move'" },
        { "0 tilt=1\n", "line 1: unknown analog axis 'tilt'" },
        { "speed 3\n", "line 1: unknown setting" },
        { "map\n", "line 1: 'map' needs exactly one value" },
        { "99999999999 forward\n", "line 1: '99999999999' is not a tick" },
        { "ticks 2\n5 use\n", "names tick 5" },
        { "start menu\n", "line 1: a recording can only start at the title" },
        { "max-level 25\n", "line 1: the highest level must be" },

        { "0 key=Nokey\n", "line 1: unknown key 'Nokey'" },
        { "0 key=(0)\n", "line 1: unknown key '(0)'" },
        { "0 key=(512)\n", "line 1: unknown key '(512)'" },
        { "0 key=A key=B key=C key=D key=E key=F key=G key=H key=I key=J key=K key=L key=M key=N key=O key=P key=Q\n",
          "line 1: more than 16 keys held in one tick" },
    };

    for (const Case& c : CASES) {
        Recording::Recording recording;
        std::string error;
        EXPECT_FALSE(Recording::parse(c.pText, recording, error)) << c.pText;
        EXPECT_NE(error.find(c.pExpected), std::string::npos) << c.pText << " gave: " << error;
        // Ticks read before the bad line are dropped too: in the first case tick 0 was good, yet
        // nothing of it remains.
        EXPECT_TRUE(recording.ticks.empty());
    }

    Recording::Recording recording;
    std::string error;
    EXPECT_FALSE(Recording::load("/no/such/recording.txt", recording, error));
    EXPECT_NE(error.find("/no/such/recording.txt"), std::string::npos) << error;
}

TEST(RecordingTest, WrittenRecordingsReadBackTheSame) {
    Recording::Recording recording;
    recording.header.map = 3;
    recording.header.skill = 2;
    recording.header.bHasSeed = true;
    // Above 2147483647, so the seed has to be written and read as unsigned.
    recording.header.seed = 4000000000u;
    recording.header.bHasMouseTurnSensitivity = true;
    // 0.1 has no exact binary form, so it only reads back equal if enough digits are written.
    recording.header.mouseTurnSensitivity = 0.1f;
    recording.header.bStartTitle = true;
    recording.header.maxLevel = 7;
    recording.ticks.resize(50);

    for (uint32_t i = 0; i < 50; ++i) {
        TickInput& input = recording.ticks[i];

        // Blocks of seven ticks alternate: 0-6 have no action, 7-13 move forward, 14-20 have none
        // again, and so on. Within a moving block the ticks divisible by 3, such as 9 and 12, walk
        // without running, which gives the writer both repeated and changing ticks.
        if (i / 7 % 2) {
            input.gameActions = GameActions::MOVE_FORWARD | ((i % 3) ? GameActions::RUN : GameActions::NONE);
        }

        input.turnLeftRight = (i > 30) ? 1.0f / 3.0f : 0.0f;
        input.mouseXMovement = (i == 40) ? -12.75f : 0.0f;
        input.menuActions = (i == 45) ? MenuActions::BACK : MenuActions::NONE;
        input.menuUpDown = (i == 46) ? -0.75f : 0.0f;
        input.menuLeftRight = (i == 47) ? 0.625f : 0.0f;
        input.bOtherInputHeld = (i >= 48);
    }

    // Keys by name, with a space in it, and by number where the name holds the comment sign
    constexpr uint16_t SCANCODE_A = 4;
    constexpr uint16_t SCANCODE_NONUS_HASH = 50;    // Named '#'
    constexpr uint16_t SCANCODE_LEFT_SHIFT = 225;
    recording.ticks[3].addKey(SCANCODE_A);
    // Shift goes in before A although its number is higher, so the text checked below shows that
    // keys keep the order they were added in.
    recording.ticks[4].addKey(SCANCODE_LEFT_SHIFT);
    recording.ticks[4].addKey(SCANCODE_A);
    recording.ticks[5].addKey(SCANCODE_NONUS_HASH);

    // Every action name reads back as itself
    for (const std::string& name : Recording::actionNames()) {
        Recording::Recording single;
        std::string error;
        ASSERT_TRUE(Recording::parse("0 " + name + "\n", single, error)) << error;
        ASSERT_EQ(single.ticks.size(), 1u);
        // A name that parsed without setting anything would leave the tick equal to an idle one.
        EXPECT_NE(single.ticks[0], TickInput{}) << name;
        const std::string text = Recording::format(single);
        // The line break right after the name makes sure that nothing else was written for the
        // tick.
        EXPECT_NE(text.find("0 " + name + "\n"), std::string::npos) << text;
    }

    const std::string text = Recording::format(recording);
    EXPECT_NE(text.find("4 key=Left_Shift key=A\n"), std::string::npos) << text;
    EXPECT_NE(text.find("5 key=(50)\n"), std::string::npos) << text;
    Recording::Recording readBack;
    std::string error;
    ASSERT_TRUE(Recording::parse(text, readBack, error)) << error << "\n" << text;
    EXPECT_EQ(readBack.header.map, 3u);
    EXPECT_EQ(readBack.header.skill, 2u);
    EXPECT_EQ(readBack.header.seed, 4000000000u);
    EXPECT_EQ(readBack.header.mouseTurnSensitivity, 0.1f);
    EXPECT_TRUE(readBack.header.bStartTitle);
    EXPECT_EQ(readBack.header.maxLevel, 7u);
    EXPECT_EQ(readBack.ticks, recording.ticks);
    // Nine significant digits bring the same float back. Tick 48 stands alone because tick 49 also
    // moves and runs: 49 / 7 is odd, 48 / 7 is even.
    EXPECT_NE(text.find("\n48 turn=0.333333343 other-input\n"), std::string::npos) << text;
}

TEST(RecordingTest, EdgesFollowFromTwoTicksInARow) {
    TickInput previous;
    TickInput input;
    // USE is held only before, ATTACK only now and RUN in both, so they give an end, a start and
    // no edge.
    previous.gameActions = GameActions::USE | GameActions::RUN;
    input.gameActions = GameActions::RUN | GameActions::ATTACK;
    input.menuActions = MenuActions::OK;
    input.turnLeftRight = 0.5f;
    setTickInput(input, previous);

    EXPECT_TRUE(GameActions::areActive(GameActions::RUN | GameActions::ATTACK));
    EXPECT_FALSE(GameActions::areActive(GameActions::USE));
    EXPECT_TRUE(GameActions::areJustEnded(GameActions::USE));
    EXPECT_TRUE(GameActions::areJustStarted(GameActions::ATTACK));
    EXPECT_FALSE(GameActions::areJustStarted(GameActions::RUN));
    EXPECT_TRUE(MenuActions::areJustStarted(MenuActions::OK));
    EXPECT_EQ(Axis::getValue(Axis::TURN_LEFT_RIGHT), 0.5f);
    EXPECT_EQ(getTickInput(), input);
    EXPECT_TRUE(isAnyInputHeld());

    // A menu stays awake while a key bound to nothing is held
    TickInput unbound;
    unbound.bOtherInputHeld = true;
    // The tick with OK held is passed as the previous one, so OK ends here.
    setTickInput(unbound, input);
    EXPECT_TRUE(isAnyInputHeld());
    EXPECT_TRUE(MenuActions::areJustEnded(MenuActions::OK));


    // Keys let go are those of the tick before that this one lacks, in the order they were pressed
    previous = TickInput{};
    input = TickInput{};
    // The numbers are out of order on purpose: with 5 still held, 7, 6, 4 is the order of
    // pressing, not a sorted one. Key 9 is new, so it is not among the released.
    for (const uint16_t key : { 7, 5, 6, 4 }) {
        previous.addKey(key);
    }
    input.addKey(5);
    input.addKey(9);
    setTickInput(input, previous);
    const std::vector<uint16_t> released(getKeysJustReleased().begin(), getKeysJustReleased().end());
    EXPECT_EQ(released, (std::vector<uint16_t>{ 7, 6, 4 }));
    setTickInput(TickInput{}, TickInput{});
    EXPECT_FALSE(isAnyInputHeld());
}

// Ticks added one at a time while playing back keep their edges: a use let go on the tick after it
// was added still ends then
TEST(RecordingTest, TicksAddedDuringPlaybackPlayInTurn) {
    Recording::startPlayback(Recording::Recording{}, false);
    TickInput use;
    use.gameActions = GameActions::USE;

    // The playback starts with no ticks at all, yet the first tick begins and is idle.
    ASSERT_TRUE(Recording::beginTick());
    EXPECT_FALSE(GameActions::areActive(GameActions::USE));

    Recording::appendToPlayback(use);
    ASSERT_TRUE(Recording::beginTick());
    EXPECT_TRUE(GameActions::areJustStarted(GameActions::USE));

    Recording::appendToPlayback(TickInput{});
    ASSERT_TRUE(Recording::beginTick());
    EXPECT_TRUE(GameActions::areJustEnded(GameActions::USE));
    // Running out of added ticks does not finish this playback, so more could still be appended.
    EXPECT_FALSE(Recording::isPlaybackFinished());

    Recording::stop();
    setTickInput(TickInput{}, TickInput{});
}
