// SPDX-License-Identifier: GPL-2.0-or-later
#include "World/Use.h"

#include "World/BlockMap.h"
#include "Map/MapData.h"
#include "Map/MapUtil.h"
#include "World/Specials.h"
#include "Audio/Sound.h"
#include "Base/Tables.h"
#include "Things/MapObj.h"
#include "Things/Player.h"

#include <algorithm>

// Finds what the player is facing and uses it. P_UseLines lays a ray and its box into the shared
// state below, then has PIT_UseLines test the lines of every block map cell the box touches. The
// nearest hit is left in gpCloseLine and acted on once the walk is over. The state is set afresh
// on each call and means nothing between calls.
static vector_t gUseLine;      // The use ray
static Fixed gUseBBox[4];      // Its box (BOXTOP etc.)
static line_t* gpCloseLine;    // Nearest candidate so far
static Fixed gCloseDist;       // Its fraction along the ray

static bool PIT_UseLines(line_t& li) noexcept {
    if ((gUseBBox[BOXRIGHT] <= li.bbox[BOXLEFT]) || (gUseBBox[BOXLEFT] >= li.bbox[BOXRIGHT]) ||
        (gUseBBox[BOXTOP] <= li.bbox[BOXBOTTOM]) || (gUseBBox[BOXBOTTOM] >= li.bbox[BOXTOP])) {
        // True keeps the iterator going. No return here stops the walk, since a later cell may
        // hold a nearer line.
        return true;
    }

    vector_t lineVec;
    MakeVector(li, lineVec);
    const Fixed frac = InterceptVector(gUseLine, lineVec);

    // gCloseDist starts at FRACUNIT, the ray's end, so lines out of reach fail here too. On a tie
    // the later line wins.
    if ((frac < 0) || (frac > gCloseDist))
        return true;

    // An open two-sided line without a special lets the use through
    if ((li.special == 0) && (LineOpening(li) != 0))
        return true;

    gpCloseLine = &li;
    gCloseDist = frac;
    return true;
}

void P_UseLines(player_t& player) noexcept {
    mobj_t& body = *player.mo;
    const uint32_t fineAngle = body.angle >> ANGLETOFINESHIFT;
    const Fixed rangeUnits = USERANGE >> FRACBITS;
    gUseLine.x = body.x;
    gUseLine.y = body.y;
    // Whole units times a Fixed cosine give a Fixed directly: 70 times 32768 (one half) is
    // 2293760, or 35 units.
    gUseLine.dx = rangeUnits * gFineCosine[fineAngle];
    gUseLine.dy = rangeUnits * gFineSine[fineAngle];

    // Added as unsigned because signed overflow would be undefined near the edge of the coordinate
    // range.
    const Fixed x2 = (Fixed) ((uint32_t) gUseLine.x + (uint32_t) gUseLine.dx);
    const Fixed y2 = (Fixed) ((uint32_t) gUseLine.y + (uint32_t) gUseLine.dy);
    gUseBBox[BOXTOP] = std::max(gUseLine.y, y2);
    gUseBBox[BOXBOTTOM] = std::min(gUseLine.y, y2);
    gUseBBox[BOXLEFT] = std::min(gUseLine.x, x2);
    gUseBBox[BOXRIGHT] = std::max(gUseLine.x, x2);

    // A new stamp lets the walk visit lines marked by earlier walks, while a line that spans
    // several cells is taken once.
    gValidCount += 1;
    gpCloseLine = nullptr;
    gCloseDist = FRACUNIT;

    // Row by row, clamped at the map's lower left; cells past its upper right are skipped by the iterator
    const int64_t xl = std::max<int64_t>(((int64_t) gUseBBox[BOXLEFT] - gBlockMapOriginX) >> MAPBLOCKSHIFT, 0);
    // If the box lies wholly off the map, the high bound ends up below the low one and the loops
    // do not run: columns -2 to -1 become 0 to -1.
    const int64_t xh = std::min<
        int64_t>(((int64_t) gUseBBox[BOXRIGHT] - gBlockMapOriginX) >> MAPBLOCKSHIFT, (int64_t) gBlockMapWidth - 1);
    const int64_t yl = std::max<int64_t>(((int64_t) gUseBBox[BOXBOTTOM] - gBlockMapOriginY) >> MAPBLOCKSHIFT, 0);
    const int64_t yh = std::min<
        int64_t>(((int64_t) gUseBBox[BOXTOP] - gBlockMapOriginY) >> MAPBLOCKSHIFT, (int64_t) gBlockMapHeight - 1);

    for (int64_t by = yl; by <= yh; ++by) {
        for (int64_t bx = xl; bx <= xh; ++bx) {
            BlockLinesIterator((uint32_t) bx, (uint32_t) by, PIT_UseLines);
        }
    }

    if (!gpCloseLine)
        return;

    if (gpCloseLine->special) {
        P_UseSpecialLine(body, *gpCloseLine);
    } else {
        S_StartSound(&body.x, sfx_noway);
    }
}
