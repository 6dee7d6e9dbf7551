// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

struct line_t;
struct sector_t;

// Light effects: flickering, strobing and glowing sectors, and lights switched by lines

static constexpr uint32_t GLOWSPEED = 5;       // Light change per tick
static constexpr uint32_t STROBEBRIGHT = 9;    // Ticks
static constexpr uint32_t FASTDARK = 26;
static constexpr uint32_t SLOWDARK = 60;

struct lightflash_t {
    sector_t* sector;
    uint32_t count;
    uint32_t maxlight;
    uint32_t minlight;
    uint32_t maxtime;
    uint32_t mintime;
};

struct strobe_t {
    sector_t* sector;
    uint32_t count;
    uint32_t minlight;
    uint32_t maxlight;
    uint32_t darktime;
    uint32_t brighttime;
};

struct glow_t {
    sector_t* sector;
    uint32_t minlight;
    uint32_t maxlight;
    int32_t direction;
};

// A count of 35-per-second ticks in 60-per-second ticks, to the nearest, halves going up
inline constexpr uint32_t convertPcTicks(const uint32_t ticks) noexcept {
    return (ticks * 24 + 7) / 14;
}

void T_LightFlash(void* pFlash) noexcept;
void T_StrobeFlash(void* pStrobe) noexcept;
void T_Glow(void* pGlow) noexcept;

// Level start effects; each clears the sector's special
void P_SpawnLightFlash(sector_t& sector) noexcept;
void P_SpawnStrobeFlash(sector_t& sector, uint32_t fastOrSlow, bool bInSync) noexcept;
void P_SpawnGlowingLight(sector_t& sector) noexcept;

// Slow strobing in the tagged sectors
void EV_StartLightStrobing(line_t& line) noexcept;

// Each tagged sector takes its darkest neighbour's light
void EV_TurnTagLightsOff(line_t& line) noexcept;

// Each tagged sector takes light 'bright', or for 0 its brightest neighbour's light
void EV_LightTurnOn(line_t& line, uint32_t bright) noexcept;
