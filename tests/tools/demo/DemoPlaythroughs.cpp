// SPDX-License-Identifier: GPL-2.0-or-later
// The legs of every demo map's playthrough, from its start to its exit
#include "DemoPilot.h"

namespace DemoPilot {
    namespace {
        const std::vector<Playthrough> PLAYTHROUGHS = {
            // Through the door into the lab, round the computer block and up the stairs onto the balcony
            { 1,
              "map01",
              ga_completed,
              { go(400, 192),
                face(520, 192),
                use(),
                wait(40),
                go(560, 192),
                go(600, 320),
                go(820, 320),
                go(880, 192),
                go(1060, 192) } },
            // Across the field to the pavilion, running from its monsters
            { 2, "map02", ga_completed, { go(400, -600), go(500, 600), go(0, 860) }, sk_medium, 0 },
            // Down the corridor, the lift up from the pump room, round the lava pit to the exit switch
            { 3,
              "map03",
              ga_completed,
              { shoot(300),
                go(300, 192),
                shoot(300),
                go(880, 192),
                shoot(300),
                go(1370, 192),
                face(1420, 192),
                use(),
                wait(20),
                go(1472, 192, 12),
                wait(200),
                go(1600, 400),
                go(1850, 400),
                go(1880, 224),
                face(1930, 224),
                use() },
              sk_baby },
            // The same lift to the secret exit switch
            { 3,
              "map03-secret",
              ga_secretexit,
              { shoot(300),
                go(300, 192),
                shoot(300),
                go(880, 192),
                shoot(300),
                go(1370, 192),
                face(1420, 192),
                use(),
                wait(20),
                go(1472, 192, 12),
                wait(200),
                go(1600, 400),
                go(1850, 400),
                go(1880, 96),
                face(1930, 96),
                use() },
              sk_baby },
            // Up the west aisle of the colonnade onto the exit plinth
            { 4, "map04", ga_completed, { go(28, 128), go(28, 1860), go(128, 1920) }, sk_baby, 100 },
            // Door, blue key, blue door, the switch of the east door, the line of the red key's closet, the red
            // key, the red door, the exit switch
            { 5, "map05", ga_completed, { go(340, 128),  face(390, 128),  use(),          wait(40),      shoot(120),
                                          go(736, 224),  go(740, 128),    face(790, 128), use(),         wait(40),
                                          go(840, 200),  face(840, 260),  use(),          wait(40),      go(1150, 128),
                                          go(1430, 128), wait(40),        go(1264, 200),  go(1264, 304), go(1264, 200),
                                          go(1540, 128), face(1590, 128), use(),          wait(40),      go(1700, 200),
                                          go(1820, 128), face(1860, 128), use() } },
            // Both lifts up, the stair switch, the stairs, the suit, the hot corridor
            { 6, "map06", ga_completed, { go(220, 128), face(260, 128),   use(),         go(288, 128, 12),
                                          shoot(150),   wait(200),        go(416, 280),  face(416, 330),
                                          use(),        go(416, 352, 10), wait(200),     go(416, 420),
                                          shoot(200),   go(600, 450),     go(660, 736),  face(710, 736),
                                          use(),        wait(60),         go(690, 576),  go(940, 576),
                                          go(960, 768), go(1190, 760),    go(1240, 672), go(1500, 672) } },
            // Through the crusher hall onto the first pad, then onto the second, then the exit switch
            { 7,
              "map07",
              ga_completed,
              { go(300, 128),
                go(1100, 128),
                go(1216, 128),
                wait(5),
                go(1536, 128),
                wait(5),
                go(2000, 128),
                face(2060, 128),
                use() } },
            // The rocket launcher and its rockets, both barons, then through the sunken gate to the exit
            { 8,
              "map08",
              ga_completed,
              { go(128, 128), go(160, 128), shoot(1500, 2048), go(500, 250), go(700, 384), go(960, 384) },
              sk_baby },
            // The bay door, the west pad; in the lab the store room's blue key and the pad back; the blue door,
            // the east pad; in the reactor hall the lift, the yellow key, down from the ledge and the pad back;
            // the yellow door, the north pad, the exit switch
            { 9,
              "map09",
              ga_completed,
              { go(192, 160),    go(192, 280),    face(192, 330), use(),
                wait(30),        go(192, 400),    go(-200, 848),  go(-384, 848),
                go(-1350, 448),  go(-1450, 640),  go(-1672, 640), face(-1672, 720),
                use(),           wait(30),        go(-1672, 780), go(-1768, 930),
                go(-1672, 780),  go(-1672, 640),  go(-1468, 282), go(400, 848),
                go(660, 848),    face(720, 848),  use(),          wait(30),
                go(784, 848),    go(1450, 650),   go(1600, 500),  go(2000, 500),
                go(2050, 650),   face(2110, 650), use(),          go(2132, 650, 12),
                wait(200),       go(2250, 650),   go(2300, 650),  go(2150, 800),
                go(2050, 800),   go(1532, 882),   go(540, 1000),  go(192, 1300),
                face(192, 1370), use(),           wait(30),       go(192, 1440),
                go(448, 2340),   face(448, 2410), use() },
              sk_medium,
              640 },
            // Into the side room to the exit switch
            { 24, "map24", ga_completed, { shoot(300), go(600, 192), go(800, 192), face(840, 192), use() } },
        };
    }

    const std::vector<Playthrough>& playthroughs() {
        return PLAYTHROUGHS;
    }
}
