// SPDX-License-Identifier: GPL-2.0-or-later
#include "World/LineSpecials.h"

#include "World/Ceiling.h"
#include "World/Doors.h"
#include "World/Floor.h"
#include "World/Lights.h"
#include "Map/MapData.h"
#include "World/Plats.h"
#include "World/Switch.h"
#include "World/Teleport.h"
#include "World/Game.h"
#include "Things/MapObj.h"

// The specials of walk-over lines. Returns false for a number that is no walk-over special.
// bOnce tells whether the line is used up by the crossing.
static bool doWalkOverAction(line_t& line, mobj_t& thing, const uint32_t special, bool& bOnce) noexcept {
    // Holds for each case of the first switch except 39, which sets its own value.
    bOnce = true;

    switch (special) {
        // Once
        case 2:
            // The results of walk-over actions are ignored: the line is used up even if no door,
            // floor or plat started. Switches differ, as they stay usable until their action
            // starts something.
            EV_DoDoor(line, vldoor_e::open);
            return true;
        case 3:
            EV_DoDoor(line, vldoor_e::close);
            return true;
        case 4:
            EV_DoDoor(line, vldoor_e::normaldoor);
            return true;
        case 5:
            // The same floor type is reached from five numbers that differ only in the trigger: 5
            // and 91 by walking, 101 and 64 by a switch, 24 by a shot. A change to raiseFloor
            // affects them all.
            EV_DoFloor(line, raiseFloor);
            return true;
        case 6:
            EV_DoCeiling(line, fastCrushAndRaise);
            return true;
        case 8:
            EV_BuildStairs(line);
            return true;
        case 10:
            EV_DoPlat(line, downWaitUpStay, 0);
            return true;
        case 12:
            // Here 0 is not darkness but a request for the brightest neighbour's light: neighbours
            // at 128 and 192 give 192. The 255 and 35 used by other cases are set as they are.
            EV_LightTurnOn(line, 0);
            return true;
        case 13:
            EV_LightTurnOn(line, 255);
            return true;
        case 16:
            EV_DoDoor(line, vldoor_e::close30ThenOpen);
            return true;
        case 17:
            EV_StartLightStrobing(line);
            return true;
        case 19:
            EV_DoFloor(line, lowerFloor);
            return true;
        case 22:
            EV_DoPlat(line, raiseToNearestAndChange, 0);
            return true;
        case 25:
            EV_DoCeiling(line, crushAndRaise);
            return true;
        case 30:
            EV_DoFloor(line, raiseToTexture);
            return true;
        case 35:
            EV_LightTurnOn(line, 35);
            return true;
        case 36:
            EV_DoFloor(line, turboLower);
            return true;
        case 37:
            EV_DoFloor(line, lowerAndChange);
            return true;
        case 38:
            EV_DoFloor(line, lowerFloorToLowest);
            return true;
        case 40:
            EV_DoCeiling(line, raiseToHighest);
            EV_DoFloor(line, lowerFloorToLowest);
            return true;
        case 44:
            EV_DoCeiling(line, lowerAndCrush);
            return true;
        case 52:
            // Only posts the exit in gGameAction, so the call returns and the rest of the crossing
            // is still carried out, including the clearing of the special.
            G_ExitLevel();
            return true;
        case 53:
            EV_DoPlat(line, perpetualRaise, 0);
            return true;
        case 54:
            EV_StopPlat(line);
            return true;
        case 56:
            EV_DoFloor(line, raiseFloorCrush);
            return true;
        case 57:
            EV_CeilingCrushStop(line);
            return true;
        case 58:
            EV_DoFloor(line, raiseFloor24);
            return true;
        case 59:
            EV_DoFloor(line, raiseFloor24AndChange);
            return true;
        case 104:
            EV_TurnTagLightsOff(line);
            return true;

        // A one-shot teleport is used up by a crossing from the front, even one that cannot teleport (no
        // destination, a blocked arrival)
        case 39:
            // Asked before EV_Teleport, because that call can move the thing away from the line it
            // crossed. From the back the answer is false, so the line keeps its special for a
            // later crossing.
            bOnce = EV_TeleportCrossedFromFront(line, thing);
            EV_Teleport(line, thing);
            return true;

        default:
            break;
    }

    // Reached only when no one-shot case matched. From here on the line keeps its special, so 86
    // opens its door at each crossing while 2, with the same action, does so once. A new number
    // must go in the switch that fits its lifetime.
    bOnce = false;

    switch (special) {
        // Repeatable
        case 72:
            EV_DoCeiling(line, lowerAndCrush);
            return true;
        case 73:
            EV_DoCeiling(line, crushAndRaise);
            return true;
        case 74:
            EV_CeilingCrushStop(line);
            return true;
        case 75:
            EV_DoDoor(line, vldoor_e::close);
            return true;
        case 76:
            EV_DoDoor(line, vldoor_e::close30ThenOpen);
            return true;
        case 77:
            EV_DoCeiling(line, fastCrushAndRaise);
            return true;
        case 79:
            EV_LightTurnOn(line, 35);
            return true;
        case 80:
            EV_LightTurnOn(line, 0);
            return true;
        case 81:
            EV_LightTurnOn(line, 255);
            return true;
        case 82:
            EV_DoFloor(line, lowerFloorToLowest);
            return true;
        case 83:
            EV_DoFloor(line, lowerFloor);
            return true;
        case 84:
            EV_DoFloor(line, lowerAndChange);
            return true;
        case 86:
            EV_DoDoor(line, vldoor_e::open);
            return true;
        case 87:
            EV_DoPlat(line, perpetualRaise, 0);
            return true;
        case 88:
            EV_DoPlat(line, downWaitUpStay, 0);
            return true;
        case 89:
            EV_StopPlat(line);
            return true;
        case 90:
            EV_DoDoor(line, vldoor_e::normaldoor);
            return true;
        case 91:
            EV_DoFloor(line, raiseFloor);
            return true;
        case 92:
            EV_DoFloor(line, raiseFloor24);
            return true;
        case 93:
            EV_DoFloor(line, raiseFloor24AndChange);
            return true;
        case 94:
            EV_DoFloor(line, raiseFloorCrush);
            return true;
        case 95:
            EV_DoPlat(line, raiseToNearestAndChange, 0);
            return true;
        case 96:
            EV_DoFloor(line, raiseToTexture);
            return true;
        case 97:
            // Unlike 39, this does not ask for the side crossed, since there is no special to use
            // up.
            EV_Teleport(line, thing);
            return true;
        case 98:
            EV_DoFloor(line, turboLower);
            return true;
        default:
            return false;
    }
}

// Does not check what kind of thing crossed, so the caller decides who may trigger walk-over
// lines.
void P_CrossSpecialLine(line_t& line, mobj_t& thing) noexcept {
    bool bOnce = false;

    // The special is cleared after the action, so the functions called still find the number in
    // the line. With special 2 the door is started, bOnce is true and the line becomes 0; the next
    // crossing matches no case and does nothing.
    if (doWalkOverAction(line, thing, line.special, bOnce) && bOnce) {
        line.special = 0;
    }
}

// What a switch or button does when used
enum class SwitchUse {
    none,      // Not a switch special
    once,      // S1: flips and loses its special if the action started something
    repeat,    // SR: flips and flips back if the action started something
    exit       // S1 exits: always flip
};

// Runs the action of a switch and reports two things: the return value says how the switch
// behaves, and bStarted whether anything began to move. It leaves the texture alone;
// P_UseSpecialLine combines both answers to decide on the flip.
static SwitchUse doSwitchAction(line_t& line, const uint32_t special, bool& bStarted) noexcept {
    // Stays false for exits and for numbers that are no switch, where the caller does not look at
    // it.
    bStarted = false;

    switch (special) {
        case 7:
            // If no staircase starts, the result is false and the switch is left as it was, so it
            // can be tried again.
            bStarted = EV_BuildStairs(line);
            return SwitchUse::once;
        case 9:
            bStarted = EV_DoDonut(line);
            return SwitchUse::once;
        case 11:
            G_ExitLevel();
            return SwitchUse::exit;
        case 14:
            // The last argument is all that tells 14 from 15, and likewise 67 from 66: 32 against
            // 24.
            bStarted = EV_DoPlat(line, raiseAndChange, 32);
            return SwitchUse::once;
        case 15:
            bStarted = EV_DoPlat(line, raiseAndChange, 24);
            return SwitchUse::once;
        case 18:
            bStarted = EV_DoFloor(line, raiseFloorToNearest);
            return SwitchUse::once;
        case 20:
            bStarted = EV_DoPlat(line, raiseToNearestAndChange, 0);
            return SwitchUse::once;
        case 21:
            bStarted = EV_DoPlat(line, downWaitUpStay, 0);
            return SwitchUse::once;
        case 23:
            bStarted = EV_DoFloor(line, lowerFloorToLowest);
            return SwitchUse::once;
        case 29:
            bStarted = EV_DoDoor(line, vldoor_e::normaldoor);
            return SwitchUse::once;
        case 41:
            bStarted = EV_DoCeiling(line, lowerToFloor);
            return SwitchUse::once;
        case 49:
            bStarted = EV_DoCeiling(line, lowerAndCrush);
            return SwitchUse::once;
        case 50:
            bStarted = EV_DoDoor(line, vldoor_e::close);
            return SwitchUse::once;
        case 51:
            // Posts a different action from 11, ga_secretexit instead of ga_completed. Both exits
            // share the same switch handling.
            G_SecretExitLevel();
            return SwitchUse::exit;
        case 55:
            bStarted = EV_DoFloor(line, raiseFloorCrush);
            return SwitchUse::once;
        case 71:
            bStarted = EV_DoFloor(line, turboLower);
            return SwitchUse::once;
        case 101:
            bStarted = EV_DoFloor(line, raiseFloor);
            return SwitchUse::once;
        case 102:
            bStarted = EV_DoFloor(line, lowerFloor);
            return SwitchUse::once;
        case 103:
            bStarted = EV_DoDoor(line, vldoor_e::open);
            return SwitchUse::once;

        case 42:
            // The cases from here to the end of the switch are buttons. Each repeats an action
            // that a one-shot case above also has, such as 42 and 50, which both close a door.
            bStarted = EV_DoDoor(line, vldoor_e::close);
            return SwitchUse::repeat;
        case 43:
            bStarted = EV_DoCeiling(line, lowerToFloor);
            return SwitchUse::repeat;
        case 45:
            bStarted = EV_DoFloor(line, lowerFloor);
            return SwitchUse::repeat;
        case 60:
            bStarted = EV_DoFloor(line, lowerFloorToLowest);
            return SwitchUse::repeat;
        case 61:
            bStarted = EV_DoDoor(line, vldoor_e::open);
            return SwitchUse::repeat;
        case 62:
            // Passes 1 where the one-shot case 21 passes 0, so the two calls are not identical.
            bStarted = EV_DoPlat(line, downWaitUpStay, 1);
            return SwitchUse::repeat;
        case 63:
            bStarted = EV_DoDoor(line, vldoor_e::normaldoor);
            return SwitchUse::repeat;
        case 64:
            bStarted = EV_DoFloor(line, raiseFloor);
            return SwitchUse::repeat;
        case 65:
            bStarted = EV_DoFloor(line, raiseFloorCrush);
            return SwitchUse::repeat;
        case 66:
            bStarted = EV_DoPlat(line, raiseAndChange, 24);
            return SwitchUse::repeat;
        case 67:
            bStarted = EV_DoPlat(line, raiseAndChange, 32);
            return SwitchUse::repeat;
        case 68:
            bStarted = EV_DoPlat(line, raiseToNearestAndChange, 0);
            return SwitchUse::repeat;
        case 69:
            bStarted = EV_DoFloor(line, raiseFloorToNearest);
            return SwitchUse::repeat;
        case 70:
            bStarted = EV_DoFloor(line, turboLower);
            return SwitchUse::repeat;

        default:
            // Also the answer for numbers that belong to other triggers: using a walk-over line
            // such as 2 starts nothing here.
            return SwitchUse::none;
    }
}

// Picks out the doors worked by using the line itself. The numbers only route the line to
// EV_VerticalDoor, which is given the line and the user rather than a door kind. None of them
// appears in doSwitchAction, so a number added here must not be a switch as well.
static bool isManualDoorSpecial(const uint32_t special) noexcept {
    switch (special) {
        case 1:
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

// The special a monster may use: the plain door, unless the line is marked secret
static constexpr uint32_t MONSTER_DOOR_SPECIAL = 1;

// Filters monsters first, then tries manual doors, and only then switches. The result tells
// whether the thing was allowed to use the line, not whether anything moved.
bool P_UseSpecialLine(mobj_t& thing, line_t& line) noexcept {
    if (!thing.player) {
        // A monster gets past this with special 1 on a line without ML_SECRET, and is refused at
        // 31 or at any switch. As 1 is a manual door, monsters never reach the switch code below.
        if ((line.special != MONSTER_DOOR_SPECIAL) || (line.flags & ML_SECRET))
            return false;
    }

    if (isManualDoorSpecial(line.special)) {
        // Returns before the switch code, so no switch texture is changed for a door used
        // directly.
        EV_VerticalDoor(line, thing);
        return true;
    }

    bool bStarted = false;

    switch (doSwitchAction(line, line.special, bStarted)) {
        case SwitchUse::exit:
            // Needs no bStarted, because an exit only posts an action and has no mover to report.
            // The false marks a one-shot switch.
            P_ChangeSwitchTexture(line, false);
            break;
        case SwitchUse::once:
            // A press that started nothing leaves the texture and the special alone. Nothing in
            // this function clears line.special, so for one-shot switches that is left to the call
            // with false.
            if (bStarted) {
                P_ChangeSwitchTexture(line, false);
            }
            break;
        case SwitchUse::repeat:
            if (bStarted) {
                // The true marks a button that flips back. If its sectors are still busy and
                // nothing starts, the button does not react.
                P_ChangeSwitchTexture(line, true);
            }
            break;
        case SwitchUse::none:
            break;
    }

    // Also returned for a number that is no switch and for an action that started nothing.
    return true;
}

void P_ShootSpecialLine(mobj_t& thing, line_t& line) noexcept {
    const bool bPlayer = (thing.player != nullptr);

    switch (line.special) {
        case 24:
            // The player test comes first, so a monster's shot does not even start the floor. For
            // a player the switch flips only if a floor started, and a shot that started none can
            // be repeated.
            if (bPlayer && EV_DoFloor(line, raiseFloor)) {
                P_ChangeSwitchTexture(line, false);
            }
            break;
        case 46:
            // Open to shots from monsters too, with no player test. The result is ignored, so the
            // texture change is asked for at each hit, even if the door did not start.
            EV_DoDoor(line, vldoor_e::open);
            P_ChangeSwitchTexture(line, true);
            break;
        case 47:
            if (bPlayer && EV_DoPlat(line, raiseToNearestAndChange, 0)) {
                P_ChangeSwitchTexture(line, false);
            }
            break;
        // Shots at lines with other specials, such as doors and used switches, have no effect
        // here.
        default:
            break;
    }
}
