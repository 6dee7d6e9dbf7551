// SPDX-License-Identifier: GPL-2.0-or-later
// The soak: random input (seeded) on every demo map, with the world's invariants checked after every
// tick. A failure names the map, the tick and the seed, and prints the line that replays it.
//
//   ZORV_SOAK_TICKS   ticks per map (default 600: the short soak of the test command)
//   ZORV_SOAK_SEED    seed of the random input and of the game (default 1)
//   ZORV_SOAK_MAPS    how many demo maps, from map 1 (default 24)
//   ZORV_SOAK_MAP     soak this one map alone (what a replay line names)
//   ZORV_SOAK_COUNT   1: count the ticks with a broken invariant instead of stopping at the first
//
// A simulated day over all maps: ZORV_SOAK_TICKS=216000 (24 maps x 216,000 ticks = 5,184,000 ticks).
//
// Every map starts from the same state whatever ran before it (the controls idle, the settings of a
// fresh config.ini, the random input and the game seeded from the seed and the map), so that a map
// soaked alone plays exactly as it did after the others.

#include "support/GameDataFolder.h"
#include "support/PlayLevel.h"
#include "support/Scenario.h"
#include "demo/DemoDisc.h"
#include "Base/ParseUtils.h"
#include "Base/Random.h"
#include "Config/Controls.h"
#include "World/Game.h"
#include "Game/Recording.h"
#include "Game/StateDump.h"
#include "World/Thinkers.h"
#include "GFX/Textures.h"
#include "Map/MapData.h"
#include "Map/MapUtil.h"
#include "Things/Info.h"
#include "Things/MapObj.h"
#include "Things/Player.h"
#include "Things/States.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace Controls;

namespace {
    constexpr uint32_t MAX_MOBJS = 8192;    // Far above any demo map's things and their missiles
    constexpr uint32_t MAX_THINKERS = 8192;
    constexpr uint32_t NUM_MAPS = 24;
    constexpr size_t MAX_FAULTS_SHOWN = 10;

    // What the soak is asked to do, from the environment or from a replay line
    struct SoakSettings {
        uint64_t ticksPerMap = 600;
        uint32_t seed = 1;
        uint32_t firstMap = 1;
        uint32_t lastMap = NUM_MAPS;
        bool bCount = false;
    };

    using Lookup = std::function<const char*(const char* pName)>;

    // A setting that is not a number keeps its default
    uint64_t readNumber(const Lookup& lookup, const char* const pName, const uint64_t defaultValue) {
        uint64_t value = defaultValue;
        ParseUtils::parseUnsigned(lookup(pName), UINT64_MAX, ParseUtils::AfterDigits::IGNORED, value);
        return value;
    }

    SoakSettings readSettings(const Lookup& lookup) {
        SoakSettings settings;
        settings.ticksPerMap = readNumber(lookup, "ZORV_SOAK_TICKS", settings.ticksPerMap);
        settings.seed = (uint32_t) readNumber(lookup, "ZORV_SOAK_SEED", settings.seed);
        settings.lastMap = (uint32_t) std::clamp<uint64_t>(readNumber(lookup, "ZORV_SOAK_MAPS", NUM_MAPS), 1, NUM_MAPS);
        const uint64_t oneMap = readNumber(lookup, "ZORV_SOAK_MAP", 0);

        if ((oneMap >= 1) && (oneMap <= NUM_MAPS)) {
            settings.firstMap = (uint32_t) oneMap;
            settings.lastMap = (uint32_t) oneMap;
        }

        settings.bCount = (readNumber(lookup, "ZORV_SOAK_COUNT", 0) != 0);
        return settings;
    }

    SoakSettings settingsFromEnvironment() {
        return readSettings([](const char* const pName) { return std::getenv(pName); });
    }

    // The settings of a line of NAME=VALUE words, as the soak prints it to replay a fault
    SoakSettings settingsFromLine(const std::string& line) {
        std::map<std::string, std::string> values;
        std::istringstream words(line);
        std::string word;

        while (words >> word) {
            const size_t equals = word.find('=');

            if (equals != std::string::npos) {
                values[word.substr(0, equals)] = word.substr(equals + 1);
            }
        }

        return readSettings([&](const char* const pName) -> const char* {
            const auto found = values.find(pName);
            return (found != values.end()) ? found->second.c_str() : nullptr;
        });
    }

    std::string replayLine(const uint32_t seed, const uint32_t map, const uint64_t tick) {
        return "ZORV_SOAK_SEED=" + std::to_string(seed) + " ZORV_SOAK_MAP=" + std::to_string(map) +
            " ZORV_SOAK_TICKS=" + std::to_string(tick);
    }

    // Held controls that change every few ticks, as a restless player's would
    class RandomPlayer {
    public:
        // The seed alone decides the sequence of inputs, which is what makes a replay possible.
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

    std::string describe(const mobj_t& mo) {
        const sector_t& sector = *mo.subsector->sector;
        std::ostringstream text;
        text << "thing " << (uint32_t) getMObjType(*mo.InfoPtr) << " (state " << (mo.state - gStates) << ", flags 0x"
             << std::hex << mo.flags << std::dec << ") at (" << mo.x / 65536.0 << ", " << mo.y / 65536.0 << ", "
             << mo.z / 65536.0 << "), floorz " << mo.floorz / 65536.0 << ", ceilingz " << mo.ceilingz / 65536.0
             << ", sector " << (&sector - gpSectors) << " from " << sector.floorheight / 65536.0 << " to "
             << sector.ceilingheight / 65536.0;
        return text.str();
    }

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

            if (!isLive(mo.target))
                return describe(mo) + ": targets a removed map object";

            if (&PointInSubsector(mo.x, mo.y) != mo.subsector)
                return describe(mo) + ": is linked into the wrong subsector";

            const sector_t& sector = *mo.subsector->sector;

            // A step may take a thing onto a floor up to 24 units above it without lifting it; its vertical
            // move brings it up to the floor, for most things in the same tick. Not for a floating monster,
            // whose step comes from its think, after its vertical move (a walking one is put on the floor by
            // its step), nor for a missile whose next step struck something: it explodes where it is, and
            // the explosion rises to the floor in the next tick.
            const bool bExploded = (mo.InfoPtr->flags & MF_MISSILE) && (!(mo.flags & MF_MISSILE));
            const Fixed stepBelow = ((mo.flags & MF_FLOAT) || bExploded) ? 24 * FRACUNIT : 0;

            if ((mo.z < sector.floorheight - stepBelow) || (mo.z > sector.ceilingheight))
                return describe(mo) + ": is outside its sector's floor and ceiling";

            if ((mo.z < mo.floorz - stepBelow) || (mo.floorz < sector.floorheight))
                return describe(mo) + ": is below the floor under it";
        }

        return {};
    }

    using InvariantCheck = std::function<std::string()>;

    struct Fault {
        uint32_t map = 0;
        uint64_t tick = 0;
        std::string what;
    };

    struct MapSoak {
        std::vector<Fault> faults;    // The first few; all of them when stopping at the first
        uint64_t numFaultTicks = 0;
        uint64_t numTicks = 0;
        uint32_t numRestarts = 0;
        std::string stateDump;    // The level's state after its last tick
    };

    // The demo disc's data, for as long as the soaks of one test run
    class DemoData {
    public:
        DemoData() : mData(DemoDisc::buildContent().rez.build()) {
            Textures::init();
        }

        ~DemoData() {
            Textures::shutdown();
            Recording::stop();
            Random::clearRunSeed();
            setTickInput(TickInput{}, TickInput{});
        }

    private:
        TestSupport::GameDataFolder mData;
    };

    // Soaks one map for 'numTicks' ticks; stops at the first broken invariant unless counting
    MapSoak soakMap(
        const uint32_t seed,
        const uint32_t map,
        const uint64_t numTicks,
        const bool bCount,
        const InvariantCheck& check = checkInvariants) {
        const uint32_t mapSeed = seed * 31u + map;
        MapSoak result;

        // Nothing of the maps before this one reaches it: no held control, no toggled setting
        Recording::stop();
        Recording::applySettings(TestSupport::freshConfigSettings());
        setTickInput(TickInput{}, TickInput{});
        Random::forceRunSeed(mapSeed);
        RandomPlayer randomPlayer(mapSeed);

        TestSupport::startLevel(sk_medium, map);
        const std::string atStart = check();

        if (!atStart.empty()) {
            result.faults.push_back({ map, 0, atStart });
            result.numFaultTicks = 1;
            TestSupport::stopLevel();
            return result;
        }

        for (uint64_t tick = 1; tick <= numTicks; ++tick) {
            setTickInput(randomPlayer.next(), TickInput{});
            const gameaction_e action = TestSupport::runTicks(1);
            result.numTicks += 1;
            const std::string fault = check();

            if (!fault.empty()) {
                result.numFaultTicks += 1;

                if (result.faults.size() < MAX_FAULTS_SHOWN) {
                    result.faults.push_back({ map, tick, fault });
                }

                if (!bCount)
                    break;
            }

            // A level that ends starts again
            if (action != ga_nothing) {
                result.numRestarts += 1;
                TestSupport::stopLevel();
                TestSupport::startLevel(sk_medium, map);
            }
        }

        result.stateDump = StateDump::makeJson();
        TestSupport::stopLevel();
        return result;
    }

    std::string describe(const Fault& fault, const uint32_t seed) {
        return "map " + std::to_string(fault.map) + " at tick " + std::to_string(fault.tick) + ": " + fault.what +
            "\n  replay: " + replayLine(seed, fault.map, fault.tick);
    }
}

TEST(SoakTest, RandomPlayOnEveryDemoMap) {
    const SoakSettings settings = settingsFromEnvironment();
    DemoData data;

    const auto start = std::chrono::steady_clock::now();
    uint64_t totalTicks = 0;
    uint64_t numFaultTicks = 0;
    uint32_t numRestarts = 0;
    std::vector<Fault> faults;

    for (uint32_t map = settings.firstMap; map <= settings.lastMap; ++map) {
        const MapSoak soak = soakMap(settings.seed, map, settings.ticksPerMap, settings.bCount);
        totalTicks += soak.numTicks;
        numFaultTicks += soak.numFaultTicks;
        numRestarts += soak.numRestarts;

        for (const Fault& fault : soak.faults) {
            if (faults.size() < MAX_FAULTS_SHOWN) {
                faults.push_back(fault);
            }
        }

        if ((!settings.bCount) && (soak.numFaultTicks > 0))
            break;
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "soak: maps %u to %u, %llu ticks, %.1f s, %.0f ticks/s, %u level restarts, peak memory %.1f MiB, seed %u, "
        "%llu ticks with a broken invariant\n",
        settings.firstMap,
        settings.lastMap,
        (unsigned long long) totalTicks,
        seconds,
        (double) totalTicks / seconds,
        numRestarts,
        (double) usage.ru_maxrss / 1024.0,
        settings.seed,
        (unsigned long long) numFaultTicks);

    for (const Fault& fault : faults) {
        std::printf("soak failed on %s\n", describe(fault, settings.seed).c_str());
    }

    EXPECT_EQ(numFaultTicks, 0u) << "the first: " << (faults.empty() ? "" : describe(faults[0], settings.seed));
}

// A map plays the same whatever ran before it: soaked alone, after another map, and after that map
// ran a different length of time
TEST(SoakTest, AMapPlaysTheSameWhateverRanBeforeIt) {
    DemoData data;
    const uint32_t SEED = 90210;

    const MapSoak alone = soakMap(SEED, 7, 900, true);
    soakMap(SEED, 6, 1500, true);
    const MapSoak afterMap6 = soakMap(SEED, 7, 900, true);
    soakMap(SEED + 1, 6, 700, true);
    const MapSoak afterAnotherMap6 = soakMap(SEED, 7, 900, true);

    ASSERT_FALSE(alone.stateDump.empty());
    EXPECT_TRUE(alone.stateDump == afterMap6.stateDump) << "map 7's state differs after map 6";
    EXPECT_TRUE(alone.stateDump == afterAnotherMap6.stateDump) << "map 7's state differs after another run of map 6";
}

// The line printed for a fault replays it: the same fault at the same tick, even though the map ran
// after others the first time. The fault here is one made up for the test, since the world has none.
TEST(SoakTest, APrintedReplayLineReproducesTheFault) {
    DemoData data;
    const uint32_t SEED = 7;

    // Broken, for this test, as soon as the player has lost health or shot some ammunition away
    const InvariantCheck check = []() -> std::string {
        if ((gPlayer.health < 100) || (gPlayer.ammo[am_clip] < 50))
            return "the player has " + std::to_string(gPlayer.health) + " health and " +
                std::to_string(gPlayer.ammo[am_clip]) + " bullets";
        return {};
    };

    soakMap(SEED, 5, 2000, true, check);
    soakMap(SEED, 6, 2000, true, check);
    const MapSoak first = soakMap(SEED, 7, 20000, false, check);
    ASSERT_EQ(first.faults.size(), 1u) << "the made-up fault never happened";
    ASSERT_GT(first.faults[0].tick, 0u);

    const std::string line = replayLine(SEED, 7, first.faults[0].tick);
    const SoakSettings replay = settingsFromLine(line);
    ASSERT_EQ(replay.firstMap, replay.lastMap) << line;
    const MapSoak again = soakMap(replay.seed, replay.firstMap, replay.ticksPerMap, false, check);

    ASSERT_EQ(again.faults.size(), 1u) << line << " did not reproduce it";
    EXPECT_EQ(again.faults[0].tick, first.faults[0].tick);
    EXPECT_EQ(again.faults[0].what, first.faults[0].what);
    EXPECT_EQ(again.stateDump, first.stateDump);
}
