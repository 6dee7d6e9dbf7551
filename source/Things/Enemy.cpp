// SPDX-License-Identifier: GPL-2.0-or-later
#include "Things/Enemy.h"

#include "Things/Info.h"
#include "Things/Interactions.h"
#include "Things/MapObj.h"
#include "Things/MoveMObj.h"
#include "Things/Shoot.h"
#include "Things/States.h"
#include "Audio/Sound.h"
#include "Base/Random.h"
#include "Base/Tables.h"
#include "World/Game.h"
#include "World/Floor.h"
#include "Map/MapData.h"
#include "Map/MapUtil.h"
#include "World/RadiusAttack.h"
#include "World/Specials.h"

#include <algorithm>
#include <cstdlib>

// Drives monsters from noticing a target to chasing, attacking and dying. A_Look turns a seen
// target into the see state, A_Chase then steers, steps and picks the melee or missile state, and
// the attack routines turn to the target and deal damage or launch something. What carries over
// between calls lives in the actor: target, movedir, movecount, threshold, reactiontime and flags.
// MF_SEETARGET is only read here, so sight has to be settled before these routines run. Several of
// them change the actor's state and return at once, since the rest of the step belongs to the old
// state.
static constexpr Fixed MOVE_X_SPEEDS[8] = { 65536, 47000, 0, -47000, -65536, -47000, 0, 47000 };
// 16.16 steps per unit of speed, indexed by direction from east, counterclockwise. A diagonal has
// 47000 on both axes, a length of about 1.01, so speed is nearly equal all round. There is no
// entry for DI_NODIR: rule it out before indexing.
static constexpr Fixed MOVE_Y_SPEEDS[8] = { 0, 47000, 65536, 47000, 0, -47000, -65536, -47000 };
// DI_NODIR maps to itself, so a monster that had no direction has no turnaround to avoid.
static constexpr dirtype_t OPPOSITE_DIR[NUMDIRS] = { DI_WEST,      DI_SOUTHWEST, DI_SOUTH,     DI_SOUTHEAST, DI_EAST,
                                                     DI_NORTHEAST, DI_NORTH,     DI_NORTHWEST, DI_NODIR };

static constexpr uint32_t SEE_THRESHOLD = 240;    // Chase steps a monster keeps a target it has seen
static constexpr uint32_t BOSS_MAP = 8;
static constexpr uint32_t BOSS_FLOOR_TAG = 666;

static dirtype_t moveDirOf(const mobj_t& actor) noexcept {
    // Any value out of range becomes DI_NODIR, which keeps the table lookups within bounds.
    return (actor.movedir < NUMDIRS) ? (dirtype_t) actor.movedir : DI_NODIR;
}

static Fixed distanceTo(const mobj_t& actor, const mobj_t& other) noexcept {
    // Subtracting as unsigned lets far apart coordinates wrap, where signed overflow would be
    // undefined. Height plays no part in the distance.
    return GetApproxDistance(
        (Fixed) ((uint32_t) other.x - (uint32_t) actor.x), (Fixed) ((uint32_t) other.y - (uint32_t) actor.y));
}

static bool isInMeleeRange(const mobj_t& actor) noexcept {
    return (actor.flags & MF_SEETARGET) && actor.target && (distanceTo(actor, *actor.target) < MELEERANGE);
}

static void faceTarget(mobj_t& actor) noexcept {
    // The target must not be null; callers check it first.
    const mobj_t& target = *actor.target;
    actor.flags &= ~MF_AMBUSH;
    actor.angle = PointToAngle(actor.x, actor.y, target.x, target.y);

    if (target.flags & MF_SHADOW) {
        // Twice the swing of monsterSpread: a draw of 0 turns the aim by 255 * 2^21, about 45
        // degrees. Negative values wrap to a turn the other way.
        actor.angle += (angle_t) ((255 - (int32_t) Random::nextU32(511)) * (1 << 21));
    }
}

// Up to about 22 degrees either way
static angle_t monsterSpread() noexcept {
    return (angle_t) ((255 - (int32_t) Random::nextU32(511)) * (1 << 20));
}

static void startSound(mobj_t& actor, const uint32_t sound) noexcept {
    if (sound) {
        S_StartSound(&actor.x, sound);
    }
}

void A_Look(mobj_t& actor) noexcept {
    mobj_t* const pTarget = actor.target;

    // Without a live target in sight the player becomes the target and nothing else happens;
    // waking up is left to a later call that finds MF_SEETARGET set.
    if ((!(actor.flags & MF_SEETARGET)) || (!pTarget) || (pTarget->MObjHealth == 0)) {
        actor.target = gPlayer.mo;
        return;
    }

    // A target behind the monster is noticed only close by, or when it was heard
    if (actor.subsector->sector->soundtarget != pTarget) {
        // The unsigned difference wraps, so it is the bearing relative to the monster's facing: a
        // target at 10 degrees seen by a monster facing 350 gives 20, which is in front.
        const angle_t an = PointToAngle(actor.x, actor.y, pTarget->x, pTarget->y) - actor.angle;

        if ((an > ANG90) && (an < ANG270) && (distanceTo(actor, *pTarget) > MELEERANGE))
            return;
    }

    actor.threshold = SEE_THRESHOLD;
    uint32_t sound = actor.InfoPtr->seesound;

    if ((sound >= sfx_posit1) && (sound <= sfx_posit3)) {
        sound = sfx_posit1 + Random::nextU32(1);
    } else if ((sound == sfx_bgsit1) || (sound == sfx_bgsit2)) {
        sound = sfx_bgsit1 + Random::nextU32(1);
    }

    startSound(actor, sound);
    SetMObjState(actor, actor.InfoPtr->seestate);
}

// One step in movedir; false if blocked
static bool stepInMoveDir(mobj_t& actor) noexcept {
    const dirtype_t dir = moveDirOf(actor);

    if (dir == DI_NODIR)
        return false;

    const int32_t speed = actor.InfoPtr->Speed;
    const Fixed x = (Fixed) ((uint32_t) actor.x + (uint32_t) (speed * MOVE_X_SPEEDS[dir]));
    const Fixed y = (Fixed) ((uint32_t) actor.y + (uint32_t) (speed * MOVE_Y_SPEEDS[dir]));

    if (P_TryMove(actor, x, y)) {
        actor.flags &= ~MF_INFLOAT;

        if (!(actor.flags & MF_FLOAT)) {
            // Walkers take the new floor height at once; floaters keep their own.
            actor.z = actor.floorz;
        }

        return true;
    }

    // A floater blocked only by height spends the step climbing or sinking toward the opening.
    // That counts as a successful step, so the caller keeps the direction and tries again.
    if ((actor.flags & MF_FLOAT) && gbFloatOk) {
        actor.z += (actor.z < gTmpFloorZ) ? FLOATSPEED : -FLOATSPEED;
        actor.flags |= MF_INFLOAT;
        return true;
    }

    // Monsters open doors by walking into them
    line_t* const pBlockLine = gpBlockLine;

    if (pBlockLine && pBlockLine->special) {
        // Cleared before the line is used, so that even when this counts as a step, the next chase
        // step picks a fresh direction.
        actor.movedir = DI_NODIR;
        return P_UseSpecialLine(actor, *pBlockLine);
    }

    return false;
}

bool P_TryWalk(mobj_t& actor) noexcept {
    if (!stepInMoveDir(actor))
        return false;

    // The number of chase steps before A_Chase chooses a direction again; outside nightmare it
    // also spaces out the missile attempts.
    actor.movecount = Random::nextU8(15);
    return true;
}

static bool tryDir(mobj_t& actor, const dirtype_t dir) noexcept {
    // The direction stays set even when the walk fails, so the caller must try another or reset
    // it.
    actor.movedir = dir;
    return P_TryWalk(actor);
}

// Tries directions from best to worst: the diagonal toward the target, the two axes, the old
// direction, a sweep of the rest, and turning back. Each try is a real step, so the first success
// has already moved the actor and the search must stop there.
void P_NewChaseDir(mobj_t& actor) noexcept {
    if (!actor.target)
        return;

    const dirtype_t oldDir = moveDirOf(actor);
    const dirtype_t turnaround = OPPOSITE_DIR[oldDir];
    // Widened to 64 bits, as the difference of two 32-bit coordinates may not fit in 32.
    const int64_t dx = (int64_t) actor.target->x - actor.x;
    const int64_t dy = (int64_t) actor.target->y - actor.y;
    static constexpr int64_t NEAR = 10 * FRACUNIT;

    dirtype_t xdir = DI_NODIR;
    dirtype_t ydir = DI_NODIR;

    // An axis that is nearly level with the target gives no direction: 9 units east yields none,
    // 10 yields DI_EAST. This stops the monster from jittering across the target's line.
    if (dx >= NEAR) {
        xdir = DI_EAST;
    } else if (dx < -NEAR) {
        xdir = DI_WEST;
    }

    if (dy >= NEAR) {
        ydir = DI_NORTH;
    } else if (dy < -NEAR) {
        ydir = DI_SOUTH;
    }

    if ((xdir != DI_NODIR) && (ydir != DI_NODIR)) {
        dirtype_t diagonal;

        if (ydir == DI_NORTH) {
            diagonal = (xdir == DI_EAST) ? DI_NORTHEAST : DI_NORTHWEST;
        } else {
            diagonal = (xdir == DI_EAST) ? DI_SOUTHEAST : DI_SOUTHWEST;
        }

        if ((diagonal != turnaround) && tryDir(actor, diagonal))
            return;
    }

    dirtype_t first = ydir;
    dirtype_t second = xdir;

    // The longer axis normally goes first, but a draw above 200 puts y first even when x is
    // longer, which varies the path.
    if ((Random::nextU8() <= 200) && (std::llabs(dx) >= std::llabs(dy))) {
        first = xdir;
        second = ydir;
    }

    if (first == turnaround) {
        first = DI_NODIR;
    }

    if (second == turnaround) {
        second = DI_NODIR;
    }

    if ((first != DI_NODIR) && tryDir(actor, first))
        return;

    if ((second != DI_NODIR) && tryDir(actor, second))
        return;

    if ((oldDir != DI_NODIR) && tryDir(actor, oldDir))
        return;

    // Sweeping from either end at random keeps blocked monsters from always turning the same way.
    if (Random::nextBool()) {
        for (uint32_t dir = DI_EAST; dir <= DI_SOUTHEAST; ++dir) {
            if ((dir != turnaround) && tryDir(actor, (dirtype_t) dir))
                return;
        }
    } else {
        // The counter is signed because DI_EAST is 0: an unsigned one would wrap below it and the
        // loop would not end.
        for (int32_t dir = DI_SOUTHEAST; dir >= (int32_t) DI_EAST; --dir) {
            if (((dirtype_t) dir != turnaround) && tryDir(actor, (dirtype_t) dir))
                return;
        }
    }

    if ((turnaround != DI_NODIR) && tryDir(actor, turnaround))
        return;

    actor.movedir = DI_NODIR;
}

// Decides to fire a missile; true if it did (the chase is over for this tick)
static bool tryMissile(mobj_t& actor) noexcept {
    if (!(actor.flags & MF_SEETARGET))
        return false;

    const mobjinfo_t& info = *actor.InfoPtr;
    bool bFire = false;

    // A monster that was just hit fires back once, whatever the distance or its reactiontime.
    if (actor.flags & MF_JUSTHIT) {
        actor.flags &= ~MF_JUSTHIT;
        bFire = true;
    } else if (actor.reactiontime == 0) {
        // Nearer means likelier. Without a melee state, a target 292 units away leaves 100, so a
        // draw of 100 or more fires. The cap of 200 keeps some chance at any distance, and a
        // negative result fires for certain.
        int32_t dist = (distanceTo(actor, *actor.target) >> FRACBITS) - (info.meleestate ? 64 : 192);

        if (getMObjType(info) == MT_SKULL) {
            dist >>= 1;
        }

        bFire = ((int32_t) Random::nextU8() >= std::min(dist, 200));
    }

    if (!bFire)
        return false;

    if (gGameSkill != sk_nightmare) {
        // Makes the next A_Chase only choose a direction, so that two attacks do not follow
        // directly; nightmare drops this pause.
        actor.flags |= MF_JUSTATTACKED;
    }

    SetMObjState(actor, info.missilestate);
    return true;
}

void A_Chase(mobj_t& actor) noexcept {
    if (actor.reactiontime) {
        actor.reactiontime -= 1;
    }

    if (actor.threshold) {
        actor.threshold -= 1;
    }

    // Turn toward the walking direction, 45 degrees per tick
    if (moveDirOf(actor) < DI_NODIR) {
        actor.angle &= 0xE0000000u;
        // Read as signed, the difference gives the shorter way round: facing 315 degrees and
        // walking east it is negative, so 45 is added and the angle wraps to 0.
        const int32_t delta = (int32_t) (actor.angle - actor.movedir * ANG45);

        if (delta > 0) {
            actor.angle -= ANG45;
        } else if (delta < 0) {
            actor.angle += ANG45;
        }
    }

    mobj_t* const pTarget = actor.target;
    const mobjinfo_t& info = *actor.InfoPtr;

    if ((!pTarget) || (!(pTarget->flags & MF_SHOOTABLE))) {
        // A target that is alive and in sight but cannot be shot for now is kept, and the monster
        // waits in place.
        if (pTarget && (actor.flags & MF_SEETARGET) && pTarget->MObjHealth) {
            actor.threshold = SEE_THRESHOLD;
            return;
        }

        actor.target = gPlayer.mo;
        SetMObjState(actor, info.spawnstate);
        return;
    }

    if (actor.flags & MF_JUSTATTACKED) {
        actor.flags &= ~MF_JUSTATTACKED;
        P_NewChaseDir(actor);
        return;
    }

    if (info.meleestate && isInMeleeRange(actor)) {
        startSound(actor, info.attacksound);
        SetMObjState(actor, info.meleestate);
        return;
    }

    bool bMove = true;

    if (gGameSkill == sk_nightmare) {
        // Nightmare tries a missile on every chase step, the other skills only once movecount has
        // run out.
        if (info.missilestate && tryMissile(actor))
            return;
    } else if (actor.movecount == 0) {
        if (!info.missilestate) {
            P_NewChaseDir(actor);
            // A new direction already includes a step, so moving again below would make two in one
            // call.
            bMove = false;
        } else if (tryMissile(actor)) {
            return;
        }
    }

    if (bMove) {
        if (actor.movecount == 0) {
            P_NewChaseDir(actor);
        } else if (moveDirOf(actor) == DI_NODIR) {
            P_NewChaseDir(actor);
        } else if (!stepInMoveDir(actor)) {
            P_NewChaseDir(actor);
        }
    }

    if (Random::nextU8() < 3) {
        startSound(actor, info.activesound);
    }

    if (actor.movecount) {
        actor.movecount -= 1;
    }
}

void A_FaceTarget(mobj_t& actor) noexcept {
    if (actor.target) {
        faceTarget(actor);
    }
}

void A_PosAttack(mobj_t& actor) noexcept {
    if (!actor.target)
        return;

    faceTarget(actor);
    S_StartSound(&actor.x, sfx_pistol);
    const angle_t angle = actor.angle + monsterSpread();
    LineAttack(actor, angle, MISSILERANGE, AUTO_AIM_SLOPE, (Random::nextU32(7) * 3) + 3);
}

void A_SPosAttack(mobj_t& actor) noexcept {
    if (!actor.target)
        return;

    S_StartSound(&actor.x, sfx_shotgn);
    faceTarget(actor);
    // Taken once after turning, so the three pellets spread around one aim instead of drifting
    // from each other.
    const angle_t baseAngle = actor.angle;

    for (uint32_t i = 0; i < 3; ++i) {
        const angle_t angle = baseAngle + monsterSpread();
        LineAttack(actor, angle, MISSILERANGE, AUTO_AIM_SLOPE, (Random::nextU32(7) * 3) + 3);
    }
}

void A_TroopAttack(mobj_t& actor) noexcept {
    if (!actor.target)
        return;

    faceTarget(actor);

    if (isInMeleeRange(actor)) {
        S_StartSound(&actor.x, sfx_claw);
        DamageMObj(*actor.target, &actor, &actor, (Random::nextU32(7) * 3) + 3);
        return;
    }

    P_SpawnMissile(actor, *actor.target, gMObjInfo[MT_TROOPSHOT]);
}

void A_SargAttack(mobj_t& actor) noexcept {
    if (!actor.target)
        return;

    faceTarget(actor);
    // No range check here: the bite is a trace of MELEERANGE along the facing.
    LineAttack(actor, actor.angle, MELEERANGE, 0, (Random::nextU32(7) * 4) + 4);
}

void A_HeadAttack(mobj_t& actor) noexcept {
    if (!actor.target)
        return;

    faceTarget(actor);

    if (isInMeleeRange(actor)) {
        DamageMObj(*actor.target, &actor, &actor, (Random::nextU32(7) * 8) + 8);
        return;
    }

    P_SpawnMissile(actor, *actor.target, gMObjInfo[MT_HEADSHOT]);
}

void A_BruisAttack(mobj_t& actor) noexcept {
    if (!actor.target)
        return;

    // Unlike the other attacks, this one does not turn the actor first.
    if (isInMeleeRange(actor)) {
        S_StartSound(&actor.x, sfx_claw);
        DamageMObj(*actor.target, &actor, &actor, (Random::nextU32(7) * 11) + 11);
        return;
    }

    P_SpawnMissile(actor, *actor.target, gMObjInfo[MT_BRUISERSHOT]);
}

void A_SkullAttack(mobj_t& actor) noexcept {
    if (!actor.target)
        return;

    actor.flags |= MF_SKULLFLY;
    startSound(actor, actor.InfoPtr->attacksound);
    // Must come before the momentum, which is computed from the new angle; a shadowy target
    // therefore throws off the flight itself.
    faceTarget(actor);

    const mobj_t& target = *actor.target;
    const uint32_t fineAngle = actor.angle >> ANGLETOFINESHIFT;
    actor.momx = (SKULLSPEED >> FRACBITS) * gFineCosine[fineAngle];
    actor.momy = (SKULLSPEED >> FRACBITS) * gFineSine[fineAngle];

    // The flight time in ticks (16.16) sets the climb or dive
    const Fixed flightTime = fixed16Div(distanceTo(actor, target), SKULLSPEED);

    // At no distance the time is 0 and would be a division by zero below.
    if (flightTime == 0) {
        actor.momz = 0;
    } else {
        // Aims at the middle of the target's height. Rising 50 units over 10 ticks gives 5 units
        // per tick; the product of two 16.16 scales needs 64 bits.
        const int64_t rise = (int64_t) target.z + (target.height >> 1) - actor.z;
        actor.momz = (Fixed) ((rise * FRACUNIT) / flightTime);
    }
}

void A_Pain(mobj_t& actor) noexcept {
    startSound(actor, actor.InfoPtr->painsound);
}

void A_Scream(mobj_t& actor) noexcept {
    uint32_t sound = actor.InfoPtr->deathsound;

    if (sound == 0)
        return;

    if ((sound >= sfx_podth1) && (sound <= sfx_podth3)) {
        sound = sfx_podth1 + Random::nextU32(1);
    } else if ((sound == sfx_bgdth1) || (sound == sfx_bgdth2)) {
        sound = sfx_bgdth1 + Random::nextU32(1);
    }

    S_StartSound(&actor.x, sound);
}

void A_XScream(mobj_t& actor) noexcept {
    S_StartSound(&actor.x, sfx_slop);
}

void A_Fall(mobj_t& actor) noexcept {
    actor.flags &= ~MF_SOLID;
}

void A_Explode(mobj_t& actor) noexcept {
    RadiusAttack(actor, actor.target, 128);
}

void A_BossDeath(mobj_t& actor) noexcept {
    if (gGameMap != BOSS_MAP)
        return;

    bool bOtherAlive = false;

    forEachMObj([&](const mobj_t& other) noexcept {
        // The actor itself is left out, and sharing an InfoPtr is what makes two things the same
        // kind. One living other is enough to hold the floor.
        if ((&other != &actor) && (other.InfoPtr == actor.InfoPtr) && (other.MObjHealth != 0)) {
            bOtherAlive = true;
        }
    });

    if (bOtherAlive)
        return;

    // Only the tag of the line is read
    line_t line = {};
    line.tag = BOSS_FLOOR_TAG;
    EV_DoFloor(line, lowerFloorToLowest);
}
