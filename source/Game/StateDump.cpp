// SPDX-License-Identifier: GPL-2.0-or-later
#include "Game/StateDump.h"

#include "World/Game.h"
#include "UI/GameLoop.h"
#include "Map/MapData.h"
#include "Things/Info.h"
#include "Things/MapObj.h"
#include "Things/Messages.h"
#include "Things/States.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>

namespace StateDump {
    using Json = nlohmann::ordered_json;

    // Both captureIfWanted and writeIfWanted test this path first, so with an empty one no state
    // is gathered and no file is touched.
    static std::string gOutputPath;
    static Json gCapturedJson;
    // Tells writeIfWanted whether gCapturedJson holds a level's state; while false, the state is
    // gathered afresh at writing time.
    static bool gbCaptured;

    // The division is done in floating point, so the fraction survives: a value of half FRACUNIT
    // gives 0.5.
    static double toUnits(const Fixed value) noexcept {
        return (double) value / (double) FRACUNIT;
    }

    // Maps the 32-bit circle onto 0 up to, but not including, 360 degrees: 0x40000000 is a quarter
    // of 2^32 and gives 90.
    static double toDegrees(const angle_t angle) noexcept {
        return (double) angle * (360.0 / 4294967296.0);
    }

    static Json makePlayerJson() noexcept {
        const player_t& player = gPlayer;
        Json json = Json::object();

        // Without a map object the four position keys are still written, as null, so that a reader
        // finds the same keys in both cases.
        if (player.mo) {
            json["x"] = toUnits(player.mo->x);
            json["y"] = toUnits(player.mo->y);
            json["z"] = toUnits(player.mo->z);
            json["angle"] = toDegrees(player.mo->angle);
        } else {
            json["x"] = nullptr;
            json["y"] = nullptr;
            json["z"] = nullptr;
            json["angle"] = nullptr;
        }

        json["viewHeight"] = toUnits(player.viewheight);
        json["viewZ"] = toUnits(player.viewz);
        json["health"] = player.health;
        json["armor"] = player.armorpoints;
        json["armorType"] = player.armortype;
        json["weapon"] = (uint32_t) player.readyweapon;
        json["ammo"] = player.ammo;
        json["maxAmmo"] = player.maxammo;
        json["keys"] = player.cards;
        json["weaponsOwned"] = player.weaponowned;
        json["killCount"] = player.killcount;
        json["itemCount"] = player.itemcount;
        json["powers"] = player.powers;
        return json;
    }

    // A sector's place in the array is its number in gpSectors. After mapDataShutdown the count is
    // 0 and the array comes out empty.
    static Json makeSectorsJson() noexcept {
        Json sectors = Json::array();

        for (uint32_t i = 0; i < gNumSectors; ++i) {
            const sector_t& sector = gpSectors[i];
            sectors.push_back({
                { "floor", toUnits(sector.floorheight) },
                { "ceiling", toUnits(sector.ceilingheight) },
                { "light", sector.lightlevel },
                { "special", sector.special },
                { "tag", sector.tag },
            });
        }

        return sectors;
    }

    static Json makeThingsJson() noexcept {
        Json things = Json::array();

        forEachMObj([&](const mobj_t& mobj) noexcept {
            // NOT_PLACED marks a kind of object with no map editor number; it is written as null
            // rather than as a number that looks real.
            const uint32_t mapType = mobj.InfoPtr->zorvednum;
            things.push_back({
                { "type", (uint32_t) getMObjType(*mobj.InfoPtr) },
                { "mapType", (mapType == NOT_PLACED) ? Json(nullptr) : Json(mapType) },
                { "x", toUnits(mobj.x) },
                { "y", toUnits(mobj.y) },
                { "z", toUnits(mobj.z) },
                { "angle", toDegrees(mobj.angle) },
                { "health", mobj.MObjHealth },
                { "state", (uint32_t) getStateNum(*mobj.state) },
                { "flags", mobj.flags },
            });
        });

        return things;
    }

    static Json makeMessagesJson() noexcept {
        Json messages = Json::array();

        for (const Messages::Entry& entry : Messages::list()) {
            messages.push_back({ { "tick", entry.tick }, { "text", entry.text } });
        }

        return messages;
    }

    // Drops an earlier capture as well, so that writeIfWanted cannot write a state taken for
    // another path.
    void setOutputPath(const std::string& path) noexcept {
        gOutputPath = path;
        gCapturedJson = Json();
        gbCaptured = false;
    }

    static Json makeJsonObject() noexcept {
        // mapDataShutdown sets gpSectors to null, so this pointer shows whether a level is loaded.
        // Without one, ticks is 0 and map is null, whatever the globals still hold.
        const bool bInLevel = (gpSectors != nullptr);
        Json json = Json::object();
        json["ticks"] = bInLevel ? gTotalGameTicks : 0;
        json["map"] = bInLevel ? Json(gGameMap) : Json(nullptr);
        // Skills count from 0 in the enum and from 1 outside it, as on the command line: enum
        // value 2 is written as 3.
        json["skill"] = (uint32_t) gGameSkill + 1;
        json["player"] = makePlayerJson();
        json["sectors"] = makeSectorsJson();
        json["things"] = makeThingsJson();
        json["messages"] = makeMessagesJson();
        return json;
    }

    // Always gathers the current state: it neither reads nor changes the capture, and its text has
    // no "screen" key, which writeIfWanted adds.
    std::string makeJson() noexcept {
        return makeJsonObject().dump(2) + "\n";
    }

    // Each call replaces the previous capture, so after several levels the dump shows the last one
    // captured.
    void captureIfWanted() noexcept {
        if (!gOutputPath.empty()) {
            gCapturedJson = makeJsonObject();
            gbCaptured = true;
        }
    }

    // Having no path counts as success, so false means a real write failure.
    bool writeIfWanted() noexcept {
        if (gOutputPath.empty())
            return true;

        // The level as it was left, and the screen the program ended on
        Json json = gbCaptured ? gCapturedJson : makeJsonObject();
        // Added here and not at capture time, because the program may move on to other screens
        // after the level.
        json["screen"] = getScreenName(gCurrentScreen);
        const std::string text = json.dump(2) + "\n";
        std::ofstream file(gOutputPath, std::ios::binary | std::ios::trunc);
        file.write(text.data(), (std::streamsize) text.size());
        // Closing flushes the buffered text, so it must come before the test below; a disk that
        // fills up may show only here.
        file.close();

        // The stream keeps its failure state, so one test covers opening, writing and closing.
        if (!file) {
            std::printf("Failed to write the state dump '%s'!\n", gOutputPath.c_str());
            return false;
        }

        return true;
    }
}
