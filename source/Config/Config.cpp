// SPDX-License-Identifier: GPL-2.0-or-later
#include "Config/Config.h"

#include "Config/ConfigDefaultText.h"
#include "Base/FatalErrors.h"
#include "Base/FileUtils.h"
#include "Base/Finally.h"
#include "Base/IniUtils.h"
#include "Platform/PrefsFolder.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Config {
    // These settings are ready for use once init() or initFromFile() has run: clear() writes the
    // defaults, then the entry handlers overwrite single settings with what the file holds. A
    // setting that the file doesn't mention therefore keeps its default.
    std::string gGameDataCDImagePath;
    bool gbUseGameDataDirectory;
    std::string gGameDataDirectoryPath;

    bool gbFullscreen;
    uint32_t gRenderScale;
    int32_t gOutputResolutionW;
    int32_t gOutputResolutionH;
    bool gbIntegerOutputScaling;
    bool gbAspectCorrectOutputScaling;
    ScaleFilter gScaleFilter;

    bool gbSimulate16BitFramebuffer;
    bool gbDoFakeContrast;
    uint32_t gNumDrawThreads;

    float gInputAnalogToDigitalThreshold;
    bool gbDefaultAlwaysRun;

    // Indexed by scancode. Game and menu actions are kept in separate bit sets, so that one key
    // can carry both, such as 'attack' and 'menu_ok'.
    Controls::GameActionBits gKeyboardGameActions[Input::NUM_KEYBOARD_KEYS];
    Controls::MenuActionBits gKeyboardMenuActions[Input::NUM_KEYBOARD_KEYS];

    float gMouseTurnSensitivity;
    // Index 0 is the X axis of the wheel and index 1 the Y axis, the same order as in
    // gMouseWheelAxisBindings.
    bool gbInvertMouseWheelAxis[Input::NUM_MOUSE_WHEEL_AXES];
    Controls::GameActionBits gMouseGameActions[NUM_MOUSE_BUTTONS];
    Controls::MenuActionBits gMouseMenuActions[NUM_MOUSE_BUTTONS];
    Controls::AxisBits gMouseWheelAxisBindings[Input::NUM_MOUSE_WHEEL_AXES];

    float gGamepadDeadZone;
    float gGamepadTurnSensitivity;
    // The three gamepad arrays are indexed by the numeric value of ControllerInput. Buttons and
    // axes share that numbering, so either kind of input can hold actions as well as axis
    // bindings.
    Controls::GameActionBits gGamepadGameActions[NUM_CONTROLLER_INPUTS];
    Controls::MenuActionBits gGamepadMenuActions[NUM_CONTROLLER_INPUTS];
    Controls::AxisBits gGamepadAxisBindings[NUM_CONTROLLER_INPUTS];

    bool gbAllowDebugCameraUpDownMovement;
    uint32_t gPerfCounterNumFramesToAverage;

    // CHEAT_CONFIG_KEYS holds the addresses of these sequences; a new cheat needs a row there to
    // get its default and to be read from the file.
    CheatKeySequence gCheatKeys_GodMode;
    CheatKeySequence gCheatKeys_NoClip;
    CheatKeySequence gCheatKeys_MapAndThingsRevealToggle;
    CheatKeySequence gCheatKeys_AllWeaponsAndAmmo;
    CheatKeySequence gCheatKeys_AllWeaponsAmmoAndKeys;
    CheatKeySequence gCheatKeys_WarpToMap;
    CheatKeySequence gCheatKeys_ChangeMusic;
    CheatKeySequence gCheatKeys_GrantInvisibility;
    CheatKeySequence gCheatKeys_GrantRadSuit;
    CheatKeySequence gCheatKeys_GrantBeserk;
    CheatKeySequence gCheatKeys_GrantInvulnerability;

    // Kept between tokens so that assign() can reuse the buffer instead of allocating for each
    // name. It is shared state, so two bindings can't be parsed at the same time.
    static std::string gTmpActionStr;    // Scratch for each token of a binding value
    static std::string gIniFilePath;     // For the notices about unreadable values

    // A value that is not a number, or out of its range, keeps the setting as it is, with a notice
    static void printBadValueNotice(const IniUtils::Entry& entry, const char* const pExpected) noexcept {
        std::printf(
            "%s: [%s] %s = '%s' is not %s: the setting keeps its default\n",
            gIniFilePath.c_str(),
            entry.section.c_str(),
            entry.key.c_str(),
            entry.value.c_str(),
            pExpected);
    }

    // An unsigned setting; below 'minValue' becomes 'minValue', above 'maxValue' becomes 'maxValue'
    static void readClampedUint(
        const IniUtils::Entry& entry,
        uint32_t& setting,
        const uint32_t minValue,
        const uint32_t maxValue) noexcept {
        uint32_t value = 0;

        // Text that can't be read as a number leaves the setting alone, whereas a number outside
        // the limits is pulled to the nearer one without a notice. RenderScale = 0 becomes 1 and
        // RenderScale = 5000 becomes 1000.
        if (!entry.tryGetUintValue(value)) {
            printBadValueNotice(entry, "a whole number of 0 or more");
            return;
        }

        setting = (value < minValue) ? minValue : (value > maxValue) ? maxValue : value;
    }

    // A float setting of 'minValue' to 'maxValue'
    static void readFloatInRange(
        const IniUtils::Entry& entry,
        float& setting,
        const float minValue,
        const float maxValue,
        const char* const pExpected) noexcept {
        float value = 0.0f;

        // Unlike the unsigned settings, a float out of range is not clamped: it is rejected with a
        // notice. A DeadZone of 1.5 leaves the value at 0.15 rather than setting it to 1. Both
        // limits themselves are accepted.
        if ((!entry.tryGetFloatValue(value)) || (value < minValue) || (value > maxValue)) {
            printBadValueNotice(entry, pExpected);
            return;
        }

        setting = value;
    }

    static constexpr const char* const CONTROLLER_BTN_NAME_PREFIX = "Button_";
    static constexpr const char* const CONTROLLER_AXIS_NAME_PREFIX = "Axis_";
    static constexpr uint32_t MAX_RENDER_SCALE = 1000;

    // regenerateDefaultConfigFileIfNotPresent joins these texts in array order with nothing in
    // between, so each text has to bring its own line breaks.
    static const char* const DEFAULT_CONFIG_INI_SECTIONS[] = {
        DEFAULT_CONFIG_INI_SECTION_1,  DEFAULT_CONFIG_INI_SECTION_2, DEFAULT_CONFIG_INI_SECTION_3,
        DEFAULT_CONFIG_INI_SECTION_4,  DEFAULT_CONFIG_INI_SECTION_5, DEFAULT_CONFIG_INI_SECTION_6,
        DEFAULT_CONFIG_INI_SECTION_7,  DEFAULT_CONFIG_INI_SECTION_8, DEFAULT_CONFIG_INI_SECTION_9,
        DEFAULT_CONFIG_INI_SECTION_10,
    };

    // One name that may stand in a binding value, with the bit it sets. Each row of the table
    // fills one of the three bit fields and leaves the others 0, so a match can OR all three into
    // its outputs without asking which kind of name it is.
    struct ActionOrAxisName {
        const char* pName;
        Controls::GameActionBits gameAction;
        Controls::MenuActionBits menuAction;
        Controls::AxisBits axis;
    };

    // The names are compared with exact case and have to be unique, as the search stops at the
    // first match. A name missing here is reported as not being an action.
    static const ActionOrAxisName ACTION_AND_AXIS_NAMES[] = {
        { "move_forward", Controls::GameActions::MOVE_FORWARD, 0, 0 },
        { "move_backward", Controls::GameActions::MOVE_BACKWARD, 0, 0 },
        { "turn_left", Controls::GameActions::TURN_LEFT, 0, 0 },
        { "turn_right", Controls::GameActions::TURN_RIGHT, 0, 0 },
        { "strafe_left", Controls::GameActions::STRAFE_LEFT, 0, 0 },
        { "strafe_right", Controls::GameActions::STRAFE_RIGHT, 0, 0 },
        { "attack", Controls::GameActions::ATTACK, 0, 0 },
        { "use", Controls::GameActions::USE, 0, 0 },
        { "options", Controls::GameActions::OPTIONS, 0, 0 },
        { "run", Controls::GameActions::RUN, 0, 0 },
        { "prev_weapon", Controls::GameActions::PREV_WEAPON, 0, 0 },
        { "next_weapon", Controls::GameActions::NEXT_WEAPON, 0, 0 },
        { "pause", Controls::GameActions::PAUSE, 0, 0 },
        { "weapon_1", Controls::GameActions::WEAPON_1, 0, 0 },
        { "weapon_2", Controls::GameActions::WEAPON_2, 0, 0 },
        { "weapon_3", Controls::GameActions::WEAPON_3, 0, 0 },
        { "weapon_4", Controls::GameActions::WEAPON_4, 0, 0 },
        { "weapon_5", Controls::GameActions::WEAPON_5, 0, 0 },
        { "weapon_6", Controls::GameActions::WEAPON_6, 0, 0 },
        { "weapon_7", Controls::GameActions::WEAPON_7, 0, 0 },
        { "automap_toggle", Controls::GameActions::AUTOMAP_TOGGLE, 0, 0 },
        { "automap_free_cam_toggle", Controls::GameActions::AUTOMAP_FREE_CAM_TOGGLE, 0, 0 },
        { "automap_zoom_out", Controls::GameActions::AUTOMAP_ZOOM_OUT, 0, 0 },
        { "automap_zoom_in", Controls::GameActions::AUTOMAP_ZOOM_IN, 0, 0 },
        { "debug_move_camera_up", Controls::GameActions::DEBUG_MOVE_CAMERA_UP, 0, 0 },
        { "debug_move_camera_down", Controls::GameActions::DEBUG_MOVE_CAMERA_DOWN, 0, 0 },
        { "toggle_always_run", Controls::GameActions::TOGGLE_ALWAYS_RUN, 0, 0 },
        { "toggle_performance_counters", Controls::GameActions::TOGGLE_PERFORMANCE_COUNTERS, 0, 0 },
        { "toggle_fullscreen", Controls::GameActions::TOGGLE_FULLSCREEN, 0, 0 },
        { "screenshot", Controls::GameActions::SCREENSHOT, 0, 0 },
        { "menu_up", 0, Controls::MenuActions::UP, 0 },
        { "menu_down", 0, Controls::MenuActions::DOWN, 0 },
        { "menu_left", 0, Controls::MenuActions::LEFT, 0 },
        { "menu_right", 0, Controls::MenuActions::RIGHT, 0 },
        { "menu_ok", 0, Controls::MenuActions::OK, 0 },
        { "menu_back", 0, Controls::MenuActions::BACK, 0 },
        { "turn_left_right", 0, 0, Controls::Axis::TURN_LEFT_RIGHT },
        { "move_forward_backward", 0, 0, Controls::Axis::MOVE_FORWARD_BACK },
        { "strafe_left_right", 0, 0, Controls::Axis::STRAFE_LEFT_RIGHT },
        { "automap_zoom_in_out", 0, 0, Controls::Axis::AUTOMAP_ZOOM_IN_OUT },
        { "menu_up_down", 0, 0, Controls::Axis::MENU_UP_DOWN },
        { "menu_left_right", 0, 0, Controls::Axis::MENU_LEFT_RIGHT },
        { "weapon_next_prev", 0, 0, Controls::Axis::WEAPON_NEXT_PREV },
    };

    // Ties a key of the CheatKeySequences section to the sequence it sets and to the keys used
    // when the file has no such entry. Both clear() and parseCheatKeySequence walk the table, so
    // defaults and file values go through the same conversion.
    struct CheatConfigKey {
        const char* pKey;
        CheatKeySequence* pSequence;
        const char* pDefaultKeys;
    };

    static const CheatConfigKey CHEAT_CONFIG_KEYS[] = {
        { "GodMode", &gCheatKeys_GodMode, "KRWVP" },
        { "NoClip", &gCheatKeys_NoClip, "MOTBAZ" },
        { "MapAndThingsRevealToggle", &gCheatKeys_MapAndThingsRevealToggle, "HUGN" },
        { "AllWeaponsAndAmmo", &gCheatKeys_AllWeaponsAndAmmo, "YEPS" },
        { "AllWeaponsAmmoAndKeys", &gCheatKeys_AllWeaponsAmmoAndKeys, "ZELOT" },
        { "WarpToMap", &gCheatKeys_WarpToMap, "BRAVUN" },
        { "ChangeMusic", &gCheatKeys_ChangeMusic, "TONQE" },
        { "GrantInvisibility", &gCheatKeys_GrantInvisibility, "SEEKWARDI" },
        { "GrantRadSuit", &gCheatKeys_GrantRadSuit, "SEEKWARDR" },
        { "GrantBeserk", &gCheatKeys_GrantBeserk, "SEEKWARDS" },
        { "GrantInvulnerability", &gCheatKeys_GrantInvulnerability, "SEEKWARDV" },
    };

    // SDL keyboard scancodes of the letter and number-row keys
    static constexpr uint8_t SCANCODE_A = 4;
    // The scancodes of the number row run from 1 to 9 and then 0, which is why 0 has its own
    // constant and can't be computed as SCANCODE_1 - 1.
    static constexpr uint8_t SCANCODE_1 = 30;
    static constexpr uint8_t SCANCODE_0 = 39;

    // Changes a to z and nothing else, whatever the locale; digits, punctuation, the terminating 0
    // and bytes outside ASCII come back as they are.
    static char toUpperAscii(const char c) noexcept {
        return ((c >= 'a') && (c <= 'z')) ? (char) (c - 'a' + 'A') : c;
    }

    static bool strsMatchCaseInsensitive(const char* pStr1, const char* pStr2) noexcept {
        while (true) {
            const char c1 = toUpperAscii(*pStr1);
            const char c2 = toUpperAscii(*pStr2);

            // This test comes before the one for the end: if one string is shorter, its 0 differs
            // from the other's character and the loop stops before reading past either end.
            if (c1 != c2)
                return false;

            if (c1 == 0)
                return true;

            ++pStr1;
            ++pStr2;
        }
    }

    // The prefix decides how far to read. A string shorter than the prefix fails at its
    // terminating 0, so callers may skip the length of the prefix after a true result. An empty
    // prefix would match everything.
    static bool strHasPrefixCaseInsensitive(const char* pStr, const char* pPrefix) noexcept {
        for (; *pPrefix != 0; ++pStr, ++pPrefix) {
            if (toUpperAscii(*pStr) != toUpperAscii(*pPrefix))
                return false;
        }

        return true;
    }

    // Turns letters and digits into scancodes, ignoring case and skipping every other character.
    // "a1-0" gives 4, 30, 39 and then zeros. Keys beyond MAX_KEYS are dropped, and a text without
    // letters or digits gives a sequence of zeros.
    static void setCheatKeySequence(CheatKeySequence& sequence, const char* pKeysStr) noexcept {
        uint32_t numKeys = 0;

        for (; (*pKeysStr != 0) && (numKeys < CheatKeySequence::MAX_KEYS); ++pKeysStr) {
            const char c = toUpperAscii(*pKeysStr);

            if ((c >= 'A') && (c <= 'Z')) {
                sequence.keys[numKeys++] = (uint8_t) (SCANCODE_A + (c - 'A'));
            } else if ((c >= '1') && (c <= '9')) {
                sequence.keys[numKeys++] = (uint8_t) (SCANCODE_1 + (c - '1'));
            } else if (c == '0') {
                sequence.keys[numKeys++] = SCANCODE_0;
            }
        }

        // Clears the rest of the array, since a shorter sequence from the file would otherwise
        // keep the last keys of the longer default it replaces.
        for (; numKeys < CheatKeySequence::MAX_KEYS; ++numKeys) {
            sequence.keys[numKeys] = 0;
        }
    }

    // Puts every setting back to its default. It has to run before a file is read: the handlers
    // write over single settings, and without it the values of an earlier read would remain.
    static void clear() noexcept {
        gGameDataCDImagePath = "Zorv3DO.img";
        gbUseGameDataDirectory = false;
        gGameDataDirectoryPath.clear();

        gbFullscreen = true;
        gRenderScale = 1;
        gOutputResolutionW = -1;
        gOutputResolutionH = -1;
        gbIntegerOutputScaling = true;
        gbAspectCorrectOutputScaling = true;
        gScaleFilter = ScaleFilter::SHARP;

        gbSimulate16BitFramebuffer = false;
        gbDoFakeContrast = true;
        gNumDrawThreads = 0;

        gInputAnalogToDigitalThreshold = 0.5f;
        gbDefaultAlwaysRun = false;

        // Bindings have no defaults in code, unlike the cheat sequences below: a key, button or
        // axis stays unbound until an entry of the file names it.
        std::memset(gKeyboardGameActions, 0, sizeof(gKeyboardGameActions));
        std::memset(gKeyboardMenuActions, 0, sizeof(gKeyboardMenuActions));

        gMouseTurnSensitivity = 1.0f;
        gbInvertMouseWheelAxis[0] = false;
        gbInvertMouseWheelAxis[1] = false;
        std::memset(gMouseGameActions, 0, sizeof(gMouseGameActions));
        std::memset(gMouseMenuActions, 0, sizeof(gMouseMenuActions));
        std::memset(gMouseWheelAxisBindings, 0, sizeof(gMouseWheelAxisBindings));

        gGamepadDeadZone = 0.15f;
        gGamepadTurnSensitivity = 1.0f;
        std::memset(gGamepadGameActions, 0, sizeof(gGamepadGameActions));
        std::memset(gGamepadMenuActions, 0, sizeof(gGamepadMenuActions));
        std::memset(gGamepadAxisBindings, 0, sizeof(gGamepadAxisBindings));

        gbAllowDebugCameraUpDownMovement = false;
        gPerfCounterNumFramesToAverage = 15;

        // Goes through the table, so a cheat added there gets its default without a change here.
        for (const CheatConfigKey& cheat : CHEAT_CONFIG_KEYS) {
            setCheatKeySequence(*cheat.pSequence, cheat.pDefaultKeys);
        }
    }

    static void determineIniFilePath(std::string& iniFilePath) noexcept {
        if (!PrefsFolder::getFilePath(CONFIG_FILE_NAME, iniFilePath)) {
            FatalErrors::error("Unable to create or determine the path to the configuration for the game!");
        }
    }

    static void regenerateDefaultConfigFileIfNotPresent(const std::string& iniFilePath) noexcept {
        std::error_code error;

        // Also returns when the check itself fails, so that a file which may exist is not
        // overwritten. The error is read after exists() has set it, which the left-to-right order
        // of || guarantees.
        if (std::filesystem::exists(iniFilePath, error) || error)
            return;

        std::string iniText;

        // The function is noexcept, so an allocation failure that got out would end the program
        // without a message; it is caught here to be reported as out of memory.
        try {
            iniText.reserve(65536);

            for (const char* const pSection : DEFAULT_CONFIG_INI_SECTIONS) {
                iniText += pSection;
            }
        } catch (...) {
            FatalErrors::outOfMemory();
        }

        // Written whole or not at all: a disk that fills up leaves no part of a file to be read as settings
        std::string reason;
        const bool bWritten = FileUtils::replaceFileContents(
            iniFilePath.c_str(), reinterpret_cast<const std::byte*>(iniText.data()), iniText.size(), &reason);

        if (!bWritten) {
            FatalErrors::errorWithFormat(
                "Failed to generate/write the default config file for the game to path '%s'! "
                "Is there write access to this location, or is the disk full? (%s)",
                iniFilePath.c_str(),
                reason.c_str());
        }

        // A line, not a box that waits for a click: the game starts at once with the defaults
        std::printf(
            "No config.ini was found (probably the first start): the default settings were written to '%s'. "
            "Edit it to change the controls, the screen and the game data.\n",
            iniFilePath.c_str());
    }

    // A token of a binding value: OR its action or axis into the outputs; false for a name that is none
    static bool parseSingleActionOrAxisString(
        const std::string& actionStr,
        Controls::GameActionBits& gameActionsOut,
        Controls::MenuActionBits& menuActionsOut,
        Controls::AxisBits& axisBindingsOut) noexcept {
        // Compares with exact case: 'Attack' does not match 'attack'.
        for (const ActionOrAxisName& name : ACTION_AND_AXIS_NAMES) {
            if (actionStr == name.pName) {
                // ORs instead of assigning, because the earlier tokens of the same value have
                // already set their bits.
                gameActionsOut |= name.gameAction;
                menuActionsOut |= name.menuAction;
                axisBindingsOut |= name.axis;
                return true;
            }
        }

        return false;
    }

    // Codes 9 to 13 are tab, line feed, vertical tab, form feed and carriage return. Commas and
    // blanks count alike, so names may be parted by either or by several in a row.
    static bool isActionSeparator(const char c) noexcept {
        return ((c == ',') || (c == ' ') || ((c >= 9) && (c <= 13)));
    }

    // The value of a binding entry; a name that is no action or axis (a typo such as 'atack') binds nothing,
    // with a notice naming the entry
    static void parseActionsAndAxesString(
        const IniUtils::Entry& entry,
        Controls::GameActionBits& gameActionsOut,
        Controls::MenuActionBits& menuActionsOut,
        Controls::AxisBits& axisBindingsOut) noexcept {
        // Starting from 0 makes a binding entry replace what its input had before, not add to it;
        // an entry with an empty value therefore unbinds the input.
        gameActionsOut = 0;
        menuActionsOut = 0;
        axisBindingsOut = 0;

        const std::string& actionsStr = entry.value;
        const size_t length = actionsStr.size();
        size_t pos = 0;

        // For "attack, menu_ok" the first token is characters 0 to 5, the comma and the blank are
        // skipped one by one, and the second token starts at 8. The outputs then hold ATTACK as
        // game action and OK as menu action.
        while (pos < length) {
            if (isActionSeparator(actionsStr[pos])) {
                ++pos;
                continue;
            }

            const size_t tokenStart = pos;

            // Moves at least one character, as the check above has ruled out a separator at pos.
            // That keeps the outer loop advancing even when the token is given up in the catch
            // below.
            while ((pos < length) && (!isActionSeparator(actionsStr[pos]))) {
                ++pos;
            }

            try {
                gTmpActionStr.assign(actionsStr, tokenStart, pos - tokenStart);
            } catch (...) {
                continue;    // A token that cannot be held matches nothing
            }

            if (!parseSingleActionOrAxisString(gTmpActionStr, gameActionsOut, menuActionsOut, axisBindingsOut)) {
                std::printf(
                    "%s: [%s] %s = '%s': '%s' is not an action: it is ignored\n",
                    gIniFilePath.c_str(),
                    entry.section.c_str(),
                    entry.key.c_str(),
                    entry.value.c_str(),
                    gTmpActionStr.c_str());
            }
        }
    }

    // Each key of the KeyboardControls section is taken as the name of a keyboard key, and the
    // scancode found for it picks the array elements to fill.
    static void parseKeyboardKeyActions(const IniUtils::Entry& entry) noexcept {
        const uint16_t scancode = Input::getScancodeFromName(entry.key.c_str());

        // Must come before the arrays are indexed: they have NUM_KEYBOARD_KEYS elements. Scancode
        // 0 is treated as no key, and the entry is dropped without a notice.
        if ((scancode == 0) || (scancode >= Input::NUM_KEYBOARD_KEYS))
            return;

        // A key has no axis bindings, so an axis name such as 'turn_left_right' is recognised,
        // raises no notice and has no effect.
        Controls::AxisBits ignoredAxes = 0;
        parseActionsAndAxesString(entry, gKeyboardGameActions[scancode], gKeyboardMenuActions[scancode], ignoredAxes);
    }

    // Handles the entries of the mouse section that aren't plain settings. The prefix of the key
    // chooses between buttons, which take game and menu actions, and wheel axes, which take axis
    // bindings. Case is ignored, and an unknown button or axis is skipped silently.
    static void parseMouseButtonOrWheelActions(const IniUtils::Entry& entry) noexcept {
        const char* const pKey = entry.key.c_str();

        if (strHasPrefixCaseInsensitive(pKey, "Button_")) {
            // The position in this list is the index into gMouseGameActions and gMouseMenuActions,
            // so the order has to match the numbering of the mouse buttons used with those arrays.
            static const char* const BUTTON_NAMES[NUM_MOUSE_BUTTONS] = {
                "Button_Left", "Button_Middle", "Button_Right", "Button_X1", "Button_X2"
            };

            for (uint8_t buttonIdx = 0; buttonIdx < NUM_MOUSE_BUTTONS; ++buttonIdx) {
                if (strsMatchCaseInsensitive(pKey, BUTTON_NAMES[buttonIdx])) {
                    Controls::AxisBits ignoredAxes = 0;
                    parseActionsAndAxesString(
                        entry, gMouseGameActions[buttonIdx], gMouseMenuActions[buttonIdx], ignoredAxes);
                    return;
                }
            }
        } else if (strHasPrefixCaseInsensitive(pKey, "Axis_")) {
            // Stays -1 for an axis other than X or Y, which keeps an unknown name from being used
            // as an array index.
            int32_t axisIdx = -1;

            if (strsMatchCaseInsensitive(pKey, "Axis_X")) {
                axisIdx = 0;
            } else if (strsMatchCaseInsensitive(pKey, "Axis_Y")) {
                axisIdx = 1;
            }

            if (axisIdx >= 0) {
                // A wheel axis takes no actions: names such as 'next_weapon' are read into these
                // and dropped, while 'weapon_next_prev' is an axis name and gets bound.
                Controls::GameActionBits ignoredGameActions = 0;
                Controls::MenuActionBits ignoredMenuActions = 0;
                parseActionsAndAxesString(
                    entry, ignoredGameActions, ignoredMenuActions, gMouseWheelAxisBindings[axisIdx]);
            }
        }
    }

    // Strips the prefix and looks up the rest, so "Button_A" asks for a button named "A" and
    // "Axis_" names go to the axis lookup. The prefix matters because it alone decides which
    // lookup is used; a key with neither prefix is INVALID.
    static ControllerInput getControllerInputFromName(const char* const pName) noexcept {
        if (strHasPrefixCaseInsensitive(pName, CONTROLLER_BTN_NAME_PREFIX))
            return Input::getControllerButtonFromName(pName + std::strlen(CONTROLLER_BTN_NAME_PREFIX));

        if (strHasPrefixCaseInsensitive(pName, CONTROLLER_AXIS_NAME_PREFIX))
            return Input::getControllerAxisFromName(pName + std::strlen(CONTROLLER_AXIS_NAME_PREFIX));

        return ControllerInput::INVALID;
    }

    static void parseControllerInputActions(const IniUtils::Entry& entry) noexcept {
        const ControllerInput input = getControllerInputFromName(entry.key.c_str());

        // INVALID must not reach the arrays below as an index; entries with unknown input names
        // end here without a notice.
        if (input == ControllerInput::INVALID)
            return;

        const uint8_t inputIdx = (uint8_t) input;
        // All three outputs are real ones here, unlike for keys and mouse buttons: a gamepad
        // button may carry an axis binding and an axis may carry actions.
        parseActionsAndAxesString(
            entry, gGamepadGameActions[inputIdx], gGamepadMenuActions[inputIdx], gGamepadAxisBindings[inputIdx]);
    }

    static void parseCheatKeySequence(const IniUtils::Entry& entry) noexcept {
        for (const CheatConfigKey& cheat : CHEAT_CONFIG_KEYS) {
            // The key has to match in exact case, while the case of the value doesn't matter. An
            // unknown key changes nothing, and a known one replaces the whole default sequence.
            if (entry.key == cheat.pKey) {
                setCheatKeySequence(*cheat.pSequence, entry.value.c_str());
                return;
            }
        }
    }

    static void handleGameDataEntry(const IniUtils::Entry& entry) noexcept {
        // Copying a path may need memory, and an exception must not leave a noexcept function, so
        // a failure is reported as fatal here.
        try {
            if (entry.key == "CDImagePath") {
                gGameDataCDImagePath = entry.value;
            } else if (entry.key == "UseDataDirectory") {
                gbUseGameDataDirectory = entry.getBoolValue(gbUseGameDataDirectory);
            } else if (entry.key == "DataDirectoryPath") {
                gGameDataDirectoryPath = entry.value;
            }
        } catch (...) {
            FatalErrors::outOfMemory();
        }
    }

    static void handleVideoEntry(const IniUtils::Entry& entry) noexcept {
        if (entry.key == "Fullscreen") {
            gbFullscreen = entry.getBoolValue(gbFullscreen);
        } else if (entry.key == "RenderScale") {
            readClampedUint(entry, gRenderScale, 1, MAX_RENDER_SCALE);
        } else if (entry.key == "OutputResolutionW") {
            gOutputResolutionW = entry.getIntValue(gOutputResolutionW);
        } else if (entry.key == "OutputResolutionH") {
            gOutputResolutionH = entry.getIntValue(gOutputResolutionH);
        } else if (entry.key == "IntegerOutputScaling") {
            gbIntegerOutputScaling = entry.getBoolValue(gbIntegerOutputScaling);
        } else if (entry.key == "AspectCorrectOutputScaling") {
            gbAspectCorrectOutputScaling = entry.getBoolValue(gbAspectCorrectOutputScaling);
        } else if (entry.key == "ScaleFilter") {
            // The filter name may be written in any case, though the key itself may not. Another
            // name leaves the filter as it was, with a notice.
            if (strsMatchCaseInsensitive(entry.value.c_str(), "nearest")) {
                gScaleFilter = ScaleFilter::NEAREST;
            } else if (strsMatchCaseInsensitive(entry.value.c_str(), "sharp")) {
                gScaleFilter = ScaleFilter::SHARP;
            } else {
                printBadValueNotice(entry, "'nearest' or 'sharp'");
            }
        }
    }

    // Called by the INI parser with an entry; the section picks the group and the key picks the
    // setting, both in exact case. Values go straight into the globals. Sections that match no
    // branch are ignored without a notice, so a misspelt section name loses its entries silently.
    static void handleConfigEntry(const IniUtils::Entry& entry) noexcept {
        const std::string& section = entry.section;
        const std::string& key = entry.key;

        if (section == "GameData") {
            handleGameDataEntry(entry);
        } else if (section == "Video") {
            handleVideoEntry(entry);
        } else if (section == "Graphics") {
            if (key == "Simulate16BitFramebuffer") {
                gbSimulate16BitFramebuffer = entry.getBoolValue(gbSimulate16BitFramebuffer);
            } else if (key == "DoFakeContrast") {
                gbDoFakeContrast = entry.getBoolValue(gbDoFakeContrast);
            } else if (key == "DrawThreads") {
                // The lower limit is 0 here, not 1, as 0 is the default and has to remain a value
                // that the file can set.
                readClampedUint(entry, gNumDrawThreads, 0, MAX_DRAW_THREADS);
            }
        } else if (section == "InputGeneral") {
            if (key == "AnalogToDigitalThreshold") {
                readFloatInRange(entry, gInputAnalogToDigitalThreshold, 0.0f, 1.0f, "a number from 0 to 1");
            } else if (key == "DefaultAlwaysRun") {
                gbDefaultAlwaysRun = entry.getBoolValue(gbDefaultAlwaysRun);
            }
        } else if (section == "KeyboardControls") {
            parseKeyboardKeyActions(entry);
        } else if (section == "MouseControls") {
            // The plain settings of the section are tested first; whatever is left is taken as the
            // name of a button or wheel axis. A new setting needs its branch before the final
            // else, or it would be handled as a binding.
            if (key == "TurnSensitivity") {
                readFloatInRange(entry, gMouseTurnSensitivity, 0.0f, FLT_MAX, "a number of 0 or more");
            } else if (key == "InvertMWheelXAxis") {
                gbInvertMouseWheelAxis[0] = entry.getBoolValue(gbInvertMouseWheelAxis[0]);
            } else if (key == "InvertMWheelYAxis") {
                gbInvertMouseWheelAxis[1] = entry.getBoolValue(gbInvertMouseWheelAxis[1]);
            } else {
                parseMouseButtonOrWheelActions(entry);
            }
        } else if (section == "GameControllerControls") {
            if (key == "DeadZone") {
                readFloatInRange(entry, gGamepadDeadZone, 0.0f, 1.0f, "a number from 0 to 1");
            } else if (key == "TurnSensitivity") {
                readFloatInRange(entry, gGamepadTurnSensitivity, 0.0f, FLT_MAX, "a number of 0 or more");
            } else {
                parseControllerInputActions(entry);
            }
        } else if (section == "Debug") {
            if (key == "AllowCameraUpDownMovement") {
                gbAllowDebugCameraUpDownMovement = entry.getBoolValue(gbAllowDebugCameraUpDownMovement);
            } else if (key == "PerfCounterNumFramesToAverage") {
                // The lower limit turns 0 into 1; the upper one is the largest value of the type,
                // so it cuts nothing off.
                readClampedUint(entry, gPerfCounterNumFramesToAverage, 1, UINT32_MAX);
            }
        } else if (section == "CheatKeySequences") {
            parseCheatKeySequence(entry);
        }
    }

    // Reads the settings of the file over the current values; false with the reason when it cannot be read
    static bool readFile(const char* const pIniFilePath, std::string* const pReasonOut = nullptr) noexcept {
        std::byte* pFileData = nullptr;
        size_t fileSize = 0;

        // Returns before the clean-up below is set up and before any setting has changed, so after
        // a failure the caller still has the values it had before.
        if (!FileUtils::getContentsOfFile(pIniFilePath, pFileData, fileSize, 0, std::byte(0), pReasonOut))
            return false;

        // Frees the buffer on leaving the function. It has to stay alive until the parser is done,
        // since the parser works directly on this memory.
        auto freeFileData = finally([&]() noexcept { delete[] pFileData; });

        try {
            // Set before parsing because the notices of the handlers print this path. If it can't
            // be copied, the settings are still read and the notices merely lack the path.
            gIniFilePath = pIniFilePath;
        } catch (...) {
            gIniFilePath.clear();
        }

        IniUtils::parseIniFromString(reinterpret_cast<const char*>(pFileData), fileSize, handleConfigEntry);
        return true;
    }

    // An error, such as a missing file, counts as not empty, so that the caller goes on to
    // readFile and the failure shows up there.
    static bool isEmptyFile(const std::string& filePath) noexcept {
        std::error_code error;
        const uintmax_t size = std::filesystem::file_size(filePath, error);
        return ((!error) && (size == 0));
    }

    // The order matters: defaults first, then the path, then the default file if there is none,
    // and reading last. On a first start the file just written is thus read back in the same way
    // as one edited by the user.
    void init() noexcept {
        clear();

        std::string iniFilePath;
        determineIniFilePath(iniFilePath);
        regenerateDefaultConfigFileIfNotPresent(iniFilePath);

        // An emptied file is a file without settings: every default applies
        if (isEmptyFile(iniFilePath))
            return;

        std::string reason;

        if (!readFile(iniFilePath.c_str(), &reason)) {
            FatalErrors::errorWithFormat(
                "Failed to read the game config file at path '%s'! (%s)", iniFilePath.c_str(), reason.c_str());
        }
    }

    // Takes its settings from the given file instead of the one in the preferences folder. It
    // creates no file, and a file that can't be read is no fatal error here: the result is dropped
    // and the defaults stay. The path must not be null, as it is turned into a std::string.
    void initFromFile(const char* const pIniFilePath) noexcept {
        clear();

        if (!isEmptyFile(pIniFilePath)) {
            readFile(pIniFilePath);
        }
    }

    // clear() on a string keeps its buffer, so shrink_to_fit() follows to ask for the memory back.
    // The other settings keep their values, but both game data paths are empty afterwards until
    // the next init.
    void shutdown() noexcept {
        gTmpActionStr.clear();
        gTmpActionStr.shrink_to_fit();
        gGameDataCDImagePath.clear();
        gGameDataCDImagePath.shrink_to_fit();
        gGameDataDirectoryPath.clear();
        gGameDataDirectoryPath.shrink_to_fit();
    }
}
