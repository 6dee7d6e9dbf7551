// SPDX-License-Identifier: GPL-2.0-or-later
#include "Things/MoveMObj.h"

#include "Things/Info.h"
#include "Things/Interactions.h"
#include "Things/MapObj.h"
#include "Things/States.h"
#include "Base/Random.h"
#include "World/BlockMap.h"
#include "Map/MapData.h"
#include "Map/MapUtil.h"
#include "World/Sight.h"

#include <algorithm>

// Moves map objects through the level and tests where they fit, along two parallel paths.
// P_RunMobjBase drives the momentum path for objects that no player owns: horizontal movement,
// then vertical, then the state countdown. P_TryMove and P_CheckPosition drive the other path, for
// a position the caller picks. Both start from the sector under the new centre, narrow floor and
// ceiling by each two-sided line the box crosses, and relink the object only once the tests pass.
// The block map callbacks take no context, so each path shares its inputs and findings through its
// own variables, which a nested call overwrites.
mobj_t* gpTmpThing;
Fixed gTmpX;
Fixed gTmpY;
uint32_t gTmpFlags;
Fixed gTmpBBox[4];
Fixed gTmpFloorZ;
Fixed gTmpCeilingZ;
// The lowest floor under the box; its distance below gTmpFloorZ is the ledge the mover would hang
// over.
Fixed gTmpDropoffZ;
// What the last check met: the victim of a missile or skull, or an item to pick up. Null if none.
mobj_t* gpMoveThing;
line_t* gpBlockLine;
bool gbCheckPosOnly;
bool gbTryMove2;
// True when the opening is tall enough for the mover, even if the move then fails because of its
// present height.
bool gbFloatOk;

// The momentum path's working values
static mobj_t* gpCheckThingMo;
// The position being tried; the object keeps its own x and y until the move is accepted.
static Fixed gTestX;
static Fixed gTestY;
static uint32_t gTestFlags;
static Fixed gTestBBox[4];
static Fixed gTestFloorZ;
static Fixed gTestCeilingZ;
static Fixed gTestDropoffZ;
static line_t* gpCeilingLine;    // The line that set the lowest ceiling
static mobj_t* gpHitThing;       // What a missile or skull struck

// Heights and distances compared in 64 bits: differences of two Fixed values may not fit in 32
static int64_t diff64(const Fixed a, const Fixed b) noexcept {
    return (int64_t) a - (int64_t) b;
}

static int64_t sum64(const Fixed a, const Fixed b) noexcept {
    return (int64_t) a + (int64_t) b;
}

static void setBox(Fixed (&box)[4], const Fixed x, const Fixed y, const Fixed radius) noexcept {
    // Unsigned arithmetic wraps at the edge of the number range, where signed overflow would be
    // undefined.
    box[BOXTOP] = (Fixed) ((uint32_t) y + (uint32_t) radius);
    box[BOXBOTTOM] = (Fixed) ((uint32_t) y - (uint32_t) radius);
    box[BOXLEFT] = (Fixed) ((uint32_t) x - (uint32_t) radius);
    box[BOXRIGHT] = (Fixed) ((uint32_t) x + (uint32_t) radius);
}

// The block map cells covering a box widened by 'widen' on each side, clamped to the map. False when
// the box lies wholly left of or below the map.
struct CellRange {
    // Inclusive bounds. A box wholly right of or above the map gives a low bound past the high
    // one, so loops over the range do nothing.
    int64_t xl, xh, yl, yh;
};

static bool getCellRange(const Fixed (&box)[4], const Fixed widen, CellRange& range) noexcept {
    range.xl = std::max<int64_t>((diff64(box[BOXLEFT], gBlockMapOriginX) - widen) >> MAPBLOCKSHIFT, 0);
    range.xh = std::min<
        int64_t>((diff64(box[BOXRIGHT], gBlockMapOriginX) + widen) >> MAPBLOCKSHIFT, (int64_t) gBlockMapWidth - 1);
    range.yl = std::max<int64_t>((diff64(box[BOXBOTTOM], gBlockMapOriginY) - widen) >> MAPBLOCKSHIFT, 0);
    range.yh = std::min<
        int64_t>((diff64(box[BOXTOP], gBlockMapOriginY) + widen) >> MAPBLOCKSHIFT, (int64_t) gBlockMapHeight - 1);
    return (range.xh >= 0) && (range.yh >= 0);
}

static bool boxesOverlap(const Fixed (&box)[4], const Fixed (&lineBox)[4]) noexcept {
    // Strict comparisons: a box that merely touches does not overlap. With radius 16 at x = 84 the
    // right edge is 100, and a wall at x = 100 does not stop it.
    return (box[BOXRIGHT] > lineBox[BOXLEFT]) && (box[BOXLEFT] < lineBox[BOXRIGHT]) &&
        (box[BOXTOP] > lineBox[BOXBOTTOM]) && (box[BOXBOTTOM] < lineBox[BOXTOP]);
}

// Does the box straddle the line? Two opposite corners are tested against it in whole units; the
// products take 64 bits, since differences of map coordinates reach 65535 units.
static bool boxStraddlesLine(const Fixed (&box)[4], const line_t& ld) noexcept {
    const int64_t dx = ((int64_t) ld.v2.x - ld.v1.x) >> FRACBITS;
    const int64_t dy = ((int64_t) ld.v2.y - ld.v1.y) >> FRACBITS;

    // For a line from (0, 0) to (64, 64) and a box of 16 around the origin, the top left corner
    // gives -1024 < 1024, true, and the bottom right 1024 < -1024, false: the box straddles it.
    const auto side = [&](const Fixed cx, const Fixed cy) noexcept {
        return ((((int64_t) cx - ld.v1.x) >> FRACBITS) * dy) < ((((int64_t) cy - ld.v1.y) >> FRACBITS) * dx);
    };

    // A rising line separates the top left corner from the bottom right one; a falling line
    // separates the other pair. Testing the wrong pair would miss lines that cut off a corner.
    if (ld.slopetype == ST_POSITIVE)
        return side(box[BOXLEFT], box[BOXTOP]) != side(box[BOXRIGHT], box[BOXBOTTOM]);

    return side(box[BOXRIGHT], box[BOXTOP]) != side(box[BOXLEFT], box[BOXBOTTOM]);
}

static bool isSameKindAsShooterAndSpared(const mobj_t& missile, const mobj_t& thing, bool& bBlocked) noexcept {
    // A missile passes its shooter; it stops at others of the shooter's kind without hurting them,
    // except between players
    bBlocked = false;

    // False sends the caller on to its ordinary hit test. On true the thing is not hurt, and
    // bBlocked says whether the missile stops there.
    if ((!missile.target) || (thing.InfoPtr != missile.target->InfoPtr))
        return false;

    if (&thing == missile.target)
        return true;

    if (getMObjType(*thing.InfoPtr) != MT_PLAYER) {
        bBlocked = true;
        return true;
    }

    return false;
}

static bool isEntirelyAboveOrBelow(const mobj_t& missile, const mobj_t& thing) noexcept {
    // Equal heights still count as contact: a thing 56 high standing at 0 is hit by a missile at
    // 56.
    return (sum64(thing.z, thing.height) < missile.z) || (sum64(missile.z, missile.height) < thing.z);
}

//----------------------------------------------------------------------------------------------------------------------
// The momentum path
//----------------------------------------------------------------------------------------------------------------------
static bool PB_CheckThing(mobj_t& thing) noexcept {
    // True lets the search go on, false ends it and refuses the move. Things that are not solid
    // are passed here, even shootable ones.
    if (!(thing.flags & MF_SOLID))
        return true;

    mobj_t& mo = *gpCheckThingMo;
    // Things collide as squares: with radii 16 and 20 they meet when both axis distances are below
    // 36.
    const int64_t blockdist = (int64_t) mo.radius + thing.radius;

    if ((std::abs(diff64(thing.x, gTestX)) >= blockdist) || (std::abs(diff64(thing.y, gTestY)) >= blockdist) ||
        (&thing == &mo))
        return true;

    // Tested before any height comparison, so a charging skull strikes solid things above or below
    // it too.
    if (gTestFlags & MF_SKULLFLY) {
        gpHitThing = &thing;
        return false;
    }

    if (gTestFlags & MF_MISSILE) {
        if (isEntirelyAboveOrBelow(mo, thing))
            return true;

        bool bBlockedWithoutHit = false;

        if (isSameKindAsShooterAndSpared(mo, thing, bBlockedWithoutHit))
            return bBlockedWithoutHit ? false : true;

        // A solid thing that cannot be damaged still stops the missile, but gpHitThing stays null
        // and nobody is hurt.
        if (thing.flags & MF_SHOOTABLE) {
            gpHitThing = &thing;
        }

        return false;
    }

    return false;
}

static bool PB_CrossCheck(line_t& ld) noexcept {
    if ((!boxesOverlap(gTestBBox, ld.bbox)) || (!boxStraddlesLine(gTestBBox, ld)))
        return true;

    if (!ld.backsector)
        return false;

    // Both flags stop everything but missiles here; no exception for players is needed, since
    // P_RunMobjBase skips them.
    if ((ld.flags & (ML_BLOCKING | ML_BLOCKMONSTERS)) && (!(gTestFlags & MF_MISSILE)))
        return false;

    const sector_t& front = *ld.frontsector;
    const sector_t& back = *ld.backsector;
    const Fixed top = std::min(front.ceilingheight, back.ceilingheight);
    const Fixed bottom = std::max(front.floorheight, back.floorheight);
    const Fixed low = std::min(front.floorheight, back.floorheight);

    // Only a strictly lower ceiling replaces the line, so gpCeilingLine stays null if no line is
    // lower than the ceiling over the centre.
    if (top < gTestCeilingZ) {
        gTestCeilingZ = top;
        gpCeilingLine = &ld;
    }

    gTestFloorZ = std::max(gTestFloorZ, bottom);
    gTestDropoffZ = std::min(gTestDropoffZ, low);
    return true;
}

static bool PB_CheckPosition(mobj_t& mo) noexcept {
    // The callbacks read this copy and the box, so both must be set before the iteration.
    gTestFlags = mo.flags;
    setBox(gTestBBox, gTestX, gTestY, mo.radius);
    gpCeilingLine = nullptr;
    gpHitThing = nullptr;

    const sector_t& sector = *PointInSubsector(gTestX, gTestY).sector;
    gTestFloorZ = sector.floorheight;
    gTestDropoffZ = sector.floorheight;
    gTestCeilingZ = sector.ceilingheight;
    // Lines already visited are told by this count, so each check needs a new value before it
    // walks the cells.
    gValidCount += 1;

    CellRange cells;

    // Widened because a thing is listed in a single cell yet may reach out of it by up to
    // MAXRADIUS. A box off the map meets nothing and passes.
    if (!getCellRange(gTestBBox, MAXRADIUS, cells))
        return true;

    // Column by column; in each cell its things, then its lines
    for (int64_t bx = cells.xl; bx <= cells.xh; ++bx) {
        for (int64_t by = cells.yl; by <= cells.yh; ++by) {
            if (!BlockThingsIterator((uint32_t) bx, (uint32_t) by, PB_CheckThing))
                return false;

            if (!BlockLinesIterator((uint32_t) bx, (uint32_t) by, PB_CrossCheck))
                return false;
        }
    }

    return true;
}

static bool PB_TryMove(mobj_t& mo, const Fixed x, const Fixed y) noexcept {
    gpCheckThingMo = &mo;
    gTestX = x;
    gTestY = y;

    if (!PB_CheckPosition(mo))
        return false;

    // The opening must hold the object, and so must the room above its present height: between 0
    // and 128 a thing 56 high fits, but at z = 80 only 48 remain and the next test refuses it.
    if (diff64(gTestCeilingZ, gTestFloorZ) < mo.height)
        return false;

    if (diff64(gTestCeilingZ, mo.z) < mo.height)
        return false;

    if (diff64(gTestFloorZ, mo.z) > MAXSTEP)
        return false;

    // Keeps walkers off ledges: the highest floor under the box may not exceed the lowest by more
    // than MAXSTEP.
    if ((!(gTestFlags & (MF_DROPOFF | MF_FLOAT))) && (diff64(gTestFloorZ, gTestDropoffZ) > MAXSTEP))
        return false;

    // The sector and block map lists depend on position, so the object leaves them before x and y
    // change and joins them again afterwards.
    UnsetThingPosition(mo);
    mo.floorz = gTestFloorZ;
    mo.ceilingz = gTestCeilingZ;
    mo.x = x;
    mo.y = y;
    SetThingPosition(mo);
    return true;
}

static Fixed clampStep(const Fixed value) noexcept {
    return std::clamp(value, -MAXMOVE, MAXMOVE);
}

// False when the object's flight ended (it was removed, exploded or stopped) and it is done this tick
static bool P_XYMovement(mobj_t& mo) noexcept {
    // Horizontal momentum is stored per two ticks
    Fixed xleft = mo.momx / 2;
    Fixed yleft = mo.momy / 2;

    while ((xleft != 0) || (yleft != 0)) {
        // Long moves are cut up so that thin obstacles are not jumped over. With momx at 80 units,
        // xleft starts at 40 and the steps are 16, 16 and 8. Each axis is clamped on its own.
        const Fixed xuse = clampStep(xleft);
        const Fixed yuse = clampStep(yleft);

        if (!PB_TryMove(mo, (Fixed) ((uint32_t) mo.x + (uint32_t) xuse), (Fixed) ((uint32_t) mo.y + (uint32_t) yuse))) {
            if (mo.flags & MF_SKULLFLY) {
                // gpHitThing is null when a wall or a height test stopped the skull; it then ends
                // its charge without hurting anything.
                L_SkullBash(mo, gpHitThing);
                return false;
            }

            if (mo.flags & MF_MISSILE) {
                // Stopped under the lower edge of a sky: it flew out of the world
                if (gpCeilingLine && gpCeilingLine->backsector &&
                    (gpCeilingLine->backsector->CeilingPic == SKY_CEILING_PIC)) {
                    // The object is freed here, so the false below must keep the caller from
                    // touching it again.
                    P_RemoveMobj(mo);
                } else {
                    L_MissileHit(mo, gpHitThing);
                }

                return false;
            }

            // Steps already taken stand. The result is true because height and state still have to
            // run this tick.
            mo.momx = 0;
            mo.momy = 0;
            return true;
        }

        xleft -= xuse;
        yleft -= yuse;
    }

    // Friction, on the floor only; a corpse hanging over a ledge keeps sliding
    if (mo.flags & (MF_MISSILE | MF_SKULLFLY))
        return true;

    if (mo.z > mo.floorz)
        return true;

    if ((mo.flags & MF_CORPSE) && (mo.floorz != mo.subsector->sector->floorheight))
        return true;

    if ((mo.momx > -STOPSPEED) && (mo.momx < STOPSPEED) && (mo.momy > -STOPSPEED) && (mo.momy < STOPSPEED)) {
        mo.momx = 0;
        mo.momy = 0;
    } else {
        // Keeps 210/256 of the speed. Shifting first avoids overflow at the cost of the low 8
        // bits: 524288 becomes 2048, then 430080.
        mo.momx = (mo.momx >> 8) * 210;
        mo.momy = (mo.momy >> 8) * 210;
    }

    return true;
}

// False when a missile exploded on the floor or ceiling
static bool P_ZMovement(mobj_t& mo) noexcept {
    mo.z = (Fixed) ((uint32_t) mo.z + (uint32_t) (mo.momz / 2));

    if ((mo.flags & MF_FLOAT) && mo.target) {
        const mobj_t& target = *mo.target;
        // Aims at half its own height above the target's feet, and climbs or sinks only when the
        // distance is below three times the height difference. At 40 units of difference it moves
        // from a distance of 100, but not from 200.
        const int64_t delta = 3 * ((int64_t) target.z + mo.height / 2 - mo.z);
        const int64_t dist = GetApproxDistance(
            (Fixed) ((uint32_t) target.x - (uint32_t) mo.x), (Fixed) ((uint32_t) target.y - (uint32_t) mo.y));

        if ((delta < 0) && (dist < -delta)) {
            mo.z -= FLOATSPEED;
        } else if ((delta >= 0) && (dist < delta)) {
            mo.z += FLOATSPEED;
        }
    }

    if (mo.z > mo.floorz) {
        if (!(mo.flags & MF_NOGRAVITY)) {
            // The first tick of a fall counts double, to -76458; the next brings -114687. It takes
            // effect from the next tick, as z has already been moved.
            mo.momz = (mo.momz == 0) ? -2 * GRAVITY : mo.momz - GRAVITY;
        }
    } else {
        // Only downward speed is cancelled. Setting z also lifts an object whose floor has risen
        // above its feet.
        if (mo.momz < 0) {
            mo.momz = 0;
        }

        mo.z = mo.floorz;

        if (mo.flags & MF_MISSILE) {
            ExplodeMissile(mo);
            // Leaving now keeps P_RunMobjBase from also counting down the explosion's first state
            // this tick.
            return false;
        }
    }

    // Comes after the floor test, so that a thing pushed up onto its floor is also checked against
    // the ceiling.
    if (sum64(mo.z, mo.height) > mo.ceilingz) {
        if (mo.momz > 0) {
            mo.momz = 0;
        }

        mo.z = P_HeightUnderCeiling(mo);

        if (mo.flags & MF_MISSILE) {
            ExplodeMissile(mo);
            return false;
        }
    }

    return true;
}

// A state with 3 tics changes on the third call: 3, 2, 1, then the next state. A count of 0 also
// changes at once instead of wrapping. False means the object was removed and must not be used.
bool P_AdvanceMObjState(mobj_t& mobj) noexcept {
    if (mobj.tics == TIME_INF)
        return true;

    if (mobj.tics > 1) {
        mobj.tics -= 1;
        return true;
    }

    // Monsters know at every change of state whether they can see their target
    if (mobj.flags & MF_COUNTKILL) {
        // Cleared first, so a monster without a target does not keep an old answer, and settled
        // before SetMObjState, whose action may read it.
        mobj.flags &= ~MF_SEETARGET;

        if (mobj.target && CheckSight(mobj, *mobj.target, false)) {
            mobj.flags |= MF_SEETARGET;
        }
    }

    return (SetMObjState(mobj, mobj.state->nextstate) != 0);
}

void P_RunMobjBase() noexcept {
    forEachMObj([](mobj_t& mo) noexcept {
        if (mo.player)
            return;

        if ((mo.momx != 0) || (mo.momy != 0)) {
            if (!P_XYMovement(mo))
                return;
        }

        // An object resting on its floor skips this; one whose floorz has changed no longer
        // matches and is moved even without momentum.
        if ((mo.z != mo.floorz) || (mo.momz != 0)) {
            if (!P_ZMovement(mo))
                return;
        }

        P_AdvanceMObjState(mo);
    });
}

//----------------------------------------------------------------------------------------------------------------------
// The try-move path
//----------------------------------------------------------------------------------------------------------------------
static bool PIT_CheckThing(mobj_t& thing) noexcept {
    // Wider than the momentum path's test, since items have to be noticed even when they are not
    // solid.
    if (!(thing.flags & (MF_SPECIAL | MF_SOLID | MF_SHOOTABLE)))
        return true;

    mobj_t& mover = *gpTmpThing;
    const int64_t blockdist = (int64_t) thing.radius + mover.radius;

    if ((std::abs(diff64(thing.x, gTmpX)) >= blockdist) || (std::abs(diff64(thing.y, gTmpY)) >= blockdist) ||
        (&thing == &mover))
        return true;

    if (gTmpFlags & MF_SKULLFLY) {
        gpMoveThing = &thing;
        return false;
    }

    if (gTmpFlags & MF_MISSILE) {
        if (isEntirelyAboveOrBelow(mover, thing))
            return true;

        bool bBlockedWithoutHit = false;

        if (isSameKindAsShooterAndSpared(mover, thing, bBlockedWithoutHit))
            return bBlockedWithoutHit ? false : true;

        // Other things fall through to the solid test below, where they may stop the missile
        // without being latched for damage.
        if (thing.flags & MF_SHOOTABLE) {
            gpMoveThing = &thing;
            return false;
        }
    } else if ((gTmpFlags & MF_PICKUP) && (thing.flags & MF_SPECIAL)) {
        // Only the last item met is remembered
        gpMoveThing = &thing;
        // An item within reach does not block the mover, even when it is solid, and the search
        // continues.
        return true;
    }

    return (!(thing.flags & MF_SOLID));
}

static bool PM_CrossCheck(line_t& ld) noexcept {
    if ((!boxesOverlap(gTmpBBox, ld.bbox)) || (!boxStraddlesLine(gTmpBBox, ld)))
        return true;

    if (!ld.backsector)
        return false;

    if (!(gTmpFlags & MF_MISSILE)) {
        if (ld.flags & ML_BLOCKING)
            return false;

        // Players may cross these lines; other movers except missiles may not.
        if ((ld.flags & ML_BLOCKMONSTERS) && (!gpTmpThing->player))
            return false;
    }

    const sector_t& front = *ld.frontsector;
    const sector_t& back = *ld.backsector;

    // A closed sector on either side, such as a shut door, stops missiles as well, and the line is
    // kept in gpBlockLine for the caller.
    if ((front.ceilingheight == front.floorheight) || (back.ceilingheight == back.floorheight)) {
        gpBlockLine = &ld;
        return false;
    }

    gTmpCeilingZ = std::min({ gTmpCeilingZ, front.ceilingheight, back.ceilingheight });
    gTmpFloorZ = std::max({ gTmpFloorZ, front.floorheight, back.floorheight });
    gTmpDropoffZ = std::min({ gTmpDropoffZ, front.floorheight, back.floorheight });
    return true;
}

static void PM_CheckPosition() noexcept {
    gTmpFlags = gpTmpThing->flags;
    setBox(gTmpBBox, gTmpX, gTmpY, gpTmpThing->radius);

    const sector_t& sector = *PointInSubsector(gTmpX, gTmpY).sector;
    gTmpFloorZ = sector.floorheight;
    gTmpDropoffZ = sector.floorheight;
    gTmpCeilingZ = sector.ceilingheight;
    gpMoveThing = nullptr;
    gpBlockLine = nullptr;
    gValidCount += 1;

    // Stays false through each early return below, which is how a blocked position is reported.
    gbTryMove2 = false;

    // No things or lines are examined, so nothing is latched and the heights remain those of the
    // sector under the centre.
    if (gTmpFlags & MF_NOCLIP) {
        gbTryMove2 = true;
        return;
    }

    CellRange cells;

    // Every thing is tested before the first line, so gpMoveThing may be set even when a wall then
    // refuses the position.
    if (getCellRange(gTmpBBox, MAXRADIUS, cells)) {
        for (int64_t bx = cells.xl; bx <= cells.xh; ++bx) {
            for (int64_t by = cells.yl; by <= cells.yh; ++by) {
                if (!BlockThingsIterator((uint32_t) bx, (uint32_t) by, PIT_CheckThing))
                    return;
            }
        }
    }

    // Not widened: only lines that meet the box itself matter.
    if (getCellRange(gTmpBBox, 0, cells)) {
        for (int64_t bx = cells.xl; bx <= cells.xh; ++bx) {
            for (int64_t by = cells.yl; by <= cells.yh; ++by) {
                if (!BlockLinesIterator((uint32_t) bx, (uint32_t) by, PM_CrossCheck))
                    return;
            }
        }
    }

    gbTryMove2 = true;
}

// The caller sets gpTmpThing, gTmpX and gTmpY beforehand. gbTryMove2 first carries the answer of
// PM_CheckPosition, then is reset and becomes true again only if the object really moved.
void P_TryMove2() noexcept {
    gbTryMove2 = false;
    gbFloatOk = false;
    PM_CheckPosition();

    if (gbCheckPosOnly) {
        // The request holds for one call; left set, it would turn the next P_TryMove into a mere
        // check.
        gbCheckPosOnly = false;
        return;
    }

    if (!gbTryMove2)
        return;

    mobj_t& mo = *gpTmpThing;
    gbTryMove2 = false;

    if (!(mo.flags & MF_NOCLIP)) {
        if (diff64(gTmpCeilingZ, gTmpFloorZ) < mo.height)
            return;

        gbFloatOk = true;
    }

    if (!(mo.flags & MF_TELEPORT)) {
        if ((diff64(gTmpCeilingZ, mo.z) < mo.height) || (diff64(gTmpFloorZ, mo.z) > MAXSTEP))
            return;
    }

    // Teleporting objects are held to this too. Those with MF_NOCLIP pass, as both heights come
    // from the same sector and differ by 0.
    if ((!(mo.flags & (MF_DROPOFF | MF_FLOAT))) && (diff64(gTmpFloorZ, gTmpDropoffZ) > MAXSTEP))
        return;

    UnsetThingPosition(mo);
    mo.floorz = gTmpFloorZ;
    mo.ceilingz = gTmpCeilingZ;
    mo.x = gTmpX;
    mo.y = gTmpY;
    SetThingPosition(mo);
    gbTryMove2 = true;
}

static uint32_t getImpactDamage(const mobj_t& mo) noexcept {
    // Adding 1 keeps a draw of zero from cancelling the damage.
    return (Random::nextU32(7) + 1) * mo.InfoPtr->damage;
}

bool P_TryMove(mobj_t& thing, const Fixed x, const Fixed y) noexcept {
    gpTmpThing = &thing;
    gTmpX = x;
    gTmpY = y;
    P_TryMove2();

    // Handled whether or not the move succeeded, so an item is touched even if a wall stopped the
    // mover.
    if (mobj_t* const pLatched = gpMoveThing) {
        if (thing.flags & MF_MISSILE) {
            // The shooter is passed on as the one responsible. The missile is not exploded here;
            // that is left to the caller.
            DamageMObj(*pLatched, &thing, thing.target, getImpactDamage(thing));
        } else if (thing.flags & MF_SKULLFLY) {
            DamageMObj(*pLatched, &thing, &thing, getImpactDamage(thing));
            thing.momx = 0;
            thing.momy = 0;
            thing.momz = 0;
            thing.flags &= ~MF_SKULLFLY;
            SetMObjState(thing, thing.InfoPtr->spawnstate);
        } else {
            TouchSpecialThing(*pLatched, thing);
        }
    }

    return gbTryMove2;
}

// Tests things and lines only and moves nothing. Head room, steps and ledges are not part of the
// answer; the heights found stay in the gTmp variables.
bool P_CheckPosition(mobj_t& thing, const Fixed x, const Fixed y) noexcept {
    gpTmpThing = &thing;
    gTmpX = x;
    gTmpY = y;
    gbCheckPosOnly = true;
    P_TryMove2();
    return gbTryMove2;
}

// Here mo is the missile and pMissile the thing it struck, null for a wall or something that takes
// no damage. It explodes either way.
void L_MissileHit(mobj_t& mo, mobj_t* const pMissile) noexcept {
    if (pMissile) {
        DamageMObj(*pMissile, &mo, mo.target, getImpactDamage(mo));
    }

    ExplodeMissile(mo);
}

// Here mo is the skull and pSkull its victim, or null. The skull is both the cause of the damage
// and the one responsible.
void L_SkullBash(mobj_t& mo, mobj_t* const pSkull) noexcept {
    if (pSkull) {
        DamageMObj(*pSkull, &mo, &mo, getImpactDamage(mo));
    }

    mo.momx = 0;
    mo.momy = 0;
    mo.momz = 0;
    // Without this the skull would still be treated as charging, and its next contact would deal
    // impact damage again.
    mo.flags &= ~MF_SKULLFLY;
    SetMObjState(mo, mo.InfoPtr->spawnstate);
}
