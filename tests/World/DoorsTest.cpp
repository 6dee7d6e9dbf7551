// SPDX-License-Identifier: GPL-2.0-or-later
// Doors used by hand and started remotely, on small levels
#include "WorldLevel.h"

#include "World/Doors.h"
#include "World/LineSpecials.h"
#include "World/MovePlane.h"
#include "Things/StatusBarRequests.h"

#include <vector>

using namespace WorldTest;

namespace {
    // A hall 256 high (floor 0, ceiling 128) with closed door alcoves (16 deep, 32 wide) along its north wall,
    // one per entry of 'doorLines': the edge settings of the hall's side of that door (its special, flags)
    std::string hallWithDoors(const std::vector<std::string>& doorLines) {
        std::string hall = "sector hall floor=0 ceiling=128\n  0 0\n  0 256\n";
        std::string doors;

        for (size_t i = 0; i < doorLines.size(); ++i) {
            const std::string x0 = std::to_string(32 + 64 * i), x1 = std::to_string(64 + 64 * i);
            hall += "  " + x0 + " 256 " + doorLines[i] + "\n  " + x1 + " 256\n";
            doors += "sector door" + std::to_string(i) + " floor=0 ceiling=0 tag=" + std::to_string(100 + i) +
                "\n"
                "  " +
                x0 + " 256\n  " + x0 + " 272\n  " + x1 + " 272\n  " + x1 + " 256\n  " + x0 + " 256\nend\n";
        }

        const std::string east = std::to_string(64 * doorLines.size() + 64);
        return hall + "  " + east + " 256\n  " + east + " 0\n  0 0\nend\n" + doors;
    }

    line_t& doorLine(const uint32_t i) {
        const sector_t& door = sectorTagged(100 + i);
        for (uint32_t k = 0; k < gNumLines; ++k) {
            if (gpLines[k].backsector == &door)
                return gpLines[k];
        }
        ADD_FAILURE() << "door " << i << " has no line";
        return gpLines[0];
    }
}

// A door of 124 units (lowest neighbour ceiling 128, less 4) opens at VDOORSPEED (6), waits VDOORWAIT (280)
// and closes at the same speed. A step that lands exactly on the destination is an ordinary step.
TEST(DoorsTest, ManualDoorOpensWaitsAndShutsOnItsTicks) {
    Level level(hallWithDoors({ "special=1" }));
    sector_t& door = sectorTagged(100);
    ASSERT_TRUE(P_UseSpecialLine(player(), doorLine(0)));

    const uint32_t ticksUp = (124 + 5) / 6;       // 20 steps of 6, the 21st reaches the top
    const uint32_t closeStart = ticksUp + 280;    // The wait counts down to 1, then the door turns
    const uint32_t shut = closeStart + ticksUp;

    const struct {
        uint32_t tick;
        int32_t ceiling;
        bool bBusy;
    } EXPECTED[] = {
        { 1, 6, true },
        { 20, 120, true },
        { ticksUp, 124, true },
        { closeStart - 1, 124, true },
        { closeStart, 124, true },
        { closeStart + 1, 118, true },
        { shut - 1, 4, true },
        { shut, 0, false },
    };

    uint32_t t = 0;
    for (const auto& e : EXPECTED) {
        while (t < e.tick) {
            tick();
            ++t;
        }
        EXPECT_EQ(door.ceilingheight, units(e.ceiling)) << "tick " << t;
        EXPECT_EQ(door.specialdata != nullptr, e.bBusy) << "tick " << t;
    }
}

// Something under a closing door sends it back up; at the top it waits its full time again
TEST(DoorsTest, AThingUnderAClosingDoorReopensIt) {
    Level level(hallWithDoors({ "special=1" }));
    sector_t& door = sectorTagged(100);
    P_UseSpecialLine(player(), doorLine(0));

    for (uint32_t t = 0; t < 301; ++t) tick();
    ASSERT_EQ(door.ceilingheight, units(124));
    mobj_t& monster = spawnThing(MT_POSSESSED, 48, 264);    // 56 high
    ASSERT_EQ(monster.subsector->sector, &door);

    Fixed lowest = door.ceilingheight;
    uint32_t ticksToTop = 0;
    for (uint32_t t = 1; t < 100; ++t) {
        tick();
        lowest = std::min(lowest, door.ceilingheight);
        if ((door.ceilingheight == units(124)) && (lowest < units(124))) {
            ticksToTop = t;
            break;
        }
    }

    // 124 - 6k stays at or above 56 until k = 12: the 12th step is undone
    EXPECT_EQ(lowest, units(58));
    ASSERT_GT(ticksToTop, 0u);

    // The last rise lands exactly on the top: the door arrives one tick later and then waits 280 ticks
    for (uint32_t t = 0; t < 1 + 280; ++t) tick();
    EXPECT_EQ(door.ceilingheight, units(124));
    tick();
    EXPECT_EQ(door.ceilingheight, units(118)) << "after its wait the door closes again";
}

// Monsters open plain doors, but not secret ones or keyed ones; a player's use of a repeatable door that is
// open and waiting closes it, a monster's does not
TEST(DoorsTest, MonstersOpenOnlyPlainDoors) {
    Level level(hallWithDoors({ "special=1", "special=1 flags=secret", "special=26", "special=31" }));
    mobj_t& monster = spawnThing(MT_TROOP, 200, 128);

    EXPECT_TRUE(P_UseSpecialLine(monster, doorLine(0)));
    EXPECT_FALSE(P_UseSpecialLine(monster, doorLine(1)));
    EXPECT_FALSE(P_UseSpecialLine(monster, doorLine(2)));
    EXPECT_FALSE(P_UseSpecialLine(monster, doorLine(3)));
    EXPECT_NE(sectorTagged(100).specialdata, nullptr);
    EXPECT_EQ(sectorTagged(101).specialdata, nullptr);
    EXPECT_EQ(sectorTagged(102).specialdata, nullptr);
    EXPECT_EQ(sectorTagged(103).specialdata, nullptr);

    for (uint32_t t = 0; t < 30; ++t) tick();
    const vldoor_t& door = *(const vldoor_t*) sectorTagged(100).specialdata;
    ASSERT_EQ(door.direction, 0);
    P_UseSpecialLine(monster, doorLine(0));
    EXPECT_EQ(door.direction, 0);
    P_UseSpecialLine(player(), doorLine(0));
    EXPECT_EQ(door.direction, -1);
}

// A keyed door opens with either key of its colour; without one it refuses and the status bar flashes the
// card for the older specials and the skull key for the newer ones (99 and 106, 105 and 108, 100 and 107)
TEST(DoorsTest, LockedDoorsRefuseWithTheKeyHint) {
    const struct {
        uint32_t special;
        card_e hint;
        card_e other;
    } CASES[] = {
        { 26, it_bluecard, it_blueskull },      { 27, it_yellowcard, it_yellowskull }, { 28, it_redcard, it_redskull },
        { 32, it_bluecard, it_blueskull },      { 99, it_blueskull, it_bluecard },     { 100, it_redskull, it_redcard },
        { 105, it_yellowskull, it_yellowcard }, { 106, it_blueskull, it_bluecard },    { 107, it_redskull, it_redcard },
        { 108, it_yellowskull, it_yellowcard },
    };

    std::vector<std::string> lines;
    for (const auto& c : CASES) lines.push_back("special=" + std::to_string(c.special));
    Level level(hallWithDoors(lines));

    for (uint32_t i = 0; i < std::size(CASES); ++i) {
        gStBar = {};
        std::fill(std::begin(gPlayer.cards), std::end(gPlayer.cards), false);
        P_UseSpecialLine(player(), doorLine(i));

        for (uint32_t card = 0; card < NUMCARDS; ++card) {
            EXPECT_EQ(gStBar.tryopen[card], card == CASES[i].hint)
                << "special " << CASES[i].special << " card " << card;
        }
        EXPECT_EQ(sectorTagged(100 + i).specialdata, nullptr) << CASES[i].special;

        // The other key of the colour opens it
        gPlayer.cards[CASES[i].other] = true;
        P_UseSpecialLine(player(), doorLine(i));
        EXPECT_NE(sectorTagged(100 + i).specialdata, nullptr) << CASES[i].special;
    }
}

// Remote doors by type: where they go and whether they end there
TEST(DoorsTest, RemoteDoorsOfEveryType) {
    Level level(
        "sector hall floor=0 ceiling=128\n  0 0\n  0 256\n  256 256\n  256 0\n  0 0\nend\n"
        "sector shut floor=0 ceiling=0 tag=1\n  256 0\n  256 48\n  272 48\n  272 0\n  256 0\nend\n"
        "sector open floor=0 ceiling=124 tag=2\n  256 96\n  256 144\n  272 144\n  272 96\n  256 96\nend\n"
        "sector open30 floor=0 ceiling=124 tag=3\n  256 192\n  256 240\n  272 240\n  272 192\n  256 192\nend\n");

    line_t line = {};
    line.tag = 1;
    ASSERT_TRUE(EV_DoDoor(line, vldoor_e::open));
    EXPECT_FALSE(EV_DoDoor(line, vldoor_e::open)) << "a busy sector starts nothing";
    line.tag = 2;
    ASSERT_TRUE(EV_DoDoor(line, vldoor_e::close));
    line.tag = 3;
    ASSERT_TRUE(EV_DoDoor(line, vldoor_e::close30ThenOpen));

    for (uint32_t t = 0; t < 30; ++t) tick();
    EXPECT_EQ(sectorTagged(1).ceilingheight, units(124));
    EXPECT_EQ(sectorTagged(1).specialdata, nullptr) << "an open door ends at the top";
    EXPECT_EQ(sectorTagged(2).ceilingheight, 0);
    EXPECT_EQ(sectorTagged(2).specialdata, nullptr) << "a close door ends at the bottom";
    EXPECT_EQ(sectorTagged(3).ceilingheight, 0);
    ASSERT_NE(sectorTagged(3).specialdata, nullptr) << "waiting 30 seconds";

    // Shut at tick 21; waits 1800 ticks, then reopens to where it was
    for (uint32_t t = 30; t < 21 + 1800; ++t) tick();
    EXPECT_EQ(sectorTagged(3).ceilingheight, 0);
    for (uint32_t t = 0; t < 30; ++t) tick();
    EXPECT_EQ(sectorTagged(3).ceilingheight, units(124));
    EXPECT_EQ(sectorTagged(3).specialdata, nullptr);
}
