// SPDX-License-Identifier: GPL-2.0-or-later
#include "World/Ceiling.h"

#include "Map/MapData.h"
#include "World/Sectors.h"
#include "Audio/Sound.h"
#include "World/Game.h"
#include "World/Thinkers.h"

// Lowers, raises and cycles ceilings, one ceiling_t thinker per moving sector. EV_DoCeiling
// creates the movers, records each in its sector's specialdata and pushes it onto this list;
// T_MoveCeiling then advances one step per call and reverses or removes the mover at its
// destination. EV_CeilingCrushStop pauses movers by tag, and a later EV_DoCeiling with a crusher
// type resumes them. A paused mover stays in the list and in specialdata, so its sector still
// counts as busy.
ceiling_t* gpMainCeilingPtr;

// Forgets the head without removing the thinkers or touching the sectors' specialdata.
void ResetCeilings() noexcept {
    gpMainCeilingPtr = nullptr;
}

// Walks the links rather than the movers, so the head and a later entry are unlinked by the same
// assignment. The thinker goes last because its next and sector are read before that; callers must
// not use the ceiling afterwards.
static void removeActiveCeiling(ceiling_t& ceiling) noexcept {
    for (ceiling_t** ppLink = &gpMainCeilingPtr; *ppLink; ppLink = &(*ppLink)->next) {
        if (*ppLink == &ceiling) {
            *ppLink = ceiling.next;
            break;
        }
    }

    releaseSectorMover(*ceiling.sector, &ceiling);
    RemoveThinker(&ceiling);
}

void T_MoveCeiling(void* const pThinker) noexcept {
    ceiling_t& ceiling = *(ceiling_t*) pThinker;
    sector_t& sector = *ceiling.sector;

    if (ceiling.direction == 1) {
        const result_e res = T_MovePlane(sector, ceiling.speed, ceiling.topheight, false, true, 1);

        if (gbTick2) {
            S_StartSound(&sector.SoundX, sfx_stnmov);
        }

        // At the top a plain raise is finished, while both crusher types turn round and keep
        // cycling until they are paused.
        if (res == pastdest) {
            if (ceiling.type == raiseToHighest) {
                removeActiveCeiling(ceiling);
            } else if ((ceiling.type == crushAndRaise) || (ceiling.type == fastCrushAndRaise)) {
                ceiling.direction = -1;
            }
        }
    } else if (ceiling.direction == -1) {
        const result_e res = T_MovePlane(sector, ceiling.speed, ceiling.bottomheight, ceiling.crush, true, -1);

        if (gbTick2) {
            S_StartSound(&sector.SoundX, sfx_stnmov);
        }

        if (res == pastdest) {
            switch (ceiling.type) {
                case crushAndRaise:
                    // Undoes the slowdown that a crushed thing may have caused on the way down, so
                    // the way up runs at full speed. The fast crusher is never slowed and keeps
                    // its doubled speed.
                    ceiling.speed = CEILSPEED;
                    ceiling.direction = 1;
                    break;
                case fastCrushAndRaise:
                    ceiling.direction = 1;
                    break;
                case lowerToFloor:
                case lowerAndCrush:
                    removeActiveCeiling(ceiling);
                    break;
                default:
                    break;
            }
        } else if (res == crushed) {
            if ((ceiling.type == lowerAndCrush) || (ceiling.type == crushAndRaise)) {
                // A quarter of a unit per tick (2 / 8) while something is being crushed. The slow
                // speed lasts until the ceiling reaches the bottom, even if the thing is gone
                // sooner.
                ceiling.speed = CEILSPEED / 8;
            }
        }
    }
}

// Resumes the paused crushers of the line's tag
static void activateInStasisCeiling(const line_t& line) noexcept {
    for (ceiling_t* pCeiling = gpMainCeilingPtr; pCeiling; pCeiling = pCeiling->next) {
        if ((pCeiling->tag == line.tag) && (pCeiling->direction == 0)) {
            pCeiling->direction = pCeiling->olddirection;
            ChangeThinkCode(pCeiling, T_MoveCeiling);
        }
    }
}

bool EV_DoCeiling(line_t& line, const ceiling_e type) noexcept {
    // Resumed crushers still own their sectors, so the loop below skips them. They do not count as
    // started: resuming alone returns false.
    if ((type == crushAndRaise) || (type == fastCrushAndRaise)) {
        activateInStasisCeiling(line);
    }

    bool bStarted = false;

    for (uint32_t secnum = P_FindSectorFromLineTag(line, NO_SECTOR); secnum != NO_SECTOR;
         secnum = P_FindSectorFromLineTag(line, secnum)) {
        sector_t& sec = gpSectors[secnum];

        if (sec.specialdata)
            continue;

        Fixed topheight = sec.ceilingheight;

        // Raising to a neighbour that does not exist is no move
        if (type == raiseToHighest) {
            topheight = P_FindHighestCeilingSurrounding(sec);

            // FRACMIN is the search's answer for no neighbour. Tested before the thinker is
            // created, so nothing has to be undone.
            if (topheight == FRACMIN)
                continue;
        }

        ceiling_t& ceiling = *(ceiling_t*) AddThinker(T_MoveCeiling, sizeof(ceiling_t));
        ceiling.kind = mk_ceiling;
        ceiling.sector = &sec;
        ceiling.tag = sec.tag;
        ceiling.type = type;
        ceiling.speed = CEILSPEED;
        sec.specialdata = &ceiling;

        // The cases build on each other: the fast crusher sets its speed, then shares the
        // crusher's setup, then the downward start. A crusher's topheight is the ceiling height at
        // the start, so with a ceiling at 128 and a floor at 0 it cycles between 128 and 0.
        switch (type) {
            case fastCrushAndRaise:
                ceiling.speed = CEILSPEED * 2;
                [[fallthrough]];
            case crushAndRaise:
                ceiling.crush = true;
                ceiling.topheight = topheight;
                [[fallthrough]];
            case lowerToFloor:
            case lowerAndCrush:
                ceiling.bottomheight = sec.floorheight;
                ceiling.direction = -1;
                break;
            case raiseToHighest:
                ceiling.topheight = topheight;
                ceiling.direction = 1;
                break;
        }

        ceiling.next = gpMainCeilingPtr;
        gpMainCeilingPtr = &ceiling;
        bStarted = true;
    }

    return bStarted;
}

bool EV_CeilingCrushStop(line_t& line) noexcept {
    bool bStopped = false;

    for (ceiling_t* pCeiling = gpMainCeilingPtr; pCeiling; pCeiling = pCeiling->next) {
        // Skipping movers that are already paused protects olddirection: a second stop would
        // overwrite it with 0 and the mover could not be set going again.
        if ((pCeiling->tag == line.tag) && (pCeiling->direction != 0)) {
            pCeiling->olddirection = pCeiling->direction;
            ChangeThinkCode(pCeiling, nullptr);
            pCeiling->direction = 0;
            bStopped = true;
        }
    }

    return bStopped;
}
