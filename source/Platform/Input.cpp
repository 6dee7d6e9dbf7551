// SPDX-License-Identifier: GPL-2.0-or-later
#include "Platform/Input.h"

#include "Base/FatalErrors.h"
#include "Platform/PrefsFolder.h"
#include "Platform/VideoOutput.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

// NUM_KEYBOARD_KEYS is the bound that the event handler and the name lookup test scancodes
// against. If SDL's table outgrew it, keys would be dropped silently, so the build stops instead.
static_assert(SDL_NUM_SCANCODES <= Input::NUM_KEYBOARD_KEYS);
// These checks tie the numbering of ControllerInput to SDL's: buttons share SDL's numbers, and
// axes follow SDL's order starting from AXIS_LEFT_X. A value inserted in the middle of either enum
// breaks the build here.
static_assert((int) SDL_CONTROLLER_BUTTON_DPAD_RIGHT == (int) ControllerInput::BTN_DPAD_RIGHT);
static_assert(
    (int) ControllerInput::AXIS_LEFT_X + (int) SDL_CONTROLLER_AXIS_TRIGGERRIGHT ==
    (int) ControllerInput::AXIS_TRIG_RIGHT);
static_assert((int) SDL_CONTROLLER_BUTTON_MISC1 == 15 && (int) SDL_CONTROLLER_BUTTON_TOUCHPAD == 20);

namespace Input {
    // Each device has three lists. The pressed list lasts from update to update and says what is
    // held now; the two "just" lists hold what changed since the last consumeEvents. handlePress
    // and handleRelease keep the three in step.
    static std::vector<uint16_t> gKeyboardKeysPressed;
    static std::vector<uint16_t> gKeyboardKeysJustPressed;
    static std::vector<uint16_t> gKeyboardKeysJustReleased;
    static std::vector<MouseButton> gMouseButtonsPressed;
    static std::vector<MouseButton> gMouseButtonsJustPressed;
    static std::vector<MouseButton> gMouseButtonsJustReleased;
    static std::vector<ControllerInput> gControllerInputsPressed;
    static std::vector<ControllerInput> gControllerInputsJustPressed;
    static std::vector<ControllerInput> gControllerInputsJustReleased;

    // Indexed by ControllerInput, with buttons and axes in one array: a button stores 0 or 1, an
    // axis -1 to 1 with the dead zone already applied.
    static float gControllerInputs[NUM_CONTROLLER_INPUTS];
    // Distance of the cursor from the middle of the output, in pixels, as of the last motion event
    // of the update.
    static float gMouseMovementX;
    static float gMouseMovementY;
    static float gMouseWheelAxisMovements[NUM_MOUSE_WHEEL_AXES];
    static SDL_GameController* gpGameController;
    // SDL's instance id, which controller events carry. It is not the device index that
    // SDL_GameControllerOpen takes.
    static SDL_JoystickID gJoystickId;
    static bool gbIsQuitRequested;
    static bool gbIsSubsystemInitialized;
    static Settings gSettings;
    static GameActivity gGameActivity = GameActivity::PLAYING;
    // The state last applied, so that applyMouseGrabRule calls SDL only when the wanted state
    // differs.
    static bool gbMouseGrabbed;
    static bool gbFocusJustLost;
    static bool gbFullscreenToggleRequested;
    static uint16_t gSwallowedKeyUp;    // The Enter of an Alt+Enter: its release reaches no binding either

    // Focus tests for the grab, for motion and for the wheel go through this pointer, so pointing
    // it at another function changes them all together.
    bool (*gpHasMouseAndInputFocusFunc)() noexcept = &windowHasMouseAndInputFocus;

    template <class T>
    static bool listContains(const std::vector<T>& list, const T value) noexcept {
        return (std::find(list.begin(), list.end(), value) != list.end());
    }

    template <class T>
    static void removeFromList(std::vector<T>& list, const T value) noexcept {
        // Removes every copy, which matters for the just-pressed lists: they gain one entry for
        // each repeated press.
        list.erase(std::remove(list.begin(), list.end(), value), list.end());
    }

    // A value appears in the pressed list once however often the system repeats its press,
    // so a key held down for a long time does not grow the list.
    template <class T>
    static void addToPressedList(std::vector<T>& list, const T value) noexcept {
        if (!listContains(list, value)) {
            list.push_back(value);
        }
    }

    // A new press cancels a release of the same value that is still listed. If a key goes up and
    // down again within one update, it ends up pressed and just pressed, but not just released.
    // Key repeats add further just-pressed entries while the pressed list keeps one.
    template <class T>
    static void handlePress(
        std::vector<T>& pressed,
        std::vector<T>& justPressed,
        std::vector<T>& justReleased,
        const T value) noexcept {
        removeFromList(justReleased, value);
        addToPressedList(pressed, value);
        justPressed.push_back(value);
    }

    // The mirror of handlePress: the value leaves both press lists before it is noted as just
    // released. A press and release that arrive in the same update therefore leave only the
    // just-released entry.
    template <class T>
    static void handleRelease(
        std::vector<T>& pressed,
        std::vector<T>& justPressed,
        std::vector<T>& justReleased,
        const T value) noexcept {
        removeFromList(pressed, value);
        removeFromList(justPressed, value);
        justReleased.push_back(value);
    }

    // clear() would keep the capacity; swapping with an empty temporary frees the storage when the
    // temporary is destroyed.
    template <class T>
    static void releaseListMemory(std::vector<T>& list) noexcept {
        std::vector<T>().swap(list);
    }

    static void closeGameController() noexcept {
        // The analog values are zeroed too, because no further axis event would bring a deflected
        // stick of the closed controller back to the middle.
        std::fill(std::begin(gControllerInputs), std::end(gControllerInputs), 0.0f);
        gControllerInputsJustPressed.clear();
        gControllerInputsJustReleased.clear();

        // Nothing can release what was held on a controller that is gone: forget it rather than keep it held
        gControllerInputsPressed.clear();

        // The pointer may be null, as when shutdown runs without a controller connected; the lists
        // and values above are reset all the same.
        if (gpGameController) {
            SDL_GameControllerClose(gpGameController);
            gpGameController = nullptr;
        }

        // SDL can hand out 0 as a real instance id, so this does not mark "no controller" by
        // itself; isCurrentController tests the pointer as well.
        gJoystickId = 0;
    }

    // Called once by init and then for every device event. It decides from what is attached now
    // and not from the event, so several events for one plugged device do no harm.
    static void rescanGameControllers() noexcept {
        if (gpGameController && (!SDL_GameControllerGetAttached(gpGameController))) {
            closeGameController();
        }

        // Only one controller is used at a time: the current one stays until it is unplugged
        if (gpGameController)
            return;

        const int numJoysticks = SDL_NumJoysticks();

        for (int joystickIdx = 0; joystickIdx < numJoysticks; ++joystickIdx) {
            // Joysticks for which SDL has no controller mapping are skipped.
            if (!SDL_IsGameController(joystickIdx))
                continue;

            SDL_GameController* const pController = SDL_GameControllerOpen(joystickIdx);

            // A controller that fails to open is passed over and the next one is tried. If none
            // opens, the pointer stays null until another device event starts a new scan.
            if (pController) {
                gpGameController = pController;
                // Device indices shift when something is plugged in or out, while the instance id
                // stays the same for as long as the controller is connected.
                gJoystickId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pController));
                break;
            }
        }
    }

    static void loadExtraControllerMappings() noexcept {
        std::string mappingsPath;

        // Without a path for the file, only the mappings SDL already has are used.
        if (!PrefsFolder::getFilePath(CONTROLLER_MAPPINGS_FILE_NAME, mappingsPath))
            return;

        // The overload taking an error code does not report failures by throwing, which would end
        // the program in this noexcept function. A path that cannot be examined counts as no file.
        std::error_code error;

        if (std::filesystem::is_regular_file(mappingsPath, error)) {
            SDL_GameControllerAddMappingsFromFile(mappingsPath.c_str());    // A bad file adds nothing
        }
    }

    static float sdlAxisValueToFloat(const int16_t value) noexcept {
        // The 16-bit range has one more step below zero than above it, so each half has its own
        // divisor: 32767 gives exactly 1.0 and -32768 exactly -1.0.
        return (value >= 0) ? (float) value / 32767.0f : (float) value / 32768.0f;
    }

    static bool isCurrentController(const SDL_JoystickID joystickId) noexcept {
        return (gpGameController && (joystickId == gJoystickId));
    }

    // Stores the axis value and also turns it into a digital press. With a threshold of 0.5 and a
    // dead zone of 0.2, moving to 0.6 is a press, falling back to 0.3 is a release that still
    // stores 0.3, and 0.1 is stored as 0. The sign is ignored for the press, so both directions of
    // an axis count as the same input.
    static void handleControllerAxisMotion(const SDL_ControllerAxisEvent& event) noexcept {
        const ControllerInput input = sdlControllerAxisToInput(event.axis);

        if (input == ControllerInput::INVALID)
            return;

        const float threshold = gSettings.analogToDigitalThreshold;
        const float value = sdlAxisValueToFloat(event.value);
        float& storedValue = gControllerInputs[(uint8_t) input];

        // Has to be read before the next line overwrites the stored value, since the old value is
        // the only record of whether the axis was past the threshold.
        const bool bWasPressed = (std::fabs(storedValue) >= threshold);
        storedValue = (std::fabs(value) >= gSettings.gamepadDeadZone) ? value : 0.0f;
        const bool bIsPressed = (std::fabs(value) >= threshold);

        if (bIsPressed && (!bWasPressed)) {
            handlePress(gControllerInputsPressed, gControllerInputsJustPressed, gControllerInputsJustReleased, input);
        } else if ((!bIsPressed) && bWasPressed) {
            handleRelease(gControllerInputsPressed, gControllerInputsJustPressed, gControllerInputsJustReleased, input);
        }
    }

    static MouseButton sdlMouseButtonToMouseButton(const uint8_t button) noexcept {
        // SDL counts mouse buttons from 1 and MouseButton from 0, so SDL's button 1 becomes value
        // 0. Numbers outside the known range give INVALID, which handleEvent drops.
        return ((button >= 1) && (button <= NUM_MOUSE_BUTTONS)) ? (MouseButton) (button - 1) : MouseButton::INVALID;
    }

    // The cursor is hidden exactly while the mouse is grabbed. The flag and the cursor change even
    // when there is no window to confine the mouse to.
    static void setMouseGrabbed(const bool bGrabbed) noexcept {
        gbMouseGrabbed = bGrabbed;
        SDL_ShowCursor(bGrabbed ? SDL_DISABLE : SDL_ENABLE);
        SDL_Window* const pWindow = VideoOutput::getWindow();

        if (pWindow) {
            SDL_SetWindowGrab(pWindow, bGrabbed ? SDL_TRUE : SDL_FALSE);
        }
    }

    // Grabs or frees the mouse as the rule says for what the game does and the window's focus
    static void applyMouseGrabRule() noexcept {
        const bool bWanted = isMouseGrabbedWhile(gGameActivity, gpHasMouseAndInputFocusFunc());

        if (bWanted != gbMouseGrabbed) {
            setMouseGrabbed(bWanted);
        }
    }

    static bool isEnterKey(const SDL_Scancode scancode) noexcept {
        return (scancode == SDL_SCANCODE_RETURN) || (scancode == SDL_SCANCODE_KP_ENTER);
    }

    // Alt+Enter switches fullscreen: true when the event is that, or the release of its Enter
    static bool handleFullscreenShortcut(const SDL_KeyboardEvent& key) noexcept {
        if ((key.type == SDL_KEYDOWN) && isEnterKey(key.keysym.scancode) && ((key.keysym.mod & KMOD_ALT) != 0) &&
            (!key.repeat)) {
            // The switch is only noted here; the caller of takeFullscreenToggleRequest picks it up
            // outside event handling.
            gbFullscreenToggleRequested = true;
            // Remembers which of the two Enter keys it was, so that its release is recognised even
            // if Alt was let go first.
            gSwallowedKeyUp = (uint16_t) key.keysym.scancode;
            return true;
        }

        // Zero stands for "no release awaited", which works because scancode 0 is SDL's unknown
        // key. Any other key's release goes on to the normal handling.
        if ((key.type == SDL_KEYUP) && (gSwallowedKeyUp != 0) && (key.keysym.scancode == gSwallowedKeyUp)) {
            gSwallowedKeyUp = 0;
            return true;
        }

        return false;
    }

    static void centerMouse() noexcept {
        // Warping the cursor makes SDL report a motion of its own. Motion events are switched off
        // around the call so that this jump is not taken for movement by the player.
        SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
        SDL_WarpMouseInWindow(
            VideoOutput::getWindow(), (int) (VideoOutput::gOutputWidth / 2), (int) (VideoOutput::gOutputHeight / 2));
        SDL_EventState(SDL_MOUSEMOTION, SDL_ENABLE);
    }

    static void handleEvent(const SDL_Event& event) noexcept {
        switch (event.type) {
            case SDL_QUIT:
                gbIsQuitRequested = true;
                break;

            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // The mouse is freed right away and not left to the rule at the end of update,
                    // so the user gets the cursor back as soon as the loss of focus is seen.
                    gbFocusJustLost = true;
                    setMouseGrabbed(false);
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    applyMouseGrabRule();
                } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // A negative size is raised to 0 before the cast; -1 would otherwise turn into
                    // 4294967295.
                    VideoOutput::noteWindowSizeChanged(
                        (uint32_t) std::max(event.window.data1, 0), (uint32_t) std::max(event.window.data2, 0));
                }
                break;

            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const int scancode = event.key.keysym.scancode;

                // Comes before the lists are touched, so the Enter that switches fullscreen does
                // not also trigger whatever Enter is bound to.
                if (handleFullscreenShortcut(event.key))
                    break;

                if ((scancode >= 0) && (scancode < NUM_KEYBOARD_KEYS)) {
                    if (event.type == SDL_KEYDOWN) {
                        handlePress(
                            gKeyboardKeysPressed,
                            gKeyboardKeysJustPressed,
                            gKeyboardKeysJustReleased,
                            (uint16_t) scancode);
                    } else {
                        handleRelease(
                            gKeyboardKeysPressed,
                            gKeyboardKeysJustPressed,
                            gKeyboardKeysJustReleased,
                            (uint16_t) scancode);
                    }
                }
            } break;

            case SDL_MOUSEMOTION:
                if (gbMouseGrabbed && gpHasMouseAndInputFocusFunc()) {
                    // Measured from the middle because update puts the cursor back there after
                    // each round of events. With an output 1280 wide and the cursor at x = 650,
                    // the movement is 650 - 640 = 10. The value is assigned and not added: each
                    // event's position already contains the whole distance from the middle.
                    gMouseMovementX = (float) (event.motion.x - (int32_t) (VideoOutput::gOutputWidth / 2));
                    gMouseMovementY = (float) (event.motion.y - (int32_t) (VideoOutput::gOutputHeight / 2));
                } else {
                    // Without the grab the cursor is not recentred, so its distance from the
                    // middle would say nothing about movement.
                    gMouseMovementX = 0.0f;
                    gMouseMovementY = 0.0f;
                }
                break;

            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const MouseButton button = sdlMouseButtonToMouseButton(event.button.button);

                if (button != MouseButton::INVALID) {
                    if (event.type == SDL_MOUSEBUTTONDOWN) {
                        handlePress(gMouseButtonsPressed, gMouseButtonsJustPressed, gMouseButtonsJustReleased, button);
                    } else {
                        handleRelease(
                            gMouseButtonsPressed, gMouseButtonsJustPressed, gMouseButtonsJustReleased, button);
                    }
                }
            } break;

            case SDL_MOUSEWHEEL:
                if (gpHasMouseAndInputFocusFunc()) {
                    gMouseWheelAxisMovements[0] = (float) event.wheel.x;
                    gMouseWheelAxisMovements[1] = (float) event.wheel.y;
                } else {
                    gMouseWheelAxisMovements[0] = 0.0f;
                    gMouseWheelAxisMovements[1] = 0.0f;
                }
                break;

            // Plugging in one controller can raise both a joystick and a controller event, and the
            // same scan handles either.
            case SDL_JOYDEVICEADDED:
            case SDL_JOYDEVICEREMOVED:
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERDEVICEREMAPPED:
                rescanGameControllers();
                break;

            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                // The braces and the early exit keep events of any device other than the open
                // controller from changing the lists.
                if (!isCurrentController(event.cbutton.which))
                    break;

                const ControllerInput input = sdlControllerButtonToInput(event.cbutton.button);

                if (input == ControllerInput::INVALID)
                    break;

                if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                    handlePress(
                        gControllerInputsPressed, gControllerInputsJustPressed, gControllerInputsJustReleased, input);
                    // Gives buttons an analog value as well, so getControllerInputValue can be
                    // asked about a button or an axis alike.
                    gControllerInputs[(uint8_t) input] = 1.0f;
                } else {
                    handleRelease(
                        gControllerInputsPressed, gControllerInputsJustPressed, gControllerInputsJustReleased, input);
                    gControllerInputs[(uint8_t) input] = 0.0f;
                }
            } break;

            case SDL_CONTROLLERAXISMOTION:
                if (isCurrentController(event.caxis.which)) {
                    handleControllerAxisMotion(event.caxis);
                }
                break;

            default:
                break;
        }
    }

    void init(const Settings& settings) noexcept {
        // Stored first because the axis handler reads its dead zone and threshold from here for
        // every event.
        gSettings = settings;

        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            FatalErrors::error("Failed to initialize the SDL joystick input subsystem!");
        }

        gbIsSubsystemInitialized = true;
        SDL_GameControllerEventState(SDL_ENABLE);
        // Flags from an earlier session are cleared, so a quit or fullscreen request made before a
        // restart does not carry over.
        gbIsQuitRequested = false;
        gGameActivity = GameActivity::PLAYING;
        gbMouseGrabbed = false;
        gbFocusJustLost = false;
        gbFullscreenToggleRequested = false;
        gSwallowedKeyUp = 0;
        SDL_GetKeyboardState(nullptr);

        // Room for the usual number of changes per update, which avoids allocations while events
        // are handled. The lists still grow if more arrive.
        gKeyboardKeysJustPressed.reserve(16);
        gKeyboardKeysJustReleased.reserve(16);
        gMouseButtonsPressed.reserve(NUM_MOUSE_BUTTONS);
        gMouseButtonsJustPressed.reserve(NUM_MOUSE_BUTTONS);
        gMouseButtonsJustReleased.reserve(NUM_MOUSE_BUTTONS);
        gControllerInputsJustPressed.reserve(NUM_CONTROLLER_INPUTS);
        gControllerInputsJustReleased.reserve(NUM_CONTROLLER_INPUTS);

        gMouseMovementX = 0.0f;
        gMouseMovementY = 0.0f;
        // The extra mappings have to be loaded before the scan, since SDL_IsGameController accepts
        // only devices with a mapping; a controller known only from the file would be skipped
        // otherwise.
        loadExtraControllerMappings();
        rescanGameControllers();
    }

    void shutdown() noexcept {
        consumeEvents();
        // The controller is closed while its SDL subsystem is still running; the subsystem is shut
        // down at the end.
        closeGameController();
        gMouseMovementX = 0.0f;
        gMouseMovementY = 0.0f;

        releaseListMemory(gKeyboardKeysPressed);
        releaseListMemory(gKeyboardKeysJustPressed);
        releaseListMemory(gKeyboardKeysJustReleased);
        releaseListMemory(gMouseButtonsPressed);
        releaseListMemory(gMouseButtonsJustPressed);
        releaseListMemory(gMouseButtonsJustReleased);
        releaseListMemory(gControllerInputsPressed);
        releaseListMemory(gControllerInputsJustPressed);
        releaseListMemory(gControllerInputsJustReleased);

        gbIsQuitRequested = false;
        gbMouseGrabbed = false;
        gbFullscreenToggleRequested = false;
        gSwallowedKeyUp = 0;

        // The flag makes a second shutdown, or one without init, leave SDL's subsystem count
        // alone.
        if (gbIsSubsystemInitialized) {
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
            gbIsSubsystemInitialized = false;
        }
    }

    void update() noexcept {
        // Mouse movement is reset here because consumeEvents leaves it alone. With no motion event
        // in this update it stays 0.
        gMouseMovementX = 0.0f;
        gMouseMovementY = 0.0f;
        // Clearing before polling lets the "just" lists, the wheel and the focus flag stay
        // readable until the next update. Clearing after the loop would drop the new events before
        // anyone saw them.
        consumeEvents();
        // Applied before the events so that motion is judged by the current grab state, and once
        // more after them because they may have changed the focus.
        applyMouseGrabRule();

        SDL_Event event;

        while (SDL_PollEvent(&event)) {
            handleEvent(event);
        }

        applyMouseGrabRule();

        // Sets the starting point for the next update: motion is measured from the middle, so
        // leaving the cursor where it is would count the same distance again.
        if (gbMouseGrabbed && gpHasMouseAndInputFocusFunc()) {
            centerMouse();
        }
    }

    void setGameActivity(const GameActivity activity) noexcept {
        gGameActivity = activity;
        // Takes effect at once, so a change of activity can free or grab the mouse without waiting
        // for the next update.
        applyMouseGrabRule();
    }

    GameActivity getGameActivity() noexcept {
        return gGameActivity;
    }

    bool isMouseGrabbed() noexcept {
        return gbMouseGrabbed;
    }

    bool wasFocusJustLost() noexcept {
        return gbFocusJustLost;
    }

    // Reading the request also clears it, so one Alt+Enter leads to one switch however often this
    // is called.
    bool takeFullscreenToggleRequest() noexcept {
        const bool bRequested = gbFullscreenToggleRequested;
        gbFullscreenToggleRequested = false;
        return bRequested;
    }

    // Forgets the changes but not what is held: the pressed lists, the controller values and the
    // mouse movement stay as they are. After a call in the middle of a frame, a held key is still
    // pressed but no longer just pressed.
    void consumeEvents() noexcept {
        gKeyboardKeysJustPressed.clear();
        gKeyboardKeysJustReleased.clear();
        gMouseButtonsJustPressed.clear();
        gMouseButtonsJustReleased.clear();
        gControllerInputsJustPressed.clear();
        gControllerInputsJustReleased.clear();
        gMouseWheelAxisMovements[0] = 0.0f;
        gMouseWheelAxisMovements[1] = 0.0f;
        gbFocusJustLost = false;
    }

    // Once set, the request stays until init or shutdown clears it; consumeEvents does not touch
    // it.
    bool isQuitRequested() noexcept {
        return gbIsQuitRequested;
    }

    void requestQuit() noexcept {
        gbIsQuitRequested = true;
    }

    bool areAnyKeysOrButtonsPressed() noexcept {
        // Axes past the digital threshold count too, since handleControllerAxisMotion puts them in
        // the same list as the buttons.
        return (
            (!gKeyboardKeysPressed.empty()) || (!gMouseButtonsPressed.empty()) ||
            (gpGameController && (!gControllerInputsPressed.empty())));
    }

    // The list getters return references to the live lists. Their contents change with update and
    // consumeEvents, so code that needs them for longer has to make a copy, and iterators must not
    // be kept across those calls.
    const std::vector<uint16_t>& getKeyboardKeysPressed() noexcept {
        return gKeyboardKeysPressed;
    }
    const std::vector<uint16_t>& getKeyboardKeysJustPressed() noexcept {
        return gKeyboardKeysJustPressed;
    }
    const std::vector<uint16_t>& getKeyboardKeysJustReleased() noexcept {
        return gKeyboardKeysJustReleased;
    }

    bool isKeyboardKeyPressed(const uint16_t scancode) noexcept {
        return listContains(gKeyboardKeysPressed, scancode);
    }
    bool isKeyboardKeyJustPressed(const uint16_t scancode) noexcept {
        return listContains(gKeyboardKeysJustPressed, scancode);
    }
    // True for any key that is not held, whether or not it was ever pressed;
    // isKeyboardKeyJustReleased is the one that reports the change.
    bool isKeyboardKeyReleased(const uint16_t scancode) noexcept {
        return (!listContains(gKeyboardKeysPressed, scancode));
    }
    bool isKeyboardKeyJustReleased(const uint16_t scancode) noexcept {
        return listContains(gKeyboardKeysJustReleased, scancode);
    }

    const std::vector<MouseButton>& getMouseButtonsPressed() noexcept {
        return gMouseButtonsPressed;
    }
    const std::vector<MouseButton>& getMouseButtonsJustPressed() noexcept {
        return gMouseButtonsJustPressed;
    }
    const std::vector<MouseButton>& getMouseButtonsJustReleased() noexcept {
        return gMouseButtonsJustReleased;
    }

    bool isMouseButtonPressed(const MouseButton button) noexcept {
        return listContains(gMouseButtonsPressed, button);
    }
    bool isMouseButtonJustPressed(const MouseButton button) noexcept {
        return listContains(gMouseButtonsJustPressed, button);
    }
    // Follows the keyboard version: it means "not held now" and not "let go in this update".
    bool isMouseButtonReleased(const MouseButton button) noexcept {
        return (!listContains(gMouseButtonsPressed, button));
    }
    bool isMouseButtonJustReleased(const MouseButton button) noexcept {
        return listContains(gMouseButtonsJustReleased, button);
    }

    const std::vector<ControllerInput>& getControllerInputsPressed() noexcept {
        return gControllerInputsPressed;
    }
    const std::vector<ControllerInput>& getControllerInputsJustPressed() noexcept {
        return gControllerInputsJustPressed;
    }
    const std::vector<ControllerInput>& getControllerInputsJustReleased() noexcept {
        return gControllerInputsJustReleased;
    }

    bool isControllerInputPressed(const ControllerInput input) noexcept {
        return listContains(gControllerInputsPressed, input);
    }
    bool isControllerInputJustPressed(const ControllerInput input) noexcept {
        return listContains(gControllerInputsJustPressed, input);
    }
    bool isControllerInputJustReleased(const ControllerInput input) noexcept {
        return listContains(gControllerInputsJustReleased, input);
    }

    float getControllerInputValue(const ControllerInput input) noexcept {
        // An input past the end of the array reads as 0 instead of out of bounds.
        const uint8_t inputIdx = (uint8_t) input;
        return (inputIdx < NUM_CONTROLLER_INPUTS) ? gControllerInputs[inputIdx] : 0.0f;
    }

    float getMouseXMovement() noexcept {
        return gMouseMovementX;
    }

    float getMouseYMovement() noexcept {
        return gMouseMovementY;
    }

    float getMouseWheelAxisMovement(const uint8_t axis) noexcept {
        return (axis < NUM_MOUSE_WHEEL_AXES) ? gMouseWheelAxisMovements[axis] : 0.0f;
    }

    bool windowHasMouseAndInputFocus() noexcept {
        SDL_Window* const pWindow = VideoOutput::getWindow();

        if (!pWindow)
            return false;

        // Both flags are required: a window with keyboard focus but without the mouse over it does
        // not count as focused here. The comparison with the whole mask is needed because a plain
        // non-zero test would accept either one.
        const Uint32 focusFlags = SDL_WINDOW_INPUT_FOCUS | SDL_WINDOW_MOUSE_FOCUS;
        return ((SDL_GetWindowFlags(pWindow) & focusFlags) == focusFlags);
    }

    uint16_t getScancodeFromName(const char* const pName) noexcept {
        const SDL_Scancode scancode = SDL_GetScancodeFromName(pName);
        // SDL answers an unknown name with scancode 0, so 0 means "no such key" to the caller as
        // well.
        return ((scancode > 0) && (scancode < NUM_KEYBOARD_KEYS)) ? (uint16_t) scancode : 0;
    }

    const char* getScancodeName(const uint16_t scancode) noexcept {
        // Tested against SDL's own count and not NUM_KEYBOARD_KEYS, which may be larger than the
        // table SDL looks the name up in.
        return (scancode < SDL_NUM_SCANCODES) ? SDL_GetScancodeName((SDL_Scancode) scancode) : "";
    }

    ControllerInput getControllerButtonFromName(const char* const pName) noexcept {
        // Uses SDL's own button names and the same conversion as button events, so a name and a
        // press of that button lead to the same ControllerInput.
        return sdlControllerButtonToInput(SDL_GameControllerGetButtonFromString(pName));
    }

    ControllerInput getControllerAxisFromName(const char* const pName) noexcept {
        return sdlControllerAxisToInput(SDL_GameControllerGetAxisFromString(pName));
    }
}
