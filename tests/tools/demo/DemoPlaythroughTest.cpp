// SPDX-License-Identifier: GPL-2.0-or-later
// Recordings that play demo maps from their start to their exit (tests/data/playthrough/): each replays
// through the play ticker, must reach its exit on its last tick and end in the state kept beside it, in
// every build. The recordings are made by a pilot that steers the player along the legs below (walk to a
// point (stopping to fight monsters near it, ending early when teleported), face a point, use, shoot the
// nearest monster, wait), reading the player's place each tick as a person would read the
// screen. When a demo map or the simulation changes on purpose, write them again with
// ZORV_UPDATE_PLAYTHROUGHS=1.
#include "demo/DemoDisc.h"

#include "Base/Random.h"
#include "World/Game.h"
#include "Game/PlayScreen.h"
#include "Game/Recording.h"
#include "Game/StateDump.h"
#include "GFX/Textures.h"
#include "Map/MapData.h"
#include "World/Setup.h"
#include "World/Sight.h"
#include "Things/Info.h"
#include "Things/MapObj.h"
#include "Things/Player.h"
#include "Things/PlayerMove.h"
#include "support/GameDataFolder.h"
#include "support/JsonDiff.h"
#include "support/PlayLevel.h"
#include "support/Scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
    constexpr uint32_t SEED = 20261216;
    constexpr uint32_t MAX_LEG_TICKS = 2000;
    constexpr double TELEPORTED = 64;    // Farther than any tick of walking goes

    struct Leg {
        enum Kind {
            GO,
            FACE,
            USE,
            SHOOT,
            WAIT
        } kind;
        double x = 0;
        double y = 0;
        uint32_t ticks = 0;
        double radius = 16;
    };

    Leg go(const double x, const double y, const double radius = 16) {
        return { Leg::GO, x, y, 0, radius };
    }
    Leg face(const double x, const double y) {
        return { Leg::FACE, x, y };
    }
    Leg use() {
        return { Leg::USE };
    }
    Leg wait(const uint32_t ticks) {
        return { Leg::WAIT, 0, 0, ticks };
    }
    // Turns to the nearest living monster in sight within 'range' and fires when it is ahead, until
    // none is left or the ticks run out
    Leg shoot(const uint32_t ticks, const double range = 1024) {
        return { Leg::SHOOT, 0, 0, ticks, range };
    }

    struct Playthrough {
        uint32_t map;
        const char* name;
        gameaction_e end;
        std::vector<Leg> legs;
        skill_e skill = sk_medium;
        double fightRange = 384;    // Walking, stop to fight monsters in sight this near
    };

    const Playthrough PLAYTHROUGHS[] = {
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
        // Into the side room to the exit switch
        { 24, "map24", ga_completed, { shoot(300), go(600, 192), go(800, 192), face(840, 192), use() } },
    };

    std::string dataPath(const std::string& name) {
        return std::string(ZORV_SOURCE_DIR) + "/tests/data/playthrough/" + name;
    }

    std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void writeFile(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
        ASSERT_TRUE(out.good()) << "cannot write " << path;
    }

    Recording::Header headerFor(const uint32_t map, const skill_e skill) {
        Recording::Header header = TestSupport::freshConfigSettings();
        header.map = map;
        header.skill = (uint32_t) skill + 1;
        header.bHasSeed = true;
        header.seed = SEED;
        return header;
    }

    // Starts the recording's map as the program does for --playdemo
    void startPlayback(const Recording::Recording& recording) {
        Recording::applySettings(recording.header);
        Random::forceRunSeed(recording.header.seed);
        Recording::startPlayback(recording, false);
        TestSupport::startLevel((skill_e) (recording.header.skill - 1), recording.header.map);
    }

    double angleDegrees(const angle_t angle) {
        return (double) angle / 4294967296.0 * 360.0;
    }

    // The turn from the body's facing to the point, in degrees (-180 to 180, positive to the left)
    double turnTo(const double x, const double y) {
        const mobj_t& body = *gPlayer.mo;
        const double bx = body.x / 65536.0, by = body.y / 65536.0;
        double err = std::atan2(y - by, x - bx) * 180.0 / M_PI - angleDegrees(body.angle);
        err = std::fmod(err + 540.0, 360.0) - 180.0;
        return err;
    }

    double distanceTo(const double x, const double y) {
        const mobj_t& body = *gPlayer.mo;
        return std::hypot(x - body.x / 65536.0, y - body.y / 65536.0);
    }

    // What stands near the player, to tell why a leg is stuck
    std::string thingsNear() {
        std::string text;

        forEachMObj([&](mobj_t& mobj) noexcept {
            if ((&mobj != gPlayer.mo) && (distanceTo(mobj.x / 65536.0, mobj.y / 65536.0) < 64.0)) {
                text += "; thing " + std::to_string(mobj.InfoPtr->zorvednum) + " at (" + std::to_string(mobj.x >> 16) +
                    ", " + std::to_string(mobj.y >> 16) + ") health " + std::to_string(mobj.MObjHealth);
            }
        });

        for (uint32_t i = 0; i < gNumLines; ++i) {
            const line_t& line = gpLines[i];
            const double mx = (line.v1.x + line.v2.x) / 131072.0, my = (line.v1.y + line.v2.y) / 131072.0;

            if (distanceTo(mx, my) < 48.0) {
                text += "; line (" + std::to_string(line.v1.x >> 16) + "," + std::to_string(line.v1.y >> 16) + ")-(" +
                    std::to_string(line.v2.x >> 16) + "," + std::to_string(line.v2.y >> 16) + ") flags " +
                    std::to_string(line.flags) +
                    (line.backsector ? " back floor " + std::to_string(line.backsector->floorheight >> 16) + " ceil " +
                             std::to_string(line.backsector->ceilingheight >> 16)
                                     : std::string(" one-sided"));
            }
        }

        return text;
    }

    mobj_t* nearestMonster(const double range) {
        mobj_t* pNearest = nullptr;
        double nearest = range;

        forEachMObj([&](mobj_t& mobj) noexcept {
            if ((!(mobj.flags & MF_COUNTKILL)) || (mobj.MObjHealth == 0) || (!(mobj.flags & MF_SHOOTABLE)))
                return;

            const double distance = distanceTo(mobj.x / 65536.0, mobj.y / 65536.0);

            if ((distance < nearest) && CheckSight(*gPlayer.mo, mobj, false)) {
                nearest = distance;
                pNearest = &mobj;
            }
        });

        return pNearest;
    }

    // The turn axis that turns by 'err' degrees this tick, or as far as a full input turns
    float turnAxisFor(const double err) {
        const uint32_t held = std::min<uint32_t>(gPlayer.turnheld + 1, 10);
        const double fullTurn = (double) (ANGLE_TURN[held] >> 16) * 65536.0 / 4294967296.0 * 360.0;
        const double axis = std::clamp(err / fullTurn, -1.0, 1.0);
        // The axis turns right for positive values; steps of 1/1024 keep the recording's numbers short
        return (float) (std::round(-axis * 1024.0) / 1024.0);
    }

    // Turns toward the monster and fires once it is ahead
    Controls::TickInput aimAt(const mobj_t& monster) {
        const double err = turnTo(monster.x / 65536.0, monster.y / 65536.0);
        Controls::TickInput input;
        input.turnLeftRight = turnAxisFor(err);

        if (std::fabs(err) < 4.0) {
            input.gameActions |= Controls::GameActions::ATTACK;
        }

        return input;
    }

    // Plays one tick with this input through the recording playback path, keeping it for the recording
    gameaction_e playTick(const Controls::TickInput& input, Recording::Recording& made) {
        made.ticks.push_back(input);
        Recording::appendToPlayback(input);
        return TestSupport::runTicks(1);
    }

    // Steers the player through the legs; the recording ends on the tick the level ends
    Recording::Recording makeRecording(const Playthrough& playthrough) {
        Recording::Recording made;
        made.header = headerFor(playthrough.map, playthrough.skill);
        startPlayback(made);
        gameaction_e action = ga_nothing;

        for (size_t legNum = 0; (legNum < playthrough.legs.size()) && (action == ga_nothing); ++legNum) {
            const Leg& leg = playthrough.legs[legNum];
            uint32_t ticks = 0;

            const auto tick = [&](const Controls::TickInput& input) {
                action = playTick(input, made);
                ticks += 1;

                if (gPlayer.playerstate == PST_DEAD) {
                    action = ga_died;
                }
            };

            switch (leg.kind) {
                case Leg::GO:
                    while ((action == ga_nothing) && (distanceTo(leg.x, leg.y) > leg.radius)) {
                        if (ticks > MAX_LEG_TICKS) {
                            ADD_FAILURE()
                                << playthrough.name << " leg " << legNum << ": stuck at (" << gPlayer.mo->x / 65536.0
                                << ", " << gPlayer.mo->y / 65536.0 << ") facing " << angleDegrees(gPlayer.mo->angle)
                                << " z " << gPlayer.mo->z / 65536.0 << " mom " << gPlayer.mo->momx / 65536.0
                                << " health " << gPlayer.health << thingsNear();
                            return made;
                        }

                        // A monster in sight nearby is fought first
                        mobj_t* const pMonster = nearestMonster(playthrough.fightRange);

                        if (pMonster) {
                            tick(aimAt(*pMonster));
                            continue;
                        }

                        const double err = turnTo(leg.x, leg.y);
                        Controls::TickInput input;
                        input.turnLeftRight = turnAxisFor(err);

                        if (std::fabs(err) < 45.0) {
                            input.gameActions |= Controls::GameActions::MOVE_FORWARD;

                            if ((std::fabs(err) < 10.0) && (distanceTo(leg.x, leg.y) > 96.0)) {
                                input.gameActions |= Controls::GameActions::RUN;
                            }
                        }

                        const double fromX = gPlayer.mo->x / 65536.0, fromY = gPlayer.mo->y / 65536.0;
                        tick(input);

                        // A teleport ends the leg
                        if (distanceTo(fromX, fromY) > TELEPORTED)
                            break;
                    }
                    break;

                case Leg::FACE:
                    while ((action == ga_nothing) && (std::fabs(turnTo(leg.x, leg.y)) > 1.0)) {
                        if (ticks > MAX_LEG_TICKS) {
                            ADD_FAILURE() << playthrough.name << " leg " << legNum << ": cannot face the point";
                            return made;
                        }

                        Controls::TickInput input;
                        input.turnLeftRight = turnAxisFor(turnTo(leg.x, leg.y));
                        tick(input);
                    }
                    break;

                case Leg::USE: {
                    Controls::TickInput input;
                    input.gameActions = Controls::GameActions::USE;
                    tick(input);

                    if (action == ga_nothing) {
                        tick({});
                    }
                } break;

                case Leg::SHOOT:
                    for (uint32_t i = 0; (i < leg.ticks) && (action == ga_nothing); ++i) {
                        mobj_t* const pTarget = nearestMonster(leg.radius);

                        if (!pTarget)
                            break;

                        tick(aimAt(*pTarget));
                    }
                    break;

                case Leg::WAIT:
                    for (uint32_t i = 0; (i < leg.ticks) && (action == ga_nothing); ++i) {
                        tick({});
                    }
                    break;
            }

            if (action == ga_died) {
                ADD_FAILURE() << playthrough.name << " leg " << legNum << ": the player died" << thingsNear();
            }
        }

        EXPECT_EQ(action, playthrough.end) << playthrough.name << ": the legs did not reach the exit";
        std::printf(
            "%s: %zu ticks, health %u, kills %u, at (%.0f, %.0f)\n",
            playthrough.name,
            made.ticks.size(),
            gPlayer.health,
            gPlayer.killcount,
            gPlayer.mo->x / 65536.0,
            gPlayer.mo->y / 65536.0);
        P_Stop();
        return made;
    }

    class DemoPlaythroughTest : public testing::Test {
    protected:
        void SetUp() override {
            mpData = std::make_unique<TestSupport::GameDataFolder>(DemoDisc::buildContent().rez.build());
            Textures::init();
            P_Init();
        }

        void TearDown() override {
            Recording::stop();
            Random::clearRunSeed();
            Textures::shutdown();
            mpData.reset();
        }

        std::unique_ptr<TestSupport::GameDataFolder> mpData;
    };
}

TEST_F(DemoPlaythroughTest, RecordingsPlayEveryDemoMapFromStartToExit) {
    const char* const pUpdate = std::getenv("ZORV_UPDATE_PLAYTHROUGHS");
    const bool bUpdate = pUpdate && (std::string(pUpdate) == "1");

    const char* const pOnly = std::getenv("ZORV_PLAYTHROUGH_ONLY");

    for (const Playthrough& playthrough : PLAYTHROUGHS) {
        if (pOnly && (std::string(pOnly) != playthrough.name))
            continue;

        const std::string recPath = dataPath(std::string(playthrough.name) + ".rec");
        const std::string dumpPath = dataPath(std::string(playthrough.name) + ".expected.json");

        if (bUpdate) {
            const Recording::Recording made = makeRecording(playthrough);
            writeFile(recPath, Recording::format(made));
        }

        Recording::Recording recording;
        std::string error;
        ASSERT_TRUE(Recording::load(recPath, recording, error)) << error;
        ASSERT_EQ(recording.header.map, playthrough.map) << recPath;
        startPlayback(recording);
        gameaction_e action = ga_nothing;
        uint32_t ticks = 0;

        while ((action == ga_nothing) && (ticks < recording.ticks.size() + 60)) {
            action = TestSupport::runTicks(1);
            ticks += 1;
        }

        EXPECT_EQ(action, playthrough.end) << recPath << ": the level did not end with its exit";
        EXPECT_EQ(ticks, recording.ticks.size()) << recPath << ": the exit was not reached on the last tick";
        const std::string dump = StateDump::makeJson();
        P_Stop();

        if (bUpdate) {
            writeFile(dumpPath, dump);
        }

        const std::string kept = readFile(dumpPath);
        EXPECT_TRUE(dump == kept) << recPath << " ended in another state than " << dumpPath << ": "
                                  << TestSupport::firstJsonDifference(dump, kept);
    }
}
