// SPDX-License-Identifier: GPL-2.0-or-later
#include "Things/MapObj.h"

#include "Things/Info.h"
#include "Things/Messages.h"
#include "Things/MoveMObj.h"
#include "Things/Player.h"
#include "Things/Shoot.h"
#include "Things/States.h"
#include "Things/Weapons.h"
#include "Audio/Sound.h"
#include "Base/FatalErrors.h"
#include "Base/Random.h"
#include "Base/Tables.h"
#include "World/Game.h"
#include "World/BlockMap.h"
#include "Map/MapData.h"
#include "Map/MapUtil.h"

#include <cstdlib>

mobj_t gMObjHead;
mapthing_t gPlayerStarts;
uint32_t gNextMObjGUID = 1;
uint32_t gTotalKillsInLevel;
uint32_t gItemsFoundInLevel;

// Skill bit a thing needs to be placed, indexed by skill_e
static constexpr uint32_t LEVEL_BIT_MASKS[] = { MTF_EASY, MTF_EASY, MTF_NORMAL, MTF_HARD, MTF_HARD };

static constexpr uint32_t THING_TYPE_PLAYER_START_1 = 1;
static constexpr uint32_t THING_TYPE_DEATHMATCH_START = 11;

// The head starts out zeroed. Pointing it at itself lets insertion and removal work without null
// tests.
static void makeListEmptyIfUnset() noexcept {
    if (!gMObjHead.next) {
        gMObjHead.next = &gMObjHead;
        gMObjHead.prev = &gMObjHead;
    }
}

mobj_t& SpawnMObj(const Fixed x, const Fixed y, const Fixed z, const mobjinfo_t& info) noexcept {
    // Zeroed memory gives the fields not set below their start values: no momentum, no target, no
    // player.
    mobj_t* const pMObj = (mobj_t*) std::calloc(1, sizeof(mobj_t));

    if (!pMObj) {
        FatalErrors::outOfMemory();
    }

    mobj_t& mobj = *pMObj;
    mobj.InfoPtr = &info;
    mobj.x = x;
    mobj.y = y;
    mobj.radius = info.Radius;
    mobj.height = info.Height;
    mobj.flags = info.flags;
    mobj.MObjHealth = info.spawnhealth;
    mobj.reactiontime = info.reactiontime;

    const state_t* const pState = info.spawnstate ? info.spawnstate : &gStates[S_NULL];
    mobj.state = pState;
    mobj.tics = pState->Time;
    mobj.guid = gNextMObjGUID++;

    // Needs x and y in place, and has to come before the next line, which reads the subsector that
    // calloc left null.
    SetThingPosition(mobj);
    const sector_t& sector = *mobj.subsector->sector;
    mobj.floorz = sector.floorheight;
    mobj.ceilingz = sector.ceilingheight;

    if (z == ONFLOORZ) {
        mobj.z = mobj.floorz;
    } else if (z == ONCEILINGZ) {
        // Places the top of the object at the ceiling.
        mobj.z = mobj.ceilingz - info.Height;
    } else {
        mobj.z = z;
    }

    makeListEmptyIfUnset();
    // Appended at the tail, so a forEachMObj walk in progress still reaches the new object, unless
    // it is already at the last one, whose next link it has read.
    mobj.next = &gMObjHead;
    mobj.prev = gMObjHead.prev;
    gMObjHead.prev->next = &mobj;
    gMObjHead.prev = &mobj;
    return mobj;
}

// Nothing may point at a map object once it is gone: what other objects chase or were fired by,
// who last hurt the player, and the noise marks of the sectors
static void clearReferencesTo(const mobj_t& mobj) noexcept {
    forEachMObj([&](mobj_t& other) noexcept {
        if (other.target == &mobj) {
            other.target = nullptr;
        }
    });

    if (gPlayer.attacker == &mobj) {
        gPlayer.attacker = nullptr;
    }

    if (gPlayer.mo == &mobj) {
        gPlayer.mo = nullptr;
    }

    if (gpLineTarget == &mobj) {
        gpLineTarget = nullptr;
    }

    for (uint32_t i = 0; i < gNumSectors; ++i) {
        if (gpSectors[i].soundtarget == &mobj) {
            gpSectors[i].soundtarget = nullptr;
        }
    }
}

// Freeing comes last because clearReferencesTo compares other pointers with this address. It walks
// the whole list and all sectors on every removal.
void P_RemoveMobj(mobj_t& mobj) noexcept {
    UnsetThingPosition(mobj);
    mobj.next->prev = mobj.prev;
    mobj.prev->next = mobj.next;
    clearReferencesTo(mobj);
    std::free(&mobj);
}

void P_FreeAllMobjs() noexcept {
    // The block map and sector lists are released with the level, so the objects are not unlinked
    forEachMObj([](mobj_t& mobj) noexcept { std::free(&mobj); });
    // The links still point at freed objects, so the head is closed on itself before the next
    // level spawns anything.
    gMObjHead.next = &gMObjHead;
    gMObjHead.prev = &gMObjHead;
    gPlayer.mo = nullptr;
    gPlayer.attacker = nullptr;
    gPlayer.lastsoundsector = nullptr;
    gpLineTarget = nullptr;
}

uint32_t SetMObjState(mobj_t& mobj, const state_t* const pState) noexcept {
    if (!pState) {
        P_RemoveMobj(mobj);
        return 0;
    }

    // State and time are set before the action runs, so an action that enters yet another state is
    // not overwritten afterwards.
    mobj.state = pState;
    mobj.tics = pState->Time;

    if (pState->mobjAction) {
        pState->mobjAction(mobj);
    }

    return 1;
}

void Sub1RandomTick(mobj_t& mobj) noexcept {
    const uint32_t delay = Random::nextU32(3);
    // Stops at 0, because 2 ticks less a delay of 3 would wrap to a huge unsigned count.
    mobj.tics = (mobj.tics < delay) ? 0 : mobj.tics - delay;
}

void ExplodeMissile(mobj_t& mo) noexcept {
    mo.momx = 0;
    mo.momy = 0;
    mo.momz = 0;
    const mobjinfo_t& info = *mo.InfoPtr;

    // The death state's action may remove the missile
    if (!SetMObjState(mo, info.deathstate))
        return;

    Sub1RandomTick(mo);
    mo.flags &= ~MF_MISSILE;

    if (info.deathsound) {
        S_StartSound(&mo.x, info.deathsound);
    }
}

static void spawnPlayer(const mapthing_t& mthing) noexcept {
    // Has to precede the copy of the player's health into the new body.
    if (gPlayer.playerstate == PST_REBORN) {
        G_PlayerReborn();
    }

    mobj_t& mobj = SpawnMObj(mthing.x, mthing.y, ONFLOORZ, gMObjInfo[MT_PLAYER]);
    mobj.angle = mthing.angle;
    mobj.player = &gPlayer;
    // Replaces the spawnhealth set by SpawnMObj, so a player who enters with 40 health keeps 40 in
    // both copies.
    mobj.MObjHealth = gPlayer.health;
    gPlayer.mo = &mobj;
    gPlayer.playerstate = PST_LIVE;
    gPlayer.refire = false;
    gPlayer.message = nullptr;
    Messages::clear();
    gPlayer.damagecount = 0;
    gPlayer.bonuscount = 0;
    gPlayer.extralight = 0;
    gPlayer.fixedcolormap = 0;
    gPlayer.viewheight = VIEWHEIGHT;
    SetupPSprites(gPlayer);
}

void SpawnMapThing(const mapthing_t& mthing) noexcept {
    const uint32_t type = mthing.type;

    if ((type >= 2 && type <= 4) || (type == THING_TYPE_DEATHMATCH_START))
        return;

    // Handled before the flag tests below, so the player start is used on every skill.
    if (type <= THING_TYPE_PLAYER_START_1) {
        gPlayerStarts = mthing;

        if (type == THING_TYPE_PLAYER_START_1) {
            spawnPlayer(mthing);
        }

        return;
    }

    if (mthing.ThingFlags & MTF_DEATHMATCH)
        return;

    // A thing with only MTF_HARD (4) fails against MTF_NORMAL (2), since 4 & 2 is 0. The skill
    // indexes a table of five entries and must stay below 5.
    if (!(mthing.ThingFlags & LEVEL_BIT_MASKS[gGameSkill]))
        return;

    const mobjinfo_t* pInfo = nullptr;

    // The first kind with a matching number wins; a number found nowhere places nothing.
    for (const mobjinfo_t& info : gMObjInfo) {
        if (info.zorvednum == type) {
            pInfo = &info;
            break;
        }
    }

    if (!pInfo)
        return;

    const Fixed z = (pInfo->flags & MF_SPAWNCEILING) ? ONCEILINGZ : ONFLOORZ;
    mobj_t& mobj = SpawnMObj(mthing.x, mthing.y, z, *pInfo);

    // Identical things do not animate in step
    if ((mobj.tics != 0) && (mobj.tics != TIME_INF)) {
        // Adding 1 keeps the count from being 0. TIME_INF is left out above because a random count
        // would let an endless state run out.
        mobj.tics = Random::nextU32(mobj.tics) + 1;
    }

    if (mobj.flags & MF_COUNTKILL) {
        // Counted here and not in SpawnMObj, so monsters created during play do not raise the
        // total.
        gTotalKillsInLevel += 1;
    }

    if (mobj.flags & MF_COUNTITEM) {
        gItemsFoundInLevel += 1;
    }

    mobj.angle = mthing.angle;

    if (mthing.ThingFlags & MTF_AMBUSH) {
        mobj.flags |= MF_AMBUSH;
    }
}

// A spread of about 4 units up or down
static Fixed randomHeightSpread() noexcept {
    return (Fixed) (255 - (int32_t) Random::nextU32(511)) * 1024;
}

void P_SpawnPuff(const Fixed x, const Fixed y, const Fixed z) noexcept {
    mobj_t& puff = SpawnMObj(x, y, z + randomHeightSpread(), gMObjInfo[MT_PUFF]);
    puff.momz = FRACUNIT;
    Sub1RandomTick(puff);

    // A melee hit shows only the small end of the puff
    if (gAttackRange == MELEERANGE) {
        // The new state brings its own full time, which replaces the one shortened above.
        SetMObjState(puff, &gStates[S_PUFF3]);
    }
}

void P_SpawnBlood(const Fixed x, const Fixed y, const Fixed z, const uint32_t damage) noexcept {
    mobj_t& blood = SpawnMObj(x, y, z + randomHeightSpread(), gMObjInfo[MT_BLOOD]);
    blood.momz = 2 * FRACUNIT;
    Sub1RandomTick(blood);

    // From 13 damage up the blood keeps its spawn state; 9 to 12 and anything below 9 start at
    // other states.
    if ((damage >= 9) && (damage <= 12)) {
        SetMObjState(blood, &gStates[S_BLOOD2]);
    } else if (damage < 9) {
        SetMObjState(blood, &gStates[S_BLOOD3]);
    }
}

// One tick of flight from the launch point: a missile launched into a wall explodes at once, where
// that tick took it, and is linked where it stands even when that is inside the wall
static void checkMissileSpawn(mobj_t& th) noexcept {
    const Fixed launchX = th.x;
    const Fixed launchY = th.y;
    th.x = (Fixed) ((uint32_t) th.x + (uint32_t) (th.momx >> 1));
    th.y = (Fixed) ((uint32_t) th.y + (uint32_t) (th.momy >> 1));
    th.z = (Fixed) ((uint32_t) th.z + (uint32_t) (th.momz >> 1));

    if (!P_TryMove(th, th.x, th.y)) {
        const Fixed x = th.x;
        const Fixed y = th.y;
        th.x = launchX;
        th.y = launchY;
        UnsetThingPosition(th);
        th.x = x;
        th.y = y;
        SetThingPosition(th);

        // The explosion stays where the launch took it, maybe over another floor than the shooter's:
        // the heights there are its floor and ceiling
        P_CheckPosition(th, x, y);
        th.floorz = gTmpFloorZ;
        th.ceilingz = gTmpCeilingZ;
        P_FitHeightInOpening(th);
        ExplodeMissile(th);
    }
}

bool P_FitHeightInOpening(mobj_t& mo) noexcept {
    if (mo.z < mo.floorz) {
        mo.z = mo.floorz;
        return true;
    }

    if ((int64_t) mo.z + mo.height > mo.ceilingz) {
        const Fixed z = P_HeightUnderCeiling(mo);
        const bool bMoved = (z != mo.z);
        mo.z = z;
        return bMoved;
    }

    return false;
}

// Whole units of speed times a 16.16 sine: plain integer products
static void setMissileMomentum(mobj_t& th, const angle_t angle, const uint32_t speed) noexcept {
    const uint32_t fineAngle = angle >> ANGLETOFINESHIFT;
    th.momx = (Fixed) (speed * (uint32_t) gFineCosine[fineAngle]);
    th.momy = (Fixed) (speed * (uint32_t) gFineSine[fineAngle]);
}

// Map coordinates far apart: the difference wraps as on the console instead of overflowing
static Fixed wrappingSub(const Fixed a, const Fixed b) noexcept {
    return (Fixed) ((uint32_t) a - (uint32_t) b);
}

static constexpr Fixed MISSILE_HEIGHT = 32 * FRACUNIT;    // Above the shooter's feet

void P_SpawnMissile(mobj_t& source, mobj_t& dest, const mobjinfo_t& info) noexcept {
    mobj_t& th = SpawnMObj(source.x, source.y, source.z + MISSILE_HEIGHT, info);

    if (info.seesound) {
        S_StartSound(&source.x, info.seesound);
    }

    th.target = &source;
    angle_t angle = PointToAngle(source.x, source.y, dest.x, dest.y);

    // Shots at a partly invisible target go astray by up to about 22 degrees
    if (dest.flags & MF_SHADOW) {
        angle += (angle_t) ((255 - (int32_t) Random::nextU32(511)) * (1 << 20));
    }

    th.angle = angle;
    setMissileMomentum(th, angle, info.Speed);

    // A missile with speed 0 arrives at once
    const int64_t speedUnits = (int64_t) info.Speed * FRACUNIT;
    const int64_t distance = (speedUnits > 0)
        ? (int64_t) GetApproxDistance(wrappingSub(dest.x, source.x), wrappingSub(dest.y, source.y)) / speedUnits
        : 1;
    const int64_t numTicks = (distance <= 0) ? 1 : distance;
    th.momz = (Fixed) (((int64_t) dest.z - source.z) / numTicks);
    checkMissileSpawn(th);
}

void SpawnPlayerMissile(mobj_t& source, const mobjinfo_t& info) noexcept {
    static constexpr Fixed AIM_RANGE = 1024 * FRACUNIT;
    static constexpr angle_t AIM_SPREAD = 1u << 26;    // 5.625 degrees

    angle_t angle = source.angle;
    Fixed slope = AimLineAttack(source, angle, AIM_RANGE);

    if (!gpLineTarget) {
        angle += AIM_SPREAD;
        slope = AimLineAttack(source, angle, AIM_RANGE);

        if (!gpLineTarget) {
            angle -= 2 * AIM_SPREAD;
            slope = AimLineAttack(source, angle, AIM_RANGE);

            if (!gpLineTarget) {
                angle = source.angle;
                slope = 0;
            }
        }
    }

    mobj_t& th = SpawnMObj(source.x, source.y, source.z + MISSILE_HEIGHT, info);

    if (info.seesound) {
        S_StartSound(&source.x, info.seesound);
    }

    th.target = &source;
    th.angle = angle;
    setMissileMomentum(th, angle, info.Speed);
    th.momz = (Fixed) ((uint32_t) slope * info.Speed);
    checkMissileSpawn(th);
}
