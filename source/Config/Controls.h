// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <span>

// Game and menu actions and analog axes, recomputed each frame from the raw
// input state and the bindings of config.ini. Game code asks about actions
// and axes here and never looks at keys or buttons.
namespace Controls {
    typedef uint32_t GameActionBits;
    typedef uint32_t MenuActionBits;
    typedef uint32_t AxisBits;

    namespace GameActions {
        constexpr GameActionBits NONE = 0x0;
        constexpr GameActionBits MOVE_FORWARD = 0x1;
        constexpr GameActionBits MOVE_BACKWARD = 0x2;
        constexpr GameActionBits TURN_LEFT = 0x4;
        constexpr GameActionBits TURN_RIGHT = 0x8;
        constexpr GameActionBits STRAFE_LEFT = 0x10;
        constexpr GameActionBits STRAFE_RIGHT = 0x20;
        constexpr GameActionBits ATTACK = 0x40;
        constexpr GameActionBits USE = 0x80;
        constexpr GameActionBits RUN = 0x100;
        constexpr GameActionBits NEXT_WEAPON = 0x200;
        constexpr GameActionBits PREV_WEAPON = 0x400;
        constexpr GameActionBits PAUSE = 0x800;
        constexpr GameActionBits WEAPON_1 = 0x1000;
        constexpr GameActionBits WEAPON_2 = 0x2000;
        constexpr GameActionBits WEAPON_3 = 0x4000;
        constexpr GameActionBits WEAPON_4 = 0x8000;
        constexpr GameActionBits WEAPON_5 = 0x10000;
        constexpr GameActionBits WEAPON_6 = 0x20000;
        constexpr GameActionBits WEAPON_7 = 0x40000;
        constexpr GameActionBits AUTOMAP_TOGGLE = 0x80000;
        constexpr GameActionBits AUTOMAP_FREE_CAM_TOGGLE = 0x100000;
        constexpr GameActionBits AUTOMAP_ZOOM_IN = 0x200000;
        constexpr GameActionBits AUTOMAP_ZOOM_OUT = 0x400000;
        constexpr GameActionBits OPTIONS = 0x800000;
        constexpr GameActionBits DEBUG_MOVE_CAMERA_UP = 0x1000000;
        constexpr GameActionBits DEBUG_MOVE_CAMERA_DOWN = 0x2000000;
        constexpr GameActionBits TOGGLE_ALWAYS_RUN = 0x4000000;
        constexpr GameActionBits TOGGLE_PERFORMANCE_COUNTERS = 0x8000000;
        constexpr GameActionBits TOGGLE_FULLSCREEN = 0x10000000;
        constexpr GameActionBits SCREENSHOT = 0x20000000;

        // Actions of the program around the game (the window, screenshots), never part of a tick's input
        constexpr GameActionBits PROGRAM_ACTIONS = TOGGLE_FULLSCREEN | SCREENSHOT;

        // True when every bit of the argument is set (so NONE is always true)
        bool areActive(GameActionBits gameActions) noexcept;
        bool areJustStarted(GameActionBits gameActions) noexcept;
        bool areJustEnded(GameActionBits gameActions) noexcept;
    }

    namespace MenuActions {
        constexpr MenuActionBits NONE = 0x0;
        constexpr MenuActionBits UP = 0x1;
        constexpr MenuActionBits DOWN = 0x2;
        constexpr MenuActionBits LEFT = 0x4;
        constexpr MenuActionBits RIGHT = 0x8;
        constexpr MenuActionBits OK = 0x10;
        constexpr MenuActionBits BACK = 0x20;

        bool areActive(MenuActionBits menuActions) noexcept;
        bool areJustStarted(MenuActionBits menuActions) noexcept;
        bool areJustEnded(MenuActionBits menuActions) noexcept;
    }

    namespace Axis {
        constexpr AxisBits NONE = 0x0;
        constexpr AxisBits TURN_LEFT_RIGHT = 0x1;
        constexpr AxisBits MOVE_FORWARD_BACK = 0x2;
        constexpr AxisBits STRAFE_LEFT_RIGHT = 0x4;
        constexpr AxisBits AUTOMAP_ZOOM_IN_OUT = 0x8;
        constexpr AxisBits MENU_UP_DOWN = 0x10;
        constexpr AxisBits MENU_LEFT_RIGHT = 0x20;
        constexpr AxisBits WEAPON_NEXT_PREV = 0x40;

        // The value of the one axis named; 0 for NONE or a combination
        float getValue(AxisBits axis) noexcept;
    }

    // Keyboard keys held in one tick, at most this many (more are not kept)
    constexpr uint32_t MAX_TICK_KEYS = 16;

    // What a screen reads in one tick: the actions held (after the bindings), the analog axes, whether anything
    // is held and the keyboard keys held (for the cheats, which read keys, not actions). A recording stores
    // these; the edges (just started, just ended) follow from two ticks in a row.
    struct TickInput {
        GameActionBits gameActions = GameActions::NONE;
        MenuActionBits menuActions = MenuActions::NONE;
        float turnLeftRight = 0.0f;    // The axes as Axis::getValue gives them
        float moveForwardBack = 0.0f;
        float strafeLeftRight = 0.0f;
        float automapZoomInOut = 0.0f;
        float weaponNextPrev = 0.0f;
        float menuLeftRight = 0.0f;
        float menuUpDown = 0.0f;
        float mouseXMovement = 0.0f;     // Mouse motion since the last poll
        bool bOtherInputHeld = false;    // A key or button is held, yet no action is
        uint32_t numKeys = 0;
        std::array<uint16_t, MAX_TICK_KEYS> keys = {};    // SDL scancodes in the order pressed; unused ones 0

        bool operator==(const TickInput& other) const noexcept = default;

        bool isKeyHeld(uint16_t scancode) const noexcept;

        // Adds a key to those held, unless it is held already or MAX_TICK_KEYS are
        void addKey(uint16_t scancode) noexcept;
    };

    // The devices' state as a tick input: an action pressed and let go within one poll counts as held
    // for this tick, so that it still ends on the next. So does a key let go in this poll: a key tapped
    // within one poll is still seen let go, on the next tick.
    TickInput getTickInput() noexcept;

    // Makes the tick's input what the game reads: the held actions, the axes, the mouse motion, whether
    // anything is held, and the edges between 'previous' and 'input'
    void setTickInput(const TickInput& input, const TickInput& previous) noexcept;

    // Adds game actions to those held until the next update, as if a bound input held them
    void holdGameActionsUntilUpdate(GameActionBits gameActions) noexcept;

    // Horizontal mouse motion (turning) since the last poll
    float getMouseXMovement() noexcept;

    // Whether any key, mouse button or controller input is held, bound or not (what keeps a menu awake)
    bool isAnyInputHeld() noexcept;

    // The keyboard keys let go in this tick, in the order they were pressed: those held in the tick
    // before and not in this one
    std::span<const uint16_t> getKeysJustReleased() noexcept;

    void init() noexcept;
    void shutdown() noexcept;
    void update() noexcept;

    // -1, 0 or +1 on each axis from the menu axes and the menu direction actions (positive y is down)
    void gatherAnalogAndDigitalMenuMovements(int32_t& menuMoveX, int32_t& menuMoveY) noexcept;
}

// The player's always-run state: starts from the configuration, flipped by the player's movement code
extern bool gbAlwaysRun;
