// SPDX-License-Identifier: GPL-2.0-or-later
// Lights, switches, exits, teleports and sector specials on small levels
#include "WorldLevel.h"

#include "World/LineSpecials.h"
#include "World/Lights.h"
#include "World/Specials.h"
#include "World/Switch.h"
#include "GFX/Textures.h"
#include "Things/Player.h"

#include <vector>

using namespace WorldTest;

namespace {
    // Three sectors in a row, each 128 square, west to east: settings of each
    std::string
        threeRooms(const std::string& a, const std::string& b, const std::string& c, const std::string& edgeAB = "") {
        return "sector a " + a + "\n  0 0\n  0 128\n  128 128 " + edgeAB +
            "\n  128 0\n  0 0\nend\n"
            "sector b " +
            b +
            "\n  128 0\n  128 128\n  256 128\n  256 0\n  128 0\nend\n"
            "sector c " +
            c + "\n  256 0\n  256 128\n  384 128\n  384 0\n  256 0\nend\n";
    }
}

// A glow between its neighbour's light (100) and its own (160) changes by GLOWSPEED each tick and turns
// exactly at both limits
TEST(SpecialsTest, GlowTurnsExactlyAtItsLimits) {
    Level level(threeRooms("light=100", "light=160 special=8", "light=130"));
    const sector_t& glow = gpSectors[1];
    EXPECT_EQ(glow.special, 0u);

    std::vector<uint32_t> lights;
    for (uint32_t t = 0; t < 26; ++t) {
        tick();
        lights.push_back(glow.lightlevel);
    }

    const std::vector<uint32_t> EXPECTED = {
        155, 150, 145, 140, 135, 130, 125, 120, 115, 110, 105, 100, 105,
        110, 115, 120, 125, 130, 135, 140, 145, 150, 155, 160, 155, 150,
    };
    EXPECT_EQ(lights, EXPECTED);
}

// Synchronised strobes go dark together on the first tick; slow ones stay dark SLOWDARK (60) ticks and fast
// ones FASTDARK (26), both bright STROBEBRIGHT (9). A strobe whose neighbours are as bright as it goes to 0.
TEST(SpecialsTest, SynchronisedStrobesAreDarkOnTheSameTicks) {
    Level level(threeRooms("light=200 special=12", "light=40", "light=200 special=13"));
    const sector_t& slow = gpSectors[0];
    const sector_t& fast = gpSectors[2];

    std::string slowDark, fastDark;
    for (uint32_t t = 1; t <= 140; ++t) {
        tick();
        EXPECT_TRUE((slow.lightlevel == 40) || (slow.lightlevel == 200)) << slow.lightlevel;
        slowDark += (slow.lightlevel == 40) ? '#' : '.';
        fastDark += (fast.lightlevel == 40) ? '#' : '.';
    }

    const auto period = [](uint32_t dark, uint32_t bright, uint32_t n) {
        std::string s;
        while (s.size() < n) s += std::string(dark, '#') + std::string(bright, '.');
        return s.substr(0, n);
    };
    EXPECT_EQ(slowDark, period(60, 9, 140));
    EXPECT_EQ(fastDark, period(26, 9, 140));
}

// A button (SR) flips at once, runs its action, and flips back after BUTTONTIME (60) ticks; a one-shot
// switch (S1) flips and loses its special only if its action started; a switch whose textures match no pair
// still acts. The pairs are found on every part of the front side.
TEST(SpecialsTest, SwitchesFlipAndButtonsFlipBack) {
    Level level("wall-texture SW1 39\nwall-texture SW2 41\nwall-texture SW3 72\n"
                "sector room floor=0 ceiling=128\n  0 0\n  0 256\n"
                "  64 256 special=63 tag=1 wall=SW1\n  96 256\n"       // Button: door
                "  128 256 special=102 tag=2 wall=SW2\n  160 256\n"    // Switch: lower floor
                "  192 256 special=102 tag=3\n  224 256\n"             // Switch without a switch texture
                "  256 256\n  256 0\n  0 0\nend\n"
                "sector door floor=0 ceiling=0 tag=1\n  64 300\n  96 300\n  96 400\n  64 400\n  64 300\nend\n"
                "sector door2 floor=0 ceiling=128\n  96 300\n  96 400\n  128 400\n  128 300\n  96 300\nend\n"
                "sector low floor=32 ceiling=128 tag=2\n  300 0\n  300 64\n  364 64\n  364 0\n  300 0\nend\n"
                "sector low2 floor=0 ceiling=128\n  364 0\n  364 64\n  428 64\n  428 0\n  364 0\nend\n"
                "sector other floor=32 ceiling=128 tag=3\n  300 100\n  300 164\n  364 164\n  364 100\n  300 100\nend\n"
                "sector other2 floor=0 ceiling=128\n  364 100\n  364 164\n  428 164\n  428 100\n  364 100\nend\n");

    line_t& button = lineWithSpecial(63);
    line_t& lowerSwitch = lineWithSpecial(102, 2);
    line_t& plain = lineWithSpecial(102, 3);

    P_UseSpecialLine(player(), button);
    EXPECT_EQ(button.SidePtr[0]->midtexture, 44u);
    EXPECT_EQ(button.special, 63u);
    EXPECT_NE(sectorTagged(1).specialdata, nullptr);
    for (uint32_t t = 0; t < 59; ++t) tick();
    EXPECT_EQ(button.SidePtr[0]->midtexture, 44u);
    tick();
    EXPECT_EQ(button.SidePtr[0]->midtexture, 39u) << "flips back after 60 ticks";

    P_UseSpecialLine(player(), lowerSwitch);
    EXPECT_EQ(lowerSwitch.SidePtr[0]->midtexture, 46u);
    EXPECT_EQ(lowerSwitch.special, 0u);

    // The floor is moving: a second one-shot switch on it starts nothing and stays as it is
    line_t again = lowerSwitch;
    again.special = 102;
    again.SidePtr[0]->midtexture = 41;
    P_UseSpecialLine(player(), again);
    EXPECT_EQ(again.special, 102u);
    EXPECT_EQ(again.SidePtr[0]->midtexture, 41u);

    const uint32_t plainTexture = plain.SidePtr[0]->midtexture;
    P_UseSpecialLine(player(), plain);
    EXPECT_NE(sectorTagged(3).specialdata, nullptr) << "acts without a switch texture";
    EXPECT_EQ(plain.SidePtr[0]->midtexture, plainTexture);
}

// Exits set the game action: the exit switch (11) flips as a one-shot, the walk-over exit (52) is used up,
// the secret exit (51) leads to the secret map
TEST(SpecialsTest, ExitsSetTheGameAction) {
    Level level("wall-texture SW1 39\n"
                "sector room floor=0 ceiling=128\n  0 0\n  0 256\n  64 256 special=11 wall=SW1\n  96 256\n"
                "  128 256 special=51 wall=SW1\n  160 256\n  256 256\n  256 0\n  0 0\nend\n"
                "sector beyond floor=0 ceiling=128\n  256 0\n  256 256 special=52\n  512 256\n  512 0\n  256 0\nend\n");

    line_t& exitSwitch = lineWithSpecial(11);
    line_t& secret = lineWithSpecial(51);
    line_t& walk = lineWithSpecial(52);

    gGameAction = ga_nothing;
    P_UseSpecialLine(player(), exitSwitch);
    EXPECT_EQ(gGameAction, ga_completed);
    EXPECT_EQ(exitSwitch.special, 0u);
    EXPECT_EQ(exitSwitch.SidePtr[0]->midtexture, 44u);

    gGameAction = ga_nothing;
    P_UseSpecialLine(player(), secret);
    EXPECT_EQ(gGameAction, ga_secretexit);

    gGameAction = ga_nothing;
    P_CrossSpecialLine(walk, player());
    EXPECT_EQ(gGameAction, ga_completed);
    EXPECT_EQ(walk.special, 0u);
    EXPECT_EQ(tick(), ga_nothing) << "every tick starts with no action";
}

// A teleport line crossed from its front takes the player to the destination: position, the destination's
// angle, no momentum, frozen 72 ticks, and a monster standing on the pad is killed. From the back nothing
// happens.
TEST(SpecialsTest, TeleportSetsPositionAngleMomentumFreezeAndTelefrags) {
    Level level("sector room floor=0 ceiling=128\n  0 0\n  0 256\n  128 256 special=97 tag=7\n  128 0\n  0 0\nend\n"
                "sector pad floor=0 ceiling=128\n  128 0\n  128 256\n  256 256\n  256 0\n  128 0\nend\n"
                "sector arrival floor=24 ceiling=160 tag=7\n  512 0\n  512 256\n  768 256\n  768 0\n  512 0\nend\n"
                "thing 640 128 135 14\n"    // The destination, facing north-west
    );

    line_t& line = lineWithSpecial(97);
    mobj_t& body = player();
    mobj_t& monster = spawnThing(MT_TROOP, 660, 140);    // Within the radii + 4 of the destination
    mobj_t& farMonster = spawnThing(MT_TROOP, 700, 128);

    // Standing on the front side: the line was crossed from the back
    placeThing(body, 64, 128);
    P_CrossSpecialLine(line, body);
    EXPECT_EQ(body.x, units(64));

    placeThing(body, 150, 128);
    body.momx = units(5);
    body.momy = units(-3);
    body.momz = units(1);
    P_CrossSpecialLine(line, body);

    EXPECT_EQ(body.x, units(640));
    EXPECT_EQ(body.y, units(128));
    EXPECT_EQ(body.z, units(24));
    EXPECT_EQ(body.angle, ANG45 * 3);
    EXPECT_EQ(body.momx, 0);
    EXPECT_EQ(body.momy, 0);
    EXPECT_EQ(body.momz, 0);
    EXPECT_EQ(body.reactiontime, 72u);
    EXPECT_EQ(monster.MObjHealth, 0u);
    EXPECT_FALSE(monster.flags & (MF_SOLID | MF_SHOOTABLE));
    EXPECT_NE(farMonster.MObjHealth, 0u);
    EXPECT_EQ(line.special, 97u);
}

// Damaging floors hurt once a second while the body stands on the floor; the suit protects, except now and
// then on the strongest floors; a secret counts once
TEST(SpecialsTest, DamagingFloorsAndSecrets) {
    struct Case {
        uint32_t special;
        bool bSuit;
        uint32_t damagePerSecond;
    };
    const Case CASES[] = {
        { 5, false, 10 }, { 5, true, 0 }, { 7, false, 5 }, { 7, true, 0 }, { 4, false, 20 }, { 16, false, 20 },
    };

    for (const Case& c : CASES) {
        Level level(threeRooms("", "special=" + std::to_string(c.special), ""));
        mobj_t& body = player();
        placeThing(body, 192, 64);
        body.z = body.floorz;
        gPlayer.powers[pw_ironfeet] = c.bSuit ? 100000 : 0;
        gPlayer.health = body.MObjHealth = 1000;

        // The player's think looks at the sector under the body every tick
        for (uint32_t t = 1; t <= 120; ++t) {
            tick();
        }
        EXPECT_EQ(1000 - body.MObjHealth, 2 * c.damagePerSecond) << c.special;
    }

    // The suit leaks on special 16 about 5 times in 256
    Level level(threeRooms("", "special=16", ""));
    mobj_t& body = player();
    placeThing(body, 192, 64);
    gPlayer.powers[pw_ironfeet] = 1000000;
    gPlayer.health = body.MObjHealth = 1000000;
    for (uint32_t t = 1; t <= 60 * 400; ++t) {
        gbTick1 = ((t % 60) == 0);
        PlayerInSpecialSector(gPlayer, gpSectors[1]);
    }
    const uint32_t hurts = (1000000 - body.MObjHealth) / 20;
    EXPECT_GT(hurts, 0u);
    EXPECT_LT(hurts, 30u);

    // Secrets: counted at level start, found once
    Level secrets(threeRooms("special=9", "special=9", ""));
    EXPECT_EQ(gSecretsFoundInLevel, 2u);
    placeThing(player(), 192, 64);
    PlayerInSpecialSector(gPlayer, gpSectors[1]);
    PlayerInSpecialSector(gPlayer, gpSectors[1]);
    EXPECT_EQ(gPlayer.secretcount, 1u);
    EXPECT_EQ(gpSectors[1].special, 0u);
}

// Scrolling walls move one texel a tick and wrap at 256 (the test disc has too few flats for the flat
// animations, which are then left alone)
TEST(SpecialsTest, ScrollingWalls) {
    Level level(threeRooms("", "", "", "special=48"));
    line_t& line = lineWithSpecial(48);
    ASSERT_EQ(gNumLineSpecials, 1u);
    line.SidePtr[0]->texXOffset = 250.0f;
    for (uint32_t t = 0; t < 10; ++t) tick();
    EXPECT_FLOAT_EQ(line.SidePtr[0]->texXOffset, 4.0f);
}
