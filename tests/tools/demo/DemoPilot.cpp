// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoPilot.h"

#include "Base/Random.h"
#include "Game/PlayScreen.h"
#include "Map/MapData.h"
#include "Map/MapUtil.h"
#include "Things/Info.h"
#include "Things/MapObj.h"
#include "Things/Player.h"
#include "Things/Pickups.h"
#include "Things/PlayerMove.h"
#include "World/Game.h"
#include "World/Sight.h"
#include "World/Specials.h"
#include "support/PlayLevel.h"
#include "support/Scenario.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace DemoPilot {
    namespace {
        constexpr uint32_t SEED = 20261216;
        constexpr uint32_t MAX_LEG_TICKS = 3000;
        constexpr double TELEPORTED = 64;         // Farther than any tick of walking goes
        constexpr double ANCHOR_RADIUS = 12;      // How near the pilot walks back to where a fight began
        constexpr double ARRIVED_SPEED = 1.0;     // A walk ends when the player is this slow at its point
        constexpr double COAST_TICKS = 8;         // About how far (in ticks of the speed) his momentum carries him
        constexpr double ITEM_REACH = 192;        // How far off the way the pilot goes for an item
        constexpr uint32_t ITEM_PATIENCE = 90;    // Ticks it tries to reach an item before giving it up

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

        // Whether the weapon in hand, or one the player could take, has ammunition: without any, the fists
        // only reach a monster at arm's length
        bool hasAmmo() {
            for (const weapontype_e weapon : { wp_pistol, wp_shotgun, wp_chaingun, wp_missile, wp_plasma, wp_bfg }) {
                if (gPlayer.weaponowned[weapon] && (gPlayer.ammo[gWeaponAmmos[weapon]] > 0))
                    return true;
            }

            return false;
        }

        // A monster that the pilot's shots have not hurt for a while (hidden behind an edge, out of reach) is
        // left alone for a while after
        constexpr uint32_t UNHURT_PATIENCE = 240;
        constexpr uint32_t LEAVE_ALONE_TICKS = 600;

        struct Quarry {
            uint32_t guid = 0;
            uint32_t health = 0;
            uint32_t unhurtTicks = 0;
        };

        Quarry gQuarry;
        std::vector<std::pair<uint32_t, uint32_t>> gLeftAlone;    // Monster serial number, until which tick

        mobj_t* nearestMonster(double range) {
            mobj_t* pNearest = nullptr;

            if (!hasAmmo()) {
                range = std::min(range, 80.0);
            }

            double nearest = range;

            forEachMObj([&](mobj_t& mobj) noexcept {
                if ((!(mobj.flags & MF_COUNTKILL)) || (mobj.MObjHealth == 0) || (!(mobj.flags & MF_SHOOTABLE)))
                    return;

                for (const auto& [guid, untilTick] : gLeftAlone) {
                    if ((guid == mobj.guid) && (gTotalGameTicks < untilTick))
                        return;
                }

                const double distance = distanceTo(mobj.x / 65536.0, mobj.y / 65536.0);

                if ((distance < nearest) && CheckSight(*gPlayer.mo, mobj, false)) {
                    nearest = distance;
                    pNearest = &mobj;
                }
            });

            return pNearest;
        }

        // Notes that the pilot fights this monster this tick; false when it has fought it unhurt too long and
        // now leaves it alone
        bool keepFighting(const mobj_t& monster) {
            if ((monster.guid != gQuarry.guid) || (monster.MObjHealth != gQuarry.health)) {
                gQuarry = { monster.guid, monster.MObjHealth, 0 };
                return true;
            }

            if (++gQuarry.unhurtTicks < UNHURT_PATIENCE)
                return true;

            gLeftAlone.emplace_back(monster.guid, (uint32_t) gTotalGameTicks + LEAVE_ALONE_TICKS);
            gQuarry = {};
            return false;
        }

        // The turn axis that turns by 'err' degrees this tick, or as far as a full input turns
        float turnAxisFor(const double err) {
            const uint32_t held = std::min<uint32_t>(gPlayer.turnheld + 1, 10);
            const double fullTurn = (double) (ANGLE_TURN[held] >> 16) * 65536.0 / 4294967296.0 * 360.0;
            const double axis = std::clamp(err / fullTurn, -1.0, 1.0);
            // The axis turns right for positive values; steps of 1/1024 keep the recording's numbers short
            return (float) (std::round(-axis * 1024.0) / 1024.0);
        }

        constexpr Controls::GameActionBits WEAPON_KEYS[7] = {
            Controls::GameActions::WEAPON_1, Controls::GameActions::WEAPON_2, Controls::GameActions::WEAPON_3,
            Controls::GameActions::WEAPON_4, Controls::GameActions::WEAPON_5, Controls::GameActions::WEAPON_6,
            Controls::GameActions::WEAPON_7,
        };

        bool hasWithAmmo(const weapontype_e weapon) {
            const ammotype_e ammo = gWeaponAmmos[weapon];
            return gPlayer.weaponowned[weapon] && ((ammo == am_noammo) || (gPlayer.ammo[ammo] > 0));
        }

        // The weapon key (2 to 4) of the weapon to fight a monster this far away with, or 0 to keep the one in
        // hand: a rocket only at a distance and with a clear way for it, and the pistol only when nothing
        // better has ammunition
        uint32_t weaponKeyFor(const double distance, const bool bClearShot) {
            const weapontype_e ready = gPlayer.readyweapon;
            const bool bClose = distance < 200.0;

            if ((ready == wp_missile) && !bClose && bClearShot)
                return 0;

            // The shotgun's pellets spread: far off the chaingun hits more, near by the shotgun
            if ((ready == wp_shotgun) && (distance > 350.0) && hasWithAmmo(wp_chaingun))
                return 4;
            if ((ready == wp_chaingun) && (distance < 150.0) && hasWithAmmo(wp_shotgun))
                return 3;

            if ((ready != wp_missile) && (ready != wp_pistol) && (ready != wp_fist) && (ready != wp_chainsaw))
                return 0;

            if (bClose && hasWithAmmo(wp_shotgun))
                return (ready == wp_shotgun) ? 0 : 3;
            if (hasWithAmmo(wp_chaingun))
                return 4;
            if (hasWithAmmo(wp_shotgun))
                return 3;
            if ((ready != wp_pistol) && hasWithAmmo(wp_pistol))
                return 2;

            return 0;
        }

        bool segmentsCross(
            const double ax,
            const double ay,
            const double bx,
            const double by,
            const double cx,
            const double cy,
            const double dx,
            const double dy) {
            const auto side = [](double px, double py, double qx, double qy, double rx, double ry) {
                return (qx - px) * (ry - py) - (qy - py) * (rx - px);
            };
            const double s1 = side(ax, ay, bx, by, cx, cy), s2 = side(ax, ay, bx, by, dx, dy);
            const double s3 = side(cx, cy, dx, dy, ax, ay), s4 = side(cx, cy, dx, dy, bx, by);
            return ((s1 < 0) != (s2 < 0)) && ((s3 < 0) != (s4 < 0));
        }

        // Whether a sidestep to (x, y) keeps to level floor without specials and crosses no line that does
        // something: no dodging over a ledge, into a hurting floor, under a moving ceiling or over a trigger
        bool isSafeStep(const double x, const double y) {
            const mobj_t& body = *gPlayer.mo;
            const double bx = body.x / 65536.0, by = body.y / 65536.0;
            const sector_t& here = *body.subsector->sector;

            for (uint32_t i = 0; i < gNumLines; ++i) {
                const line_t& line = gpLines[i];

                if (!segmentsCross(bx, by, x, y, line.v1f.x, line.v1f.y, line.v2f.x, line.v2f.y))
                    continue;

                if (line.special != 0)
                    return false;

                for (const sector_t* const pSector : { line.frontsector, line.backsector }) {
                    if (pSector &&
                        ((pSector->floorheight != here.floorheight) || (pSector->special != 0) ||
                         ((pSector != &here) && pSector->specialdata)))
                        return false;
                }
            }

            const sector_t& there = *PointInSubsector((Fixed) (x * 65536.0), (Fixed) (y * 65536.0)).sector;
            return (there.floorheight == here.floorheight) && (there.special == 0) &&
                ((&there == &here) || !there.specialdata);
        }

        // Whether a rocket flies from the body to the monster without grazing a wall or a ledge on its way: the
        // lines crossed by the way and by two ways beside it, as wide apart as a rocket and its blast need
        bool isClearShot(const mobj_t& monster) {
            const mobj_t& body = *gPlayer.mo;
            const double bx = body.x / 65536.0, by = body.y / 65536.0;
            const double tx = monster.x / 65536.0, ty = monster.y / 65536.0;
            const double length = std::hypot(tx - bx, ty - by);

            if (length < 1.0)
                return false;

            const double nx = -(ty - by) / length * 24.0, ny = (tx - bx) / length * 24.0;

            for (const double side : { -1.0, 0.0, 1.0 }) {
                const double ax = bx + side * nx, ay = by + side * ny;
                const double ex = tx + side * nx, ey = ty + side * ny;

                for (uint32_t i = 0; i < gNumLines; ++i) {
                    const line_t& line = gpLines[i];

                    if (!segmentsCross(ax, ay, ex, ey, line.v1f.x, line.v1f.y, line.v2f.x, line.v2f.y))
                        continue;

                    if (!line.backsector)
                        return false;

                    const Fixed top = std::min(line.frontsector->ceilingheight, line.backsector->ceilingheight);
                    const Fixed bottom = std::max(line.frontsector->floorheight, line.backsector->floorheight);

                    if ((bottom > body.z + 16 * FRACUNIT) || (top < body.z + 64 * FRACUNIT))
                        return false;
                }
            }

            return true;
        }

        uint32_t gFightTicks = 0;    // Ticks spent fighting in this flight: the sidesteps take turns by them

        // While fighting a monster that is not at arm's length, the pilot steps from side to side (turning
        // every half second) where that is safe, as a player dodges
        Controls::GameActionBits sidestep(const double distance) {
            gFightTicks += 1;

            if (distance < 96.0)
                return 0;

            const mobj_t& body = *gPlayer.mo;
            const double facing = (double) body.angle / 4294967296.0 * 2.0 * M_PI;
            const double leftX = -std::sin(facing) * 40.0, leftY = std::cos(facing) * 40.0;
            const double bx = body.x / 65536.0, by = body.y / 65536.0;
            const bool bLeftFirst = ((gFightTicks / 30) % 2) == 0;

            for (const bool bLeft : { bLeftFirst, !bLeftFirst }) {
                const double sign = bLeft ? 1.0 : -1.0;

                if (isSafeStep(bx + sign * leftX, by + sign * leftY))
                    return bLeft ? Controls::GameActions::STRAFE_LEFT : Controls::GameActions::STRAFE_RIGHT;
            }

            return 0;
        }

        // A monster that only bites and claws is kept at a distance: the pilot backs away from it where that
        // is safe
        Controls::GameActionBits backAway(const mobj_t& monster, const double distance) {
            if (monster.InfoPtr->missilestate || (distance > 160.0))
                return 0;

            const mobj_t& body = *gPlayer.mo;
            const double facing = (double) body.angle / 4294967296.0 * 2.0 * M_PI;
            const double bx = body.x / 65536.0, by = body.y / 65536.0;

            if (isSafeStep(bx - std::cos(facing) * 40.0, by - std::sin(facing) * 40.0))
                return Controls::GameActions::MOVE_BACKWARD;

            return 0;
        }

        // Turns toward the monster and fires once it is ahead, taking a better weapon in hand first (a weapon
        // key acts when it is let go, so it is held every other tick), stepping aside now and then and backing
        // away from biters
        Controls::TickInput aimAt(const mobj_t& monster, const Controls::TickInput& lastInput) {
            const double err = turnTo(monster.x / 65536.0, monster.y / 65536.0);
            const double distance = distanceTo(monster.x / 65536.0, monster.y / 65536.0);
            Controls::TickInput input;
            input.turnLeftRight = turnAxisFor(err);
            input.gameActions |= sidestep(distance) | backAway(monster, distance);
            const uint32_t key = weaponKeyFor(distance, isClearShot(monster));

            if ((key != 0) && (gPlayer.pendingweapon == wp_nochange)) {
                if (!(lastInput.gameActions & WEAPON_KEYS[key - 1])) {
                    input.gameActions |= WEAPON_KEYS[key - 1];
                }
            } else if (std::fabs(err) < 4.0) {
                input.gameActions |= Controls::GameActions::ATTACK;
            }

            return input;
        }

        // Plays one tick with this input through the recording playback path and the play ticker
        gameaction_e runTickHere(const Controls::TickInput& input) {
            Recording::appendToPlayback(input);
            return TestSupport::runTicks(1);
        }

    }

    namespace {
        double bodySpeed() {
            return std::hypot(gPlayer.mo->momx / 65536.0, gPlayer.mo->momy / 65536.0);
        }

        // Turns toward the point and walks there, running when it is ahead and far
        Controls::TickInput steerTo(const double x, const double y) {
            const double err = turnTo(x, y);
            Controls::TickInput input;
            input.turnLeftRight = turnAxisFor(err);

            if (std::fabs(err) < 45.0) {
                input.gameActions |= Controls::GameActions::MOVE_FORWARD;

                if ((std::fabs(err) < 10.0) && (distanceTo(x, y) > 96.0)) {
                    input.gameActions |= Controls::GameActions::RUN;
                }
            }

            return input;
        }

        // Doors used by hand, and the lifts that a switch or a button on their face lowers
        bool isUsedToPass(const uint32_t special) {
            switch (special) {
                case 1:
                case 21:
                case 62:
                case 26:
                case 27:
                case 28:
                case 31:
                case 32:
                case 33:
                case 34:
                case 99:
                case 100:
                case 105:
                case 106:
                case 107:
                case 108:
                    return true;
                default:
                    return false;
            }
        }

        // Whether the line of a door or a lift is within reach ahead
        bool isDoorAhead() {
            const mobj_t& body = *gPlayer.mo;
            const double bx = body.x / 65536.0, by = body.y / 65536.0;

            for (uint32_t i = 0; i < gNumLines; ++i) {
                const line_t& line = gpLines[i];

                if (!isUsedToPass(line.special))
                    continue;

                const double ax = line.v1f.x, ay = line.v1f.y, dx = line.v2f.x - ax, dy = line.v2f.y - ay;
                const double t = std::clamp(((bx - ax) * dx + (by - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                const double px = ax + t * dx, py = ay + t * dy;

                if ((distanceTo(px, py) < 64.0) && (std::fabs(turnTo(px, py)) < 50.0))
                    return true;
            }

            return false;
        }

        bool isAmmoWanted(const ammotype_e ammo) {
            return gPlayer.ammo[ammo] < gPlayer.maxammo[ammo];
        }

        // Whether the player would take this item now: health when hurt, armour better than what is worn,
        // ammunition that is not full, a weapon not held yet, and keys, power-ups and bonuses always
        bool isItemWanted(const mobj_t& item) {
            switch (item.InfoPtr->zorvednum) {
                case 2011:
                case 2012:
                    return gPlayer.health < 100;
                case 2018:
                    return gPlayer.armorpoints < 100;
                case 2019:
                    return gPlayer.armorpoints < 200;
                case 2007:
                case 2048:
                    return isAmmoWanted(am_clip);
                case 2008:
                case 2049:
                    return isAmmoWanted(am_shell);
                case 2010:
                case 2046:
                    return isAmmoWanted(am_misl);
                case 2047:
                case 17:
                    return isAmmoWanted(am_cell);
                case 2001:
                    return !gPlayer.weaponowned[wp_shotgun] || isAmmoWanted(am_shell);
                case 2002:
                    return !gPlayer.weaponowned[wp_chaingun] || isAmmoWanted(am_clip);
                case 2003:
                    return !gPlayer.weaponowned[wp_missile] || isAmmoWanted(am_misl);
                case 2004:
                    return !gPlayer.weaponowned[wp_plasma] || isAmmoWanted(am_cell);
                case 2005:
                    return !gPlayer.weaponowned[wp_chainsaw];
                case 2006:
                    return !gPlayer.weaponowned[wp_bfg] || isAmmoWanted(am_cell);
                default:
                    return true;
            }
        }

        // Whether the straight way from the body to (x, y) is a plain walk: through open lines that do nothing,
        // over steps a player climbs, into no hurting, special or moving sector
        bool isPlainWalk(const double x, const double y) {
            const mobj_t& body = *gPlayer.mo;
            const double bx = body.x / 65536.0, by = body.y / 65536.0;
            constexpr Fixed MAX_STEP = 24 * FRACUNIT;

            // Along the middle of the way and along both of the body's sides, so that a corner that the
            // middle just misses does not catch a shoulder
            const double length = std::hypot(x - bx, y - by);
            const double radius = body.radius / 65536.0;
            const double sideX = (length > 0) ? -(y - by) / length * radius : 0;
            const double sideY = (length > 0) ? (x - bx) / length * radius : 0;

            for (uint32_t i = 0; i < gNumLines; ++i) {
                const line_t& line = gpLines[i];
                bool bCrossed = false;

                for (const double side : { 0.0, -1.0, 1.0 }) {
                    const double ox = side * sideX, oy = side * sideY;
                    bCrossed = bCrossed ||
                        segmentsCross(bx + ox, by + oy, x + ox, y + oy, line.v1f.x, line.v1f.y, line.v2f.x, line.v2f.y);
                }

                if (!bCrossed)
                    continue;

                if ((line.special != 0) || (!line.backsector) || (line.flags & ML_BLOCKING))
                    return false;

                const sector_t& front = *line.frontsector;
                const sector_t& back = *line.backsector;

                if ((front.special != 0) || (back.special != 0) || front.specialdata || back.specialdata ||
                    (std::abs(front.floorheight - back.floorheight) > MAX_STEP) ||
                    (std::min(front.ceilingheight, back.ceilingheight) - std::max(front.floorheight, back.floorheight) <
                     56 * FRACUNIT))
                    return false;
            }

            // Nor may a solid thing that stays put (a pillar, a barrel) stand in the way
            bool bBlocked = false;
            const double dx = x - bx, dy = y - by, lengthSq = dx * dx + dy * dy;

            forEachMObj([&](mobj_t& mobj) noexcept {
                if ((&mobj == gPlayer.mo) || !(mobj.flags & MF_SOLID) || (mobj.flags & MF_COUNTKILL) || (lengthSq == 0))
                    return;

                const double tx = mobj.x / 65536.0, ty = mobj.y / 65536.0;
                const double t = std::clamp(((tx - bx) * dx + (ty - by) * dy) / lengthSq, 0.0, 1.0);

                if (std::hypot(bx + t * dx - tx, by + t * dy - ty) < mobj.radius / 65536.0 + 18.0) {
                    bBlocked = true;
                }
            });

            return !bBlocked;
        }

        // Where the player went since it left the route to fight or to fetch an item, so that it can walk
        // back the way it came, taking a short cut where the way is a plain walk
        class Detour {
        public:
            // Notes where the player is, once it has moved far enough from the last place noted
            void note() {
                const double x = gPlayer.mo->x / 65536.0, y = gPlayer.mo->y / 65536.0;

                if (mTrail.empty() || (std::hypot(x - mTrail.back().first, y - mTrail.back().second) > 8.0)) {
                    mTrail.emplace_back(x, y);
                }
            }

            // The next point on the way back to the route, (x, y) coming in as where the way leads after it;
            // false when the player is back, or can walk straight on to (x, y)
            bool wayBack(double& x, double& y) {
                if (!mTrail.empty() && isPlainWalk(x, y)) {
                    mTrail.clear();
                }

                while (!mTrail.empty() && (distanceTo(mTrail.back().first, mTrail.back().second) <= ANCHOR_RADIUS)) {
                    mTrail.pop_back();
                }

                if (mTrail.empty())
                    return false;

                for (size_t i = 0; i + 1 < mTrail.size(); ++i) {
                    if (isPlainWalk(mTrail[i].first, mTrail[i].second)) {
                        mTrail.resize(i + 1);
                        break;
                    }
                }

                x = mTrail.back().first;
                y = mTrail.back().second;
                return true;
            }

            // Where the player left the route (where it stands when it has not left it)
            std::pair<double, double> start() const {
                return mTrail.empty() ? std::pair(gPlayer.mo->x / 65536.0, gPlayer.mo->y / 65536.0) : mTrail.front();
            }

        private:
            std::vector<std::pair<double, double>> mTrail;    // From where the route was left on
        };

        // The nearest item in sight within a few steps that the player wants and can walk straight to, skipping
        // the ones it gave up on
        mobj_t* wantedItemNear(const std::vector<uint32_t>& givenUp) {
            mobj_t* pNearest = nullptr;
            double nearest = ITEM_REACH;

            forEachMObj([&](mobj_t& mobj) noexcept {
                if (!(mobj.flags & MF_SPECIAL))
                    return;

                const double distance = distanceTo(mobj.x / 65536.0, mobj.y / 65536.0);

                if ((distance < nearest) && isItemWanted(mobj) &&
                    (std::find(givenUp.begin(), givenUp.end(), mobj.guid) == givenUp.end()) &&
                    CheckSight(*gPlayer.mo, mobj, false) && isPlainWalk(mobj.x / 65536.0, mobj.y / 65536.0)) {
                    nearest = distance;
                    pNearest = &mobj;
                }
            });

            return pNearest;
        }
    }

    namespace {
        // Standing on a lift or before a crusher, the pilot shoots what comes into sight but does not step
        Controls::TickInput holdStillFighting(const double range, const Controls::TickInput& lastInput) {
            mobj_t* const pMonster = nearestMonster(range);

            if (!pMonster || !keepFighting(*pMonster))
                return {};

            Controls::TickInput input = aimAt(*pMonster, lastInput);
            input.gameActions &= ~(
                Controls::GameActions::STRAFE_LEFT | Controls::GameActions::STRAFE_RIGHT |
                Controls::GameActions::MOVE_BACKWARD);
            return input;
        }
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

    Leg ride() {
        return { Leg::RIDE, 0, 0, 600 };
    }

    Leg fire(const double x, const double y, const uint32_t ticks) {
        return { Leg::FIRE, x, y, ticks };
    }

    Leg waitOpen(const double x, const double y, const double height) {
        return { Leg::WAIT_OPEN, x, y, MAX_LEG_TICKS, height };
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
        flyLegs(playthrough, &runTickHere, made, result);
        P_Stop();
        return made;
    }

    gameaction_e
        flyLegs(const Playthrough& playthrough, const TickRunner runTick, Recording::Recording& made, Result& result) {
        const size_t firstTick = made.ticks.size();
        gameaction_e action = ga_nothing;
        result = {};
        gFightTicks = 0;
        gQuarry = {};
        gLeftAlone.clear();
        std::vector<uint32_t> givenUp;    // Items the pilot could not reach
        const char* const pTrace = std::getenv("ZORV_PILOT_TRACE");
        const bool bTrace = pTrace && (std::string(pTrace) == "1");

        for (size_t legNum = 0; (legNum < playthrough.legs.size()) && (action == ga_nothing); ++legNum) {
            const Leg& leg = playthrough.legs[legNum];
            uint32_t ticks = 0;
            const std::string where = std::string(playthrough.name) + " leg " + std::to_string(legNum);

            const auto lastInput = [&]() { return made.ticks.empty() ? Controls::TickInput{} : made.ticks.back(); };

            const auto tick = [&](const Controls::TickInput& input) {
                made.ticks.push_back(input);
                action = runTick(input);
                ticks += 1;

                if ((action == ga_nothing) && (gPlayer.playerstate == PST_DEAD)) {
                    action = ga_died;
                }
            };

            switch (leg.kind) {
                case Leg::GO: {
                    Detour detour;
                    uint32_t stillTicks = 0;
                    uint32_t doorCooldown = 0;
                    uint32_t itemGuid = 0, itemTicks = 0;

                    // There, and come to rest there (a switch or a door is used from where the player stands)
                    const auto isThere = [&]() {
                        return (distanceTo(leg.x, leg.y) <= leg.radius) &&
                            (!leg.bFight || (bodySpeed() < ARRIVED_SPEED));
                    };

                    while ((action == ga_nothing) && !isThere()) {
                        if (ticks > MAX_LEG_TICKS) {
                            result.failure = where + ": stuck " + whereThePlayerIs() + thingsNear();
                            break;
                        }

                        // A monster in sight nearby is fought first
                        mobj_t* const pMonster = leg.bFight ? nearestMonster(playthrough.fightRange) : nullptr;

                        if (pMonster && keepFighting(*pMonster)) {
                            detour.note();
                            tick(aimAt(*pMonster, lastInput()));
                            continue;
                        }

                        // An item in sight nearby that the player wants is picked up on the way
                        mobj_t* const pItem = leg.bFight ? wantedItemNear(givenUp) : nullptr;

                        if (pItem) {
                            itemTicks = (pItem->guid == itemGuid) ? itemTicks + 1 : 0;
                            itemGuid = pItem->guid;

                            if (itemTicks > ITEM_PATIENCE) {
                                givenUp.push_back(itemGuid);
                            }

                            detour.note();
                            tick(steerTo(pItem->x / 65536.0, pItem->y / 65536.0));
                            continue;
                        }

                        double toX = leg.x, toY = leg.y;

                        if (!detour.wayBack(toX, toY)) {
                            toX = leg.x;
                            toY = leg.y;
                        }
                        Controls::TickInput input = steerTo(toX, toY);

                        // Near the point, the player lets his momentum carry him there instead of overrunning it
                        if (leg.bFight && (toX == leg.x) && (toY == leg.y) &&
                            (distanceTo(leg.x, leg.y) < bodySpeed() * COAST_TICKS)) {
                            input.gameActions &= ~(Controls::GameActions::MOVE_FORWARD | Controls::GameActions::RUN);
                        }

                        // Walking into a closed door, a player opens it (once: using a moving door turns it round);
                        // caught on a corner or a pillar, he steps aside
                        if ((stillTicks >= 8) && isDoorAhead()) {
                            input.gameActions |= Controls::GameActions::USE;
                            stillTicks = 0;
                            doorCooldown = 60;
                        } else if (stillTicks >= 30) {
                            input.gameActions |= sidestep(100.0);
                        }

                        const double fromX = gPlayer.mo->x / 65536.0, fromY = gPlayer.mo->y / 65536.0;
                        tick(input);

                        if (action != ga_nothing)
                            break;

                        const double moved = distanceTo(fromX, fromY);

                        // A teleport ends the leg
                        if (moved > TELEPORTED)
                            break;

                        const bool bPushing = (input.gameActions & Controls::GameActions::MOVE_FORWARD) != 0;

                        if (doorCooldown > 0) {
                            doorCooldown -= 1;
                        } else {
                            stillTicks = (bPushing && (moved < 0.5)) ? stillTicks + 1 : 0;
                        }
                    }
                } break;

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

                case Leg::SHOOT: {
                    Detour detour;

                    for (uint32_t i = 0; (i < leg.ticks) && (action == ga_nothing); ++i) {
                        mobj_t* const pTarget = nearestMonster(leg.radius);

                        if (!pTarget)
                            break;

                        if (!keepFighting(*pTarget))
                            continue;

                        detour.note();
                        tick(aimAt(*pTarget, lastInput()));
                    }

                    // Back to where the shooting began
                    const double backX = detour.start().first, backY = detour.start().second;
                    double toX = backX, toY = backY;

                    for (uint32_t i = 0; (i < MAX_LEG_TICKS) && (action == ga_nothing) && detour.wayBack(toX, toY);
                         ++i) {
                        tick(steerTo(toX, toY));
                        toX = backX;
                        toY = backY;
                    }
                } break;

                case Leg::FIRE:
                    for (uint32_t i = 0;
                         (i < MAX_LEG_TICKS) && (action == ga_nothing) && (std::fabs(turnTo(leg.x, leg.y)) > 1.0);
                         ++i) {
                        Controls::TickInput input;
                        input.turnLeftRight = turnAxisFor(turnTo(leg.x, leg.y));
                        tick(input);
                    }

                    for (uint32_t i = 0; (i < leg.ticks) && (action == ga_nothing); ++i) {
                        Controls::TickInput input;
                        input.gameActions = Controls::GameActions::ATTACK;
                        tick(input);
                    }
                    break;

                case Leg::WAIT_OPEN: {
                    const sector_t& sector =
                        *PointInSubsector((Fixed) (leg.x * 65536.0), (Fixed) (leg.y * 65536.0)).sector;
                    const Fixed height = (Fixed) (leg.radius * 65536.0);
                    Fixed lastCeiling = sector.ceilingheight;
                    bool bOpen = false;

                    for (uint32_t i = 0; (i < leg.ticks) && (action == ga_nothing) && !bOpen; ++i) {
                        tick(holdStillFighting(playthrough.fightRange, lastInput()));

                        if (action != ga_nothing)
                            break;

                        bOpen = (sector.ceilingheight - sector.floorheight >= height) &&
                            (sector.ceilingheight > lastCeiling);
                        lastCeiling = sector.ceilingheight;
                    }

                    if (!bOpen && (action == ga_nothing)) {
                        result.failure = where + ": the way never opened";
                    }
                } break;

                case Leg::RIDE: {
                    // Until the floor has carried the player up and stopped
                    const Fixed startZ = gPlayer.mo->z;
                    uint32_t stillTicks = 0;

                    for (uint32_t i = 0; (i < leg.ticks) && (action == ga_nothing) && (stillTicks < 10); ++i) {
                        const Fixed z = gPlayer.mo->z;
                        tick(holdStillFighting(playthrough.fightRange, lastInput()));

                        if (action != ga_nothing)
                            break;

                        stillTicks = ((gPlayer.mo->z == z) && (z > startZ + 8 * FRACUNIT)) ? stillTicks + 1 : 0;
                    }
                } break;

                case Leg::WAIT:
                    for (uint32_t i = 0; (i < leg.ticks) && (action == ga_nothing); ++i) {
                        tick({});
                    }
                    break;
            }

            if (action == ga_died) {
                result.failure = where + ": the player died" + thingsNear();
            }

            // The level may be gone already: the game that runs the whole game stops it after its exit
            if (bTrace && gPlayer.mo) {
                std::printf(
                    "%s: tick %zu %s kills %u items %u suit %u keys %d%d%d weapon %d ammo %u %u %u %u\n",
                    where.c_str(),
                    made.ticks.size(),
                    whereThePlayerIs().c_str(),
                    gPlayer.killcount,
                    gPlayer.itemcount,
                    gPlayer.powers[pw_ironfeet],
                    gPlayer.cards[it_bluecard],
                    gPlayer.cards[it_yellowcard],
                    gPlayer.cards[it_redcard],
                    (int) gPlayer.readyweapon,
                    gPlayer.ammo[0],
                    gPlayer.ammo[1],
                    gPlayer.ammo[2],
                    gPlayer.ammo[3]);
            }

            if (!result.failure.empty())
                break;
        }

        if (result.failure.empty() && (action != playthrough.end)) {
            result.failure = std::string(playthrough.name) + ": the legs did not reach the exit" +
                (gPlayer.mo ? ", " + whereThePlayerIs() : std::string());
        }

        result.action = action;
        result.ticks = (uint32_t) (made.ticks.size() - firstTick);
        result.health = gPlayer.health;
        result.armor = gPlayer.armorpoints;
        result.kills = gPlayer.killcount;
        result.totalKills = gTotalKillsInLevel;
        result.items = gPlayer.itemcount;
        result.totalItems = gItemsFoundInLevel;
        result.secrets = gPlayer.secretcount;
        result.totalSecrets = gSecretsFoundInLevel;
        return action;
    }
}
