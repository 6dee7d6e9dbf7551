// SPDX-License-Identifier: GPL-2.0-or-later
#include "World/Game.h"

#include "Base/FatalErrors.h"
#include "Base/Random.h"
#include "World/Setup.h"
#include "Things/Info.h"
#include "Things/MapObj.h"
#include "Things/PlayerMove.h"
#include "Things/States.h"

#include <cstring>

// Keeps the state of the running game and moves it from one level to the next. G_InitNew picks the
// map and skill and marks the player for rebirth, then G_DoLoadLevel builds the level from
// gGameMap. Exits and death change nothing at once: they only post a value in gGameAction for
// other code to act on. The player is either stripped between levels or rebuilt whole after a
// death or a new start.
skill_e gStartSkill = sk_medium;
uint32_t gStartMap = 1;
uint32_t gMaxLevel = 1;
uint32_t gGameMap = 1;
uint32_t gNextMap = 1;
skill_e gGameSkill = sk_medium;
gameaction_e gGameAction;
player_t gPlayer;
bool gbGamePaused;
bool gbQuitToMainRequested;
bool gbIsPlayingMap;
uint32_t gTotalGameTicks;
bool gbTick1;
bool gbTick2;
bool gbTick4;

// Normal ammunition limits per ammotype_e; a backpack doubles them
static constexpr uint32_t MAX_AMMO[NUMAMMO] = { 200, 50, 300, 50 };

void G_InitNew(const skill_e skill, const uint32_t map) noexcept {
    if (!isValidMapNum(map)) {
        FatalErrors::
            errorWithFormat("ERROR: Cannot start a game on map %u: the maps are numbered 1 to %u!", map, NUM_MAPS);
    }

    Random::init();
    gGameMap = map;
    gGameSkill = skill;
    gPlayer.playerstate = PST_REBORN;
    // Drops the pointer to a thing of an earlier level; G_PlayerFinishLevel tests for this null.
    gPlayer.mo = nullptr;

    const bool bNightmare = (skill == sk_nightmare);

    // The tables are global and outlive a game, so the normal values are written back too.
    // Otherwise a game started after a nightmare one would keep the fast values.
    for (const statenum_t state : { S_SARG_ATK1, S_SARG_ATK2, S_SARG_ATK3 }) {
        gStates[state].Time = bNightmare ? 8 : 16;
    }

    gMObjInfo[MT_SERGEANT].Speed = bNightmare ? 15 : 8;
    gMObjInfo[MT_SHADOWS].Speed = bNightmare ? 15 : 8;
    gMObjInfo[MT_BRUISERSHOT].Speed = bNightmare ? 40 : 30;
    gMObjInfo[MT_HEADSHOT].Speed = bNightmare ? 40 : 20;
    gMObjInfo[MT_TROOPSHOT].Speed = bNightmare ? 40 : 20;
}

void G_DoLoadLevel() noexcept {
    if (gPlayer.playerstate == PST_DEAD) {
        gPlayer.playerstate = PST_REBORN;
    }

    SetupLevel(gGameMap);
    // Cleared after the setup, so an action posted before or during it does not end the new level.
    gGameAction = ga_nothing;
}

void G_PlayerFinishLevel() noexcept {
    std::memset(gPlayer.powers, 0, sizeof(gPlayer.powers));
    std::memset(gPlayer.cards, 0, sizeof(gPlayer.cards));
    gPlayer.extralight = 0;
    gPlayer.fixedcolormap = 0;
    gPlayer.damagecount = 0;
    gPlayer.bonuscount = 0;

    if (gPlayer.mo) {
        gPlayer.mo->flags &= ~MF_SHADOW;
    }
}

void G_PlayerReborn() noexcept {
    // Wipes every field, so the start values must be set after it.
    gPlayer = player_t{};
    gPlayer.health = MAXHEALTH;
    gPlayer.readyweapon = wp_pistol;
    gPlayer.pendingweapon = wp_pistol;
    gPlayer.weaponowned[wp_fist] = true;
    gPlayer.weaponowned[wp_pistol] = true;
    gPlayer.ammo[am_clip] = 50;
    std::memcpy(gPlayer.maxammo, MAX_AMMO, sizeof(MAX_AMMO));
}

void G_DoReborn() noexcept {
    gGameAction = ga_died;
}

void G_ExitLevel() noexcept {
    gGameAction = ga_completed;
}

void G_SecretExitLevel() noexcept {
    gGameAction = ga_secretexit;
}

uint32_t G_GetMapAfter(const uint32_t gameMap) noexcept {
    if (gameMap == LAST_MAP)
        return LAST_MAP;

    // Tested before the general step, since 24 + 1 gives 25, which G_InitNew rejects.
    if (gameMap == SECRET_MAP)
        return MAP_AFTER_SECRET;

    return gameMap + 1;
}
