// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <SDL.h>
#include <cstdint>

// Drives Input through SDL's event queue and SDL's virtual joysticks, as a
// user would. Needs SDL's event subsystem (Input::init starts it).
namespace TestInput {
    void pushKeyDown(SDL_Scancode scancode, bool bRepeat = false);
    void pushKeyUp(SDL_Scancode scancode);
    void pushMouseButton(uint8_t sdlButton, bool bDown);
    void pushMouseMotion(int32_t x, int32_t y);
    void pushMouseWheel(int32_t x, int32_t y);
    void pushQuit();

    // Lets background joystick events through under the dummy video driver.
    // Call before the joystick subsystem starts.
    void allowBackgroundJoystickEvents();

    // A plugged-in virtual game controller with SDL's standard layout (a
    // mapping is made for it automatically). Unplugged on destruction.
    class VirtualController {
    public:
        VirtualController();
        ~VirtualController();
        VirtualController(const VirtualController&) = delete;
        VirtualController& operator=(const VirtualController&) = delete;

        bool isAttached() const noexcept {
            return (mpJoystick != nullptr);
        }
        SDL_JoystickID instanceId() const noexcept;

        void setButton(SDL_GameControllerButton button, bool bDown);
        void setStick(SDL_GameControllerAxis axis, float value);      // -1 to 1
        void setTrigger(SDL_GameControllerAxis axis, float value);    // 0 to 1
        void unplug();

    private:
        int mDeviceIndex = -1;
        SDL_Joystick* mpJoystick = nullptr;
    };
}
