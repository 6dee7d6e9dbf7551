// SPDX-License-Identifier: GPL-2.0-or-later
#include "Config/Config.h"
#include "Platform/PrefsFolder.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <SDL.h>
#include <algorithm>
#include <csignal>
#include <unistd.h>
#include <sstream>
#include <vector>

namespace {
    // Gives each test a configuration folder of its own, so Config::init reads and writes there
    // and not in the player's folder. The settings are globals that the tests read straight after
    // init.
    class ConfigTest : public ::testing::Test {
    protected:
        TestSupport::TempDir mConfigDir;

        void SetUp() override {
            // Has to come before the first Config::init, which looks for config.ini in this
            // folder.
            PrefsFolder::setOverride(mConfigDir.path().string());
        }

        void TearDown() override {
            // The settings and the folder override belong to the whole process, so both are undone
            // for the tests that follow.
            Config::shutdown();
            PrefsFolder::setOverride("");
        }

        std::filesystem::path iniPath() const {
            return mConfigDir / Config::CONFIG_FILE_NAME;
        }

        // Writes a config.ini holding only the given text and reads it
        void initWithText(const std::string& text) {
            // The file has to be there before init runs: without one, init writes the default file
            // and the settings come from that. A second call in the same test replaces the earlier
            // text.
            TestSupport::writeFileText(iniPath(), text);
            Config::init();
        }
    };

    // Blank lines are kept, because the layout checks count on them. The line break that ends the
    // text does not add an empty line after it.
    std::vector<std::string> splitLines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream stream(text);
        std::string line;

        while (std::getline(stream, line)) {
            lines.push_back(line);
        }

        return lines;
    }

    // Places after the given keys stay 0, which marks them as unused. The caller must pass no more
    // than MAX_KEYS keys.
    Config::CheatKeySequence makeSequence(const std::vector<SDL_Scancode>& keys) {
        Config::CheatKeySequence sequence = {};

        for (size_t i = 0; i < keys.size(); ++i) {
            // A key is stored in one byte. The scancodes of letters and digits, which the cheats
            // use, fit in it.
            sequence.keys[i] = (uint8_t) keys[i];
        }

        return sequence;
    }

    // Compares the unused places too, so a sequence with keys left over behind its end fails as
    // well.
    void expectSequence(const Config::CheatKeySequence& actual, const Config::CheatKeySequence& expected) {
        for (uint32_t i = 0; i < Config::CheatKeySequence::MAX_KEYS; ++i) {
            EXPECT_EQ(actual.keys[i], expected.keys[i]) << "key " << i;
        }
    }
}

TEST_F(ConfigTest, FirstLaunchWritesTheDefaultFileAndReadsItBack) {
    // Guards the premise of the test: with a file already there this would not be a first launch.
    ASSERT_FALSE(std::filesystem::exists(iniPath()));
    ::testing::internal::CaptureStdout();
    // Output is captured around this call alone, so the checks below see just what init printed.
    Config::init();
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(std::filesystem::exists(iniPath()));

    // Said on one line, naming the file, without a box that waits for a click
    EXPECT_NE(out.find("the default settings were written to '" + iniPath().string() + "'"), std::string::npos) << out;
    // One line break means one message; a second line of any kind fails here.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;

    // The written values win over the code defaults
    EXPECT_FALSE(Config::gbIntegerOutputScaling);
    EXPECT_FLOAT_EQ(Config::gGamepadDeadZone, 0.125f);
    EXPECT_TRUE(Config::gbFullscreen);
    EXPECT_EQ(Config::gRenderScale, 1u);
    EXPECT_EQ(Config::gOutputResolutionW, -1);
    EXPECT_EQ(Config::gGameDataCDImagePath, "Zorv3DO.img");
    EXPECT_EQ(Config::gGameDataDirectoryPath, "C:\\Users\\<MY_NAME>\\<WHATEVER>\\Zorv3DO_DiscExtracted");
    EXPECT_FALSE(Config::gbUseGameDataDirectory);
    EXPECT_FLOAT_EQ(Config::gInputAnalogToDigitalThreshold, 0.5f);
    EXPECT_EQ(Config::gPerfCounterNumFramesToAverage, 15u);
    EXPECT_EQ(Config::gNumDrawThreads, 0u);    // As many as pay at the render scale
    // Entry 1 is the wheel's Y axis and entry 0 its X axis.
    EXPECT_EQ(Config::gMouseWheelAxisBindings[1], Controls::Axis::WEAPON_NEXT_PREV);
    EXPECT_EQ(Config::gMouseGameActions[(int) MouseButton::LEFT], Controls::GameActions::ATTACK);
    EXPECT_EQ(Config::gMouseMenuActions[(int) MouseButton::LEFT], Controls::MenuActions::OK);
    // Bindings are bit flags, so one stick axis can serve the game and the menus together. Both
    // bits must be set and no other.
    EXPECT_EQ(
        Config::gGamepadAxisBindings[(int) ControllerInput::AXIS_LEFT_X],
        Controls::Axis::STRAFE_LEFT_RIGHT | Controls::Axis::MENU_LEFT_RIGHT);
    // A trigger is an axis of the controller, yet it can be bound to an action as a button can.
    EXPECT_EQ(Config::gGamepadGameActions[(int) ControllerInput::AXIS_TRIG_RIGHT], Controls::GameActions::ATTACK);
    EXPECT_EQ(
        Config::gGamepadGameActions[(int) ControllerInput::BTN_RIGHT_STICK], Controls::GameActions::TOGGLE_ALWAYS_RUN);
    expectSequence(
        Config::gCheatKeys_GodMode,
        makeSequence({ SDL_SCANCODE_K, SDL_SCANCODE_R, SDL_SCANCODE_W, SDL_SCANCODE_V, SDL_SCANCODE_P }));
    EXPECT_EQ(Config::gScaleFilter, Config::ScaleFilter::SHARP);
    EXPECT_EQ(Config::gKeyboardGameActions[SDL_SCANCODE_F11], Controls::GameActions::TOGGLE_FULLSCREEN);
    EXPECT_EQ(Config::gKeyboardGameActions[SDL_SCANCODE_F12], Controls::GameActions::SCREENSHOT);
    EXPECT_EQ(Config::gGamepadGameActions[(int) ControllerInput::BTN_MISC1], Controls::GameActions::SCREENSHOT);
    EXPECT_EQ(Config::gGamepadGameActions[(int) ControllerInput::BTN_TOUCHPAD], Controls::GameActions::SCREENSHOT);

    // A second start reads the file without rewriting it
    TestSupport::writeFileText(iniPath(), "[Video]\nRenderScale = 3\n");
    // The value 3 shows that the short file was read and not overwritten. Integer scaling turning
    // from false to true shows that init returns to the code defaults instead of keeping the
    // values of the start before.
    Config::init();
    EXPECT_EQ(Config::gRenderScale, 3u);
    EXPECT_TRUE(Config::gbIntegerOutputScaling);    // The code default when the file lacks the key
}

// Walks through the default file line by line and checks its form rather than its values: framed
// section headers, comment blocks between rules, and keys padded to the column of their section.
TEST_F(ConfigTest, DefaultFileFollowsTheLayoutRules) {
    Config::init();
    const std::string text = TestSupport::readFileText(iniPath());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);

    const std::vector<std::string> lines = splitLines(text);
    EXPECT_EQ(lines.front(), "# === Ostrel Zorv config file ===");

    // Both rules are 100 characters wide: 100 times '#' around a section header, or one '#' and 99
    // dashes around a comment block.
    const std::string sectionRule(100, '#');
    const std::string commentRule = "#" + std::string(99, '-');
    std::vector<std::string> sections;
    std::string section;
    // The same rule opens and closes a block, so this flips at each one.
    bool bInCommentBlock = false;

    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + line);

        if ((!line.empty()) && (line[0] == '[')) {
            // Drops the two brackets: "[Video]" has 7 characters, and 5 of them from index 1 give
            // "Video".
            section = line.substr(1, line.size() - 2);
            sections.push_back(section);
            // A header fills five lines: blank, rule, name, rule, blank. The index checks are
            // ASSERTs because the lines before and after are read next, and a header too near
            // either end would reach outside the vector.
            ASSERT_GE(i, 2u);
            EXPECT_EQ(lines[i - 1], sectionRule);
            EXPECT_TRUE(lines[i - 2].empty());
            ASSERT_LT(i + 2, lines.size());
            EXPECT_EQ(lines[i + 1], sectionRule);
            EXPECT_TRUE(lines[i + 2].empty());
            continue;
        }

        // Has to come before the general test for '#', which would pass over the rule as an
        // ordinary comment and lose track of the block.
        if (line == commentRule) {
            bInCommentBlock = !bInCommentBlock;
            continue;
        }

        if (bInCommentBlock) {
            // Holds for each line of the block, so an empty line inside one fails too.
            EXPECT_EQ(line.compare(0, 2, "# "), 0);
            continue;
        }

        // Comments outside a block, section rules and the list of key names have no column to
        // check.
        if (line.empty() || (line[0] == '#'))
            continue;

        // A setting ("Key = value") or a binding (key padded to its field, then "= value")
        size_t equals = line.find('=');
        // The '=' key is written with a backslash, so the first '=' of that line belongs to the
        // name and the search goes on to the separator. The test for a position above 0 keeps the
        // look at the character before it inside the line.
        if ((equals > 0) && (line[equals - 1] == '\\')) {
            equals = line.find('=', equals + 1);    // An escaped '=' in the key
        }
        const std::string key = line.substr(0, equals);
        // In a setting the one blank before '=' is the first and last blank of the key. A
        // 15-letter name in a 16-wide field looks just the same, so in the four sections with
        // bindings only the keys named here count as settings.
        const bool bSetting = (key.find(' ') == key.size() - 1) &&
            ((key == "DeadZone ") || (key == "TurnSensitivity ") || (key.compare(0, 12, "InvertMWheel") == 0) ||
             ((section != "KeyboardControls") && (section != "MouseControls") &&
              (section != "GameControllerControls") && (section != "CheatKeySequences")));

        if (bSetting) {
            EXPECT_EQ(line.compare(key.size() - 1, 3, " = "), 0);
        } else {
            // The width depends on the section: "Button_A" has 8 characters and gets 16 blanks to
            // fill 24. In the remaining sections the width is 0, so a line there that is not a
            // setting fails.
            const size_t field = (section == "GameControllerControls")              ? 24
                : (section == "CheatKeySequences")                                  ? 28
                : ((section == "KeyboardControls") || (section == "MouseControls")) ? 16
                                                                                    : 0;
            // The key was cut at the separator and still has its padding, so its length is the
            // column of the '='.
            EXPECT_EQ(key.size(), field);
            EXPECT_EQ(line.compare(field, 2, "= "), 0);
        }
    }

    const std::vector<std::string> expectedSections = { "GameData",
                                                        "Video",
                                                        "Graphics",
                                                        "InputGeneral",
                                                        "KeyboardControls",
                                                        "MouseControls",
                                                        "GameControllerControls",
                                                        "Debug",
                                                        "CheatKeySequences" };
    // Compares the order of the sections as well as their names.
    EXPECT_EQ(sections, expectedSections);

    // The appendix lists SDL's key names in scancode order, letters and digits as ranges
    const auto appendixStart = std::find(lines.begin(), lines.end(), "# Available keyboard keys:");
    // Has to hold before the next line, which steps two lines on from this place to the first key
    // name.
    ASSERT_NE(appendixStart, lines.end());
    const std::vector<std::string> appendix(appendixStart + 2, lines.end());
    // The entries below are read by index, so a shorter list has to stop the test first.
    ASSERT_GE(appendix.size(), 6u);
    EXPECT_EQ(appendix[0], "# A-Z");
    EXPECT_EQ(appendix[1], "# 0-9");
    EXPECT_EQ(appendix[2], "# Return");
    EXPECT_EQ(appendix[3], "# Escape");
    EXPECT_EQ(appendix[4], "# Backspace");
    // Checks the end as well, so a list that is cut short fails.
    EXPECT_EQ(appendix.back(), "# AudioFastForward");
    EXPECT_NE(std::find(appendix.begin(), appendix.end(), "# Keypad +"), appendix.end());
}

// Each row is the whole text of a config.ini and a check of the settings it must lead to. Keys the
// text does not name keep the defaults in the code, not those of the default file.
TEST_F(ConfigTest, MalformedAndOddLinesKeepTheirDefaults) {
    struct Case {
        const char* name;
        const char* text;
        // The lambdas capture nothing and so convert to plain function pointers; they read the
        // global settings.
        void (*check)();
    };

    // Where a good line comes before a bad one, the bad line has to be passed over and not reset
    // the setting: 4 and then 'abc' leaves 4. A number that can be read but is out of range is
    // moved to the nearest limit instead: 0 becomes 1 and 5000 becomes 1000.
    const Case cases[] = {
        { "render scale 0 becomes 1", "[Video]\nRenderScale = 0", []() { EXPECT_EQ(Config::gRenderScale, 1u); } },
        { "render scale capped", "[Video]\nRenderScale = 5000", []() { EXPECT_EQ(Config::gRenderScale, 1000u); } },
        { "unreadable render scale",
          "[Video]\nRenderScale = 4\nRenderScale = abc",
          []() { EXPECT_EQ(Config::gRenderScale, 4u); } },
        { "draw threads", "[Graphics]\nDrawThreads = 3", []() { EXPECT_EQ(Config::gNumDrawThreads, 3u); } },
        { "draw threads capped",
          "[Graphics]\nDrawThreads = 100000",
          []() { EXPECT_EQ(Config::gNumDrawThreads, Config::MAX_DRAW_THREADS); } },
        { "unreadable draw threads",
          "[Graphics]\nDrawThreads = 2\nDrawThreads = many",
          []() { EXPECT_EQ(Config::gNumDrawThreads, 2u); } },
        { "frames to average 0 becomes 1",
          "[Debug]\nPerfCounterNumFramesToAverage = 0",
          []() { EXPECT_EQ(Config::gPerfCounterNumFramesToAverage, 1u); } },
        { "fullscreen TRUE",
          "[Video]\nFullscreen = 0\nFullscreen = TRUE",
          []() { EXPECT_TRUE(Config::gbFullscreen); } },
        { "fullscreen 2", "[Video]\nFullscreen = 0\nFullscreen = 2", []() { EXPECT_TRUE(Config::gbFullscreen); } },
        { "fullscreen no keeps the previous value",
          "[Video]\nFullscreen = 0\nFullscreen = no",
          []() { EXPECT_FALSE(Config::gbFullscreen); } },
        { "lower-case section ignored", "[video]\nRenderScale = 3", []() { EXPECT_EQ(Config::gRenderScale, 1u); } },
        { "lower-case key ignored", "[Video]\nrenderscale = 3", []() { EXPECT_EQ(Config::gRenderScale, 1u); } },
        { "keys outside their section ignored",
          "RenderScale = 3\n[Graphics]\nRenderScale = 3",
          []() { EXPECT_EQ(Config::gRenderScale, 1u); } },
        { "negative resolution",
          "[Video]\nOutputResolutionW = -20\nOutputResolutionH = 99999999999",
          []() {
              // A negative width is kept as written. 99999999999 does not fit in 32 bits, so the
              // height keeps its default of -1.
              EXPECT_EQ(Config::gOutputResolutionW, -20);
              EXPECT_EQ(Config::gOutputResolutionH, -1);
          } },
        { "unknown action dropped",
          "[KeyboardControls]\nLeft Ctrl = attack, menu_ok, bogus_action",
          []() {
              // One list serves both tables: attack goes to the game actions and menu_ok to the
              // menu actions, and the unknown name after them spoils neither.
              EXPECT_EQ(Config::gKeyboardGameActions[SDL_SCANCODE_LCTRL], Controls::GameActions::ATTACK);
              EXPECT_EQ(Config::gKeyboardMenuActions[SDL_SCANCODE_LCTRL], Controls::MenuActions::OK);
          } },
        { "separators",
          "[KeyboardControls]\nQ = attack,use\nZ =  run ,, \t pause   weapon_1",
          []() {
              // Commas, blanks and tabs separate names, alone or mixed, and empty pieces between
              // them are skipped.
              EXPECT_EQ(
                  Config::gKeyboardGameActions[SDL_SCANCODE_Q],
                  Controls::GameActions::ATTACK | Controls::GameActions::USE);
              EXPECT_EQ(
                  Config::gKeyboardGameActions[SDL_SCANCODE_Z],
                  Controls::GameActions::RUN | Controls::GameActions::PAUSE | Controls::GameActions::WEAPON_1);
          } },
        { "action names are lower case only",
          "[KeyboardControls]\nQ = ATTACK",
          []() { EXPECT_EQ(Config::gKeyboardGameActions[SDL_SCANCODE_Q], 0u); } },
        { "axis names dropped for keys",
          "[KeyboardControls]\nKeypad + = turn_left_right",
          []() {
              // The name "Keypad +" holds a blank and a sign and is still read as one key. An axis
              // cannot be bound to it, so both of its tables stay empty.
              EXPECT_EQ(Config::gKeyboardGameActions[SDL_SCANCODE_KP_PLUS], 0u);
              EXPECT_EQ(Config::gKeyboardMenuActions[SDL_SCANCODE_KP_PLUS], 0u);
          } },
        { "key names ignore case, unknown keys ignored",
          "[KeyboardControls]\nleft ctrl = use\nNoSuchKey = attack",
          []() { EXPECT_EQ(Config::gKeyboardGameActions[SDL_SCANCODE_LCTRL], Controls::GameActions::USE); } },
        { "escaped keys",
          "[KeyboardControls]\n\\= = automap_zoom_in\n\\[ = prev_weapon",
          []() {
              // The backslash lets a key name start with a character that has a meaning in the
              // file: '=' would end the name and '[' would open a section.
              EXPECT_EQ(Config::gKeyboardGameActions[SDL_SCANCODE_EQUALS], Controls::GameActions::AUTOMAP_ZOOM_IN);
              EXPECT_EQ(Config::gKeyboardGameActions[SDL_SCANCODE_LEFTBRACKET], Controls::GameActions::PREV_WEAPON);
          } },
        { "second binding replaces the first",
          "[KeyboardControls]\nQ = attack, menu_ok\nQ = use",
          []() {
              // The later line replaces the binding as a whole, so menu_ok from the first line is
              // gone as well as attack.
              EXPECT_EQ(Config::gKeyboardGameActions[SDL_SCANCODE_Q], Controls::GameActions::USE);
              EXPECT_EQ(Config::gKeyboardMenuActions[SDL_SCANCODE_Q], 0u);
          } },
        { "empty value clears",
          "[KeyboardControls]\nQ = attack\nQ =",
          []() { EXPECT_EQ(Config::gKeyboardGameActions[SDL_SCANCODE_Q], 0u); } },
        { "mouse wheel takes axes only",
          "[MouseControls]\nAxis_Y = attack\naxis_x = turn_left_right, use",
          []() {
              // An action on the wheel is dropped. On the X axis the axis name is kept although
              // 'use' stands beside it, and the lower-case spelling of the input still matches.
              EXPECT_EQ(Config::gMouseWheelAxisBindings[1], 0u);
              EXPECT_EQ(Config::gMouseWheelAxisBindings[0], Controls::Axis::TURN_LEFT_RIGHT);
          } },
        { "mouse buttons ignore case, take no axes",
          "[MouseControls]\nButton_left = use, menu_back, turn_left_right\nButton_X3 = attack\nWheel = attack",
          []() {
              EXPECT_EQ(Config::gMouseGameActions[(int) MouseButton::LEFT], Controls::GameActions::USE);
              EXPECT_EQ(Config::gMouseMenuActions[(int) MouseButton::LEFT], Controls::MenuActions::BACK);
              // Left is entry 0 and was checked above. None of the other buttons may have been set
              // by Button_X3 or Wheel.
              for (int i = 1; i < NUM_MOUSE_BUTTONS; ++i) {
                  EXPECT_EQ(Config::gMouseGameActions[i], 0u);
              }
          } },
        { "mouse settings",
          "[MouseControls]\nTurnSensitivity = 2.5\nInvertMWheelYAxis = 1",
          []() {
              EXPECT_FLOAT_EQ(Config::gMouseTurnSensitivity, 2.5f);
              // The setting for the Y axis must leave the X axis alone.
              EXPECT_FALSE(Config::gbInvertMouseWheelAxis[0]);
              EXPECT_TRUE(Config::gbInvertMouseWheelAxis[1]);
          } },
        { "controller inputs",
          "[GameControllerControls]\nButton_dpup = attack\nAXIS_LEFTTRIGGER = run, strafe_left_right\nButton_Paddle1 = "
          "attack\nAxis_Nope = use\nDeadZone = 0.3",
          []() {
              EXPECT_EQ(Config::gGamepadGameActions[(int) ControllerInput::BTN_DPAD_UP], Controls::GameActions::ATTACK);
              EXPECT_EQ(Config::gGamepadGameActions[(int) ControllerInput::AXIS_TRIG_LEFT], Controls::GameActions::RUN);
              // A trigger takes both kinds of name from one list: run went to its actions and
              // strafe_left_right goes to its axes.
              EXPECT_EQ(
                  Config::gGamepadAxisBindings[(int) ControllerInput::AXIS_TRIG_LEFT],
                  Controls::Axis::STRAFE_LEFT_RIGHT);
              EXPECT_FLOAT_EQ(Config::gGamepadDeadZone, 0.3f);
              // The names Button_Paddle1 and Axis_Nope must not end up on some other input.
              // Joining the three tables with OR lets one comparison with 0 cover them.
              for (int i = 0; i < NUM_CONTROLLER_INPUTS; ++i) {
                  if ((i != (int) ControllerInput::BTN_DPAD_UP) && (i != (int) ControllerInput::AXIS_TRIG_LEFT)) {
                      EXPECT_EQ(
                          Config::gGamepadGameActions[i] | Config::gGamepadMenuActions[i] |
                              Config::gGamepadAxisBindings[i],
                          0u)
                          << i;
                  }
              }
          } },
        { "cheat sequence skips other characters",
          "[CheatKeySequences]\nGodMode = kr-wv p",
          []() {
              // The dash and the blank are left out, and lower-case letters stand for the same
              // keys as capitals.
              expectSequence(
                  Config::gCheatKeys_GodMode,
                  makeSequence({ SDL_SCANCODE_K, SDL_SCANCODE_R, SDL_SCANCODE_W, SDL_SCANCODE_V, SDL_SCANCODE_P }));
          } },
        { "cheat sequence of 20 keeps 16",
          "[CheatKeySequences]\nNoClip = ABCDEFGHIJ1234567890",
          []() {
              // Ten letters and the digits 1 to 6 fill the 16 places; 7, 8, 9 and 0 are dropped.
              expectSequence(
                  Config::gCheatKeys_NoClip,
                  makeSequence({ SDL_SCANCODE_A,
                                 SDL_SCANCODE_B,
                                 SDL_SCANCODE_C,
                                 SDL_SCANCODE_D,
                                 SDL_SCANCODE_E,
                                 SDL_SCANCODE_F,
                                 SDL_SCANCODE_G,
                                 SDL_SCANCODE_H,
                                 SDL_SCANCODE_I,
                                 SDL_SCANCODE_J,
                                 SDL_SCANCODE_1,
                                 SDL_SCANCODE_2,
                                 SDL_SCANCODE_3,
                                 SDL_SCANCODE_4,
                                 SDL_SCANCODE_5,
                                 SDL_SCANCODE_6 }));
          } },
        { "digits and empty cheat",
          "[CheatKeySequences]\nWarpToMap = 0a9\nChangeMusic =",
          []() {
              // SDL numbers the digit keys from 1 to 9 and puts 0 after them, so 0 cannot be
              // worked out as the key before 1.
              expectSequence(
                  Config::gCheatKeys_WarpToMap, makeSequence({ SDL_SCANCODE_0, SDL_SCANCODE_A, SDL_SCANCODE_9 }));
              // A key with no value clears the sequence, while a cheat the file does not name
              // keeps its default, as the next check shows.
              EXPECT_EQ(Config::gCheatKeys_ChangeMusic.keys[0], 0);
              expectSequence(
                  Config::gCheatKeys_GrantBeserk,
                  makeSequence({ SDL_SCANCODE_S,
                                 SDL_SCANCODE_E,
                                 SDL_SCANCODE_E,
                                 SDL_SCANCODE_K,
                                 SDL_SCANCODE_W,
                                 SDL_SCANCODE_A,
                                 SDL_SCANCODE_R,
                                 SDL_SCANCODE_D,
                                 SDL_SCANCODE_S }));
          } },
        { "game data paths taken as written",
          "[GameData]\nCDImagePath = \nUseDataDirectory = true\nDataDirectoryPath = /data/zorv disc ;x",
          []() {
              EXPECT_EQ(Config::gGameDataCDImagePath, "");
              EXPECT_TRUE(Config::gbUseGameDataDirectory);
              // The blank and the ';' are part of the path: nothing at the end of a line is cut
              // off as a comment.
              EXPECT_EQ(Config::gGameDataDirectoryPath, "/data/zorv disc ;x");
          } },
        { "floats",
          "[InputGeneral]\nAnalogToDigitalThreshold = 0.75\nDefaultAlwaysRun = "
          "1\n[GameControllerControls]\nTurnSensitivity = x",
          []() {
              EXPECT_FLOAT_EQ(Config::gInputAnalogToDigitalThreshold, 0.75f);
              EXPECT_TRUE(Config::gbDefaultAlwaysRun);
              // 'x' is not a number, so the sensitivity stays at its default of 1.
              EXPECT_FLOAT_EQ(Config::gGamepadTurnSensitivity, 1.0f);
          } },
        { "an emptied file gives the code defaults",
          "",
          []() {
              // An empty file still counts as a file, so the default text is not written in its
              // place. The Up key is therefore unbound, as the code itself gives it no binding.
              EXPECT_TRUE(Config::gbIntegerOutputScaling);
              EXPECT_FLOAT_EQ(Config::gGamepadDeadZone, 0.15f);
              EXPECT_EQ(Config::gKeyboardGameActions[SDL_SCANCODE_UP], 0u);
          } },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows run in one test without a shutdown between them, so they rely on init putting
        // the settings back to the defaults first. Otherwise the 1000 of one row would still be
        // there in a later row that expects 1.
        initWithText(c.text);
        c.check();
    }
}

// A value that is not a number or is out of its range keeps the default, and a notice names the file, key and value
TEST_F(ConfigTest, BadNumbersKeepTheDefaultWithANotice) {
    struct Case {
        const char* name;
        const char* text;
        // A part of the notice, searched for anywhere in the output. Some rows give the section
        // and the reason too, others just the key and its value.
        const char* notice;
        void (*check)();
    };
    // 4294967298 is 2^32 + 2: cut to 32 bits it would pass as a render scale of 2, so the check
    // for 1 proves that it was refused. 'nan' compares false with any limit, so a test for below 0
    // or above 1 alone would let it through.
    const Case cases[] = {
        { "negative render scale",
          "[Video]\nRenderScale = -3",
          "[Video] RenderScale = '-3' is not a whole number",
          []() { EXPECT_EQ(Config::gRenderScale, 1u); } },
        { "render scale past 32 bits",
          "[Video]\nRenderScale = 4294967298",
          "RenderScale = '4294967298'",
          []() { EXPECT_EQ(Config::gRenderScale, 1u); } },
        { "negative frames to average",
          "[Debug]\nPerfCounterNumFramesToAverage = -1",
          "PerfCounterNumFramesToAverage = '-1'",
          []() { EXPECT_EQ(Config::gPerfCounterNumFramesToAverage, 15u); } },
        { "nan dead zone",
          "[GameControllerControls]\nDeadZone = nan",
          "[GameControllerControls] DeadZone = 'nan' is not a number from 0 to 1",
          []() { EXPECT_FLOAT_EQ(Config::gGamepadDeadZone, 0.15f); } },
        { "dead zone above 1",
          "[GameControllerControls]\nDeadZone = 1.5",
          "DeadZone = '1.5'",
          []() { EXPECT_FLOAT_EQ(Config::gGamepadDeadZone, 0.15f); } },
        { "infinite sensitivity",
          "[MouseControls]\nTurnSensitivity = inf",
          "[MouseControls] TurnSensitivity = 'inf' is not a number of 0 or more",
          []() { EXPECT_FLOAT_EQ(Config::gMouseTurnSensitivity, 1.0f); } },
        { "negative sensitivity",
          "[GameControllerControls]\nTurnSensitivity = -2",
          "TurnSensitivity = '-2'",
          []() { EXPECT_FLOAT_EQ(Config::gGamepadTurnSensitivity, 1.0f); } },
        { "negative threshold",
          "[InputGeneral]\nAnalogToDigitalThreshold = -0.5",
          "AnalogToDigitalThreshold = '-0.5'",
          []() { EXPECT_FLOAT_EQ(Config::gInputAnalogToDigitalThreshold, 0.5f); } },
        { "unknown scale filter",
          "[Video]\nScaleFilter = nearest\nScaleFilter = blurry",
          "[Video] ScaleFilter = 'blurry' is not 'nearest' or 'sharp'",
          []() { EXPECT_EQ(Config::gScaleFilter, Config::ScaleFilter::NEAREST); } },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStdout();
        initWithText(c.text);
        // The capture ends before the checks run, so their own failure messages are not swallowed
        // by it.
        const std::string out = ::testing::internal::GetCapturedStdout();
        c.check();
        EXPECT_NE(out.find("config.ini: "), std::string::npos) << out;
        EXPECT_NE(out.find(c.notice), std::string::npos) << out;
        // The wording is the same when an earlier line has set the value: in the scale filter row
        // 'nearest' from the first line stays.
        EXPECT_NE(out.find("keeps its default"), std::string::npos) << out;
    }
}

// A misspelt action binds nothing, with a notice naming the file, section, key and value; the names that are
// right still bind, and names of axes on a key are dropped without a notice
TEST_F(ConfigTest, UnknownActionNamesGiveANotice) {
    ::testing::internal::CaptureStdout();
    initWithText("[KeyboardControls]\nLeft Ctrl = atack, use\nKeypad + = turn_left_right\n"
                 "[GameControllerControls]\nButton_A = menu_okk\n");
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The misspelt name comes first in the list, so this also shows that reading goes on after it.
    EXPECT_EQ(Config::gKeyboardGameActions[SDL_SCANCODE_LCTRL], Controls::GameActions::USE);
    EXPECT_EQ(Config::gGamepadMenuActions[(int) ControllerInput::BTN_A], 0u);
    // The notice quotes the whole value first and then the one name that is not known, so the line
    // can be found in the file.
    EXPECT_NE(
        out.find("config.ini: [KeyboardControls] Left Ctrl = 'atack, use': 'atack' is not an action: it is ignored"),
        std::string::npos)
        << out;
    EXPECT_NE(
        out.find("[GameControllerControls] Button_A = 'menu_okk': 'menu_okk' is not an action"), std::string::npos)
        << out;
    // turn_left_right is a proper name that just has no use on a key, so the output must not
    // mention it.
    EXPECT_EQ(out.find("turn_left_right"), std::string::npos) << out;
}

// Death-test children send standard output to standard error, where the matcher looks
TEST(ConfigDeathTest, UnusableFolderOrFileIsFatal) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    TestSupport::TempDir configDir;

    // The folder is a file: there is no folder to keep the configuration in
    TestSupport::writeFileText(configDir / "not-a-folder", "x");
    PrefsFolder::setOverride((configDir / "not-a-folder").string());
    // Checks two things: the process ends with exit code 1, and its output matches the message.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            Config::init();
        },
        ::testing::ExitedWithCode(1),
        "Unable to create or determine the path to the configuration for the game!");

    // config.ini exists but cannot be read
    PrefsFolder::setOverride(configDir.path().string());
    // A folder with the name of the config file exists but cannot be read as a file. This holds
    // for a user with full rights too, whom file permissions would not stop.
    std::filesystem::create_directories(configDir / Config::CONFIG_FILE_NAME);
    // The message is a regular expression, in which '.*' stands for the path of the temporary
    // folder.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            Config::init();
        },
        ::testing::ExitedWithCode(1),
        "Failed to read the game config file at path '.*config.ini'!");

    // This test does not use the fixture, so no TearDown resets the folder for it. Config::init
    // ran in the child processes alone, so there is nothing to shut down here.
    PrefsFolder::setOverride("");
}
