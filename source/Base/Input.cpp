/*
 * Drains the SDL event queue on each update and latches a quit request, from SDL_QUIT or
 * requestQuit, in one flag that stays set until init or shutdown clears it. Other events are
 * discarded.
 */
#include "Input.h"

#include <SDL.h>

namespace Input {
    static bool gbIsQuitRequested;

    void init() noexcept {
        gbIsQuitRequested = false;
        SDL_InitSubSystem(SDL_INIT_EVENTS);
    }

    void shutdown() noexcept {
        gbIsQuitRequested = false;
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    void update() noexcept {
        SDL_Event event;

        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                gbIsQuitRequested = true;
            }
        }
    }

    void consumeEvents() noexcept {}

    bool isQuitRequested() noexcept {
        return gbIsQuitRequested;
    }

    void requestQuit() noexcept {
        gbIsQuitRequested = true;
    }
}
