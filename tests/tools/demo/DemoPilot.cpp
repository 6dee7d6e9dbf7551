// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoPilot.h"

#include "Base/Random.h"
#include "Game/PlayScreen.h"
#include "Map/MapData.h"
#include "Things/Info.h"
#include "Things/MapObj.h"
#include "Things/Player.h"
#include "Things/PlayerMove.h"
#include "World/Game.h"
#include "World/Sight.h"
#include "World/Specials.h"
#include "support/LevelFolder.h"
#include "support/Scenario.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace DemoPilot {
    namespace {
        constexpr uint32_t SEED = 20261216;
        constexpr uint32_t MAX_LEG_TICKS = 2000;
        constexpr double TELEPORTED = 64;    // Farther than any tick of walking goes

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
                    text += "; thing " + std::to_string(mobj.InfoPtr->zorvednum) + " at (" +
                        std::to_string(mobj.x >> 16) + ", " + std::to_string(mobj.y >> 16) + ") health " +
                        std::to_string(mobj.MObjHealth);
                }
            });

            for (uint32_t i = 0; i < gNumLines; ++i) {
                const line_t& line = gpLines[i];
                const double mx = (line.v1.x + line.v2.x) / 131072.0, my = (line.v1.y + line.v2.y) / 131072.0;

                if (distanceTo(mx, my) < 48.0) {
                    text += "; line (" + std::to_string(line.v1.x >> 16) + "," + std::to_string(line.v1.y >> 16) +
                        ")-(" + std::to_string(line.v2.x >> 16) + "," + std::to_string(line.v2.y >> 16) + ") flags " +
                        std::to_string(line.flags) +
                        (line.backsector ? " back floor " + std::to_string(line.backsector->floorheight >> 16) +
                                 " ceil " + std::to_string(line.backsector->ceilingheight >> 16)
                                         : std::string(" one-sided"));
                }
            }

            return text;
        }

        std::string whereThePlayerIs() {
            const mobj_t& body = *gPlayer.mo;
            char text[160];
            std::snprintf(
                text,
                sizeof(text),
                "at (%.1f, %.1f) facing %.1f z %.1f mom %.2f health %u",
                body.x / 65536.0,
                body.y / 65536.0,
                angleDegrees(body.angle),
                body.z / 65536.0,
                body.momx / 65536.0,
                gPlayer.health);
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

        constexpr Controls::GameActionBits WEAPON_KEYS[7] = {
            Controls::GameActions::WEAPON_1, Controls::GameActions::WEAPON_2, Controls::GameActions::WEAPON_3,
            Controls::GameActions::WEAPON_4, Controls::GameActions::WEAPON_5, Controls::GameActions::WEAPON_6,
            Controls::GameActions::WEAPON_7,
        };
    }

    Leg go(const double x, const double y, const double radius) {
        return { Leg::GO, x, y, 0, radius };
    }

    Leg rush(const double x, const double y, const double radius) {
        return { Leg::GO, x, y, 0, radius, false };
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

    Leg shoot(const uint32_t ticks, const double range) {
        return { Leg::SHOOT, 0, 0, ticks, range };
    }

    Leg weapon(const uint32_t number) {
        return { Leg::WEAPON, 0, 0, number };
    }

    Recording::Header headerFor(const uint32_t map, const skill_e skill) {
        Recording::Header header = TestSupport::freshConfigSettings();
        header.map = map;
        header.skill = (uint32_t) skill + 1;
        header.bHasSeed = true;
        header.seed = SEED;
        return header;
    }

    void startPlayback(const Recording::Recording& recording) {
        Recording::applySettings(recording.header);
        Random::forceRunSeed(recording.header.seed);
        Recording::startPlayback(recording, false);
        TestSupport::startLevel((skill_e) (recording.header.skill - 1), recording.header.map);
    }

    Recording::Recording fly(const Playthrough& playthrough, const skill_e skill, Result& result) {
        Recording::Recording made;
        made.header = headerFor(playthrough.map, skill);
        startPlayback(made);
        gameaction_e action = ga_nothing;
        result = {};

        for (size_t legNum = 0; (legNum < playthrough.legs.size()) && (action == ga_nothing); ++legNum) {
            const Leg& leg = playthrough.legs[legNum];
            uint32_t ticks = 0;
            const std::string where = std::string(playthrough.name) + " leg " + std::to_string(legNum);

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
                            result.failure = where + ": stuck " + whereThePlayerIs() + thingsNear();
                            break;
                        }

                        // A monster in sight nearby is fought first
                        mobj_t* const pMonster = leg.bFight ? nearestMonster(playthrough.fightRange) : nullptr;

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
                            result.failure = where + ": cannot face the point";
                            break;
                        }

                        Controls::TickInput input;
                        input.turnLeftRight = turnAxisFor(turnTo(leg.x, leg.y));
                        tick(input);
                    }
                    break;

                case Leg::USE:
                case Leg::WEAPON: {
                    // Both act when the control is let go, in the next tick
                    Controls::TickInput input;
                    input.gameActions = (leg.kind == Leg::USE) ? Controls::GameActions::USE
                                                               : WEAPON_KEYS[std::clamp<uint32_t>(leg.ticks, 1, 7) - 1];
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
                result.failure = where + ": the player died" + thingsNear();
            }

            if (!result.failure.empty())
                break;
        }

        if (result.failure.empty() && (action != playthrough.end)) {
            result.failure = std::string(playthrough.name) + ": the legs did not reach the exit, " + whereThePlayerIs();
        }

        result.action = action;
        result.ticks = (uint32_t) made.ticks.size();
        result.health = gPlayer.health;
        result.armor = gPlayer.armorpoints;
        result.kills = gPlayer.killcount;
        result.totalKills = gTotalKillsInLevel;
        result.items = gPlayer.itemcount;
        result.totalItems = gItemsFoundInLevel;
        result.secrets = gPlayer.secretcount;
        result.totalSecrets = gSecretsFoundInLevel;
        P_Stop();
        return made;
    }
}
