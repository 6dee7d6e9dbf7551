#pragma once

// The per-frame picture of the input devices, taken from SDL events
namespace Input {
    void init() noexcept;
    void shutdown() noexcept;
    void update() noexcept;
    void consumeEvents() noexcept;
    bool isQuitRequested() noexcept;
    void requestQuit() noexcept;
}
