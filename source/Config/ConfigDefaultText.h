// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The ten parts of the default config.ini, written one after the other
namespace Config {
    extern const char* const DEFAULT_CONFIG_INI_SECTION_1;     // Title and how to regenerate the file
    extern const char* const DEFAULT_CONFIG_INI_SECTION_2;     // [GameData]
    extern const char* const DEFAULT_CONFIG_INI_SECTION_3;     // [Video]
    extern const char* const DEFAULT_CONFIG_INI_SECTION_4;     // [Graphics]
    extern const char* const DEFAULT_CONFIG_INI_SECTION_5;     // [InputGeneral]
    extern const char* const DEFAULT_CONFIG_INI_SECTION_6;     // [KeyboardControls]
    extern const char* const DEFAULT_CONFIG_INI_SECTION_7;     // [MouseControls]
    extern const char* const DEFAULT_CONFIG_INI_SECTION_8;     // [GameControllerControls]
    extern const char* const DEFAULT_CONFIG_INI_SECTION_9;     // [Debug] and [CheatKeySequences]
    extern const char* const DEFAULT_CONFIG_INI_SECTION_10;    // Appendix: the keyboard key names
}
