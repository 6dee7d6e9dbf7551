// SPDX-License-Identifier: GPL-2.0-or-later
#include "World/Plats.h"

#include "Map/MapData.h"
#include "World/Sectors.h"
#include "Audio/Sound.h"
#include "Base/Random.h"
#include "World/Game.h"
#include "World/Thinkers.h"

#include <algorithm>

// Runs lifts and rising floors as thinkers, with one platform for each sector it moves. EV_DoPlat
// creates a platform, stores it in the sector's specialdata and links it into gpMainPlatPtr; from
// then on T_PlatRaise steps it through up, down and waiting. EV_StopPlat parks the platforms of a
// tag by taking away their think function, and a later EV_DoPlat with perpetualRaise gives it
// back. A platform that is done leaves the list, its sector and the thinkers together through
// removeActivePlat.
plat_t* gpMainPlatPtr;

void ResetPlats() noexcept {
    gpMainPlatPtr = nullptr;
}

// Reads plat.next and plat.sector before RemoveThinker, which has to stay last; callers must not
// touch the platform afterwards.
static void removeActivePlat(plat_t& plat) noexcept {
    for (plat_t** ppLink = &gpMainPlatPtr; *ppLink; ppLink = &(*ppLink)->next) {
        if (*ppLink == &plat) {
            *ppLink = plat.next;
            break;
        }
    }

    releaseSectorMover(*plat.sector, &plat);
    RemoveThinker(&plat);
}

static bool isChangeType(const plattype_e type) noexcept {
    return (type == raiseAndChange) || (type == raiseToNearestAndChange);
}

void T_PlatRaise(void* const pThinker) noexcept {
    plat_t& plat = *(plat_t*) pThinker;
    sector_t& sector = *plat.sector;

    switch (plat.status) {
        case up: {
            const result_e res = T_MovePlane(sector, plat.speed, plat.high, plat.crush, false, 1);

            if (isChangeType(plat.type) && gbTick2) {
                S_StartSound(&sector.SoundX, sfx_stnmov);
            }

            // A lift without crush that meets an obstacle turns back to low, waits there and then
            // tries again.
            if ((res == crushed) && (!plat.crush)) {
                // A change-type platform has no low point to retreat to: it pushes again next tick
                if (isChangeType(plat.type))
                    break;

                plat.count = plat.wait;
                plat.status = down;
                S_StartSound(&sector.SoundX, sfx_pstart);
            } else if (res == pastdest) {
                plat.count = plat.wait;
                plat.status = waiting;
                S_StartSound(&sector.SoundX, sfx_pstop);

                // These two are finished at the top and give up the sector.
                // raiseToNearestAndChange stays listed with a count of 0 and keeps its sector
                // occupied, while perpetualRaise goes down again after its wait.
                if ((plat.type == downWaitUpStay) || (plat.type == raiseAndChange)) {
                    removeActivePlat(plat);
                }
            }
        } break;

        case down:
            if (T_MovePlane(sector, plat.speed, plat.low, false, false, -1) == pastdest) {
                plat.count = plat.wait;
                plat.status = waiting;
                S_StartSound(&sector.SoundX, sfx_pstop);
            }
            break;

        case waiting:
            // A count of 180 set on arrival drops to 1 over 179 calls, and the 180th call picks
            // the direction, so the floor moves on the call after that. A count of 0, which comes
            // from a wait of 0, has no end.
            if (plat.count == 0)
                break;

            if (plat.count > 1) {
                plat.count -= 1;
                break;
            }

            // Relies on the floor standing exactly at low after a descent; any other height counts
            // as the top.
            plat.status = (sector.floorheight == plat.low) ? up : down;
            S_StartSound(&sector.SoundX, sfx_pstart);
            break;

        case in_stasis:
            break;
    }
}

// Resumes platforms of any type with the tag. Their sectors stayed occupied while frozen, so
// EV_DoPlat then skips them and does not count them as started.
static void activateInStasis(const uint32_t tag) noexcept {
    for (plat_t* pPlat = gpMainPlatPtr; pPlat; pPlat = pPlat->next) {
        if ((pPlat->tag == tag) && (pPlat->status == in_stasis)) {
            pPlat->status = pPlat->oldstatus;
            ChangeThinkCode(pPlat, T_PlatRaise);
        }
    }
}

bool EV_DoPlat(line_t& line, const plattype_e type, const uint32_t amount) noexcept {
    if (type == perpetualRaise) {
        activateInStasis(line.tag);
    }

    bool bStarted = false;

    for (uint32_t secnum = P_FindSectorFromLineTag(line, NO_SECTOR); secnum != NO_SECTOR;
         secnum = P_FindSectorFromLineTag(line, secnum)) {
        sector_t& sec = gpSectors[secnum];

        if (sec.specialdata)
            continue;

        Fixed high = sec.floorheight;

        // Raising to a neighbour floor that does not exist is no move
        if (type == raiseToNearestAndChange) {
            // Tested before AddThinker, so that nothing has to be undone when no higher neighbour
            // exists.
            high = P_FindNextHighestFloor(sec, sec.floorheight);

            if (high == FRACMAX)
                continue;
        }

        plat_t& plat = *(plat_t*) AddThinker(T_PlatRaise, sizeof(plat_t));
        plat.kind = mk_plat;
        plat.type = type;
        plat.sector = &sec;
        plat.tag = line.tag;
        plat.high = high;
        sec.specialdata = &plat;

        switch (type) {
            case raiseToNearestAndChange:
                sec.special = 0;
                [[fallthrough]];
            case raiseAndChange:
                if (type == raiseAndChange) {
                    // The amount is widened before the shift: 24 units on a floor at 8 give 32,
                    // and a huge amount stops at FRACMAX.
                    plat.high = addHeightSaturated(sec.floorheight, (int64_t) amount << FRACBITS);
                }

                // Both change types just climb, so low is not set for them.
                plat.speed = FRACUNIT;
                sec.FloorPic = line.frontsector->FloorPic;
                plat.wait = 0;
                plat.status = up;
                S_StartSound(&sec.SoundX, sfx_stnmov);
                break;

            case downWaitUpStay:
                plat.speed = PLATSPEED * 4;
                plat.low = std::min(P_FindLowestFloorSurrounding(sec), sec.floorheight);
                plat.high = sec.floorheight;
                plat.wait = PLATWAIT;
                plat.status = down;
                S_StartSound(&sec.SoundX, sfx_pstart);
                break;

            case perpetualRaise:
                plat.speed = PLATSPEED;
                plat.low = std::min(P_FindLowestFloorSurrounding(sec), sec.floorheight);
                // Including the sector's own floor keeps high from falling below it, also when
                // there is no neighbour and the search gives FRACMIN.
                plat.high = std::max(P_FindHighestFloorSurrounding(sec), sec.floorheight);
                plat.wait = PLATWAIT;
                // Works because up is 0 and down is 1: the random number serves directly as the
                // first direction.
                plat.status = (plat_e) Random::nextU8(1);
                S_StartSound(&sec.SoundX, sfx_pstart);
                break;
        }

        plat.next = gpMainPlatPtr;
        gpMainPlatPtr = &plat;
        bStarted = true;
    }

    return bStarted;
}

void EV_StopPlat(line_t& line) noexcept {
    for (plat_t* pPlat = gpMainPlatPtr; pPlat; pPlat = pPlat->next) {
        // A platform already frozen is skipped, or oldstatus would become in_stasis and the state
        // to resume would be lost.
        if ((pPlat->tag == line.tag) && (pPlat->status != in_stasis)) {
            pPlat->oldstatus = pPlat->status;
            pPlat->status = in_stasis;
            ChangeThinkCode(pPlat, nullptr);
        }
    }
}
