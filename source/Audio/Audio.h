#pragma once

#include <cstdint>

// The game's audio front end
namespace Audio {
    constexpr uint32_t MAX_VOLUME = 15;

    // Sound effect and music volumes, 0 to 15; a higher value is stored as 15
    uint32_t getSoundVolume() noexcept;
    void setSoundVolume(uint32_t volume) noexcept;
    uint32_t getMusicVolume() noexcept;
    void setMusicVolume(uint32_t volume) noexcept;
}
