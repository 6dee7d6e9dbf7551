// SPDX-License-Identifier: GPL-2.0-or-later
#include "Config/ConfigDefaultText.h"

// The default config.ini, written when the file is missing. The text is the
// concatenation of the ten sections, in order, with nothing in between.
namespace Config {
    // Holds the text of a settings file as ten raw string literals, later parsed like any
    // hand-edited file. Keys sit below their bracketed header, with notes for the user above them,
    // and the first nine literals end in a blank line, so the next one starts on a line of its
    // own. Raw literals keep backslashes as typed, so '\[' reaches the file unchanged, and the
    // text may hold anything but the closing )INI" mark. The extern declarations in the included
    // header give these const pointers external linkage; without them each would be private to
    // this source file.
    const char* const DEFAULT_CONFIG_INI_SECTION_1 = R"INI(# === Ostrel Zorv config file ===
#
# Settings for the game: where the game data is, video output, controls and cheats.
# Delete this file and restart the game to regenerate it with the default settings.
# Lines starting with '#' or ';' are comments. Keys that contain '[', ']' or '=' are written
# with a backslash in front of those characters, for example '\[' and '\='.

)INI";

    // UseDataDirectory picks between the two paths: at 0 the CD image is the source and
    // DataDirectoryPath plays no part. The folder path is a pattern whose parts in angle brackets
    // have to be filled in before the switch is set to 1. It also depends on the raw literal,
    // since in an ordinary string the '\U' of 'C:\Users' would start a universal character name
    // and fail to compile. Config.h has init() assign the defaults before it reads the file, so a
    // value changed here alone reaches newly written files, while a file that lacks the key keeps
    // the assigned default.
    const char* const DEFAULT_CONFIG_INI_SECTION_2 =
        R"INI(####################################################################################################
[GameData]
####################################################################################################

#---------------------------------------------------------------------------------------------------
# Path of the game's 3DO CD image, relative to the current working directory or absolute.
# The image is expected in Mode 1 format with 2352 bytes per sector ('raw' sectors);
# Mode 2 images with 2352 bytes per sector are also accepted.
# On platforms that start programs in their own folder, placing the image beside the game's
# program is enough.
#---------------------------------------------------------------------------------------------------
CDImagePath = Zorv3DO.img

#---------------------------------------------------------------------------------------------------
# Alternative data source: with 'UseDataDirectory = 1' the game reads its files from the folder
# 'DataDirectoryPath', which holds the files extracted from the game's disc image, instead of
# reading them from the CD image above.
#---------------------------------------------------------------------------------------------------
UseDataDirectory = 0
DataDirectoryPath = C:\Users\<MY_NAME>\<WHATEVER>\Zorv3DO_DiscExtracted

)INI";

    // The scaling keys work together. Take RenderScale 1, an image of 320x200, on a 1920x1080
    // output: the width allows a factor of 6 and the height 5.4. With IntegerOutputScaling = 1 the
    // factor drops to 5, giving 1600x1000 and leaving 320 columns and 80 rows black. With 0 and
    // the aspect ratio kept it is 5.4, giving 1728x1080; 'sharp' then goes to 1600x1000 by
    // nearest-pixel and smooths the remaining step of 1.08. With the aspect ratio free, the image
    // may fill all of 1920x1080. The words 'nearest' and 'sharp' correspond to the two values of
    // the ScaleFilter enum in Config.h.
    const char* const DEFAULT_CONFIG_INI_SECTION_3 =
        R"INI(####################################################################################################
[Video]
####################################################################################################

#---------------------------------------------------------------------------------------------------
# 1 = start the game in full screen, 0 = start it in a window. Alt+Enter (and the action
# 'toggle_fullscreen') switches between the two while the game runs.
#---------------------------------------------------------------------------------------------------
Fullscreen = 1

#---------------------------------------------------------------------------------------------------
# The internal resolution the game renders at, as a whole multiple of 320x200:
# 1 = 320x200, 2 = 640x400, 3 = 960x600, 4 = 1280x800, 5 = 1600x1000, 6 = 1920x1200,
# 7 = 2240x1400 and so on. Higher values cost much more processor time.
# 2 is recommended.
#---------------------------------------------------------------------------------------------------
RenderScale = 1

#---------------------------------------------------------------------------------------------------
# The window size in windowed mode, or the screen mode in full screen.
# 0 or less means automatic: the desktop resolution in full screen, and the largest window
# possible in windowed mode.
#---------------------------------------------------------------------------------------------------
OutputResolutionW = -1
OutputResolutionH = -1

#---------------------------------------------------------------------------------------------------
# 1 = scale the rendered image to the output only by whole-number factors, filling the rest
# with black. 0 = allow any scale factor. An image larger than the output is scaled down to fit.
#---------------------------------------------------------------------------------------------------
IntegerOutputScaling = 0

#---------------------------------------------------------------------------------------------------
# How the image is scaled to the output: 'nearest' = nearest-pixel; 'sharp' = nearest-pixel up to
# the largest whole-number factor, then a smooth step for the rest, so that every pixel of the
# game covers the same area of the screen at any factor. The two are the same at whole factors.
#---------------------------------------------------------------------------------------------------
ScaleFilter = sharp

#---------------------------------------------------------------------------------------------------
# 1 = keep the 1.6 (320x200) aspect ratio of the rendered image when scaling it to the output.
# 0 = the image may be stretched to fill the output.
#---------------------------------------------------------------------------------------------------
AspectCorrectOutputScaling = 1

)INI";

    // RGB555 leaves five bits, or 32 levels, for each colour channel, against 256 levels in 8-bit
    // colour, so smooth gradients show steps when Simulate16BitFramebuffer is 1. DoFakeContrast
    // starts at 1, so its note tells what setting 0 takes away. DrawThreads has two special
    // values: 0 leaves the choice to the program and 1 keeps the drawing on the main thread, while
    // a larger number asks for that many; MAX_DRAW_THREADS in Config.h is 64. The note repeats the
    // rule for the automatic choice, such as 2 threads at RenderScale 1, so it has to be reworded
    // whenever that rule changes.
    const char* const DEFAULT_CONFIG_INI_SECTION_4 =
        R"INI(####################################################################################################
[Graphics]
####################################################################################################

#---------------------------------------------------------------------------------------------------
# 1 = reduce the output to the 16-bit RGB555 colour precision of the console.
#---------------------------------------------------------------------------------------------------
Simulate16BitFramebuffer = 0

#---------------------------------------------------------------------------------------------------
# 0 = switch off the darkening of walls by their orientation ('fake contrast').
#---------------------------------------------------------------------------------------------------
DoFakeContrast = 1

#---------------------------------------------------------------------------------------------------
# Number of threads that draw the 3D view, each taking bands of the view's columns.
# 0 = as many as pay at the render scale: about one per step of RenderScale (2 at RenderScale 1),
# never more than the processors the game may run on; 1 = draw on the game's main thread alone.
# More threads make high render scales affordable; the picture is the same whatever the number.
#---------------------------------------------------------------------------------------------------
DrawThreads = 0

)INI";

    // Both values are used by Controls. DefaultAlwaysRun seeds gbAlwaysRun in Controls::init(), so
    // it decides the state at the start and has no say after a toggle. The threshold is compared
    // inclusively on both sides when menu movement is gathered: at 0.5, a stick at 0.5 gives 1,
    // one at -0.5 gives -1 and one at 0.49 gives 0. The upper end of the range matters for keys as
    // well, because a held menu direction counts as a full 1.0 in the same sum; with a threshold
    // of 1.5 that key alone would give no movement.
    const char* const DEFAULT_CONFIG_INI_SECTION_5 =
        R"INI(####################################################################################################
[InputGeneral]
####################################################################################################

#---------------------------------------------------------------------------------------------------
# 1 = always run, from the start of the game. It can be toggled in game ('toggle_always_run').
#---------------------------------------------------------------------------------------------------
DefaultAlwaysRun = 0

#---------------------------------------------------------------------------------------------------
# In the range 0 to 1: how far an analog input (a stick or a trigger) must move to count as
# pressed when it is used as a button, or bound to an action that is on or off.
#---------------------------------------------------------------------------------------------------
AnalogToDigitalThreshold = 0.5

)INI";

    // A line may name a game and a menu action together, since Controls keeps the two in separate
    // bit sets: Up means move_forward in play and menu_up in menus. Several keys may share an
    // action, as both Ctrl keys do, because the bindings of held keys are ORed. The keys '[', ']'
    // and '=' need a backslash, as those characters otherwise mark a header or split key from
    // value; a comma separates actions only on the right, so as a key it stands bare. The action
    // list is repeated for mouse and controller, so a new action goes into all three sections.
    const char* const DEFAULT_CONFIG_INI_SECTION_6 =
        R"INI(####################################################################################################
[KeyboardControls]
####################################################################################################

#---------------------------------------------------------------------------------------------------
# Keyboard bindings: one line per key, the key's name on the left and its actions on the right.
# The names of the keys available are listed in the appendix at the end of this file.
# Each binding is a comma or blank separated list of actions; leave it empty to bind nothing.
# Game actions:
#     move_forward, move_backward, turn_left, turn_right, strafe_left, strafe_right,
#     attack, use, run, options, pause, prev_weapon, next_weapon, weapon_1 ... weapon_7,
#     automap_toggle, automap_free_cam_toggle, automap_zoom_in, automap_zoom_out,
#     toggle_always_run, toggle_performance_counters, toggle_fullscreen, screenshot,
#     debug_move_camera_up, debug_move_camera_down
# Menu actions:
#     menu_up, menu_down, menu_left, menu_right, menu_ok, menu_back
#---------------------------------------------------------------------------------------------------
Up              = move_forward, menu_up
Down            = move_backward, menu_down
Left            = turn_left, menu_left
Right           = turn_right, menu_right
A               = strafe_left, menu_left
D               = strafe_right, menu_right
W               = move_forward, menu_up
S               = move_backward, menu_down
Left Ctrl       = attack
Right Ctrl      = attack
Space           = use, menu_ok
Return          = use, menu_ok
E               = use
Escape          = options, menu_back
Backspace       = options, menu_back
Left Shift      = run
Right Shift     = run
\[              = prev_weapon
\]              = next_weapon
,               = prev_weapon
.               = next_weapon
Pause           = pause
1               = weapon_1
2               = weapon_2
3               = weapon_3
4               = weapon_4
5               = weapon_5
6               = weapon_6
7               = weapon_7
Tab             = automap_toggle
M               = automap_toggle
F               = automap_free_cam_toggle
X               = automap_free_cam_toggle
-               = automap_zoom_out
\=              = automap_zoom_in
Keypad -        = automap_zoom_out
Keypad +        = automap_zoom_in
PageUp          = debug_move_camera_up
PageDown        = debug_move_camera_down
R               = toggle_always_run
F9              = toggle_performance_counters
F11             = toggle_fullscreen
F12             = screenshot

)INI";

    // Mouse travel has no binding line: Controls hands on the horizontal movement apart from the
    // axes, and TurnSensitivity here is meant for that movement. The controller section has a key
    // of the same name, so only the bracketed header tells the two apart and each must stay below
    // its own. Wheel movement is added to the bound axis after any inversion: with
    // InvertMWheelYAxis = 1, a movement of 1 adds -1 to weapon_next_prev. Lines with nothing on
    // the right, such as Button_Middle, bind nothing but still serve the user, because the note
    // promises that the names available are listed below it.
    const char* const DEFAULT_CONFIG_INI_SECTION_7 =
        R"INI(####################################################################################################
[MouseControls]
####################################################################################################

#---------------------------------------------------------------------------------------------------
# Turning sensitivity of the mouse. Only the horizontal movement of the mouse is used,
# and always for turning.
#---------------------------------------------------------------------------------------------------
TurnSensitivity = 1.0

#---------------------------------------------------------------------------------------------------
# 1 = invert the horizontal (X) or vertical (Y) axis of the mouse wheel.
#---------------------------------------------------------------------------------------------------
InvertMWheelXAxis = 0
InvertMWheelYAxis = 0

#---------------------------------------------------------------------------------------------------
# Mouse bindings: all the mouse buttons and wheel axes available are listed below.
# Buttons take game and menu actions; the wheel axes (Axis_X, Axis_Y) take axes only.
# Each binding is a comma or blank separated list of actions; leave it empty to bind nothing.
# Game actions:
#     move_forward, move_backward, turn_left, turn_right, strafe_left, strafe_right,
#     attack, use, run, options, pause, prev_weapon, next_weapon, weapon_1 ... weapon_7,
#     automap_toggle, automap_free_cam_toggle, automap_zoom_in, automap_zoom_out,
#     toggle_always_run, toggle_performance_counters, toggle_fullscreen, screenshot,
#     debug_move_camera_up, debug_move_camera_down
# Menu actions:
#     menu_up, menu_down, menu_left, menu_right, menu_ok, menu_back
# Axes (for analog inputs only):
#     turn_left_right, move_forward_backward, strafe_left_right, automap_zoom_in_out,
#     menu_up_down, menu_left_right, weapon_next_prev
#---------------------------------------------------------------------------------------------------
Button_Left     = attack, menu_ok
Button_Right    = use
Button_Middle   = 
Button_X1       = 
Button_X2       = 
Axis_X          = 
Axis_Y          = weapon_next_prev

)INI";

    // A stick or trigger can act in two ways. Bound to an axis such as turn_left_right, its value
    // counts in proportion; bound to an action such as attack, it is on or off by
    // AnalogToDigitalThreshold. With DeadZone = 0.125 a stick reading of 0.1 is dropped, while 0.2
    // counts. Both sticks carry the menu axes and Controls adds them up, so 0.3 on each gives 0.6
    // and passes a threshold of 0.5 that neither reaches alone. In play the D-pad turns where the
    // left stick strafes, though both move left and right in menus.
    const char* const DEFAULT_CONFIG_INI_SECTION_8 =
        R"INI(####################################################################################################
[GameControllerControls]
####################################################################################################

#---------------------------------------------------------------------------------------------------
# In the range 0 to 1: stick movements smaller than this fraction of the full range are
# discarded, so a stick at rest does not drift.
#---------------------------------------------------------------------------------------------------
DeadZone = 0.125

#---------------------------------------------------------------------------------------------------
# A multiplier for the speed of turning with the game controller.
#---------------------------------------------------------------------------------------------------
TurnSensitivity = 1.0

#---------------------------------------------------------------------------------------------------
# Game controller bindings: all the buttons and axes available are listed below.
# Buttons and axes take game and menu actions; axes also take the analog axes. An axis bound
# to an action counts as pressed when it moves beyond 'AnalogToDigitalThreshold'.
# Each binding is a comma or blank separated list of actions; leave it empty to bind nothing.
# Game actions:
#     move_forward, move_backward, turn_left, turn_right, strafe_left, strafe_right,
#     attack, use, run, options, pause, prev_weapon, next_weapon, weapon_1 ... weapon_7,
#     automap_toggle, automap_free_cam_toggle, automap_zoom_in, automap_zoom_out,
#     toggle_always_run, toggle_performance_counters, toggle_fullscreen, screenshot,
#     debug_move_camera_up, debug_move_camera_down
# Menu actions:
#     menu_up, menu_down, menu_left, menu_right, menu_ok, menu_back
# Axes (for analog inputs only):
#     turn_left_right, move_forward_backward, strafe_left_right, automap_zoom_in_out,
#     menu_up_down, menu_left_right, weapon_next_prev
#---------------------------------------------------------------------------------------------------
Button_A                = use, menu_ok
Button_B                = menu_back
Button_X                = automap_free_cam_toggle
Button_Y                = automap_toggle
Button_Back             = options
Button_Guide            = 
Button_Start            = pause
Button_LeftStick        = 
Button_Rightstick       = toggle_always_run
Button_Leftshoulder     = prev_weapon
Button_Rightshoulder    = next_weapon
Button_DpUp             = move_forward, menu_up
Button_DpDown           = move_backward, menu_down
Button_DpLeft           = turn_left, menu_left
Button_DpRight          = turn_right, menu_right
Axis_LeftX              = strafe_left_right, menu_left_right
Axis_LeftY              = move_forward_backward, menu_up_down
Axis_RightX             = turn_left_right, menu_left_right
Axis_RightY             = automap_zoom_in_out, menu_up_down
Axis_LeftTrigger        = run
Axis_RightTrigger       = attack
Button_Misc1            = screenshot
Button_Touchpad         = screenshot

)INI";

    // Two bracketed sections share this literal. A cheat is kept as a CheatKeySequence of 16
    // scancodes with 0 after the last key: KRWVP fills 5 entries and leaves 11 at 0, while a
    // sequence of 16 characters has no 0 behind it, so code that walks one must also stop at
    // MAX_KEYS. The four cheats typed with SEEKWARD differ in their ninth letter alone. WarpToMap
    // and ChangeMusic list just the letters; the two digits typed after them, as 05 in BRAVUN05,
    // are an argument and not part of the setting.
    const char* const DEFAULT_CONFIG_INI_SECTION_9 =
        R"INI(####################################################################################################
[Debug]
####################################################################################################

#---------------------------------------------------------------------------------------------------
# 1 = let the camera move up and down with the 'debug_move_camera_up' and
# 'debug_move_camera_down' actions.
#---------------------------------------------------------------------------------------------------
AllowCameraUpDownMovement = 0

#---------------------------------------------------------------------------------------------------
# The number of frames over which the performance counter ('toggle_performance_counters') is averaged.
#---------------------------------------------------------------------------------------------------
PerfCounterNumFramesToAverage = 15

####################################################################################################
[CheatKeySequences]
####################################################################################################

#---------------------------------------------------------------------------------------------------
# Key sequences typed during play to activate cheats. At most 16 characters; more are ignored.
# Only the letters A to Z and the digits 0 to 9 can be used; leave a sequence empty to disable it.
# The warp and music cheats are followed by two digits: for example 'BRAVUN05' warps to map 5
# and 'TONQE12' plays the music of map 12; 'TONQE00' plays an extra music track.
#---------------------------------------------------------------------------------------------------
GodMode                     = KRWVP
NoClip                      = MOTBAZ
MapAndThingsRevealToggle    = HUGN
AllWeaponsAndAmmo           = YEPS
AllWeaponsAmmoAndKeys       = ZELOT
WarpToMap                   = BRAVUN
ChangeMusic                 = TONQE
GrantInvisibility           = SEEKWARDI
GrantRadSuit                = SEEKWARDR
GrantBeserk                 = SEEKWARDS
GrantInvulnerability        = SEEKWARDV

)INI";

    // Each line with text starts with '#', so nothing here is parsed and an edit changes only what
    // the user can look up. The title is a plain comment and opens no section: a setting added
    // below it would still belong to [CheatKeySequences], the last header before it. The names are
    // for the left side of lines in [KeyboardControls], where 'A-Z' and '0-9' stand for 26 and 10
    // separate keys. They are shown bare, so '=' is bound as '\=' and 'Keypad =' as 'Keypad \='. A
    // misspelt name here misleads the user, since unknown keys are ignored.
    const char* const DEFAULT_CONFIG_INI_SECTION_10 =
        R"INI(####################################################################################################
# Appendix
####################################################################################################

#---------------------------------------------------------------------------------------------------
# Available keyboard keys:
#---------------------------------------------------------------------------------------------------
# A-Z
# 0-9
# Return
# Escape
# Backspace
# Tab
# Space
# -
# =
# [
# ]
# \
# #
# ;
# '
# `
# ,
# .
# /
# CapsLock
# F1
# F2
# F3
# F4
# F5
# F6
# F7
# F8
# F9
# F10
# F11
# F12
# PrintScreen
# ScrollLock
# Pause
# Insert
# Home
# PageUp
# Delete
# End
# PageDown
# Right
# Left
# Down
# Up
# Numlock
# Keypad /
# Keypad *
# Keypad -
# Keypad +
# Keypad Enter
# Keypad 1
# Keypad 2
# Keypad 3
# Keypad 4
# Keypad 5
# Keypad 6
# Keypad 7
# Keypad 8
# Keypad 9
# Keypad 0
# Keypad .
# Application
# Power
# Keypad =
# F13
# F14
# F15
# F16
# F17
# F18
# F19
# F20
# F21
# F22
# F23
# F24
# Execute
# Help
# Menu
# Select
# Stop
# Again
# Undo
# Cut
# Copy
# Paste
# Find
# Mute
# VolumeUp
# VolumeDown
# Keypad ,
# Keypad = (AS400)
# AltErase
# SysReq
# Cancel
# Clear
# Prior
# Return
# Separator
# Out
# Oper
# Clear / Again
# CrSel
# ExSel
# Keypad 00
# Keypad 000
# ThousandsSeparator
# DecimalSeparator
# CurrencyUnit
# CurrencySubUnit
# Keypad (
# Keypad )
# Keypad {
# Keypad }
# Keypad Tab
# Keypad Backspace
# Keypad A
# Keypad B
# Keypad C
# Keypad D
# Keypad E
# Keypad F
# Keypad XOR
# Keypad ^
# Keypad %
# Keypad <
# Keypad >
# Keypad &
# Keypad &&
# Keypad |
# Keypad ||
# Keypad :
# Keypad #
# Keypad Space
# Keypad @
# Keypad !
# Keypad MemStore
# Keypad MemRecall
# Keypad MemClear
# Keypad MemAdd
# Keypad MemSubtract
# Keypad MemMultiply
# Keypad MemDivide
# Keypad +/-
# Keypad Clear
# Keypad ClearEntry
# Keypad Binary
# Keypad Octal
# Keypad Decimal
# Keypad Hexadecimal
# Left Ctrl
# Left Shift
# Left Alt
# Left GUI
# Right Ctrl
# Right Shift
# Right Alt
# Right GUI
# ModeSwitch
# AudioNext
# AudioPrev
# AudioStop
# AudioPlay
# AudioMute
# MediaSelect
# WWW
# Mail
# Calculator
# Computer
# AC Search
# AC Home
# AC Back
# AC Forward
# AC Stop
# AC Refresh
# AC Bookmarks
# BrightnessDown
# BrightnessUp
# DisplaySwitch
# KBDIllumToggle
# KBDIllumDown
# KBDIllumUp
# Eject
# Sleep
# App1
# App2
# AudioRewind
# AudioFastForward
)INI";
}
