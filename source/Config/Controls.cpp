// SPDX-License-Identifier: GPL-2.0-or-later
#include "Config/Controls.h"

#include "Config/Config.h"
#include "Platform/Input.h"

#include <algorithm>

// Turns the state of keyboard, mouse and controller into action bits, axis sums and key lists that
// the rest of the program queries. update() rebuilds this shared state from the devices through
// the bindings in Config, and setTickInput() rebuilds it from a stored TickInput instead, so the
// queries work the same for both sources. getTickInput() packs the current state into such a
// TickInput. Config has to be loaded before init(), which copies the always-run default from it.
bool gbAlwaysRun;

namespace Controls {
    // The active sets say what is held; the JustStarted and JustEnded sets mark changes and last
    // until the next update() or setTickInput().
    static GameActionBits gGameActionsActive;
    static GameActionBits gGameActionsJustStarted;
    static GameActionBits gGameActionsJustEnded;
    static MenuActionBits gMenuActionsActive;
    static MenuActionBits gMenuActionsJustStarted;
    static MenuActionBits gMenuActionsJustEnded;

    static float gAxis_TurnLeftRight;
    static float gAxis_MoveForwardBack;
    static float gAxis_StrafeLeftRight;
    static float gAxis_AutomapZoomInOut;
    static float gAxis_MenuUpDown;
    static float gAxis_MenuLeftRight;
    static float gAxis_WeaponNextPrev;
    // Kept apart from the turn axis and stored without any sensitivity applied.
    static float gMouseXMovement;
    static bool gbAnyInputHeld;

    // The keys held and let go, from the devices or set with a tick's input
    static TickInput gKeys;
    // Only the first gNumKeysJustReleased entries count.
    static std::array<uint16_t, MAX_TICK_KEYS> gKeysJustReleased;
    static uint32_t gNumKeysJustReleased;

    bool TickInput::isKeyHeld(const uint16_t scancode) const noexcept {
        // The count is capped because a TickInput filled elsewhere may claim more keys than the
        // array holds.
        for (uint32_t i = 0; i < std::min(numKeys, MAX_TICK_KEYS); ++i) {
            if (keys[i] == scancode)
                return true;
        }

        return false;
    }

    void TickInput::addKey(const uint16_t scancode) noexcept {
        // A key already in the list is not added twice, and further keys are dropped once the list
        // is full.
        if ((numKeys < MAX_TICK_KEYS) && (!isKeyHeld(scancode))) {
            keys[numKeys] = scancode;
            numKeys += 1;
        }
    }

    static void addKeyJustReleased(const uint16_t scancode) noexcept {
        // Releases beyond the capacity are dropped, which keeps the write inside the array.
        if (gNumKeysJustReleased < MAX_TICK_KEYS) {
            gKeysJustReleased[gNumKeysJustReleased] = scancode;
            gNumKeysJustReleased += 1;
        }
    }

    static void clearKeys() noexcept {
        gKeys.numKeys = 0;
        gKeys.keys = {};
        gKeysJustReleased = {};
        gNumKeysJustReleased = 0;
    }

    // Held: pressed now, or let go since the last poll (so that a tap within one poll is not lost)
    static void updateKeysFromKeyboardInput() noexcept {
        for (const uint16_t scancode : Input::getKeyboardKeysPressed()) {
            gKeys.addKey(scancode);
        }

        // A key let go since the last poll goes into both lists, so for this one poll it counts as
        // held and as released. addKey() ignores it if it was listed above.
        for (const uint16_t scancode : Input::getKeyboardKeysJustReleased()) {
            gKeys.addKey(scancode);
            addKeyJustReleased(scancode);
        }
    }

    bool GameActions::areActive(const GameActionBits gameActions) noexcept {
        // Every requested bit must be set: with 0b01 active, asking for 0b11 gives false. An empty
        // request gives true. The other five queries test their sets in the same way.
        return ((gGameActionsActive & gameActions) == gameActions);
    }

    bool GameActions::areJustStarted(const GameActionBits gameActions) noexcept {
        return ((gGameActionsJustStarted & gameActions) == gameActions);
    }

    bool GameActions::areJustEnded(const GameActionBits gameActions) noexcept {
        return ((gGameActionsJustEnded & gameActions) == gameActions);
    }

    bool MenuActions::areActive(const MenuActionBits menuActions) noexcept {
        return ((gMenuActionsActive & menuActions) == menuActions);
    }

    bool MenuActions::areJustStarted(const MenuActionBits menuActions) noexcept {
        return ((gMenuActionsJustStarted & menuActions) == menuActions);
    }

    bool MenuActions::areJustEnded(const MenuActionBits menuActions) noexcept {
        return ((gMenuActionsJustEnded & menuActions) == menuActions);
    }

    float Axis::getValue(const AxisBits axis) noexcept {
        // Expects a single axis bit; a combination of bits matches no case and reads as 0.
        switch (axis) {
            case TURN_LEFT_RIGHT:
                return gAxis_TurnLeftRight;
            case MOVE_FORWARD_BACK:
                return gAxis_MoveForwardBack;
            case STRAFE_LEFT_RIGHT:
                return gAxis_StrafeLeftRight;
            case AUTOMAP_ZOOM_IN_OUT:
                return gAxis_AutomapZoomInOut;
            case MENU_UP_DOWN:
                return gAxis_MenuUpDown;
            case MENU_LEFT_RIGHT:
                return gAxis_MenuLeftRight;
            case WEAPON_NEXT_PREV:
                return gAxis_WeaponNextPrev;
            default:
                return 0.0f;
        }
    }

    static void clearAllActionBits() noexcept {
        gGameActionsActive = GameActions::NONE;
        gGameActionsJustStarted = GameActions::NONE;
        gGameActionsJustEnded = GameActions::NONE;
        gMenuActionsActive = MenuActions::NONE;
        gMenuActionsJustStarted = MenuActions::NONE;
        gMenuActionsJustEnded = MenuActions::NONE;
    }

    static void clearAllAxes() noexcept {
        gAxis_TurnLeftRight = 0.0f;
        gAxis_MoveForwardBack = 0.0f;
        gAxis_StrafeLeftRight = 0.0f;
        gAxis_AutomapZoomInOut = 0.0f;
        gAxis_MenuUpDown = 0.0f;
        gAxis_MenuLeftRight = 0.0f;
        gAxis_WeaponNextPrev = 0.0f;
        gMouseXMovement = 0.0f;
        gbAnyInputHeld = false;
    }

    static void clearAllInputs() noexcept {
        clearAllActionBits();
        clearAllAxes();
        clearKeys();
    }

    // ORs the bindings of every input in a list into one game and one menu action set
    template <class InputT>
    static void addActionsForInputs(
        const std::vector<InputT>& inputs,
        const uint32_t numInputs,
        const GameActionBits* const pGameBindings,
        const MenuActionBits* const pMenuBindings,
        GameActionBits& gameActions,
        MenuActionBits& menuActions) noexcept {
        for (const InputT input : inputs) {
            const uint32_t inputIdx = (uint32_t) input;

            // Inputs outside the binding tables are skipped, since the index is used on both
            // arrays without another check.
            if (inputIdx < numInputs) {
                gameActions |= pGameBindings[inputIdx];
                menuActions |= pMenuBindings[inputIdx];
            }
        }
    }

    // The three lists of one device go through the same bindings into the active, started and
    // ended sets. Results are ORed in, so devices add to each other and none erases what another
    // has set.
    template <class InputT>
    static void updateActionsFromInputLists(
        const std::vector<InputT>& pressed,
        const std::vector<InputT>& justPressed,
        const std::vector<InputT>& justReleased,
        const uint32_t numInputs,
        const GameActionBits* const pGameBindings,
        const MenuActionBits* const pMenuBindings) noexcept {
        addActionsForInputs(pressed, numInputs, pGameBindings, pMenuBindings, gGameActionsActive, gMenuActionsActive);
        addActionsForInputs(
            justPressed, numInputs, pGameBindings, pMenuBindings, gGameActionsJustStarted, gMenuActionsJustStarted);
        addActionsForInputs(
            justReleased, numInputs, pGameBindings, pMenuBindings, gGameActionsJustEnded, gMenuActionsJustEnded);
    }

    static void updateActionsFromKeyboardInput() noexcept {
        updateActionsFromInputLists(
            Input::getKeyboardKeysPressed(),
            Input::getKeyboardKeysJustPressed(),
            Input::getKeyboardKeysJustReleased(),
            Input::NUM_KEYBOARD_KEYS,
            Config::gKeyboardGameActions,
            Config::gKeyboardMenuActions);
    }

    static void updateActionsFromMouseInput() noexcept {
        updateActionsFromInputLists(
            Input::getMouseButtonsPressed(),
            Input::getMouseButtonsJustPressed(),
            Input::getMouseButtonsJustReleased(),
            NUM_MOUSE_BUTTONS,
            Config::gMouseGameActions,
            Config::gMouseMenuActions);
    }

    static void updateActionsFromControllerInput() noexcept {
        updateActionsFromInputLists(
            Input::getControllerInputsPressed(),
            Input::getControllerInputsJustPressed(),
            Input::getControllerInputsJustReleased(),
            NUM_CONTROLLER_INPUTS,
            Config::gGamepadGameActions,
            Config::gGamepadMenuActions);
    }

    static void handleAnalogInput(const float inputValue, const AxisBits bindings) noexcept {
        // Separate tests rather than a chain, so one input can feed several axes. Values are added
        // without a clamp: two sticks at 0.75 on the same axis give 1.5. Turning alone is scaled,
        // so with a sensitivity of 2 a value of 0.5 adds 1.0.
        if (bindings & Axis::TURN_LEFT_RIGHT) {
            gAxis_TurnLeftRight += inputValue * Config::gGamepadTurnSensitivity;
        }
        if (bindings & Axis::MOVE_FORWARD_BACK) {
            gAxis_MoveForwardBack += inputValue;
        }
        if (bindings & Axis::STRAFE_LEFT_RIGHT) {
            gAxis_StrafeLeftRight += inputValue;
        }
        if (bindings & Axis::AUTOMAP_ZOOM_IN_OUT) {
            gAxis_AutomapZoomInOut += inputValue;
        }
        if (bindings & Axis::MENU_UP_DOWN) {
            gAxis_MenuUpDown += inputValue;
        }
        if (bindings & Axis::MENU_LEFT_RIGHT) {
            gAxis_MenuLeftRight += inputValue;
        }
        if (bindings & Axis::WEAPON_NEXT_PREV) {
            gAxis_WeaponNextPrev += inputValue;
        }
    }

    static void updateAxesFromMouseInput() noexcept {
        for (uint8_t axis = 0; axis < Input::NUM_MOUSE_WHEEL_AXES; ++axis) {
            float movement = Input::getMouseWheelAxisMovement(axis);

            // Inversion comes before the bindings are applied, so it affects whatever axis the
            // wheel is bound to.
            if (Config::gbInvertMouseWheelAxis[axis]) {
                movement = -movement;
            }

            handleAnalogInput(movement, Config::gMouseWheelAxisBindings[axis]);
        }
    }

    static void updateAxesFromControllerInput() noexcept {
        // Walks the enum values from the first axis to the last inclusive, which relies on the
        // axis inputs being numbered without gaps between these two.
        for (uint8_t inputIdx = (uint8_t) ControllerInput::AXIS_LEFT_X;
             inputIdx <= (uint8_t) ControllerInput::AXIS_TRIG_RIGHT;
             ++inputIdx) {
            const float value = Input::getControllerInputValue((ControllerInput) inputIdx);
            handleAnalogInput(value, Config::gGamepadAxisBindings[inputIdx]);
        }
    }

    void init() noexcept {
        clearAllInputs();
        // Set here and left alone by update() and clearAllInputs(), so a toggle made in play
        // survives from poll to poll.
        gbAlwaysRun = Config::gbDefaultAlwaysRun;
    }

    void shutdown() noexcept {
        clearAllInputs();
    }

    void update() noexcept {
        // Must come first: the steps below OR bits and add values, so without the reset released
        // actions would stay set and axes would keep growing.
        clearAllInputs();
        updateActionsFromKeyboardInput();
        updateActionsFromMouseInput();
        updateActionsFromControllerInput();
        updateAxesFromMouseInput();
        updateAxesFromControllerInput();
        updateKeysFromKeyboardInput();
        gMouseXMovement = Input::getMouseXMovement();
        gbAnyInputHeld = Input::areAnyKeysOrButtonsPressed();
    }

    float getMouseXMovement() noexcept {
        return gMouseXMovement;
    }

    bool isAnyInputHeld() noexcept {
        return gbAnyInputHeld;
    }

    std::span<const uint16_t> getKeysJustReleased() noexcept {
        // A view of the static array, not a copy; its contents change with the next update() or
        // setTickInput().
        return std::span<const uint16_t>(gKeysJustReleased.data(), gNumKeysJustReleased);
    }

    void holdGameActionsUntilUpdate(const GameActionBits gameActions) noexcept {
        // Sets the held bits but not the JustStarted ones, so areJustStarted() does not report
        // these actions. The next rebuild of the state clears them.
        gGameActionsActive |= gameActions;
    }

    TickInput getTickInput() noexcept {
        TickInput input;
        // Adding the just-started bits keeps a tap that began and ended between two polls, which
        // would otherwise show in no held set. The bits in PROGRAM_ACTIONS are masked out and so
        // never enter a tick's input.
        input.gameActions = (gGameActionsActive | gGameActionsJustStarted) & ~GameActions::PROGRAM_ACTIONS;
        input.menuActions = gMenuActionsActive | gMenuActionsJustStarted;
        input.turnLeftRight = gAxis_TurnLeftRight;
        input.moveForwardBack = gAxis_MoveForwardBack;
        input.strafeLeftRight = gAxis_StrafeLeftRight;
        input.automapZoomInOut = gAxis_AutomapZoomInOut;
        input.weaponNextPrev = gAxis_WeaponNextPrev;
        input.menuLeftRight = gAxis_MenuLeftRight;
        input.menuUpDown = gAxis_MenuUpDown;
        input.mouseXMovement = gMouseXMovement;
        // True only when something is held that the action bits above do not show, such as an
        // unbound key. A held program action counts too, because its bit has just been masked out.
        input.bOtherInputHeld = gbAnyInputHeld && (input.gameActions == GameActions::NONE) &&
            (input.menuActions == MenuActions::NONE);

        input.numKeys = gKeys.numKeys;
        input.keys = gKeys.keys;
        return input;
    }

    void setTickInput(const TickInput& input, const TickInput& previous) noexcept {
        clearAllInputs();
        gGameActionsActive = input.gameActions;
        // Changes are worked out from two ticks: with previous 0b011 and input 0b110, 0b100 has
        // just started, 0b001 has just ended and 0b010 is merely held.
        gGameActionsJustStarted = input.gameActions & ~previous.gameActions;
        gGameActionsJustEnded = previous.gameActions & ~input.gameActions;
        gMenuActionsActive = input.menuActions;
        gMenuActionsJustStarted = input.menuActions & ~previous.menuActions;
        gMenuActionsJustEnded = previous.menuActions & ~input.menuActions;
        gAxis_TurnLeftRight = input.turnLeftRight;
        gAxis_MoveForwardBack = input.moveForwardBack;
        gAxis_StrafeLeftRight = input.strafeLeftRight;
        gAxis_AutomapZoomInOut = input.automapZoomInOut;
        gAxis_WeaponNextPrev = input.weaponNextPrev;
        gAxis_MenuLeftRight = input.menuLeftRight;
        gAxis_MenuUpDown = input.menuUpDown;
        gMouseXMovement = input.mouseXMovement;
        // Puts back together what getTickInput() split up: an action in either set or the extra
        // flag means that some input is held.
        gbAnyInputHeld = (input.gameActions != GameActions::NONE) || (input.menuActions != MenuActions::NONE) ||
            input.bOtherInputHeld;

        // Capped here because getTickInput() copies this count out again as it stands.
        gKeys.numKeys = std::min(input.numKeys, MAX_TICK_KEYS);
        gKeys.keys = input.keys;

        // Releases are the previous tick's keys that are no longer held. This needs the new list
        // in gKeys already, as isKeyHeld() searches it.
        for (uint32_t i = 0; i < std::min(previous.numKeys, MAX_TICK_KEYS); ++i) {
            if (!gKeys.isKeyHeld(previous.keys[i])) {
                addKeyJustReleased(previous.keys[i]);
            }
        }
    }

    static int32_t analogToDigital(const float value, const float threshold) noexcept {
        // The threshold itself counts as pressed in both directions: at 0.5, a value of 0.5 gives
        // 1 and -0.5 gives -1.
        if (value >= threshold)
            return 1;

        if (value <= -threshold)
            return -1;

        return 0;
    }

    void gatherAnalogAndDigitalMenuMovements(int32_t& menuMoveX, int32_t& menuMoveY) noexcept {
        float x = gAxis_MenuLeftRight;
        float y = gAxis_MenuUpDown;

        // Up is negative and down positive. Held directions add a full step to the analog value,
        // so opposite keys cancel out, and a stick at 0.75 down with UP held gives -0.25, which is
        // no movement at a threshold of 0.5.
        if (MenuActions::areActive(MenuActions::UP)) {
            y -= 1.0f;
        }
        if (MenuActions::areActive(MenuActions::DOWN)) {
            y += 1.0f;
        }
        if (MenuActions::areActive(MenuActions::LEFT)) {
            x -= 1.0f;
        }
        if (MenuActions::areActive(MenuActions::RIGHT)) {
            x += 1.0f;
        }

        const float threshold = Config::gInputAnalogToDigitalThreshold;
        // Thresholding comes after the sum, so each result is -1, 0 or 1 however many inputs push
        // the same way.
        menuMoveX = analogToDigital(x, threshold);
        menuMoveY = analogToDigital(y, threshold);
    }
}
