// SPDX-License-Identifier: GPL-2.0-or-later
// The soak: random input (seeded) on every demo map, with the world's invariants checked after every
// tick. A failure names the map, the tick and the seed, and replays with that seed.
//
//   ZORV_SOAK_TICKS   ticks per map (default 600: the short soak of the test command)
//   ZORV_SOAK_SEED    seed of the random input and of the game (default 1)
//   ZORV_SOAK_MAPS    how many demo maps, from map 1 (default 24)
//
// A simulated day over all maps: ZORV_SOAK_TICKS=216000 (24 maps x 216,000 ticks = 5,184,000 ticks).

#include "support/GameDataFolder.h"
#include "support/PlayLevel.h"
#include "demo/DemoDisc.h"
#include "Base/Random.h"
#include "Config/Controls.h"
#include "World/Game.h"
#include "Game/Recording.h"
#include "World/Thinkers.h"
#include "GFX/Textures.h"
#include "Map/MapData.h"
#include "Map/MapUtil.h"
#include "Things/Info.h"
#include "Things/MapObj.h"
#include "Things/Player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>

using namespace Controls;

namespace {
    constexpr uint32_t MAX_MOBJS = 8192;    // Far above any demo map's things and their missiles
    constexpr uint32_t MAX_THINKERS = 8192;

    uint64_t envNumber(const char* const pName, const uint64_t defaultValue) {
        const char* const pValue = std::getenv(pName);
        return (pValue && *pValue) ? std::strtoull(pValue, nullptr, 10) : defaultValue;
    }

    // Held controls that change every few ticks, as a restless player's would
    class RandomPlayer {
    public:
        explicit RandomPlayer(const uint32_t seed) : mRandom(seed) {}

        TickInput next() {
            if (mTicksLeft == 0) {
                static constexpr GameActionBits ACTIONS[] = {
                    GameActions::MOVE_FORWARD, GameActions::MOVE_BACKWARD,
                    GameActions::TURN_LEFT,    GameActions::TURN_RIGHT,
                    GameActions::STRAFE_LEFT,  GameActions::STRAFE_RIGHT,
                    GameActions::ATTACK,       GameActions::USE,
                    GameActions::RUN,          GameActions::NEXT_WEAPON,
                    GameActions::PREV_WEAPON,  GameActions::WEAPON_1,
                    GameActions::WEAPON_3,     GameActions::TOGGLE_ALWAYS_RUN,
                };

                mInput = TickInput{};

                for (const GameActionBits action : ACTIONS) {
                    if (mRandom() % 4 == 0) {
                        mInput.gameActions |= action;
                    }
                }

                std::uniform_real_distribution<float> axis(-1.0f, 1.0f);
                if (mRandom() % 3 == 0) {
                    mInput.turnLeftRight = axis(mRandom);
                }
                if (mRandom() % 3 == 0) {
                    mInput.moveForwardBack = axis(mRandom);
                }
                if (mRandom() % 3 == 0) {
                    mInput.strafeLeftRight = axis(mRandom);
                }
                if (mRandom() % 5 == 0) {
                    mInput.mouseXMovement = axis(mRandom) * 40.0f;
                }
                mTicksLeft = 1 + mRandom() % 60;
            }

            mTicksLeft -= 1;
            return mInput;
        }

    private:
        std::mt19937 mRandom;
        TickInput mInput;
        uint32_t mTicksLeft = 0;
    };

    // Empty when the world holds together; otherwise what is wrong
    std::string checkInvariants() {
        std::set<const mobj_t*> mobjs;
        uint32_t count = 0;

        for (const mobj_t* pMObj = gMObjHead.next; pMObj != &gMObjHead; pMObj = pMObj->next) {
            if ((++count > MAX_MOBJS) || (pMObj->next->prev != pMObj))
                return "the map object list is broken or grows without bound";

            mobjs.insert(pMObj);
        }

        uint32_t numThinkers = 0;

        for (const thinker_t* pThinker = gThinkerCap.next; pThinker && (pThinker != &gThinkerCap);
             pThinker = pThinker->next) {
            if (++numThinkers > MAX_THINKERS)
                return "the thinker count grows without bound";
        }

        const auto isLive = [&](const mobj_t* const pMObj) { return (!pMObj) || mobjs.count(pMObj); };

        if ((!gPlayer.mo) || (!mobjs.count(gPlayer.mo)) || (gPlayer.mo->player != &gPlayer))
            return "the player has no body, or a body that is not his";

        if (!isLive(gPlayer.attacker))
            return "the player's attacker is a removed map object";

        for (uint32_t i = 0; i < gNumSectors; ++i) {
            if (!isLive(gpSectors[i].soundtarget))
                return "sector " + std::to_string(i) + " hears a removed map object";

            for (const mobj_t* pThing = gpSectors[i].thinglist; pThing; pThing = pThing->snext) {
                if ((!mobjs.count(pThing)) || (pThing->subsector->sector != &gpSectors[i]))
                    return "sector " + std::to_string(i) + " lists a thing that is not in it";
            }
        }

        for (const mobj_t* pMObj : mobjs) {
            const mobj_t& mo = *pMObj;
            std::ostringstream where;
            where << "thing " << (uint32_t) getMObjType(*mo.InfoPtr) << " at (" << mo.x / 65536.0 << ", "
                  << mo.y / 65536.0 << ", " << mo.z / 65536.0 << ")";

            if (!isLive(mo.target))
                return where.str() + " targets a removed map object";

            if (&PointInSubsector(mo.x, mo.y) != mo.subsector)
                return where.str() + " is linked into the wrong subsector";

            const sector_t& sector = *mo.subsector->sector;

            // A floating monster's step may take it onto a floor up to 24 units above it without lifting
            // it: its next tick's vertical move brings it up to the floor
            const Fixed stepBelow = (mo.flags & MF_FLOAT) ? 24 * FRACUNIT : 0;

            if ((mo.z < sector.floorheight - stepBelow) || (mo.z > sector.ceilingheight))
                return where.str() + " is outside its sector's floor and ceiling";

            if ((mo.z < mo.floorz - stepBelow) || (mo.floorz < sector.floorheight))
                return where.str() + " is below the floor under it";
        }

        return {};
    }
}

TEST(SoakTest, RandomPlayOnEveryDemoMap) {
    const uint64_t ticksPerMap = envNumber("ZORV_SOAK_TICKS", 600);
    const uint32_t seed = (uint32_t) envNumber("ZORV_SOAK_SEED", 1);
    const uint32_t numMaps = (uint32_t) std::min<uint64_t>(envNumber("ZORV_SOAK_MAPS", 24), 24);

    TestSupport::GameDataFolder data(DemoDisc::buildContent().rez.build());
    Textures::init();
    Recording::stop();
    Recording::applySettings(
        Recording::Header{ .bHasAlwaysRun = true, .bHasMouseTurnSensitivity = true, .bHasAnalogThreshold = true });

    const auto start = std::chrono::steady_clock::now();
    uint64_t totalTicks = 0;
    uint32_t numRestarts = 0;

    for (uint32_t map = 1; map <= numMaps; ++map) {
        const uint32_t mapSeed = seed * 31u + map;
        Random::forceRunSeed(mapSeed);
        RandomPlayer randomPlayer(mapSeed);
        TestSupport::startLevel(sk_medium, map);
        ASSERT_EQ(checkInvariants(), "") << "map " << map << " at its start";

        for (uint64_t tick = 1; tick <= ticksPerMap; ++tick) {
            setTickInput(randomPlayer.next(), TickInput{});
            const gameaction_e action = TestSupport::runTicks(1);
            totalTicks += 1;
            const std::string fault = checkInvariants();

            if (!fault.empty()) {
                TestSupport::stopLevel();
                Textures::shutdown();
                FAIL() << "soak failed on map " << map << " at tick " << tick << ": " << fault
                       << "\n  replay: ZORV_SOAK_SEED=" << seed << " ZORV_SOAK_MAPS=" << map
                       << " ZORV_SOAK_TICKS=" << tick;
            }

            // A level that ends starts again
            if (action != ga_nothing) {
                numRestarts += 1;
                TestSupport::stopLevel();
                TestSupport::startLevel(sk_medium, map);
            }
        }

        TestSupport::stopLevel();
    }

    Textures::shutdown();
    Random::clearRunSeed();
    setTickInput(TickInput{}, TickInput{});

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "soak: %u maps, %llu ticks, %.1f s, %.0f ticks/s, %u level restarts, peak memory %.1f MiB, seed %u\n",
        numMaps,
        (unsigned long long) totalTicks,
        seconds,
        (double) totalTicks / seconds,
        numRestarts,
        (double) usage.ru_maxrss / 1024.0,
        seed);
}
