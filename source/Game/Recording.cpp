// SPDX-License-Identifier: GPL-2.0-or-later
#include "Game/Recording.h"

#include "Base/ParseUtils.h"
#include "Config/Config.h"
#include "UI/GameLoop.h"

#include "Platform/Input.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace Controls;

namespace Recording {
    // A recording is at most this long (two simulated days): longer files are refused, not loaded
    static constexpr uint64_t MAX_TICKS = 2 * 5184000;

    // One word of the format and the action it stands for. A row sets either gameAction or
    // menuAction and leaves the other at NONE: formatTickInput looks at menuAction only when
    // gameAction is NONE, so a row that set both would be read as both but written back for its
    // game action alone.
    struct ActionName {
        const char* name;
        GameActionBits gameAction;
        MenuActionBits menuAction;
    };

    // Serves both directions: parseTickWord turns a word into bits and formatTickInput turns bits
    // into words, in the order of the rows. The names are part of the file format, so a recording
    // that uses a renamed or removed one no longer loads ("unknown action").
    static constexpr ActionName ACTION_NAMES[] = {
        { "forward", GameActions::MOVE_FORWARD, MenuActions::NONE },
        { "backward", GameActions::MOVE_BACKWARD, MenuActions::NONE },
        { "turn-left", GameActions::TURN_LEFT, MenuActions::NONE },
        { "turn-right", GameActions::TURN_RIGHT, MenuActions::NONE },
        { "strafe-left", GameActions::STRAFE_LEFT, MenuActions::NONE },
        { "strafe-right", GameActions::STRAFE_RIGHT, MenuActions::NONE },
        { "attack", GameActions::ATTACK, MenuActions::NONE },
        { "use", GameActions::USE, MenuActions::NONE },
        { "run", GameActions::RUN, MenuActions::NONE },
        { "next-weapon", GameActions::NEXT_WEAPON, MenuActions::NONE },
        { "prev-weapon", GameActions::PREV_WEAPON, MenuActions::NONE },
        { "pause", GameActions::PAUSE, MenuActions::NONE },
        { "weapon-1", GameActions::WEAPON_1, MenuActions::NONE },
        { "weapon-2", GameActions::WEAPON_2, MenuActions::NONE },
        { "weapon-3", GameActions::WEAPON_3, MenuActions::NONE },
        { "weapon-4", GameActions::WEAPON_4, MenuActions::NONE },
        { "weapon-5", GameActions::WEAPON_5, MenuActions::NONE },
        { "weapon-6", GameActions::WEAPON_6, MenuActions::NONE },
        { "weapon-7", GameActions::WEAPON_7, MenuActions::NONE },
        { "automap", GameActions::AUTOMAP_TOGGLE, MenuActions::NONE },
        { "automap-free-cam", GameActions::AUTOMAP_FREE_CAM_TOGGLE, MenuActions::NONE },
        { "automap-zoom-in", GameActions::AUTOMAP_ZOOM_IN, MenuActions::NONE },
        { "automap-zoom-out", GameActions::AUTOMAP_ZOOM_OUT, MenuActions::NONE },
        { "options", GameActions::OPTIONS, MenuActions::NONE },
        { "camera-up", GameActions::DEBUG_MOVE_CAMERA_UP, MenuActions::NONE },
        { "camera-down", GameActions::DEBUG_MOVE_CAMERA_DOWN, MenuActions::NONE },
        { "toggle-always-run", GameActions::TOGGLE_ALWAYS_RUN, MenuActions::NONE },
        { "menu-up", GameActions::NONE, MenuActions::UP },
        { "menu-down", GameActions::NONE, MenuActions::DOWN },
        { "menu-left", GameActions::NONE, MenuActions::LEFT },
        { "menu-right", GameActions::NONE, MenuActions::RIGHT },
        { "menu-ok", GameActions::NONE, MenuActions::OK },
        { "menu-back", GameActions::NONE, MenuActions::BACK },
    };

    struct AxisName {
        const char* name;
        // A pointer to member, so that the same row can store the value when parsing and fetch it
        // when formatting.
        float TickInput::*pValue;
    };

    // These are the words that take a value, as in turn=0.5. An analog field of TickInput without
    // a row here would be lost when a recording is written.
    static constexpr AxisName AXIS_NAMES[] = {
        { "turn", &TickInput::turnLeftRight },     { "move", &TickInput::moveForwardBack },
        { "strafe", &TickInput::strafeLeftRight }, { "zoom", &TickInput::automapZoomInOut },
        { "weapon", &TickInput::weaponNextPrev },  { "mouse-x", &TickInput::mouseXMovement },
        { "menu-x", &TickInput::menuLeftRight },   { "menu-y", &TickInput::menuUpDown },
    };

    // A key or button held that holds no action (which keeps a menu awake)
    static constexpr const char* OTHER_INPUT_NAME = "other-input";

    // A key is written as key=NAME, SDL's name with '_' for each space, or as key=(N), its scancode, when the
    // name does not read back as the key or holds what the format gives a meaning ('#', '_', blanks)
    constexpr const char* KEY_WORD = "key";

    Recording gCommandLineRecording;

    // Playback and recording while the game runs
    static Recording gPlayback;
    // Index of the next tick to hand out, so also the number already played; equal to the size of
    // gPlayback.ticks once all have been used.
    static size_t gPlaybackIndex;
    static bool gbPlaying;
    static bool gbQuitAtEnd;
    // Left alone by stop() and so by startPlayback: a feeder stays set until setPlaybackFeeder
    // replaces it.
    static PlaybackFeeder gpPlaybackFeeder;
    static bool gbRecordingOn;
    static bool gbTakingTicks = true;    // Cleared when the game a recording is of has ended
    static bool gbAllScreens;            // The recording (made or played) covers every screen, not play alone
    static std::string gRecordPath;
    // The whole recording is held in memory and reaches the disk only through writeIfWanted.
    // keepKeysReleasedThisTick relies on this, as it goes back and changes ticks that were added
    // earlier.
    static Recording gRecorded;
    // The input last given to setTickInput, by beginTick or by beginScreenTick. Both share it, so
    // a key held across a change of screen does not count as newly pressed.
    static TickInput gPreviousInput;

    // Where in the recording being made each key held now was pressed: a key is kept in the recording only
    // once its release has mattered (to the cheats), and then for every tick it was held
    static size_t gKeyPressedAt[Input::NUM_KEYBOARD_KEYS];
    static bool gbTickRecorded;    // The tick being played is in the recording (which has a length limit)

    std::vector<std::string> actionNames() noexcept {
        std::vector<std::string> names;

        for (const ActionName& action : ACTION_NAMES) {
            names.emplace_back(action.name);
        }

        return names;
    }

    static bool parseUInt(const std::string& text, const uint64_t max, uint64_t& value) noexcept {
        return ParseUtils::parseUnsigned(text.c_str(), max, ParseUtils::AfterDigits::REFUSED, value);
    }

    // The whole text must be one finite number: "1.5" is taken, "1.5x", "inf" and an empty text
    // are refused. 'value' may have been overwritten even when the result is false.
    static bool parseFloat(const std::string& text, float& value) noexcept {
        if (text.empty())
            return false;

        char* pEnd = nullptr;
        // strtof sets errno when the number is out of range but does not clear it on success, so
        // an error left by an earlier call would otherwise refuse a good number.
        errno = 0;
        value = std::strtof(text.c_str(), &pEnd);
        return (pEnd == text.c_str() + text.size()) && (errno == 0) && std::isfinite(value);
    }

    // The words are matched exactly, in lower case; 'value' is left as it was when none of them
    // fits.
    static bool parseOnOff(const std::string& text, bool& value) noexcept {
        if ((text == "on") || (text == "1") || (text == "true")) {
            value = true;
            return true;
        }

        if ((text == "off") || (text == "0") || (text == "false")) {
            value = false;
            return true;
        }

        return false;
    }

    // "N" or "N-M"
    static bool parseTickRange(const std::string& text, uint64_t& first, uint64_t& last) noexcept {
        // The first dash splits the range: "5-9" gives first 5 and last 9, while "5" alone gives 5
        // for both. A range that runs backwards, such as "9-5", is refused by the last test.
        const size_t dash = text.find('-');

        if (dash == std::string::npos) {
            if (!parseUInt(text, MAX_TICKS - 1, first))
                return false;

            last = first;
            return true;
        }

        return parseUInt(text.substr(0, dash), MAX_TICKS - 1, first) &&
            parseUInt(text.substr(dash + 1), MAX_TICKS - 1, last) && (first <= last);
    }

    // Adds one held key to 'input'. Scancode 0 doubles as the mark for failure, so a number out of
    // range, a name that is not known and a literal "(0)" all end in the same error.
    static bool parseKey(const std::string& text, TickInput& input, std::string& error) noexcept {
        uint16_t scancode = 0;

        // More than two characters are needed, so "()" is looked up as a name. For "(44)" the text
        // between the brackets is "44".
        if ((text.size() > 2) && (text.front() == '(') && (text.back() == ')')) {
            uint64_t number = 0;

            if (parseUInt(text.substr(1, text.size() - 2), Input::NUM_KEYBOARD_KEYS - 1, number)) {
                scancode = (uint16_t) number;
            }
        } else {
            std::string name = text;
            std::replace(name.begin(), name.end(), '_', ' ');
            scancode = Input::getScancodeFromName(name.c_str());
        }

        if (scancode == 0) {
            error = "unknown key '" + text + "' (a key name as in config.ini, '_' for a space, or (scancode))";
            return false;
        }

        // A key that is already held passes even when the tick is full, since it needs no new
        // place.
        if ((!input.isKeyHeld(scancode)) && (input.numKeys >= MAX_TICK_KEYS)) {
            error = "more than " + std::to_string(MAX_TICK_KEYS) + " keys held in one tick";
            return false;
        }

        input.addKey(scancode);
        return true;
    }

    // The reverse of parseKey. A name is used only if looking it up gives the same scancode again;
    // otherwise the number is written, such as "(44)". A name that holds '_' must go out as a
    // number, because parseKey would turn the '_' into a space, and one that holds '#' because
    // parse would cut the line there.
    static std::string formatKey(const uint16_t scancode) noexcept {
        std::string name = Input::getScancodeName(scancode);
        const bool bReadsBack = (!name.empty()) && (Input::getScancodeFromName(name.c_str()) == scancode) &&
            (name.find_first_of("#_\t\r\n") == std::string::npos);

        if (!bReadsBack) {
            // Built by appending: a literal before a temporary string trips a false -Wrestrict at -O3
            std::string number = "(";
            number += std::to_string(scancode);
            number += ')';
            return number;
        }

        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    }

    // Adds what one word says to 'input', so the words of a line build up: "forward run" sets both
    // bits. An axis named twice keeps its last value, and "idle" adds nothing without clearing
    // what other words have set.
    static bool parseTickWord(const std::string& word, TickInput& input, std::string& error) noexcept {
        if (word == "idle")
            return true;

        if (word == OTHER_INPUT_NAME) {
            input.bOtherInputHeld = true;
            return true;
        }

        // The split is at the first '=', so "key==" is read as the word key with the value "=",
        // and the key of that name can be written.
        const size_t equals = word.find('=');

        if (equals != std::string::npos) {
            const std::string name = word.substr(0, equals);

            if (name == KEY_WORD)
                return parseKey(word.substr(equals + 1), input, error);

            for (const AxisName& axis : AXIS_NAMES) {
                if (name == axis.name) {
                    if (!parseFloat(word.substr(equals + 1), input.*axis.pValue)) {
                        error = "the value of '" + name + "' is not a decimal number";
                        return false;
                    }

                    return true;
                }
            }

            error = "unknown analog axis '" + name + "'";
            return false;
        }

        for (const ActionName& action : ACTION_NAMES) {
            if (word == action.name) {
                input.gameActions |= action.gameAction;
                input.menuActions |= action.menuAction;
                return true;
            }
        }

        error = "unknown action '" + word + "'";
        return false;
    }

    // Handles a line whose first word is not a tick number. 'words' must hold at least one word,
    // which parse makes sure of. A setting given twice keeps the later value, and totalTicks is
    // written only for "ticks".
    static bool parseHeaderLine(
        const std::vector<std::string>& words,
        Header& header,
        uint64_t& totalTicks,
        std::string& error) noexcept {
        const std::string& key = words[0];

        if (words.size() != 2) {
            error = "'" + key + "' needs exactly one value";
            return false;
        }

        const std::string& value = words[1];
        uint64_t number = 0;

        if (key == "map") {
            // Zero is refused here, and likewise for skill and max-level, because a 0 in the
            // header means that the value was not given.
            if ((!parseUInt(value, 24, number)) || (number == 0)) {
                error = "the map must be a number from 1 to 24";
                return false;
            }

            header.map = (uint32_t) number;
        } else if (key == "skill") {
            if ((!parseUInt(value, 5, number)) || (number == 0)) {
                error = "the skill must be a number from 1 to 5";
                return false;
            }

            header.skill = (uint32_t) number;
        } else if (key == "seed") {
            if (!parseUInt(value, UINT32_MAX, number)) {
                error = "the seed must be a whole number from 0 to 4294967295";
                return false;
            }

            // A seed of 0 is a real seed, so a flag rather than the value tells whether one was
            // given. The settings below use flags for the same reason.
            header.bHasSeed = true;
            header.seed = (uint32_t) number;
        } else if (key == "always-run") {
            if (!parseOnOff(value, header.bAlwaysRun)) {
                error = "always-run must be on or off";
                return false;
            }

            header.bHasAlwaysRun = true;
        } else if (key == "mouse-turn-sensitivity") {
            if (!parseFloat(value, header.mouseTurnSensitivity)) {
                error = "mouse-turn-sensitivity must be a decimal number";
                return false;
            }

            header.bHasMouseTurnSensitivity = true;
        } else if (key == "analog-threshold") {
            if (!parseFloat(value, header.analogThreshold)) {
                error = "analog-threshold must be a decimal number";
                return false;
            }

            header.bHasAnalogThreshold = true;
        } else if (key == "start") {
            if (value != "title") {
                error = "a recording can only start at the title ('start title')";
                return false;
            }

            header.bStartTitle = true;
        } else if (key == "max-level") {
            if ((!parseUInt(value, 24, number)) || (number == 0)) {
                error = "the highest level must be a number from 1 to 24";
                return false;
            }

            header.maxLevel = (uint32_t) number;
        } else if (key == "ticks") {
            if (!parseUInt(value, MAX_TICKS, totalTicks)) {
                error = "ticks must be a whole number of ticks up to " + std::to_string(MAX_TICKS);
                return false;
            }
        } else {
            // Words that parse did not take for a tick number land here too: "-5" does not start
            // with a digit, hence the second half of the message.
            error = "unknown setting or bad tick number '" + key + "'";
            return false;
        }

        return true;
    }

    // Goes through the text line by line: a line that starts with a digit describes ticks, any
    // other non-blank line is a setting, and both kinds may be mixed. 'recording' is emptied first
    // and again on failure, so the caller does not get half of one.
    bool parse(const std::string& text, Recording& recording, std::string& error) noexcept {
        recording = Recording{};
        std::istringstream lines(text);
        std::string line;
        uint32_t lineNum = 0;
        uint64_t totalTicks = 0;
        bool bTotalGiven = false;
        bool bSeenTickLine = false;

        // 'what' may be 'error' itself, as in fail(error): the new text is put together in full
        // before it is assigned, so the old message is not lost on the way.
        const auto fail = [&](const std::string& what) noexcept {
            error = "line " + std::to_string(lineNum) + ": " + what;
            recording = Recording{};
            return false;
        };

        while (std::getline(lines, line)) {
            lineNum += 1;

            // Cut before the line is split into words, so a comment may follow a setting or a tick
            // on the same line.
            if (const size_t hash = line.find('#'); hash != std::string::npos) {
                line.resize(hash);
            }

            std::istringstream wordStream(line);
            std::vector<std::string> words;
            std::string word;

            // Reading by words drops blanks of any kind, including the '\r' that a file with
            // Windows line ends has at the end of each line, as the file is opened in binary mode.
            while (wordStream >> word) {
                words.push_back(word);
            }

            if (words.empty())
                continue;

            const bool bTickLine = ((words[0][0] >= '0') && (words[0][0] <= '9'));

            if (!bTickLine) {
                uint64_t lineTotal = 0;

                if (!parseHeaderLine(words, recording.header, lineTotal, error))
                    return fail(error);

                if (words[0] == "ticks") {
                    totalTicks = lineTotal;
                    bTotalGiven = true;
                }

                continue;
            }

            uint64_t first = 0;
            uint64_t last = 0;

            if (!parseTickRange(words[0], first, last))
                return fail(
                    "'" + words[0] + "' is not a tick or a range of ticks (N or N-M, from 0 to " +
                    std::to_string(MAX_TICKS - 1) + ")");

            // The size is one past the last tick named so far. After "10-19" it is 20, so a line
            // for tick 15 or 19 is refused as out of order or repeated, while tick 20 follows on
            // directly.
            if (bSeenTickLine && (first < recording.ticks.size()))
                return fail(
                    "tick " + std::to_string(first) + " comes after tick " +
                    std::to_string(recording.ticks.size() - 1) + ": ticks must go up");

            TickInput input;

            for (size_t i = 1; i < words.size(); ++i) {
                if (!parseTickWord(words[i], input, error))
                    return fail(error);
            }

            // Ticks not named are idle
            recording.ticks.resize((size_t) first, TickInput{});
            // With "3-5 forward" as the first tick line, the resize above makes ticks 0 to 2 idle
            // and this one adds 3, 4 and 5 with the input, for a size of 6. The order check above
            // keeps both calls from shrinking the list.
            recording.ticks.resize((size_t) last + 1, input);
            bSeenTickLine = true;
        }

        // The total matters for idle ticks at the end, which no line names: if the last line is
        // for tick 5 and the total is 10, ticks 6 to 9 are added as idle. A total too small for
        // the ticks named is an error rather than a cut.
        if (bTotalGiven) {
            if (totalTicks < recording.ticks.size()) {
                error = "the recording says it has " + std::to_string(totalTicks) + " ticks but names tick " +
                    std::to_string(recording.ticks.size() - 1);
                recording = Recording{};
                return false;
            }

            recording.ticks.resize((size_t) totalTicks, TickInput{});
        }

        return true;
    }

    // If the file cannot be opened 'recording' stays as it was; if its text is bad parse leaves it
    // empty. The message from parse is kept and the path put before it.
    bool load(const std::string& path, Recording& recording, std::string& error) noexcept {
        std::ifstream file(path, std::ios::binary);

        if (!file) {
            error = "cannot open the recording '" + path + "'";
            return false;
        }

        std::ostringstream contents;
        contents << file.rdbuf();

        if (!parse(contents.str(), recording, error)) {
            error = "the recording '" + path + "', " + error;
            return false;
        }

        return true;
    }

    static std::string formatFloat(const float value) noexcept {
        // Nine significant digits read back as the same float
        char buffer[32];
        std::snprintf(buffer, sizeof(buffer), "%.9g", (double) value);
        return buffer;
    }

    // Each word is written with a space before it, so that format can put the result straight
    // after the tick number.
    static std::string formatTickInput(const TickInput& input) noexcept {
        std::string text;

        for (const ActionName& action : ACTION_NAMES) {
            const bool bHeld = (action.gameAction != GameActions::NONE)
                ? ((input.gameActions & action.gameAction) != 0)
                : ((input.menuActions & action.menuAction) != 0);

            if (bHeld) {
                text += " ";
                text += action.name;
            }
        }

        // The count is capped so that a bad numKeys cannot lead past the end of the keys array.
        for (uint32_t i = 0; i < std::min(input.numKeys, MAX_TICK_KEYS); ++i) {
            text += " ";
            text += KEY_WORD;
            text += '=';
            text += formatKey(input.keys[i]);
        }

        for (const AxisName& axis : AXIS_NAMES) {
            // An axis at rest is left out, as parse starts each tick from a default TickInput.
            if (input.*axis.pValue != 0.0f) {
                text += " ";
                text += axis.name;
                text += '=';
                text += formatFloat(input.*axis.pValue);
            }
        }

        if (input.bOtherInputHeld) {
            text += " ";
            text += OTHER_INPUT_NAME;
        }

        return text.empty() ? " idle" : text;
    }

    // Writes what parse reads back to the same settings and ticks. Values that were not given are
    // left out, but the number of ticks is written each time, since idle ticks at the end show up
    // nowhere else.
    std::string format(const Recording& recording) noexcept {
        const Header& header = recording.header;
        std::string text = "# Ostrel Zorv recorded play: one line per tick or per run of equal ticks\n";

        if (header.bStartTitle) {
            text += "start title\n";
        }
        if (header.map) {
            text += "map " + std::to_string(header.map) + "\n";
        }
        if (header.skill) {
            text += "skill " + std::to_string(header.skill) + "\n";
        }
        if (header.maxLevel) {
            text += "max-level " + std::to_string(header.maxLevel) + "\n";
        }
        if (header.bHasSeed) {
            text += "seed " + std::to_string(header.seed) + "\n";
        }
        if (header.bHasAlwaysRun) {
            text += std::string("always-run ") + (header.bAlwaysRun ? "on" : "off") + "\n";
        }
        if (header.bHasMouseTurnSensitivity) {
            text += "mouse-turn-sensitivity " + formatFloat(header.mouseTurnSensitivity) + "\n";
        }
        if (header.bHasAnalogThreshold) {
            text += "analog-threshold " + formatFloat(header.analogThreshold) + "\n";
        }
        text += "ticks " + std::to_string(recording.ticks.size()) + "\n";

        const TickInput idle;

        for (size_t first = 0; first < recording.ticks.size();) {
            size_t last = first;

            // Extends the run while the next tick equals the first one of the run. If ticks 3, 4
            // and 5 are equal and 6 differs, 'last' stops at 5, the line starts with "3-5" and the
            // next run begins at 6.
            while ((last + 1 < recording.ticks.size()) && (recording.ticks[last + 1] == recording.ticks[first])) {
                last += 1;
            }

            // Idle runs get no line: parse fills the gaps between the ticks named with idle ones.
            if (!(recording.ticks[first] == idle)) {
                text += std::to_string(first);

                if (last != first) {
                    text += '-';
                    text += std::to_string(last);
                }

                text += formatTickInput(recording.ticks[first]) + "\n";
            }

            first = last + 1;
        }

        return text;
    }

    // stop() runs first, so starting a playback drops a recording being made, unwritten, and
    // startRecording ends a playback in the same way. This keeps gbPlaying and gbRecordingOn from
    // being set together.
    void startPlayback(const Recording& recording, const bool bQuitAtEnd) noexcept {
        stop();
        gPlayback = recording;
        gbPlaying = true;
        gbQuitAtEnd = bQuitAtEnd;
        gbAllScreens = recording.header.bStartTitle;
    }

    void appendToPlayback(const TickInput& input) noexcept {
        gPlayback.ticks.push_back(input);
    }

    void setPlaybackFeeder(const PlaybackFeeder pFeeder) noexcept {
        gpPlaybackFeeder = pFeeder;
    }

    void startRecording(const std::string& path, const Header& header) noexcept {
        stop();
        gbRecordingOn = true;
        gRecordPath = path;
        gRecorded.header = header;
        gbAllScreens = header.bStartTitle;
    }

    void closeRecording() noexcept {
        gbTakingTicks = false;
    }

    // Call writeIfWanted before this if the recording is wanted: the ticks, the path and the flag
    // that a recording is on are all cleared here. Settings changed by applySettings are not put
    // back.
    void stop() noexcept {
        gPlayback = Recording{};
        gPlaybackIndex = 0;
        gbPlaying = false;
        gbQuitAtEnd = false;
        gbRecordingOn = false;
        gbTakingTicks = true;
        gbAllScreens = false;
        gRecordPath.clear();
        gRecorded = Recording{};
        gPreviousInput = TickInput{};
        gbTickRecorded = false;
    }

    bool isPlayingBack() noexcept {
        return gbPlaying;
    }

    // Only settings that the header marks as given are changed; the others keep the value of this
    // run.
    void applySettings(const Header& header) noexcept {
        if (header.bHasAlwaysRun) {
            gbAlwaysRun = header.bAlwaysRun;
        }

        if (header.bHasMouseTurnSensitivity) {
            Config::gMouseTurnSensitivity = header.mouseTurnSensitivity;
        }

        if (header.bHasAnalogThreshold) {
            Config::gInputAnalogToDigitalThreshold = header.analogThreshold;
        }
    }

    Header currentSettings() noexcept {
        Header header;
        header.bHasAlwaysRun = true;
        header.bAlwaysRun = gbAlwaysRun;
        header.bHasMouseTurnSensitivity = true;
        header.mouseTurnSensitivity = Config::gMouseTurnSensitivity;
        header.bHasAnalogThreshold = true;
        header.analogThreshold = Config::gInputAnalogToDigitalThreshold;
        return header;
    }

    // Picks the tick's input, keeps it if recording, then passes it to the controls. Each call
    // uses up one tick of a playback, so it must be called once per tick. When it returns false
    // nothing has been recorded or passed on.
    bool beginTick() noexcept {
        TickInput input;

        if (gbPlaying) {
            // The feeder is asked only when the ticks have run out, and the index is tested again
            // below because it may just have added one. If it added none, the playback either ends
            // or, without gbQuitAtEnd, goes on with the idle input made above.
            if ((gPlaybackIndex >= gPlayback.ticks.size()) && gpPlaybackFeeder) {
                gpPlaybackFeeder();
            }

            if (gPlaybackIndex < gPlayback.ticks.size()) {
                input = gPlayback.ticks[gPlaybackIndex];
                gPlaybackIndex += 1;
            } else if (gbQuitAtEnd) {
                return false;
            }
        } else {
            input = getTickInput();
        }

        // The limit is the one parse sets, so a long recording stops growing at a size that can
        // still be loaded. Play itself goes on.
        gbTickRecorded = gbRecordingOn && gbTakingTicks && (gRecorded.ticks.size() < MAX_TICKS);

        if (gbTickRecorded) {
            TickInput recorded = input;
            // Keys are taken out at first and put back by keepKeysReleasedThisTick if their
            // release turns out to matter.
            recorded.numKeys = 0;
            recorded.keys = {};
            gRecorded.ticks.push_back(recorded);

            for (uint32_t i = 0; i < std::min(input.numKeys, MAX_TICK_KEYS); ++i) {
                const uint16_t scancode = input.keys[i];

                // Only the first tick of a press counts: a key already held in the previous tick
                // keeps the index noted when it went down.
                if ((scancode < Input::NUM_KEYBOARD_KEYS) && (!gPreviousInput.isKeyHeld(scancode))) {
                    gKeyPressedAt[scancode] = gRecorded.ticks.size() - 1;
                }
            }
        }

        // gPreviousInput must still hold the last tick's input here, so it is replaced only after
        // this call.
        setTickInput(input, gPreviousInput);
        gPreviousInput = input;
        return true;
    }

    bool beginScreenTick() noexcept {
        // Play begins its own ticks; the map viewer reads the devices
        if ((gCurrentScreen == Screen::PLAY) || (gCurrentScreen == Screen::VIEWER))
            return true;

        // A recording of play alone goes on through the screens that follow its levels, until its game ends
        const bool bAfterALevel = (gCurrentScreen == Screen::INTERMISSION) || (gCurrentScreen == Screen::FINALE);

        // gbTakingTicks starts out true, so without any recording or playback the intermission and
        // the finale come through here as well; beginTick then simply reads the devices.
        if (gbAllScreens || (bAfterALevel && gbTakingTicks))
            return beginTick();

        // The other screens around play: idle while a recording of play alone is played back, else the devices,
        // unrecorded
        const TickInput input = gbPlaying ? TickInput{} : getTickInput();
        // This path leaves gPlaybackIndex alone, so a recording of play alone waits at its next
        // tick while these screens are shown.
        setTickInput(input, gPreviousInput);
        gPreviousInput = input;
        return true;
    }

    // Must run after beginTick in the same tick, as it takes the last recorded tick to be the one
    // in which the keys were let go.
    void keepKeysReleasedThisTick() noexcept {
        if ((!gbTickRecorded) || gRecorded.ticks.empty())
            return;

        const size_t thisTick = gRecorded.ticks.size() - 1;

        for (const uint16_t scancode : getKeysJustReleased()) {
            if (scancode >= Input::NUM_KEYBOARD_KEYS)
                continue;

            // The tick of the release is left out, so that the key is seen to go up there: pressed
            // at tick 40 and let go at 43, it is added to 40, 41 and 42. The min keeps a press
            // index beyond the end of this recording from being used.
            for (size_t tick = std::min(gKeyPressedAt[scancode], thisTick); tick < thisTick; ++tick) {
                gRecorded.ticks[tick].addKey(scancode);
            }
        }
    }

    bool isPlaybackFinished() noexcept {
        // A feeder is asked for more when the next tick begins: until then nothing has ended
        return gbPlaying && gbQuitAtEnd && (!gpPlaybackFeeder) && (gPlaybackIndex >= gPlayback.ticks.size());
    }

    // Writes the file anew in full and keeps the recording in memory, so a later call writes it
    // again with the ticks added since.
    bool writeIfWanted() noexcept {
        if (!gbRecordingOn)
            return true;

        const std::string text = format(gRecorded);
        std::ofstream file(gRecordPath, std::ios::binary | std::ios::trunc);
        file.write(text.data(), (std::streamsize) text.size());
        // Closed before the test because the last data may be written out only now. A failure to
        // open or to write also shows in that one test.
        file.close();

        if (!file) {
            std::printf("Failed to write the recording '%s'!\n", gRecordPath.c_str());
            return false;
        }

        return true;
    }
}
