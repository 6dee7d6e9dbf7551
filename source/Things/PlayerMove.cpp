// SPDX-License-Identifier: GPL-2.0-or-later
#include "Things/PlayerMove.h"

#include "Things/MapObj.h"
#include "Things/MoveMObj.h"
#include "Things/Player.h"
#include "Things/Slide.h"
#include "Things/StatusBarRequests.h"
#include "Things/States.h"
#include "Things/Weapons.h"
#include "Audio/Sound.h"
#include "Base/Tables.h"
#include "Config/Config.h"
#include "Config/Controls.h"
#include "World/Game.h"
#include "Map/MapData.h"
#include "Map/MapUtil.h"
#include "World/Specials.h"
#include "World/Use.h"

#include <algorithm>
#include <cmath>

// Runs the player for one tick. P_PlayerThink first moves the body by the momentum left from the
// tick before, then turns the controls into thrust and adds that to the momentum, so input made
// now shifts the body on the next tick. The fields forwardmove, sidemove and angleturn carry the
// input from P_BuildMove to the thrust step. gbOnGround has to be set before PlayerCalcHeight,
// which reads it to decide on bob and view recovery. A dead player branches off to P_DeathThink.
bool gbOnGround;
float gDebugCameraZOffset;

static constexpr Fixed HEAD_ROOM = 4 * FRACUNIT;         // Least gap between the eye and the ceiling
static constexpr Fixed MAX_AXIS_STEP = 16 * FRACUNIT;    // Largest one-axis move when the slide fails
static constexpr Fixed HARD_LANDING = -14 * GRAVITY;     // Landing faster than this hurts
static constexpr Fixed DEAD_VIEWHEIGHT = 8 * FRACUNIT;
static constexpr uint32_t MAX_TURN_HELD = 10;
static constexpr uint32_t MOWDOWN_TICKS = 119;    // Holding the attack longer shows the grim face

using namespace Controls;

static Fixed addWrap(const Fixed a, const Fixed b) noexcept {
    return (Fixed) ((uint32_t) a + (uint32_t) b);
}

// The state countdown of the body: state changes do not call the state's action
static void advanceBodyState(mobj_t& body) noexcept {
    if (body.tics == TIME_INF)
        return;

    if (body.tics > 1) {
        body.tics -= 1;
        return;
    }

    // The next state starts once tics is down to 1. A state without a successor simply stays, tics
    // included.
    if (const state_t* const pNext = body.state->nextstate) {
        body.state = pNext;
        body.tics = pNext->Time;
    }
}

static void setBodyState(mobj_t& body, const statenum_t state) noexcept {
    body.state = &gStates[state];
    body.tics = gStates[state].Time;
}

// Moves the body by its momentum with the slide, falls back to one axis at a time, then applies
// friction, gravity and the state countdown
static void movePlayerBody(player_t& player) noexcept {
    mobj_t& body = *player.mo;
    const Fixed startX = body.x;
    const Fixed startY = body.y;

    // Without clipping the target is position plus momentum. gpSpecialLine must be reset because
    // doSliding is skipped, and a line left from an earlier slide would otherwise be tested for
    // crossing below.
    if (body.flags & MF_NOCLIP) {
        Slide::gSlideX = addWrap(body.x, body.momx & ~3);
        Slide::gSlideY = addWrap(body.y, body.momy & ~3);
        Slide::gpSpecialLine = nullptr;
    } else {
        Slide::doSliding(body);
    }

    const bool bTargetMoves = (Slide::gSlideX != body.x) || (Slide::gSlideY != body.y);

    // The fallback tries a quarter of the momentum along y, and along x only if that fails. With
    // momy at 8 units the y step is 2 units; on success momx becomes 0 and momy stays at 2. If
    // both fail the body stops. A target equal to the present position also comes through here.
    if ((!bTargetMoves) || (!P_TryMove(body, Slide::gSlideX, Slide::gSlideY))) {
        const Fixed my = std::clamp(body.momy >> 2, -MAX_AXIS_STEP, MAX_AXIS_STEP);

        if (P_TryMove(body, body.x, addWrap(body.y, my))) {
            body.momx = 0;
            body.momy = my;
        } else {
            const Fixed mx = std::clamp(body.momx >> 2, -MAX_AXIS_STEP, MAX_AXIS_STEP);

            if (P_TryMove(body, addWrap(body.x, mx), body.y)) {
                body.momx = mx;
                body.momy = 0;
            } else {
                body.momx = 0;
                body.momy = 0;
            }
        }
    }

    // A walk-over line fires only when the body really went from one side of it to the other
    if (line_t* const pLine = Slide::gpSpecialLine) {
        // The start was saved before the move because P_TryMove changes the position. After a
        // fallback step the body may still be on its starting side.
        const bool bStartSide =
            Slide::isOnNegativeSide(startX, startY, pLine->v1.x, pLine->v1.y, pLine->v2.x, pLine->v2.y);
        const bool bEndSide =
            Slide::isOnNegativeSide(body.x, body.y, pLine->v1.x, pLine->v1.y, pLine->v2.x, pLine->v2.y);

        if (bStartSide != bEndSide) {
            P_CrossSpecialLine(*pLine, body);
        }
    }

    // Friction on the floor; a corpse hanging over a ledge keeps sliding
    if ((body.z <= body.floorz) &&
        ((!(body.flags & MF_CORPSE)) || (body.floorz == body.subsector->sector->floorheight))) {
        // Friction keeps 841/1024 of the momentum: 8 units become about 6.57. The 64-bit product
        // avoids an overflow from about 39 units per tick. Both axes must be below STOPSPEED to
        // stop; shrinking alone would hold a negative value at -1, as the shift rounds down.
        if ((body.momx > -STOPSPEED) && (body.momx < STOPSPEED) && (body.momy > -STOPSPEED) &&
            (body.momy < STOPSPEED)) {
            body.momx = 0;
            body.momy = 0;
        } else {
            body.momx = (Fixed) (((int64_t) body.momx * 841) >> 10);
            body.momy = (Fixed) (((int64_t) body.momy * 841) >> 10);
        }
    }

    // Stepping up: the view rises smoothly instead of jumping
    if (body.z < body.floorz) {
        // Lowering viewheight by the step's height keeps the eye in place when z is raised to the
        // floor further down. After a 16-unit step from full height, the recovery speed is set to
        // 4 units per tick.
        player.viewheight -= body.floorz - body.z;
        player.deltaviewheight = (VIEWHEIGHT - player.viewheight) >> 2;
    }

    body.z = addWrap(body.z, body.momz);

    // z has already moved by the old momz. From rest the fall speeds are -2, -3, -4 times GRAVITY
    // and so on.
    if (body.z > body.floorz) {
        body.momz = (body.momz == 0) ? -2 * GRAVITY : body.momz - GRAVITY;
    } else {
        // The landing speed must be read before momz is cleared. Landing at -16 * GRAVITY sets the
        // view sinking by 2 * GRAVITY per tick.
        if (body.momz < HARD_LANDING) {
            player.deltaviewheight = body.momz >> 3;
            S_StartSound(&body.x, sfx_oof);
        }

        if (body.momz < 0) {
            body.momz = 0;
        }

        body.z = body.floorz;
    }

    if ((int64_t) body.z + body.height > body.ceilingz) {
        if (body.momz > 0) {
            body.momz = 0;
        }

        body.z = P_HeightUnderCeiling(body);
    }

    advanceBodyState(body);
}

// A float input in [-1, 1] times a thrust; inputs outside are clamped
static Fixed scaleThrust(const Fixed thrust, const float input) noexcept {
    // Keys and axis are summed before they get here, so together they could reach 2.0; the clamp
    // allows one full thrust.
    return fixed16Mul(thrust, floatToFixed16(std::clamp(input, -1.0f, 1.0f)));
}

// The turn input as a 16.16 number; mouse motion may make it huge, so it is limited to what 16.16 holds
static Fixed turnInputToFixed(const float turn) noexcept {
    const float scaled = turn * 65536.0f;

    // Both tests are negated so that a NaN, for which comparisons are false, returns FRACMIN
    // instead of reaching the cast. Casting a float beyond the integer's range is undefined in
    // C++.
    if (!(scaled > -2147483520.0f))
        return FRACMIN;

    if (!(scaled < 2147483520.0f))
        return FRACMAX;

    return (Fixed) scaled;
}

static void P_BuildMove(player_t& player) noexcept {
    // The input is zeroed here, but the body still coasts on its momentum.
    if (player.isOptionsMenuActive() || ((player.AutomapFlags & AF_ACTIVE) && (player.AutomapFlags & AF_FREE_CAM))) {
        player.angleturn = 0;
        player.turnheld = 0;
        player.forwardmove = 0;
        player.sidemove = 0;
        return;
    }

    const bool bRunning = gbAlwaysRun || GameActions::areActive(GameActions::RUN);
    const uint32_t speed = bRunning ? 1 : 0;
    const float turnAxis = Axis::getValue(Axis::TURN_LEFT_RIGHT);
    const float moveAxis = Axis::getValue(Axis::MOVE_FORWARD_BACK);
    const float strafeAxis = Axis::getValue(Axis::STRAFE_LEFT_RIGHT);
    const bool bTurnLeft = GameActions::areActive(GameActions::TURN_LEFT);
    const bool bTurnRight = GameActions::areActive(GameActions::TURN_RIGHT);
    const bool bForward = GameActions::areActive(GameActions::MOVE_FORWARD);
    const bool bBackward = GameActions::areActive(GameActions::MOVE_BACKWARD);

    if (bTurnLeft || bTurnRight || (turnAxis != 0.0f)) {
        // The cap keeps the count within the 11 table entries. Mouse motion alone does not raise
        // it, so a pure mouse turn uses entry 0.
        player.turnheld = std::min(player.turnheld + 1, MAX_TURN_HELD);
    } else {
        player.turnheld = 0;
    }

    float strafe = strafeAxis;
    if (GameActions::areActive(GameActions::STRAFE_LEFT)) {
        strafe -= 1.0f;
    }
    if (GameActions::areActive(GameActions::STRAFE_RIGHT)) {
        strafe += 1.0f;
    }
    player.sidemove = scaleThrust(SIDE_MOVE[speed], strafe);

    // Positive turns are to the left
    float turn = -turnAxis - getMouseXMovement() * MOUSE_TURN_SCALE * Config::gMouseTurnSensitivity;
    if (bTurnLeft) {
        turn += 1.0f;
    }
    if (bTurnRight) {
        turn -= 1.0f;
    }

    const bool bTurnInPlace = bRunning && (!bForward) && (!bBackward) && (moveAxis == 0.0f) && (strafeAxis == 0.0f);
    const Fixed* const pTurnTable = bTurnInPlace ? FAST_ANGLE_TURN : ANGLE_TURN;
    // A full walking turn starts at 1.0 times 300 << 16, or 19660800 angle units, about 1.65
    // degrees. A right turn is negative; as an unsigned angle_t it wraps correctly when added to
    // the body's angle.
    player.angleturn = (angle_t) fixed16Mul(turnInputToFixed(turn), pTurnTable[player.turnheld]);

    float forward = -moveAxis;
    if (bForward) {
        forward += 1.0f;
    }
    if (bBackward) {
        forward -= 1.0f;
    }
    player.forwardmove = scaleThrust(FORWARD_MOVE[speed], forward);

    if (Config::gbAllowDebugCameraUpDownMovement) {
        if (GameActions::areActive(GameActions::DEBUG_MOVE_CAMERA_UP)) {
            gDebugCameraZOffset += 2.0f;
        }
        if (GameActions::areActive(GameActions::DEBUG_MOVE_CAMERA_DOWN)) {
            gDebugCameraZOffset -= 2.0f;
        }
    }
}

// Thrust along an angle: whole products of the move's upper bits and the sine, as on the console
static void thrust(mobj_t& body, const angle_t angle, const Fixed move) noexcept {
    // Dropping the move's low 8 bits leaves room for the product in 32 bits: 0xE000 becomes 224,
    // and with a cosine of 1.0, 224 * 65536 >> 8 gives 0xE000 again. The cast back to Fixed comes
    // before the last shift so that the sign survives.
    const uint32_t fineAngle = angle >> ANGLETOFINESHIFT;
    body.momx += (Fixed) ((uint32_t) (move >> 8) * (uint32_t) gFineCosine[fineAngle]) >> 8;
    body.momy += (Fixed) ((uint32_t) (move >> 8) * (uint32_t) gFineSine[fineAngle]) >> 8;
}

static void P_DeathThink(player_t& player) noexcept {
    mobj_t& body = *player.mo;
    MovePSprites(player);

    if (player.viewheight > DEAD_VIEWHEIGHT) {
        player.viewheight = std::max(player.viewheight - FRACUNIT, DEAD_VIEWHEIGHT);
    }

    gbOnGround = (body.floorz >= body.z);
    PlayerCalcHeight(player);

    if (player.attacker && (player.attacker != &body)) {
        const angle_t angle = PointToAngle(body.x, body.y, player.attacker->x, player.attacker->y);
        // The signed difference picks the shorter way round, even across angle 0. An attacker 12
        // degrees away is faced in three ticks: two turns of 5 degrees, then the remaining 2 at
        // once. While the body is still turning the red tint does not fade.
        const int32_t delta = (int32_t) (angle - body.angle);

        if ((delta >= -(int32_t) ANG5) && (delta < (int32_t) ANG5)) {
            body.angle = angle;

            if (player.damagecount) {
                player.damagecount -= 1;
            }
        } else {
            body.angle += (delta < 0) ? (0u - ANG5) : ANG5;
        }
    } else if (player.damagecount) {
        player.damagecount -= 1;
    }

    const bool bRespawnPressed = GameActions::areJustEnded(GameActions::USE) ||
        GameActions::areJustEnded(GameActions::ATTACK) || MenuActions::areJustEnded(MenuActions::OK);

    // Input is ignored until the view has sunk to its lowest point.
    if (bRespawnPressed && (player.viewheight <= DEAD_VIEWHEIGHT)) {
        player.playerstate = PST_REBORN;
    }
}

static bool isWeaponSelectable(const player_t& player, const weapontype_e weapon) noexcept {
    return player.weaponowned[weapon] && (weapon != player.readyweapon) && (weapon != player.pendingweapon);
}

static void changeWeapon(player_t& player) noexcept {
    int32_t direction = 0;

    if (GameActions::areJustEnded(GameActions::NEXT_WEAPON)) {
        direction += 1;
    }
    if (GameActions::areJustEnded(GameActions::PREV_WEAPON)) {
        direction -= 1;
    }

    const float axis = Axis::getValue(Axis::WEAPON_NEXT_PREV);
    const float threshold = Config::gInputAnalogToDigitalThreshold;

    // The axis overrides the buttons. It is read by value, so a stick held over steps on again
    // once pendingweapon is back at wp_nochange.
    if (axis <= -threshold) {
        direction = -1;
    } else if (axis >= threshold) {
        direction = 1;
    }

    if (direction != 0) {
        int32_t weapon = (int32_t) player.readyweapon;

        for (uint32_t i = 0; i < NUMWEAPONS; ++i) {
            // Adding NUMWEAPONS avoids a negative remainder: one back from wp_fist is (0 - 1 + 8)
            // % 8 = 7, the chainsaw. After 8 steps the search is back at the ready weapon.
            weapon = (weapon + direction + (int32_t) NUMWEAPONS) % (int32_t) NUMWEAPONS;

            if (player.weaponowned[weapon])
                break;
        }

        player.pendingweapon = player.weaponowned[weapon] ? (weapontype_e) weapon : player.readyweapon;
        return;
    }

    if (GameActions::areJustEnded(GameActions::WEAPON_1)) {
        // The preferred weapon is not selectable when already in hand, so repeated use of this
        // control alternates between the two if both are owned.
        const weapontype_e first = player.powers[pw_strength] ? wp_fist : wp_chainsaw;
        const weapontype_e second = (first == wp_fist) ? wp_chainsaw : wp_fist;

        if (isWeaponSelectable(player, first)) {
            player.pendingweapon = first;
            return;
        }

        if (isWeaponSelectable(player, second)) {
            player.pendingweapon = second;
            return;
        }
    }

    static constexpr struct {
        GameActionBits action;
        weapontype_e weapon;
    } NUMBER_KEYS[] = {
        { GameActions::WEAPON_2, wp_pistol },   { GameActions::WEAPON_3, wp_shotgun },
        { GameActions::WEAPON_4, wp_chaingun }, { GameActions::WEAPON_5, wp_missile },
        { GameActions::WEAPON_6, wp_plasma },   { GameActions::WEAPON_7, wp_bfg },
    };

    for (const auto& key : NUMBER_KEYS) {
        if (GameActions::areJustEnded(key.action) && isWeaponSelectable(player, key.weapon)) {
            player.pendingweapon = key.weapon;
            return;
        }
    }
}

static void countDownPowers(player_t& player) noexcept {
    uint32_t& strength = player.powers[pw_strength];

    // Strength counts up from 1 and stays at 255, so this countdown never ends it; 0 means the
    // player lacks it.
    if ((strength >= 1) && (strength <= 254)) {
        strength += 1;
    }

    for (const powertype_e power : { pw_invulnerability, pw_invisibility, pw_ironfeet }) {
        if (player.powers[power]) {
            player.powers[power] -= 1;

            if ((power == pw_invisibility) && (player.powers[power] == 0)) {
                player.mo->flags &= ~MF_SHADOW;
            }
        }
    }

    if (player.damagecount) {
        player.damagecount -= 1;
    }

    if (player.bonuscount) {
        player.bonuscount -= 1;
    }
}

void P_PlayerThink(player_t& player) noexcept {
    if (!player.mo)
        return;

    mobj_t& body = *player.mo;
    movePlayerBody(player);
    P_BuildMove(player);

    // Standing still: the running frames stop
    if ((body.momx == 0) && (body.momy == 0) && (player.forwardmove == 0) && (player.sidemove == 0)) {
        // Other states run their course; the range test resets the four running frames alone.
        const statenum_t state = getStateNum(*body.state);

        if ((state >= S_PLAY_RUN1) && (state <= S_PLAY_RUN4)) {
            setBodyState(body, S_PLAY);
        }
    }

    if (GameActions::areJustEnded(GameActions::TOGGLE_ALWAYS_RUN)) {
        gbAlwaysRun = !gbAlwaysRun;
    }

    // The chainsaw pulls the player forward
    if (body.flags & MF_JUSTATTACKED) {
        // This replaces the input just built, so it must follow P_BuildMove. Clearing the flag
        // limits the pull to one tick.
        player.angleturn = 0;
        player.forwardmove = 0xC800;
        player.sidemove = 0;
        body.flags &= ~MF_JUSTATTACKED;
    }

    // Tested after movePlayerBody, so a corpse still slides, falls and runs its states.
    if (player.playerstate == PST_DEAD) {
        P_DeathThink(player);
        return;
    }

    // Frozen for a moment after a teleport
    if (body.reactiontime) {
        body.reactiontime -= 1;
    } else {
        // The turn comes first, so the thrust follows the new angle. In the air no thrust is added
        // and the momentum cannot be steered.
        body.angle += player.angleturn;
        gbOnGround = (body.floorz >= body.z);

        if (gbOnGround) {
            thrust(body, body.angle, player.forwardmove);
            thrust(body, body.angle - ANG90, player.sidemove);
        }

        if (((player.forwardmove != 0) || (player.sidemove != 0)) && (body.state == &gStates[S_PLAY])) {
            setBodyState(body, S_PLAY_RUN1);
        }
    }

    PlayerCalcHeight(player);

    // The view is still computed with the menu open, but sector effects, weapons and power
    // countdowns wait.
    if (player.isOptionsMenuActive())
        return;

    if (body.subsector->sector->special) {
        PlayerInSpecialSector(player, *body.subsector->sector);
    }

    if (player.pendingweapon == wp_nochange) {
        changeWeapon(player);
    }

    if (GameActions::areJustEnded(GameActions::USE)) {
        P_UseLines(player);
    }

    if (GameActions::areActive(GameActions::ATTACK)) {
        player.attackdown += 1;

        if (player.attackdown > MOWDOWN_TICKS) {
            gStBar.specialFace = f_mowdown;
        }
    } else {
        player.attackdown = 0;
    }

    MovePSprites(player);

    if (player.isOptionsMenuActive())
        return;

    countDownPowers(player);
}

void PlayerCalcHeight(player_t& player) noexcept {
    const mobj_t& mo = *player.mo;
    const Fixed speedSquared = fixed16Mul(mo.momx, mo.momx) + fixed16Mul(mo.momy, mo.momy);
    // The limit is where the product reaches the cap: 2446754 * 28086 / 65536 is 1048576, or
    // MAXBOB. At 4 units per tick the bob is about 6.86 units.
    player.bob = (speedSquared > 2446754) ? MAXBOB : fixed16Mul(speedSquared, 28086);
    Fixed bobOffset = 0;

    if (gbOnGround) {
        // The swing is at most 8 units each way. The mask keeps the index below 8192; at 204 per
        // tick it comes round about every 40 ticks.
        bobOffset = fixed16Mul(player.bob / 2, gFineSine[(gTotalGameTicks * 204) & 0x1FFC]);

        if (player.playerstate == PST_LIVE) {
            player.viewheight += player.deltaviewheight;

            if (player.viewheight > VIEWHEIGHT) {
                player.viewheight = VIEWHEIGHT;
                player.deltaviewheight = 0;
            }

            if (player.viewheight < VIEWHEIGHT / 2) {
                player.viewheight = VIEWHEIGHT / 2;

                if (player.deltaviewheight <= 0) {
                    player.deltaviewheight = 1;
                }
            }

            // The recovery speed grows by half a unit per tick. Since 0 means the recovery is
            // over, a negative speed that climbs to exactly 0 is set to 1; otherwise the view
            // would stay low.
            if (player.deltaviewheight != 0) {
                player.deltaviewheight += FRACUNIT / 2;

                if (player.deltaviewheight == 0) {
                    player.deltaviewheight = 1;
                }
            }
        }
    }

    player.viewz = std::min(mo.z + player.viewheight + bobOffset, mo.ceilingz - HEAD_ROOM);
}
