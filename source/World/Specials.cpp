// SPDX-License-Identifier: GPL-2.0-or-later
#include "World/Specials.h"

#include "World/Doors.h"
#include "World/Lights.h"
#include "Map/MapData.h"
#include "Base/Random.h"
#include "World/Game.h"
#include "GFX/Textures.h"
#include "Things/Interactions.h"
#include "Things/MapObj.h"
#include "Things/Player.h"

#include <cmath>
#include <cstdlib>

// Sets up a level's sector specials and then keeps its animated flats and scrolling walls moving.
// SpawnSpecials walks the loaded sectors and lines once, starting the light and door effects and
// gathering the scrolling lines into a list that P_UpdateSpecials goes through on every call.
// PlayerInSpecialSector works separately, reading the sector's special anew each time. The list
// points into gpLines, so it has to be rebuilt for each level.
anim_t gFlatAnims[MAXANIMS];
uint32_t gNumFlatAnims;
uint32_t gSecretsFoundInLevel;
line_t** gppLineSpecialList;
uint32_t gNumLineSpecials;

// The line special whose front texture scrolls
static constexpr uint32_t SCROLLING_LINE_SPECIAL = 48;

// The fields are last, base and current picture, so the first entry runs through flats 4 to 6,
// starting at 4.
void P_InitPicAnims() noexcept {
    // Liquids: slime, water, lava
    gFlatAnims[0] = { 6, 4, 4 };
    gFlatAnims[1] = { 36, 33, 33 };
    gFlatAnims[2] = { 40, 37, 37 };
    gNumFlatAnims = MAXANIMS;
}

void PurgeLineSpecials() noexcept {
    std::free(gppLineSpecialList);
    gppLineSpecialList = nullptr;
    gNumLineSpecials = 0;
}

void SpawnSpecials() noexcept {
    // Drops an earlier list first, so that a second call neither leaks it nor adds to its count.
    PurgeLineSpecials();

    for (uint32_t i = 0; i < gNumSectors; ++i) {
        sector_t& sector = gpSectors[i];

        switch (sector.special) {
            case 1:
                P_SpawnLightFlash(sector);
                break;
            case 2:
                P_SpawnStrobeFlash(sector, FASTDARK, false);
                break;
            case 3:
                P_SpawnStrobeFlash(sector, SLOWDARK, false);
                break;
            case 8:
                P_SpawnGlowingLight(sector);
                break;
            case 9:
                gSecretsFoundInLevel += 1;
                break;
            case 10:
                P_SpawnDoorCloseIn30(sector);
                break;
            case 12:
                P_SpawnStrobeFlash(sector, SLOWDARK, true);
                break;
            case 13:
                P_SpawnStrobeFlash(sector, FASTDARK, true);
                break;
            case 14:
                P_SpawnDoorRaiseIn5Mins(sector);
                break;
            default:
                break;
        }
    }

    for (uint32_t i = 0; i < gNumLines; ++i) {
        if (gpLines[i].special == SCROLLING_LINE_SPECIAL) {
            gNumLineSpecials += 1;
        }
    }

    // Leaves the list null rather than asking malloc for zero bytes, whose result varies between
    // platforms.
    if (gNumLineSpecials == 0)
        return;

    gppLineSpecialList = (line_t**) std::malloc(sizeof(line_t*) * gNumLineSpecials);

    if (!gppLineSpecialList) {
        // Without memory the count must go back to zero, or P_UpdateSpecials would index a null
        // list. The level then plays without scrolling walls.
        gNumLineSpecials = 0;
        return;
    }

    uint32_t n = 0;

    for (uint32_t i = 0; i < gNumLines; ++i) {
        if (gpLines[i].special == SCROLLING_LINE_SPECIAL) {
            gppLineSpecialList[n++] = &gpLines[i];
        }
    }
}

void P_UpdateSpecials() noexcept {
    if (gbTick4) {
        const uint32_t numFlats = Textures::getNumFlatTextures();

        for (uint32_t i = 0; i < gNumFlatAnims; ++i) {
            anim_t& anim = gFlatAnims[i];
            anim.CurrentPic += 1;

            // Wraps after the last frame: flats 4 to 6 show as 5, 6, 4, 5 and so on.
            if (anim.CurrentPic > anim.LastPicNum) {
                anim.CurrentPic = anim.BasePic;
            }

            // A disc with fewer flats has no such animation
            if ((anim.LastPicNum < numFlats) && (anim.CurrentPic < numFlats)) {
                Textures::setFlatAnimTexNum(anim.LastPicNum, anim.CurrentPic);
            }
        }
    }

    for (uint32_t i = 0; i < gNumLineSpecials; ++i) {
        side_t& side = *gppLineSpecialList[i]->SidePtr[0];
        // Keeps the offset below 256: 255 plus 1 becomes 0.
        side.texXOffset = std::fmod(side.texXOffset + 1.0f, 256.0f);
    }
}

// Damage a floor deals once a second
static void hurtOnFloor(player_t& player, const uint32_t damage, const bool bSuitProtects) noexcept {
    // P_RunWorldTick raises gbTick1 on one tick in 60, so standing here on the other ticks costs
    // nothing.
    if (gbTick1 && (!bSuitProtects)) {
        DamageMObj(*player.mo, nullptr, nullptr, damage);
    }
}

void PlayerInSpecialSector(player_t& player, sector_t& sector) noexcept {
    // Only a body exactly at floor height is affected: a player in the air takes no damage and
    // finds no secret.
    if (player.mo->z != sector.floorheight)
        return;

    const bool bSuit = (player.powers[pw_ironfeet] != 0);

    switch (sector.special) {
        case 4:
        case 16: {
            // The suit leaks now and then on the strongest floors
            const uint32_t r = Random::nextU32(255);
            // The draw is made on every tick spent here, with or without the suit, so moving it
            // would shift later random numbers. A suited player is hurt only if a damage tick
            // draws 4 or less.
            hurtOnFloor(player, 20, bSuit && (r > 4));
        } break;

        case 5:
            hurtOnFloor(player, 10, bSuit);
            break;

        case 7:
            hurtOnFloor(player, 5, bSuit);
            break;

        case 9:
            player.secretcount += 1;
            // Clearing the special makes the secret count once, as later ticks fall through to the
            // default case.
            sector.special = 0;
            break;

        default:
            break;
    }
}
