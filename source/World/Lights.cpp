// SPDX-License-Identifier: GPL-2.0-or-later
#include "World/Lights.h"

#include "Map/MapData.h"
#include "World/Sectors.h"
#include "Base/Random.h"
#include "World/Thinkers.h"

#include <algorithm>

// Runs lights that change over time and lights switched by lines. Each P_Spawn function adds a
// thinker that remembers its sector and two light levels, taken from the sector's own light and
// its surroundings at that moment. The matching T_ function then runs on that record, counting
// down or stepping the sector's light between the two levels. The EV_ functions work on all
// sectors tagged like a line: one starts strobes, the others set the light once and leave no
// thinker behind.
void T_LightFlash(void* const pThinker) noexcept {
    lightflash_t& flash = *(lightflash_t*) pThinker;

    if (flash.count > 1) {
        flash.count -= 1;
        return;
    }

    sector_t& sector = *flash.sector;

    if (sector.lightlevel == flash.maxlight) {
        sector.lightlevel = flash.minlight;
        // The mask 7 gives 0 to 7, and 7 converts to (7 * 24 + 7) / 14 = 12, so the dark phase
        // lasts 1 to 13 ticks. The 1 added keeps the count above zero.
        flash.count = convertPcTicks(Random::nextU8() & flash.mintime) + 1;
    } else {
        sector.lightlevel = flash.maxlight;
        // The mask 64 is a single bit, so the draw is 0 or 64 and the bright phase lasts either 1
        // tick or 110 + 1 = 111.
        flash.count = convertPcTicks(Random::nextU8() & flash.maxtime) + 1;
    }
}

void P_SpawnLightFlash(sector_t& sector) noexcept {
    sector.special = 0;
    lightflash_t& flash = *(lightflash_t*) AddThinker(T_LightFlash, sizeof(lightflash_t));
    flash.sector = &sector;
    flash.maxlight = sector.lightlevel;
    flash.minlight = P_FindMinSurroundingLight(sector, sector.lightlevel);
    flash.maxtime = 64;
    flash.mintime = 7;
    flash.count = Random::nextU32(110) + 1;
}

void T_StrobeFlash(void* const pThinker) noexcept {
    strobe_t& strobe = *(strobe_t*) pThinker;

    if (strobe.count > 1) {
        strobe.count -= 1;
        return;
    }

    sector_t& sector = *strobe.sector;

    if (sector.lightlevel == strobe.minlight) {
        sector.lightlevel = strobe.maxlight;
        strobe.count = strobe.brighttime;
    } else {
        sector.lightlevel = strobe.minlight;
        strobe.count = strobe.darktime;
    }
}

void P_SpawnStrobeFlash(sector_t& sector, const uint32_t fastOrSlow, const bool bInSync) noexcept {
    strobe_t& strobe = *(strobe_t*) AddThinker(T_StrobeFlash, sizeof(strobe_t));
    strobe.sector = &sector;
    strobe.darktime = fastOrSlow;
    strobe.brighttime = STROBEBRIGHT;
    strobe.maxlight = sector.lightlevel;
    strobe.minlight = P_FindMinSurroundingLight(sector, sector.lightlevel);

    // With no darker neighbour both levels would be equal and the strobe would not show, so it
    // blinks to black instead.
    if (strobe.minlight == strobe.maxlight) {
        strobe.minlight = 0;
    }

    sector.special = 0;
    // A count of 1 flips the light on the first run, so strobes started together with equal dark
    // times stay in step.
    strobe.count = (bInSync) ? 1 : Random::nextU32(7) + 1;
}

void T_Glow(void* const pThinker) noexcept {
    glow_t& glow = *(glow_t*) pThinker;
    sector_t& sector = *glow.sector;

    if (glow.direction < 0) {
        sector.lightlevel -= GLOWSPEED;

        // Bit 15 set: the light wrapped below 0
        if ((sector.lightlevel & 0x8000) || (sector.lightlevel <= glow.minlight)) {
            sector.lightlevel = glow.minlight;
            glow.direction = 1;
        }
    } else if (glow.direction > 0) {
        sector.lightlevel += GLOWSPEED;

        // Clamping keeps the light within its two levels when the range is no multiple of 5. From
        // 96 to 160, the 13th step gives 161, which becomes 160 and turns the glow round.
        if (sector.lightlevel >= glow.maxlight) {
            sector.lightlevel = glow.maxlight;
            glow.direction = -1;
        }
    }
}

void P_SpawnGlowingLight(sector_t& sector) noexcept {
    glow_t& glow = *(glow_t*) AddThinker(T_Glow, sizeof(glow_t));
    glow.sector = &sector;
    glow.minlight = P_FindMinSurroundingLight(sector, sector.lightlevel);
    glow.maxlight = sector.lightlevel;
    glow.direction = -1;
    sector.special = 0;
}

// Calls func for each sector tagged like the line
template <class Func>
static void forEachTaggedSector(const line_t& line, Func&& func) noexcept {
    // NO_SECTOR both starts the search and ends it; each sector found is the point to search on
    // from.
    for (uint32_t secnum = P_FindSectorFromLineTag(line, NO_SECTOR); secnum != NO_SECTOR;
         secnum = P_FindSectorFromLineTag(line, secnum)) {
        func(gpSectors[secnum]);
    }
}

void EV_StartLightStrobing(line_t& line) noexcept {
    forEachTaggedSector(line, [](sector_t& sec) noexcept {
        if (!sec.specialdata) {
            P_SpawnStrobeFlash(sec, SLOWDARK, false);
        }
    });
}

void EV_TurnTagLightsOff(line_t& line) noexcept {
    forEachTaggedSector(line, [](sector_t& sec) noexcept {
        // Written at once, so a tagged sector handled later sees the new light of a neighbour
        // handled before it.
        sec.lightlevel = P_FindMinSurroundingLight(sec, sec.lightlevel);
    });
}

void EV_LightTurnOn(line_t& line, const uint32_t bright) noexcept {
    forEachTaggedSector(line, [=](sector_t& sec) noexcept {
        // A fresh copy for each sector, so the maximum found for one does not carry over to the
        // next.
        uint32_t light = bright;

        if (light == 0) {
            forEachNeighbourSector(sec, [&](const sector_t& other) noexcept {
                light = std::max(light, other.lightlevel);
            });
        }

        sec.lightlevel = light;
    });
}
