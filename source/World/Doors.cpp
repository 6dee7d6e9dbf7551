// SPDX-License-Identifier: GPL-2.0-or-later
#include "World/Doors.h"

#include "Map/MapData.h"
#include "World/Sectors.h"
#include "Audio/Sound.h"
#include "World/Thinkers.h"
#include "Things/MapObj.h"
#include "Things/Player.h"
#include "Things/StatusBarRequests.h"

// Runs doors as a small state machine on the sector's ceiling, held in vldoor_t::direction.
// EV_DoDoor starts doors by tag, EV_VerticalDoor starts or turns round the door behind a used
// line, and the two spawn functions set up timed doors that begin in a waiting state. Each of them
// creates the thinker through startDoor, which also stores it in the sector's specialdata. From
// then on T_VerticalDoor moves or counts down once per call until the door type's last movement
// ends and endDoor removes it.
static constexpr Fixed DOOR_LINTEL = 4 * FRACUNIT;    // An open door stops this far below the lowest neighbour ceiling
// Counted in ticks at 60 per second: 30 * 60 = 1800, and 5 * 60 * 60 = 18000 for the five minutes
// below.
static constexpr uint32_t WAIT_30_SECS = 1800;
static constexpr uint32_t WAIT_5_MINS = 18000;

// The door must not be used after this call. T_VerticalDoor leaves its switch straight after it.
static void endDoor(vldoor_t& door) noexcept {
    releaseSectorMover(*door.sector, &door);
    RemoveThinker(&door);
}

static void startDoorUp(vldoor_t& door) noexcept {
    door.direction = 1;
    S_StartSound(&door.sector->SoundX, sfx_doropn);
}

static void startDoorDown(vldoor_t& door) noexcept {
    door.direction = -1;
    S_StartSound(&door.sector->SoundX, sfx_dorcls);
}

// A normal door goes through direction 1, then 0 for topwait ticks, then -1, and is removed on the
// floor. Type decides what follows each arrival, direction what happens in this call.
void T_VerticalDoor(void* const pThinker) noexcept {
    vldoor_t& door = *(vldoor_t*) pThinker;
    sector_t& sector = *door.sector;

    switch (door.direction) {
        case 0:
            // A count of n runs out on the nth call: 280 is lowered to 1 by 279 calls and the
            // 280th starts the door. Comparing with 1 also lets a count of 0 expire at once
            // instead of wrapping the unsigned value.
            if (door.topcountdown > 1) {
                door.topcountdown -= 1;
                break;
            }

            door.topcountdown = 0;

            if (door.type == vldoor_e::normaldoor) {
                startDoorDown(door);
            } else if (door.type == vldoor_e::close30ThenOpen) {
                // This type waits on the floor, not at the top, so the end of its wait opens it.
                startDoorUp(door);
            }
            break;

        case 2:
            if (door.topcountdown > 1) {
                door.topcountdown -= 1;
                break;
            }

            door.topcountdown = 0;

            if (door.type == vldoor_e::raiseIn5Mins) {
                // Turned into a normal door before it rises, so that it waits at the top, closes
                // and is then removed like any other.
                door.type = vldoor_e::normaldoor;
                startDoorUp(door);
            }
            break;

        case 1:
            if (T_MovePlane(sector, door.speed, door.topheight, false, true, 1) == pastdest) {
                switch (door.type) {
                    case vldoor_e::normaldoor:
                        // Reaching the top always reloads the full wait, so a door that was turned
                        // round on its way down stays open for topwait ticks again.
                        door.direction = 0;
                        door.topcountdown = door.topwait;
                        break;
                    // A closing door that bounced off a thing ends open
                    case vldoor_e::close:
                    case vldoor_e::close30ThenOpen:
                    case vldoor_e::open:
                        endDoor(door);
                        break;
                    default:
                        break;
                }
            }
            break;

        case -1: {
            // The destination is the floor height at this moment, not one saved at the start.
            // Crushing is off, so a thing in the way gives crushed and the door goes back up.
            const result_e res = T_MovePlane(sector, door.speed, sector.floorheight, false, true, -1);

            if (res == pastdest) {
                switch (door.type) {
                    case vldoor_e::close30ThenOpen:
                        // Direction 0 serves here as the wait at the bottom; the countdown then
                        // leads to startDoorUp.
                        door.direction = 0;
                        door.topcountdown = WAIT_30_SECS;
                        break;
                    case vldoor_e::normaldoor:
                    case vldoor_e::close:
                        endDoor(door);
                        break;
                    default:
                        break;
                }
            } else if (res == crushed) {
                startDoorUp(door);
            }
        } break;

        default:
            break;
    }
}

// Sets what all doors have in common. The caller still has to fill in type, direction and
// topheight, and topcountdown for a door that begins by waiting.
static vldoor_t& startDoor(sector_t& sec) noexcept {
    vldoor_t& door = *(vldoor_t*) AddThinker(T_VerticalDoor, sizeof(vldoor_t));
    door.kind = mk_door;
    door.sector = &sec;
    door.speed = VDOORSPEED;
    door.topwait = VDOORWAIT;
    sec.specialdata = &door;
    return door;
}

// The open height of a door: just below the lowest neighbour ceiling; false for a door sector without
// neighbours, which has nowhere to open to
static bool getDoorTopHeight(sector_t& sec, Fixed& topheight) noexcept {
    const Fixed lowest = P_FindLowestCeilingSurrounding(sec);

    // FRACMAX means that no neighbour was found. It has to be caught before the subtraction, which
    // would turn it into an ordinary looking height. A lowest neighbour ceiling of 128 gives an
    // open height of 124.
    if (lowest == FRACMAX)
        return false;

    topheight = lowest - DOOR_LINTEL;
    return true;
}

bool EV_DoDoor(line_t& line, const vldoor_e type) noexcept {
    bool bStarted = false;

    for (uint32_t secnum = P_FindSectorFromLineTag(line, NO_SECTOR); secnum != NO_SECTOR;
         secnum = P_FindSectorFromLineTag(line, secnum)) {
        sector_t& sec = gpSectors[secnum];
        Fixed topheight = sec.ceilingheight;

        if (sec.specialdata)
            continue;

        // This type reopens to the ceiling height it has now, so it needs no neighbours. The other
        // types are skipped when there is no open height.
        if ((type != vldoor_e::close30ThenOpen) && (!getDoorTopHeight(sec, topheight)))
            continue;

        vldoor_t& door = startDoor(sec);
        door.type = type;
        door.topheight = topheight;
        bStarted = true;

        switch (type) {
            case vldoor_e::normaldoor:
            case vldoor_e::open:
                door.direction = 1;

                // A door that is already fully open makes no opening sound, but it still gets a
                // mover: a normal one then waits and closes.
                if (door.topheight != sec.ceilingheight) {
                    S_StartSound(&sec.SoundX, sfx_doropn);
                }
                break;

            case vldoor_e::close30ThenOpen:
            case vldoor_e::close:
                startDoorDown(door);
                break;

            case vldoor_e::raiseIn5Mins:
                break;
        }
    }

    return bStarted;
}

// The key colour a manual door's special asks for: the card and the skull key of that colour
struct doorkey_t {
    card_e card;
    card_e skull;
};

// False means the special asks for no key, and key is then left unset.
static bool getDoorKey(const uint32_t special, doorkey_t& key) noexcept {
    switch (special) {
        case 26:
        case 32:
        case 99:
        case 106:
            key = { it_bluecard, it_blueskull };
            return true;
        case 27:
        case 34:
        case 105:
        case 108:
            key = { it_yellowcard, it_yellowskull };
            return true;
        case 28:
        case 33:
        case 100:
        case 107:
            key = { it_redcard, it_redskull };
            return true;
        default:
            return false;
    }
}

// The status bar's hint for a refused door: the card for the older specials of a colour (below 99 blue, 105
// yellow, 100 red), the skull key for the newer ones (99 and 106, 105 and 108, 100 and 107)
static card_e getDoorKeyHint(const uint32_t special, const doorkey_t& key) noexcept {
    // For example, yellow 34 is below 105 and hints at the card, while red 100 is not below 100
    // and hints at the skull key.
    const uint32_t firstSkullSpecial = (key.card == it_bluecard) ? 99 : ((key.card == it_yellowcard) ? 105 : 100);
    return (special < firstSkullSpecial) ? key.card : key.skull;
}

// The specials whose door, while moving or waiting, is turned round by another use instead of
// being started anew.
static bool isRepeatableManualDoor(const uint32_t special) noexcept {
    switch (special) {
        case 1:
        case 26:
        case 27:
        case 28:
        case 106:
        case 107:
        case 108:
            return true;
        default:
            return false;
    }
}

// Checks the key first, then turns round a door that is already active, and otherwise starts a new
// one. Things without a player skip the key check.
void EV_VerticalDoor(line_t& line, mobj_t& thing) noexcept {
    doorkey_t key;

    if (thing.player && getDoorKey(line.special, key)) {
        player_t& player = *thing.player;

        // Either key of the colour opens the door; the refusal needs both to be missing.
        if ((!player.cards[key.card]) && (!player.cards[key.skull])) {
            S_StartSound(&thing.x, sfx_oof);
            gStBar.tryopen[getDoorKeyHint(line.special, key)] = true;
            return;
        }
    }

    // A door line needs a sector behind it
    if (!line.backsector)
        return;

    sector_t& sec = *line.backsector;

    if (sec.specialdata && isRepeatableManualDoor(line.special)) {
        // Only a door is turned around; a sector that another mover moves is left alone
        if (getMoverKind(sec.specialdata) != mk_door)
            return;

        vldoor_t& door = *(vldoor_t*) sec.specialdata;

        // Anyone can send a closing door back up, but only a player can make a rising or waiting
        // door close, so other things never shut a door on their way through.
        if (door.direction == -1) {
            door.direction = 1;
        } else if (thing.player) {
            door.direction = -1;
        }

        return;
    }

    Fixed topheight;

    if (!getDoorTopHeight(sec, topheight))
        return;

    S_StartSound(&sec.SoundX, sfx_doropn);
    vldoor_t& door = startDoor(sec);
    door.direction = 1;
    // Specials 31 to 34 open the door for good: the mover ends at the top. The rest wait and close
    // again.
    door.type = ((line.special >= 31) && (line.special <= 34)) ? vldoor_e::open : vldoor_e::normaldoor;
    door.topheight = topheight;
}

void P_SpawnDoorCloseIn30(sector_t& sec) noexcept {
    sec.special = 0;
    vldoor_t& door = startDoor(sec);
    // Enters the normal door's cycle in its waiting state, with 1800 ticks in place of the usual
    // 280. If a thing blocks the closing, the door returns to the present ceiling height and tries
    // again after the usual wait.
    door.direction = 0;
    door.type = vldoor_e::normaldoor;
    door.topheight = sec.ceilingheight;
    door.topcountdown = WAIT_30_SECS;
}

void P_SpawnDoorRaiseIn5Mins(sector_t& sec) noexcept {
    sec.special = 0;
    vldoor_t& door = startDoor(sec);
    door.direction = 2;
    door.type = vldoor_e::raiseIn5Mins;
    door.topcountdown = WAIT_5_MINS;

    // On failure door.topheight has not been written, so the present ceiling height stands in and
    // the mover has a valid destination.
    if (!getDoorTopHeight(sec, door.topheight)) {
        door.topheight = sec.ceilingheight;
    }
}
