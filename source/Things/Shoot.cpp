// SPDX-License-Identifier: GPL-2.0-or-later
#include "Things/Shoot.h"

#include "Things/Interactions.h"
#include "Things/MapObj.h"
#include "Base/Tables.h"
#include "Map/MapUtil.h"
#include "World/Sight.h"
#include "World/Specials.h"

#include <algorithm>
#include <vector>

// Traces an instant shot through the map and finds the thing or wall it hits. AimLineAttack and
// LineAttack set the shooter, angle, range and slope window, then call P_Shoot2, which walks the
// BSP tree from near to far. Each subsector reached sorts its crossings by distance and examines
// them in turn; openings in the walls narrow the window until a thing lies in it or it closes. The
// results stay in the Shoot globals until the next trace, so they must be read before another one
// starts. Only LineAttack does damage.
mobj_t* gpShooter;
angle_t gAttackAngle;
Fixed gAttackRange;
Fixed gAimTopSlope;
Fixed gAimBottomSlope;
mobj_t* gpLineTarget;

static constexpr Fixed AIM_WINDOW = 40960;    // +-0.625: the normal vertical aiming window

namespace Shoot {
    vector_t gShootDiv;
    Fixed gShootX2;
    Fixed gShootY2;
    // Holds the height the shot starts from during the trace; when something is hit it is changed
    // to the height of the impact.
    Fixed gShootZ;
    Fixed gAimMidSlope;
    line_t* gpShootLine;
    Fixed gFirstLineFrac;
    mobj_t* gpShootMObj;
    Fixed gShootSlope;
    Fixed gShootX;
    Fixed gShootY;

    static int32_t gSsx1, gSsy1, gSsx2, gSsy2;    // Start and end in whole units
    static bool gbShootDivPositive;               // The direction's x and y have the same sign

    static std::vector<Intercept> gIntercepts;

    // Traces stamp the lines and sectors they have examined with a counter of their own: a sight
    // check made during a trace moves the shared stamp, and must not make the trace skip a wall.
    static uint32_t gShotValidCount;
    static std::vector<uint32_t> gLineShotStamps;
    static std::vector<uint32_t> gSectorShotStamps;

    void init() noexcept {
        gIntercepts.reserve(64);
        gIntercepts.clear();
    }

    void shutdown() noexcept {
        gIntercepts = {};
        gLineShotStamps = {};
        gSectorShotStamps = {};
    }

    static void startShotStamps() noexcept {
        // Stamps are indexed by line and sector number, so the arrays must match the map. A new
        // map with equal counts can keep them, as the counter has moved past the old stamps.
        if ((gLineShotStamps.size() != gNumLines) || (gSectorShotStamps.size() != gNumSectors)) {
            gLineShotStamps.assign(gNumLines, 0);
            gSectorShotStamps.assign(gNumSectors, 0);
        }

        gShotValidCount += 1;

        // After a wrap of the counter an old stamp could look current
        if (gShotValidCount == 0) {
            std::fill(gLineShotStamps.begin(), gLineShotStamps.end(), 0);
            std::fill(gSectorShotStamps.begin(), gSectorShotStamps.end(), 0);
            gShotValidCount = 1;
        }
    }

    // True the first time in this trace
    static bool stampOnce(std::vector<uint32_t>& stamps, const size_t index) noexcept {
        if (stamps[index] == gShotValidCount)
            return false;

        stamps[index] = gShotValidCount;
        return true;
    }

    // A distance along the shot used as a divisor: never 0
    static Fixed distanceAlongShot(const Fixed frac) noexcept {
        const Fixed dist = fixed16Mul(gAttackRange, frac);
        return (dist != 0) ? dist : 1;
    }

    // A height difference, held in range for any pair of heights
    static Fixed heightAbove(const int64_t height, const Fixed base) noexcept {
        // The lower bound stops one short of FRACMIN, whose negation would not fit a Fixed.
        return (Fixed) std::clamp<int64_t>(height - base, FRACMIN + 1, FRACMAX);
    }

    static Fixed wrappingAdd(const Fixed a, const Fixed b) noexcept {
        return (Fixed) ((uint32_t) a + (uint32_t) b);
    }

    void P_Shoot2() noexcept {
        gpShootLine = nullptr;
        gpShootMObj = nullptr;

        const mobj_t& shooter = *gpShooter;
        const uint32_t fineAngle = gAttackAngle >> ANGLETOFINESHIFT;
        const int32_t range = gAttackRange >> FRACBITS;

        gShootDiv.x = shooter.x;
        gShootDiv.y = shooter.y;
        // The range in whole units times a 16.16 cosine is already a Fixed: 64 units at a cosine
        // of 1.0 give a dx of 64 units.
        gShootDiv.dx = range * gFineCosine[fineAngle];
        gShootDiv.dy = range * gFineSine[fineAngle];
        gShootX2 = wrappingAdd(shooter.x, gShootDiv.dx);
        gShootY2 = wrappingAdd(shooter.y, gShootDiv.dy);
        gbShootDivPositive = ((gShootDiv.dx ^ gShootDiv.dy) > 0);
        gShootZ = heightAbove((int64_t) shooter.z + (shooter.height >> 1) + 8 * FRACUNIT, 0);
        // Taken before the trace narrows the window, so it stays the line of flight against which
        // walls are judged. A window of slope - 1 to slope + 1 gives back exactly the slope.
        gAimMidSlope = (Fixed) (((int64_t) gAimTopSlope + gAimBottomSlope) >> 1);
        gSsx1 = gShootDiv.x >> FRACBITS;
        gSsy1 = gShootDiv.y >> FRACBITS;
        gSsx2 = gShootX2 >> FRACBITS;
        gSsy2 = gShootY2 >> FRACBITS;
        startShotStamps();

        if (gpBSPTreeRoot) {
            PA_CrossBSPNode(gpBSPTreeRoot);
        }

        // A wall was hit: the puff goes 4 units in front of it, at the height of the window's middle
        if ((!gpShootMObj) && gpShootLine) {
            // Fractions are parts of the whole range. With a range of 2048 units and a wall at
            // 512, the fraction 16384 loses 128, and 16256 puts the puff at 508 units. A thing
            // that was hit takes precedence over a recorded wall.
            gFirstLineFrac -= fixed16Div(4 * FRACUNIT, gAttackRange);
            gShootX = gShootDiv.x + fixed16Mul(gFirstLineFrac, gShootDiv.dx);
            gShootY = gShootDiv.y + fixed16Mul(gFirstLineFrac, gShootDiv.dy);
            gShootZ += fixed16Mul(gAimMidSlope, fixed16Mul(gAttackRange, gFirstLineFrac));
        }
    }

    bool PA_CrossBSPNode(const node_t* pNode) noexcept {
        const void* pChild = pNode;

        while (!isBspNodeASubSector(pChild)) {
            const node_t& node = *(const node_t*) pChild;
            const uint32_t side = PointOnVectorSide(gShootDiv.x, gShootDiv.y, node.Line);

            // The side holding the shot's start is searched first, so nearer hits come first.
            // False means the shot was stopped and ends the whole walk. If the end lies on the
            // same side, the far side need not be visited.
            if (!PA_CrossBSPNode((const node_t*) node.Children[side]))
                return false;

            if (side == PointOnVectorSide(gShootX2, gShootY2, node.Line))
                return true;

            pChild = node.Children[side ^ 1];
        }

        return PA_CrossSubsector(*(const subsector_t*) getActualBspNodePtr(pChild));
    }

    // Returns where the shot crosses the line as a 16.16 fraction of the range, or -1 if both line
    // ends lie on one side of the shot. From (0,0) to (100,0) against a line from (25,-10) to
    // (25,10), a is -500 and b is -1500, which gives 16384, a quarter. The shot counts as endless
    // here, so callers must reject fractions outside their range.
    Fixed PA_SightCrossLine(const vertex_t& lineV1, const vertex_t& lineV2) noexcept {
        const int64_t p1x = lineV1.x >> FRACBITS;
        const int64_t p1y = lineV1.y >> FRACBITS;
        const int64_t p2x = lineV2.x >> FRACBITS;
        const int64_t p2y = lineV2.y >> FRACBITS;
        const int64_t dx = (int64_t) gSsx2 - gSsx1;
        const int64_t dy = (int64_t) gSsy2 - gSsy1;

        const bool bSide1 = ((p1x - gSsx1) * dy < dx * (p1y - gSsy1));
        const bool bSide2 = ((p2x - gSsx1) * dy < dx * (p2y - gSsy1));

        if (bSide1 == bSide2)
            return -1;

        const int64_t nx = p1y - p2y;
        const int64_t ny = p2x - p1x;
        const int64_t a = nx * (p1x - gSsx1) + ny * (p1y - gSsy1);
        const int64_t b = nx * (gSsx2 - p1x) + ny * (gSsy2 - p1y);

        if (a + b == 0)
            return -1;

        return (Fixed) ((a * FRACUNIT) / (a + b));
    }

    bool PA_ShootLine(line_t& li, const Fixed frac) noexcept {
        const sector_t* const pFront = li.frontsector;
        const sector_t* const pBack = li.backsector;

        const auto stopHere = [&]() noexcept {
            // The first recorded wall is kept, because a ledge passed earlier may already be where
            // the line of flight ended.
            if (!gpShootLine) {
                gpShootLine = &li;
                gFirstLineFrac = frac;
            }

            return false;
        };

        if ((!(li.flags & ML_TWOSIDED)) || (!pFront) || (!pBack))
            return stopHere();

        const Fixed openBottom = std::max(pFront->floorheight, pBack->floorheight);
        const Fixed openTop = std::min(pFront->ceilingheight, pBack->ceilingheight);

        if (openBottom >= openTop)
            return stopHere();

        const Fixed dist = distanceAlongShot(frac);

        if (pFront->floorheight != pBack->floorheight) {
            // A ledge 64 units above the shot's start and 512 away has a slope of 8192. With a
            // middle slope of 0 the wall is recorded as hit, yet the window from 8192 to 40960
            // stays open, so a thing standing higher up can still be found.
            const Fixed slope = fixed16Div(heightAbove(openBottom, gShootZ), dist);

            if ((slope >= gAimMidSlope) && (!gpShootLine)) {
                gpShootLine = &li;
                gFirstLineFrac = frac;
            }

            gAimBottomSlope = std::max(gAimBottomSlope, slope);
        }

        if (pFront->ceilingheight != pBack->ceilingheight) {
            const Fixed slope = fixed16Div(heightAbove(openTop, gShootZ), dist);

            if ((slope <= gAimMidSlope) && (!gpShootLine)) {
                gpShootLine = &li;
                gFirstLineFrac = frac;
            }

            gAimTopSlope = std::min(gAimTopSlope, slope);
        }

        // A window that closes has passed the middle slope from above or below, so a wall has been
        // recorded by then.
        return (gAimBottomSlope < gAimTopSlope);
    }

    bool PA_ShootThing(mobj_t& th, const Fixed frac) noexcept {
        const Fixed dist = distanceAlongShot(frac);
        const Fixed top = fixed16Div(heightAbove((int64_t) th.z + th.height, gShootZ), dist);

        // True lets the trace go on: the thing lies wholly below the window, or, in the second
        // test, wholly above it.
        if (top < gAimBottomSlope)
            return true;

        const Fixed bottom = fixed16Div(heightAbove(th.z, gShootZ), dist);

        if (bottom > gAimTopSlope)
            return true;

        gpShootMObj = &th;
        // Aims at the middle of the part inside the window. A thing spanning slopes -6000 to 10000
        // in the full window gives 2000.
        gShootSlope = (Fixed) (((int64_t) std::min(top, gAimTopSlope) + std::max(bottom, gAimBottomSlope)) / 2);

        // Blood or the puff appear 10 units in front of the thing
        const Fixed hitFrac = frac - fixed16Div(10 * FRACUNIT, gAttackRange);
        gShootX = gShootDiv.x + fixed16Mul(hitFrac, gShootDiv.dx);
        gShootY = gShootDiv.y + fixed16Mul(hitFrac, gShootDiv.dy);
        gShootZ += fixed16Mul(gShootSlope, fixed16Mul(gAttackRange, hitFrac));
        return false;
    }

    static void addThingIntercepts(sector_t& sector) noexcept {
        // The list covers the whole sector, not one subsector, which is why the caller stamps
        // sectors and comes here once per trace for each.
        for (mobj_t* pThing = sector.thinglist; pThing; pThing = pThing->snext) {
            mobj_t& thing = *pThing;

            if (!(thing.flags & MF_SHOOTABLE))
                continue;

            // A diagonal through its box stands for the thing, the one that crosses the shot squarely
            vertex_t v1, v2;
            v1.x = thing.x - thing.radius;
            v2.x = thing.x + thing.radius;

            if (gbShootDivPositive) {
                v1.y = thing.y + thing.radius;
                v2.y = thing.y - thing.radius;
            } else {
                v1.y = thing.y - thing.radius;
                v2.y = thing.y + thing.radius;
            }

            const Fixed frac = PA_SightCrossLine(v1, v2);

            if ((frac >= 1) && (frac <= FRACUNIT)) {
                gIntercepts.push_back({ frac, &thing, false });
            }
        }
    }

    bool PA_CrossSubsector(const subsector_t& sub) noexcept {
        gIntercepts.clear();

        for (uint32_t i = 0; i < sub.numsublines; ++i) {
            line_t& line = *sub.firstline[i].linedef;

            // Several subsectors can share a line; the stamp keeps it from being examined twice.
            if (!stampOnce(gLineShotStamps, (size_t) (&line - gpLines)))
                continue;

            const Fixed frac = PA_SightCrossLine(line.v1, line.v2);

            if ((frac >= 1) && (frac <= FRACUNIT)) {
                gIntercepts.push_back({ frac, &line, true });
            }
        }

        sector_t& sector = *sub.sector;

        if (stampOnce(gSectorShotStamps, (size_t) (&sector - gpSectors))) {
            addThingIntercepts(sector);
        }

        // Few candidates per subsector; a stable order keeps equal fractions as they were found
        std::stable_sort(gIntercepts.begin(), gIntercepts.end());

        // Hits change the list's owner state only through these globals, so the list may be walked
        // by index while things are examined
        for (size_t i = 0; i < gIntercepts.size(); ++i) {
            const Intercept icept = gIntercepts[i];

            if ((icept.frac == 0) || (icept.frac > FRACMASK))
                continue;

            if (icept.bIsLine) {
                if (!PA_ShootLine(*(line_t*) icept.pObj, icept.frac))
                    return false;

                continue;
            }

            mobj_t& thing = *(mobj_t*) icept.pObj;

            // The shooter is in its sector's list too and must not become its own target.
            if ((&thing == gpShooter) || (!(thing.flags & MF_SHOOTABLE)))
                continue;

            // Things come from the whole sector, so one may be reached here before a wall in a
            // later subsector that hides it. The sight check rules that out.
            if (!CheckSight(*gpShooter, thing, false))
                continue;

            if (!PA_ShootThing(thing, icept.frac))
                return false;
        }

        return true;
    }
}

Fixed AimLineAttack(mobj_t& source, const angle_t angle, const Fixed range) noexcept {
    gpShooter = &source;
    gAttackRange = range;
    gAttackAngle = angle;
    gAimTopSlope = AIM_WINDOW;
    gAimBottomSlope = -AIM_WINDOW;
    Shoot::P_Shoot2();
    gpLineTarget = Shoot::gpShootMObj;
    // A level target also gives 0, so gpLineTarget must be checked to tell a hit from a miss.
    return gpLineTarget ? Shoot::gShootSlope : 0;
}

void LineAttack(
    mobj_t& source,
    const angle_t angle,
    const Fixed range,
    const Fixed slope,
    const uint32_t damage) noexcept {
    gpShooter = &source;
    gAttackRange = range;
    gAttackAngle = angle;

    if (slope == AUTO_AIM_SLOPE) {
        gAimTopSlope = AIM_WINDOW;
        gAimBottomSlope = -AIM_WINDOW;
    } else {
        // The window needs some width, because PA_ShootLine stops the shot when bottom and top are
        // equal. A slope of 2000 gives 1999 to 2001.
        gAimTopSlope = slope + 1;
        gAimBottomSlope = slope - 1;
    }

    Shoot::P_Shoot2();
    mobj_t* const pTarget = Shoot::gpShootMObj;
    gpLineTarget = pTarget;

    if (pTarget) {
        if (pTarget->flags & MF_NOBLOOD) {
            P_SpawnPuff(Shoot::gShootX, Shoot::gShootY, Shoot::gShootZ);
        } else {
            P_SpawnBlood(Shoot::gShootX, Shoot::gShootY, Shoot::gShootZ, damage);
        }

        DamageMObj(*pTarget, &source, &source, damage);
        return;
    }

    line_t* const pLine = Shoot::gpShootLine;

    if (!pLine)
        return;

    // The special is triggered before the sky tests, which may return early without a puff.
    if (pLine->special) {
        P_ShootSpecialLine(source, *pLine);
    }

    // No puff against the sky: above a sky ceiling, or where both sides open to the sky
    const sector_t* const pFront = pLine->frontsector;
    const sector_t* const pBack = pLine->backsector;

    if (pFront && (pFront->CeilingPic == SKY_CEILING_PIC)) {
        if (Shoot::gShootZ > pFront->ceilingheight)
            return;

        if (pBack && (pBack->CeilingPic == SKY_CEILING_PIC))
            return;
    }

    P_SpawnPuff(Shoot::gShootX, Shoot::gShootY, Shoot::gShootZ);
}
