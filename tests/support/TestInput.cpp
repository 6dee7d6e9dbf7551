// SPDX-License-Identifier: GPL-2.0-or-later
#include "TestInput.h"

#include <cmath>

namespace TestInput {
    // Feeds made-up input to SDL by two routes. Keys, mouse and quit are built as zeroed events
    // with just the needed fields set, and go through this function, which stamps them and puts a
    // copy in SDL's queue. Controller input goes through a virtual joystick instead: SDL keeps the
    // values set on it and turns them into events at its next joystick update.
    static void pushEvent(SDL_Event& event) {
        event.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&event);
    }

    void pushKeyDown(const SDL_Scancode scancode, const bool bRepeat) {
        SDL_Event event = {};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.repeat = bRepeat ? 1 : 0;
        event.key.keysym.scancode = scancode;
        pushEvent(event);
    }

    void pushKeyUp(const SDL_Scancode scancode) {
        SDL_Event event = {};
        event.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        pushEvent(event);
    }

    void pushMouseButton(const uint8_t sdlButton, const bool bDown) {
        SDL_Event event = {};
        event.type = bDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = sdlButton;
        event.button.state = bDown ? SDL_PRESSED : SDL_RELEASED;
        pushEvent(event);
    }

    void pushMouseMotion(const int32_t x, const int32_t y) {
        SDL_Event event = {};
        // Just the absolute position is filled in; xrel and yrel stay 0.
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        pushEvent(event);
    }

    void pushMouseWheel(const int32_t x, const int32_t y) {
        SDL_Event event = {};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.x = x;
        event.wheel.y = y;
        pushEvent(event);
    }

    void pushQuit() {
        SDL_Event event = {};
        event.type = SDL_QUIT;
        pushEvent(event);
    }

    void allowBackgroundJoystickEvents() {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    }

    // Attaches the virtual device and opens it. If either step fails mpJoystick stays null, which
    // isAttached() reports.
    VirtualController::VirtualController() {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test controller";

        mDeviceIndex = SDL_JoystickAttachVirtualEx(&desc);

        if (mDeviceIndex < 0)
            return;

        mpJoystick = SDL_JoystickOpen(mDeviceIndex);

        if (mpJoystick) {
            // A virtual axis starts at the middle of its raw range, which is a half-pulled trigger
            setTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f);
            setTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
        }
    }

    VirtualController::~VirtualController() {
        unplug();
    }

    // Gives -1 when nothing is attached, a value SDL uses for no real device.
    SDL_JoystickID VirtualController::instanceId() const noexcept {
        return mpJoystick ? SDL_JoystickInstanceID(mpJoystick) : -1;
    }

    void VirtualController::setButton(const SDL_GameControllerButton button, const bool bDown) {
        SDL_JoystickSetVirtualButton(mpJoystick, button, bDown ? SDL_PRESSED : SDL_RELEASED);
    }

    void VirtualController::setStick(const SDL_GameControllerAxis axis, const float value) {
        // The raw range is lopsided, so each side has its own scale: 1 gives 32767, -1 gives
        // -32768 and -0.5 gives -16384.
        const float raw = (value >= 0.0f) ? value * 32767.0f : value * 32768.0f;
        SDL_JoystickSetVirtualAxis(mpJoystick, axis, (Sint16) std::lround(raw));
    }

    void VirtualController::setTrigger(const SDL_GameControllerAxis axis, const float value) {
        // A trigger's mapped range 0 to 32767 spans the whole raw range -32768 to 32767
        const long raw = std::lround(value * 65535.0f) - 32768;
        // 0 gives -32768 and 1 gives 32767; 0.5 rounds to 32768 before the shift and lands on 0,
        // the middle.
        SDL_JoystickSetVirtualAxis(mpJoystick, axis, (Sint16) raw);
    }

    void VirtualController::unplug() {
        if (!mpJoystick)
            return;

        // Read before closing, since the id is asked of the open joystick and the search below
        // needs it.
        const SDL_JoystickID instanceId = SDL_JoystickInstanceID(mpJoystick);
        SDL_JoystickClose(mpJoystick);
        // Makes a second call return early, as when the destructor follows an explicit unplug().
        mpJoystick = nullptr;

        // Device indexes shift as devices come and go: find ours by its instance id
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == instanceId) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
    }
}
