// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Config/Controls.h"
#include "Base/ControllerInput.h"
#include "Platform/Input.h"
#include "Base/MouseButton.h"

#include <cstdint>
#include <string>

// Settings read once at start-up from config.ini (written with commented
// defaults when missing); the rest of the program reads these variables
// directly. Unreadable values keep their defaults, unknown keys are ignored.
namespace Config {
    // A cheat's keys as SDL keyboard scancodes; entries after the last key are 0
    struct CheatKeySequence {
        static constexpr uint32_t MAX_KEYS = 16;
        uint8_t keys[MAX_KEYS];
    };

    constexpr const char* CONFIG_FILE_NAME = "config.ini";

    extern std::string gGameDataCDImagePath;
    extern bool gbUseGameDataDirectory;
    extern std::string gGameDataDirectoryPath;

    extern bool gbFullscreen;
    extern uint32_t gRenderScale;
    extern int32_t gOutputResolutionW;
    extern int32_t gOutputResolutionH;
    extern bool gbIntegerOutputScaling;
    extern bool gbAspectCorrectOutputScaling;

    // How the frame is scaled to the window: nearest-pixel, or nearest-pixel to the largest whole factor and
    // then a linear step, so that every game pixel covers the same screen area
    enum class ScaleFilter : uint8_t {
        NEAREST,
        SHARP,
    };

    extern ScaleFilter gScaleFilter;

    extern bool gbSimulate16BitFramebuffer;
    extern bool gbDoFakeContrast;

    // Threads that draw the 3D view: 0 = as many as pay at the render scale, 1 = the main thread alone
    constexpr uint32_t MAX_DRAW_THREADS = 64;
    extern uint32_t gNumDrawThreads;

    extern float gInputAnalogToDigitalThreshold;
    extern bool gbDefaultAlwaysRun;

    // Indexed by SDL scancode
    extern Controls::GameActionBits gKeyboardGameActions[Input::NUM_KEYBOARD_KEYS];
    extern Controls::MenuActionBits gKeyboardMenuActions[Input::NUM_KEYBOARD_KEYS];

    extern float gMouseTurnSensitivity;
    extern bool gbInvertMouseWheelAxis[Input::NUM_MOUSE_WHEEL_AXES];
    extern Controls::GameActionBits gMouseGameActions[NUM_MOUSE_BUTTONS];    // Indexed by MouseButton
    extern Controls::MenuActionBits gMouseMenuActions[NUM_MOUSE_BUTTONS];
    extern Controls::AxisBits gMouseWheelAxisBindings[Input::NUM_MOUSE_WHEEL_AXES];

    extern float gGamepadDeadZone;
    extern float gGamepadTurnSensitivity;
    extern Controls::GameActionBits gGamepadGameActions[NUM_CONTROLLER_INPUTS];    // Indexed by ControllerInput
    extern Controls::MenuActionBits gGamepadMenuActions[NUM_CONTROLLER_INPUTS];
    extern Controls::AxisBits gGamepadAxisBindings[NUM_CONTROLLER_INPUTS];

    extern bool gbAllowDebugCameraUpDownMovement;
    extern uint32_t gPerfCounterNumFramesToAverage;

    extern CheatKeySequence gCheatKeys_GodMode;
    extern CheatKeySequence gCheatKeys_NoClip;
    extern CheatKeySequence gCheatKeys_MapAndThingsRevealToggle;
    extern CheatKeySequence gCheatKeys_AllWeaponsAndAmmo;
    extern CheatKeySequence gCheatKeys_AllWeaponsAmmoAndKeys;
    extern CheatKeySequence gCheatKeys_WarpToMap;
    extern CheatKeySequence gCheatKeys_ChangeMusic;
    extern CheatKeySequence gCheatKeys_GrantInvisibility;
    extern CheatKeySequence gCheatKeys_GrantRadSuit;
    extern CheatKeySequence gCheatKeys_GrantBeserk;
    extern CheatKeySequence gCheatKeys_GrantInvulnerability;

    // Assigns the defaults, writes the default file when there is none (and
    // tells the user where), then reads the file. Fatal if the file can be
    // neither written nor read.
    void init() noexcept;

    // Assigns the defaults, then reads the settings of the given file when it exists; no default file is
    // written and nothing is fatal (a file that cannot be read leaves the defaults)
    void initFromFile(const char* pIniFilePath) noexcept;

    void shutdown() noexcept;
}
