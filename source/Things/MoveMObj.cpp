#include "MoveMObj.h"

#include "MapObj.h"
#include "States.h"
#include "Map/BlockMap.h"
#include "Map/MapData.h"
#include "Map/Sight.h"

Fixed   gTmpFloorZ;
line_t* gpBlockLine;
bool    gbFloatOk;

bool P_AdvanceMObjState(mobj_t& mobj) noexcept {
    if (mobj.tics == TIME_INF)
        return true;

    if (mobj.tics > 1) {
        mobj.tics -= 1;
        return true;
    }

    // Monsters know at every change of state whether they can see their target
    if (mobj.flags & MF_COUNTKILL) {
        mobj.flags &= ~MF_SEETARGET;

        if (mobj.target && CheckSight(mobj, *mobj.target, false)) {
            mobj.flags |= MF_SEETARGET;
        }
    }

    return (SetMObjState(mobj, mobj.state->nextstate) != 0);
}

void P_RunMobjBase() noexcept {
    forEachMObj([](mobj_t& mobj) noexcept {
        if (!mobj.player) {
            P_AdvanceMObjState(mobj);
        }
    });
}

// Collision does not exist yet: every move succeeds and takes the thing straight to (x, y).
bool P_TryMove(mobj_t& thing, const Fixed x, const Fixed y) noexcept {
    UnsetThingPosition(thing);
    thing.x = x;
    thing.y = y;
    SetThingPosition(thing);
    thing.floorz = thing.subsector->sector->floorheight;
    gTmpFloorZ = thing.floorz;
    gpBlockLine = nullptr;
    gbFloatOk = true;
    thing.ceilingz = thing.subsector->sector->ceilingheight;
    return true;
}
