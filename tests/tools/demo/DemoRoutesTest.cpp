// SPDX-License-Identifier: GPL-2.0-or-later
// Every demo map that ends with an exit is played from its start to its exit along a route of line uses,
// crossings, shots, key pickups, kills and waits. Between the steps the route may only go where the player could walk:
// through two-sided lines into sectors with room to stand, up steps of at most 24 units.
#include "demo/DemoDisc.h"

#include "World/Game.h"
#include "Game/PlayScreen.h"
#include "GFX/Textures.h"
#include "World/BlockMap.h"
#include "World/LineSpecials.h"
#include "Map/MapData.h"
#include "World/Setup.h"
#include "Things/Info.h"
#include "Things/Interactions.h"
#include "Things/MapObj.h"
#include "Things/Player.h"
#include "support/GameDataFolder.h"
#include "support/PlayLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
    // The clear height needed between the higher floor and the lower ceiling of two neighbouring
    // sectors. Both limits are in fixed point, like the sector heights they are compared with, and
    // an opening of exactly 56 units still lets the player through.
    constexpr Fixed PLAYER_HEIGHT = 56 * FRACUNIT;
    // Limits climbing only: going down gives a negative difference, which passes whatever the
    // depth of the drop.
    constexpr Fixed MAX_STEP = 24 * FRACUNIT;

    // One action of a route. The kind decides how value is read: the line special for USE, CROSS
    // and SHOT, the number of ticks for WAIT, the thing's number for KEY and KILL.
    struct Step {
        enum Kind {
            USE,
            CROSS,
            SHOT,
            WAIT,
            KEY,
            KILL
        } kind;
        uint32_t value;      // Special, ticks or thing type
        // With 0, findLine takes the first reachable line that has the special. A tag is needed
        // where several lines share one: use(1, 7) skips the lines of special 1 that have another
        // tag.
        uint32_t tag = 0;    // For USE and CROSS: the line's tag, 0 for any
    };

    Step use(const uint32_t special, const uint32_t tag = 0) {
        return { Step::USE, special, tag };
    }
    Step cross(const uint32_t special, const uint32_t tag = 0) {
        return { Step::CROSS, special, tag };
    }
    Step shot(const uint32_t special, const uint32_t tag = 0) {
        return { Step::SHOT, special, tag };
    }
    Step wait(const uint32_t ticks) {
        return { Step::WAIT, ticks };
    }
    Step key(const uint32_t thingType) {
        return { Step::KEY, thingType };
    }
    Step kill(const uint32_t thingType) {
        return { Step::KILL, thingType };
    }

    // The steps run in order in a fresh game on the map. The end is compared with the game action
    // left by the last USE, CROSS or SHOT step, so a route has to finish its line work with the
    // exit itself.
    struct Route {
        uint32_t map;
        gameaction_e end;
        std::vector<Step> steps;
    };

    // Keeps the set of sectors the player has been able to walk to, one flag per sector index. The
    // set only grows: a sector stays reached when a door shuts or a floor moves afterwards. It is
    // sized and seeded from the loaded level, so a Walker must be created after the level has
    // started and must not be used for another one.
    class Walker {
    public:
        Walker() : mReached(gNumSectors, false) {
            // spread() only grows from sectors already marked, so without this first one nothing
            // would ever be reached.
            mReached[gPlayer.mo->subsector->sector - gpSectors] = true;
            spread();
        }

        // A null sector counts as not reached, so callers can pass the missing back sector of a
        // one-sided line.
        bool reached(const sector_t* const pSector) const {
            return pSector && mReached[pSector - gpSectors];
        }

        // Everything the player can walk to from what is reached, at the current heights
        void spread() {
            // Lines come in no useful order, so one pass is not enough. If the line B-C is listed
            // before A-B and only A is reached, the first pass adds B, the second adds C, and the
            // third adds nothing and ends the loop. It must end, as each further pass needs at
            // least one newly marked sector.
            for (bool bGrew = true; bGrew;) {
                bGrew = false;

                for (uint32_t i = 0; i < gNumLines; ++i) {
                    const line_t& line = gpLines[i];

                    if ((!line.backsector) || (line.flags & ML_BLOCKING))
                        continue;

                    // Both directions are tried because the step limit depends on the way taken: a
                    // ledge 40 units high can be walked off but not climbed.
                    for (const auto& [pFrom, pTo] : { std::pair(line.frontsector, line.backsector),
                                                      std::pair(line.backsector, line.frontsector) }) {
                        // Also skips lines with the same sector on both sides, since that sector
                        // is either reached already or no source.
                        if ((!reached(pFrom)) || reached(pTo))
                            continue;

                        // The opening lies between the lower ceiling and the higher floor. For a
                        // room from 0 to 128 beside a shut door sector with floor and ceiling at
                        // 0, top and bottom are both 0, and the way stays closed until the door's
                        // ceiling is at 56 or more.
                        const Fixed top = std::min(pFrom->ceilingheight, pTo->ceilingheight);
                        const Fixed bottom = std::max(pFrom->floorheight, pTo->floorheight);

                        // With enough headroom, floors at 0 and 24 can be walked in both
                        // directions, while floors at 0 and 25 only let the player go down. Only
                        // sector heights are weighed, not the width of the gap or things standing
                        // in it.
                        if ((top - bottom >= PLAYER_HEIGHT) && (pTo->floorheight - pFrom->floorheight <= MAX_STEP)) {
                            mReached[pTo - gpSectors] = true;
                            bGrew = true;
                        }
                    }
                }
            }
        }

        // A line with the special (and tag) that a reached sector borders
        line_t* findLine(const Step& step) const {
            // The first match in line order wins. The special is read from the line as it is now,
            // so a line whose special has been cleared during play no longer matches. One reached
            // side is enough, whichever side it is; the player's distance from the line plays no
            // part.
            for (uint32_t i = 0; i < gNumLines; ++i) {
                line_t& line = gpLines[i];

                if ((line.special == step.value) && ((step.tag == 0) || (line.tag == step.tag)) &&
                    (reached(line.frontsector) || reached(line.backsector))) {
                    return &line;
                }
            }

            return nullptr;
        }

        // Needed after a crossing, because the line's action may have moved the body into a sector
        // that no walkable line joins to the reached ones. Marking it gives spread() a new place
        // to grow from.
        void markPlayerSector() {
            mReached[gPlayer.mo->subsector->sector - gpSectors] = true;
            spread();
        }

    private:
        std::vector<bool> mReached;
    };

    // Puts the body just behind the line (left of v1 -> v2), as if it had walked over it from the front
    void placeBehind(mobj_t& body, const line_t& line) {
        // Converts the 16.16 fixed point coordinates to map units, so that the length and the
        // normal can be worked out in floating point.
        const double x1 = line.v1.x / 65536.0, y1 = line.v1.y / 65536.0, x2 = line.v2.x / 65536.0,
                     y2 = line.v2.y / 65536.0;
        // Used as a divisor below, so the line's two ends must differ.
        const double len = std::hypot(x2 - x1, y2 - y1);
        // The midpoint of the line, moved 2 units along its left normal. For a line from (0, 0) to
        // (64, 0) the midpoint is (32, 0) and the body lands at (32, 2).
        const double x = (x1 + x2) / 2 - 2 * (y2 - y1) / len, y = (y1 + y2) / 2 + 2 * (x2 - x1) / len;
        // The body has to be unlinked while its old coordinates still hold, and linked again once
        // the new ones are set. Changing x and y in between keeps the map's thing lists in step
        // with the position.
        UnsetThingPosition(body);
        body.x = (Fixed) (x * 65536);
        body.y = (Fixed) (y * 65536);
        SetThingPosition(body);
        // Reads the subsector that SetThingPosition has just found, so it must come after it. The
        // body is put flat on that sector's floor, whatever height it had before.
        body.z = body.floorz = body.subsector->sector->floorheight;
        body.ceilingz = body.subsector->sector->ceilingheight;
    }

    // Plays one route in a new game. Reach is widened only by WAIT and CROSS steps, the two that
    // call spread(). After a USE or SHOT that sets a floor or ceiling moving, a WAIT is therefore
    // needed before a later step can rely on the new way.
    void playRoute(const Route& route) {
        G_InitNew(sk_medium, route.map);
        P_Start();
        Walker walker;
        // Holds the result of the latest line step. WAIT, KEY and KILL steps leave it alone, so a
        // route without any line step would end with ga_nothing.
        gameaction_e action = ga_nothing;

        for (size_t i = 0; i < route.steps.size(); ++i) {
            const Step& step = route.steps[i];
            // Cleared before each step so that the value picked up after a line step comes from
            // that step and not from an earlier one.
            gGameAction = ga_nothing;

            switch (step.kind) {
                case Step::USE:
                case Step::CROSS:
                case Step::SHOT: {
                    line_t* const pLine = walker.findLine(step);
                    // A failed ASSERT returns from playRoute at once, so the pointer is never
                    // dereferenced when null and the remaining steps of this route are not tried.
                    ASSERT_NE(pLine, nullptr)
                        << "map " << route.map << " step " << i << ": no reachable line with special " << step.value;

                    // USE and SHOT trigger the line directly without moving the player to it; that
                    // findLine saw a reached sector beside it is the whole test of access.
                    if (step.kind == Step::USE) {
                        P_UseSpecialLine(*gPlayer.mo, *pLine);
                    } else if (step.kind == Step::SHOT) {
                        P_ShootSpecialLine(*gPlayer.mo, *pLine);
                    } else {
                        // The body is moved before the line is triggered. If the line's action
                        // then puts it somewhere else, that later position is the one
                        // markPlayerSector reads.
                        placeBehind(*gPlayer.mo, *pLine);
                        P_CrossSpecialLine(*pLine, *gPlayer.mo);
                        walker.markPlayerSector();
                    }

                    action = gGameAction;
                } break;

                case Step::WAIT:
                    // The reach is renewed after every single tick, not once at the end. A floor
                    // that comes down and is back up before the wait is over still lets the player
                    // across during the ticks when it is low enough.
                    for (uint32_t t = 0; t < step.value; ++t) {
                        TestSupport::runTicks(1);
                        walker.spread();
                    }
                    break;

                case Step::KEY: {
                    bool bFound = false;
                    forEachMObj([&](mobj_t& mobj) noexcept {
                        // The number may match either the thing's type index or its zorvednum. One
                        // matching thing in a reached sector is enough; others may be out of
                        // reach.
                        if ((getMObjType(*mobj.InfoPtr) == (mobjtype_t) step.value) ||
                            (mobj.InfoPtr->zorvednum == step.value)) {
                            bFound |= walker.reached(mobj.subsector->sector);
                        }
                    });
                    ASSERT_TRUE(bFound) << "map " << route.map << " step " << i << ": thing " << step.value
                                        << " out of reach";
                    // Each number stands for one card slot. Whatever is not listed falls through
                    // to the red skull, which is how the routes' key(38) gets it, so a new key
                    // number needs its own case here.
                    const uint32_t card = (step.value == 5) ? it_bluecard
                        : (step.value == 6)                 ? it_yellowcard
                        : (step.value == 13)                ? it_redcard
                        : (step.value == 40)                ? it_blueskull
                        : (step.value == 39)                ? it_yellowskull
                                                            : it_redskull;
                    // The card is granted directly: the player does not touch the thing, and this
                    // step does not remove it from the map.
                    gPlayer.cards[card] = true;
                } break;

                case Step::KILL: {
                    uint32_t numKilled = 0;
                    forEachMObj([&](mobj_t& mobj) noexcept {
                        // Things without health are skipped, so they neither take damage again nor
                        // count. Unlike for keys, the sector is not checked: all living things of
                        // the type are hit, wherever they stand.
                        if ((mobj.InfoPtr->zorvednum == step.value) && (mobj.MObjHealth != 0)) {
                            DamageMObj(mobj, gPlayer.mo, gPlayer.mo, 10000);
                            ++numKilled;
                        }
                    });
                    // Without this a route naming a thing that is absent or already dead would
                    // pass the step without doing anything.
                    ASSERT_GT(numKilled, 0u)
                        << "map " << route.map << " step " << i << ": no thing " << step.value << " to kill";
                } break;
            }
        }

        // EXPECT does not return, so the level is stopped even when the route ended in the wrong
        // way.
        EXPECT_EQ(action, route.end) << "map " << route.map;
        P_Stop();
    }
}

// Sets up the built demo disc once for all routes. The data folder is declared first and so
// outlives all use of its files, and the textures are initialised before the first level starts.
TEST(DemoRoutesTest, EveryMapCanBePlayedFromStartToExit) {
    TestSupport::GameDataFolder data(DemoDisc::buildContent().rez.build());
    Textures::init();
    P_Init();

    const uint32_t DOOR_TICKS = 30;    // Long enough for any door to open
    // A map with two exits has two entries, as map 3 does. The order within a route matters: on
    // map 5, key(5) is only in reach once use(1) and the wait after it have opened the way.
    const Route ROUTES[] = {
        { 1, ga_completed, { cross(52) } },
        { 2, ga_completed, { cross(52) } },
        { 3, ga_completed, { use(62, 5), wait(17 + 180 + 17 + 1), use(11) } },
        { 3, ga_secretexit, { use(62, 5), wait(17 + 180 + 17 + 1), use(51) } },
        { 4, ga_completed, { cross(52) } },
        { 5,
          ga_completed,
          { use(1),
            wait(DOOR_TICKS),
            key(5),
            use(26),
            wait(DOOR_TICKS),
            use(103),
            wait(DOOR_TICKS),
            cross(2),
            wait(DOOR_TICKS),
            key(13),
            use(28),
            wait(DOOR_TICKS),
            use(11) } },
        { 6,
          ga_completed,
          { use(62, 1),
            wait(9 + 180 + 9 + 1),
            use(62, 2),
            wait(13 + 180 + 13 + 1),
            cross(53),
            use(7),
            wait(60),
            cross(87),
            cross(52) } },
        { 7, ga_completed, { cross(25), cross(6), cross(97), cross(39), use(11) } },
        { 8, ga_completed, { kill(3003), wait(300), cross(52) } },
        { 9,
          ga_completed,
          { use(1),
            wait(DOOR_TICKS),
            cross(97, 10),
            use(1, 7),
            wait(DOOR_TICKS),
            key(5),
            cross(97, 20),
            use(26),
            wait(DOOR_TICKS),
            cross(97, 11),
            use(62, 3),
            wait(16 + 180 + 16 + 1),
            key(6),
            cross(97, 20),
            use(27),
            wait(DOOR_TICKS),
            cross(97, 12),
            use(11) } },
        { 10,
          ga_completed,
          { use(1),
            wait(DOOR_TICKS),
            cross(2, 11),
            cross(2, 12),
            use(62, 21),
            wait(8 + 180 + 8 + 1),
            key(5),
            use(26),
            wait(DOOR_TICKS),
            cross(104, 30),
            key(13),
            use(28),
            wait(DOOR_TICKS),
            use(11) } },
        { 11,
          ga_completed,
          { use(1),
            wait(DOOR_TICKS),
            key(6),
            cross(59, 40),
            wait(10),
            use(27),
            wait(DOOR_TICKS),
            use(62, 41),
            wait(13 + 180 + 13 + 1),
            key(13),
            use(28),
            wait(DOOR_TICKS),
            use(11) } },
        { 12,
          ga_completed,
          { use(1),
            wait(DOOR_TICKS),
            cross(8, 50),
            wait(90),
            shot(46, 51),
            wait(DOOR_TICKS),
            key(5),
            use(26),
            wait(DOOR_TICKS),
            use(102, 52),
            wait(30),
            key(13),
            use(28),
            wait(DOOR_TICKS),
            use(20, 54),
            wait(130),
            cross(52) } },
        { 13,
          ga_completed,
          { cross(16, 60),
            use(1),
            wait(DOOR_TICKS),
            use(1, 7),
            wait(DOOR_TICKS),
            key(6),
            use(103, 61),
            wait(DOOR_TICKS),
            cross(2, 62),
            key(5),
            use(26),
            wait(DOOR_TICKS),
            use(27),
            wait(DOOR_TICKS),
            cross(88, 63),
            wait(12 + 180 + 12 + 1),
            use(11) } },
        { 14,
          ga_completed,
          { cross(35, 71),
            key(40),
            use(26),
            wait(DOOR_TICKS),
            cross(40, 70),
            key(38),
            use(28),
            wait(DOOR_TICKS),
            use(11) } },
        { 15, ga_completed, { cross(53, 80), use(1), wait(DOOR_TICKS), key(38), use(28), wait(DOOR_TICKS), use(11) } },
        { 16,
          ga_completed,
          { use(1), wait(DOOR_TICKS), key(5), use(26), wait(DOOR_TICKS), use(102, 90), wait(60), use(11) } },
        { 17,
          ga_completed,
          { use(20, 100),
            wait(40),
            use(1),
            wait(DOOR_TICKS),
            use(61, 101),
            wait(DOOR_TICKS),
            key(39),
            use(34),
            wait(DOOR_TICKS),
            use(62, 102),
            wait(32 + 180 + 32 + 1),
            key(38),
            use(33),
            wait(DOOR_TICKS),
            use(11) } },
        { 18,
          ga_completed,
          { cross(53, 111),
            cross(59, 110),
            wait(10),
            cross(2, 112),
            key(39),
            use(27),
            wait(DOOR_TICKS),
            cross(97, 113),
            use(11) } },
        { 19,
          ga_completed,
          { use(1),
            wait(DOOR_TICKS),
            cross(25, 120),
            cross(56, 123),
            use(1, 7),
            wait(DOOR_TICKS),
            key(38),
            use(28),
            wait(DOOR_TICKS),
            cross(6, 125),
            cross(57, 125),
            use(11) } },
        { 20,
          ga_completed,
          { use(1),
            wait(DOOR_TICKS),
            cross(97, 130),
            key(40),
            cross(97, 132),
            use(26),
            wait(DOOR_TICKS),
            use(71, 131),
            wait(20),
            key(38),
            use(28),
            wait(DOOR_TICKS),
            use(11) } },
        { 21,
          ga_completed,
          { key(39),
            use(62, 140),
            wait(32 + 180 + 32 + 1),
            shot(47, 141),
            wait(70),
            use(27),
            wait(DOOR_TICKS),
            use(11) } },
        { 22,
          ga_completed,
          { use(18, 156),
            wait(90),
            cross(97, 150),
            key(40),
            cross(97, 151),
            use(26),
            wait(DOOR_TICKS),
            use(69, 152),
            wait(90),
            use(11) } },
        { 23,
          ga_completed,
          { use(1),
            wait(DOOR_TICKS),
            use(1, 7),
            wait(DOOR_TICKS),
            key(38),
            key(39),
            use(27),
            wait(DOOR_TICKS),
            use(28),
            wait(DOOR_TICKS),
            use(7, 160),
            wait(90),
            use(11) } },
        { 24,
          ga_completed,
          { use(1),
            wait(DOOR_TICKS),
            cross(58),
            wait(30),
            use(14),
            wait(40),
            cross(30),
            wait(80),
            cross(5),
            wait(140),
            use(41),
            use(11) } },
    };

    // A failed assertion ends only the playRoute call it is in, so the remaining routes are still
    // played and reported.
    for (const Route& route : ROUTES) {
        playRoute(route);
    }

    Textures::shutdown();
}
