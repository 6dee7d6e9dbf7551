// SPDX-License-Identifier: GPL-2.0-or-later
#include "Things/Info.h"

#include "Things/MapObj.h"
#include "Things/States.h"
#include "Audio/Sound.h"

// Defines the starting properties of every kind of map object, one row per type, as plain data
// that drives shared code. A row is found by position alone, so its order must match the type
// enum; the MT_ remarks are not checked, and a row left out at the end would be zero-filled
// without an error. Each row gives seven state pointers, sizes in fixed point, numeric settings,
// flags and sounds, with NULL_STATE, NOT_PLACED or sfx_None where nothing applies. Rows may share
// states: MT_SHADOWS uses the S_SARG_ ones and differs from MT_SERGEANT only in its number, 58
// against 3002, and MF_SHADOW.
mobjinfo_t gMObjInfo[NUMMOBJTYPES] = {
    {   // MT_PLAYER
        &gStates[S_PLAY], &gStates[S_PLAY_RUN1], &gStates[S_PLAY_PAIN], NULL_STATE,
        &gStates[S_PLAY_ATK1], &gStates[S_PLAY_DIE1], &gStates[S_PLAY_XDIE1],
        16 * FRACUNIT, 56 * FRACUNIT, NOT_PLACED, 100, 255, 100,
        MF_SOLID | MF_SHOOTABLE | MF_DROPOFF | MF_PICKUP | MF_NOTDMATCH,
        0, 0, 0, sfx_None, sfx_None, sfx_plpain, sfx_pldeth, sfx_None
    },
    {   // MT_POSSESSED
        &gStates[S_POSS_STND], &gStates[S_POSS_RUN1], &gStates[S_POSS_PAIN], NULL_STATE,
        &gStates[S_POSS_ATK1], &gStates[S_POSS_DIE1], &gStates[S_POSS_XDIE1],
        20 * FRACUNIT, 56 * FRACUNIT, 3004, 20, 200, 100,
        MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL,
        8, 8, 0, sfx_posit1, sfx_pistol, sfx_popain, sfx_podth1, sfx_posact
    },
    {   // MT_SHOTGUY
        &gStates[S_SPOS_STND], &gStates[S_SPOS_RUN1], &gStates[S_SPOS_PAIN], NULL_STATE,
        &gStates[S_SPOS_ATK1], &gStates[S_SPOS_DIE1], &gStates[S_SPOS_XDIE1],
        20 * FRACUNIT, 56 * FRACUNIT, 9, 30, 170, 100,
        MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL,
        8, 8, 0, sfx_posit2, sfx_None, sfx_popain, sfx_podth2, sfx_posact
    },
    {   // MT_TROOP
        &gStates[S_TROO_STND], &gStates[S_TROO_RUN1], &gStates[S_TROO_PAIN], &gStates[S_TROO_ATK1],
        &gStates[S_TROO_ATK1], &gStates[S_TROO_DIE1], &gStates[S_TROO_XDIE1],
        20 * FRACUNIT, 56 * FRACUNIT, 3001, 60, 200, 100,
        MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL,
        8, 8, 0, sfx_bgsit1, sfx_None, sfx_popain, sfx_bgdth1, sfx_bgact
    },
    {   // MT_SERGEANT
        &gStates[S_SARG_STND], &gStates[S_SARG_RUN1], &gStates[S_SARG_PAIN], &gStates[S_SARG_ATK1],
        NULL_STATE, &gStates[S_SARG_DIE1], NULL_STATE,
        30 * FRACUNIT, 56 * FRACUNIT, 3002, 150, 180, 400,
        MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL,
        8, 8, 0, sfx_sgtsit, sfx_sgtatk, sfx_dmpain, sfx_sgtdth, sfx_dmact
    },
    {   // MT_SHADOWS
        &gStates[S_SARG_STND], &gStates[S_SARG_RUN1], &gStates[S_SARG_PAIN], &gStates[S_SARG_ATK1],
        NULL_STATE, &gStates[S_SARG_DIE1], NULL_STATE,
        30 * FRACUNIT, 56 * FRACUNIT, 58, 150, 180, 400,
        MF_SOLID | MF_SHOOTABLE | MF_SHADOW | MF_COUNTKILL,
        8, 8, 0, sfx_sgtsit, sfx_sgtatk, sfx_dmpain, sfx_sgtdth, sfx_dmact
    },
    {   // MT_HEAD
        &gStates[S_HEAD_STND], &gStates[S_HEAD_RUN1], &gStates[S_HEAD_PAIN], NULL_STATE,
        &gStates[S_HEAD_ATK1], &gStates[S_HEAD_DIE1], NULL_STATE,
        31 * FRACUNIT, 56 * FRACUNIT, 3005, 400, 128, 400,
        MF_SOLID | MF_SHOOTABLE | MF_NOGRAVITY | MF_FLOAT | MF_COUNTKILL,
        4, 8, 0, sfx_cacsit, sfx_None, sfx_dmpain, sfx_cacdth, sfx_dmact
    },
    {   // MT_BRUISER
        &gStates[S_BOSS_STND], &gStates[S_BOSS_RUN1], &gStates[S_BOSS_PAIN], &gStates[S_BOSS_ATK1],
        &gStates[S_BOSS_ATK1], &gStates[S_BOSS_DIE1], NULL_STATE,
        24 * FRACUNIT, 64 * FRACUNIT, 3003, 1000, 50, 1000,
        MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL,
        8, 8, 0, sfx_brssit, sfx_None, sfx_dmpain, sfx_brsdth, sfx_dmact
    },
    {   // MT_SKULL
        &gStates[S_SKULL_STND], &gStates[S_SKULL_RUN1], &gStates[S_SKULL_PAIN], NULL_STATE,
        &gStates[S_SKULL_ATK1], &gStates[S_SKULL_DIE1], NULL_STATE,
        16 * FRACUNIT, 56 * FRACUNIT, 3006, 60, 256, 50,
        MF_SOLID | MF_SHOOTABLE | MF_NOGRAVITY | MF_FLOAT | MF_COUNTKILL,
        8, 8, 3, sfx_None, sfx_sklatk, sfx_dmpain, sfx_firxpl, sfx_dmact
    },
    {   // MT_BARREL
        &gStates[S_BAR1], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, &gStates[S_BEXP], NULL_STATE,
        10 * FRACUNIT, 42 * FRACUNIT, 2035, 10, 0, 100,
        MF_SOLID | MF_SHOOTABLE | MF_NOBLOOD,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_barexp, sfx_None
    },
    {   // MT_TROOPSHOT
        &gStates[S_TBALL1], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, &gStates[S_TBALLX1], NULL_STATE,
        6 * FRACUNIT, 8 * FRACUNIT, NOT_PLACED, 1000, 0, 100,
        MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE,
        20, 8, 3, sfx_firsht, sfx_None, sfx_None, sfx_firxpl, sfx_None
    },
    {   // MT_HEADSHOT
        &gStates[S_RBALL1], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, &gStates[S_RBALLX1], NULL_STATE,
        6 * FRACUNIT, 8 * FRACUNIT, NOT_PLACED, 1000, 0, 100,
        MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE,
        20, 8, 5, sfx_firsht, sfx_None, sfx_None, sfx_firxpl, sfx_None
    },
    {   // MT_BRUISERSHOT
        &gStates[S_BRBALL1], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, &gStates[S_BRBALLX1], NULL_STATE,
        6 * FRACUNIT, 8 * FRACUNIT, NOT_PLACED, 1000, 0, 100,
        MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE,
        30, 8, 8, sfx_firsht, sfx_None, sfx_None, sfx_firxpl, sfx_None
    },
    {   // MT_ROCKET
        &gStates[S_ROCKET], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, &gStates[S_EXPLODE1], NULL_STATE,
        11 * FRACUNIT, 8 * FRACUNIT, NOT_PLACED, 1000, 0, 100,
        MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE,
        40, 8, 20, sfx_rlaunc, sfx_None, sfx_None, sfx_barexp, sfx_None
    },
    {   // MT_PLASMA
        &gStates[S_PLASBALL], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, &gStates[S_PLASEXP], NULL_STATE,
        13 * FRACUNIT, 8 * FRACUNIT, NOT_PLACED, 1000, 0, 100,
        MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE,
        42, 8, 5, sfx_plasma, sfx_None, sfx_None, sfx_firxpl, sfx_None
    },
    {   // MT_BFG
        &gStates[S_BFGSHOT], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, &gStates[S_BFGLAND], NULL_STATE,
        13 * FRACUNIT, 8 * FRACUNIT, NOT_PLACED, 1000, 0, 100,
        MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE,
        30, 8, 100, sfx_None, sfx_None, sfx_None, sfx_rxplod, sfx_None
    },
    {   // MT_PUFF
        &gStates[S_PUFF1], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, NOT_PLACED, 1000, 0, 100,
        MF_NOBLOCKMAP | MF_NOGRAVITY,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_BLOOD
        &gStates[S_BLOOD1], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, NOT_PLACED, 1000, 0, 100,
        MF_NOBLOCKMAP,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_TFOG
        &gStates[S_TFOG], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, NOT_PLACED, 1000, 0, 100,
        MF_NOBLOCKMAP | MF_NOGRAVITY,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_IFOG
        &gStates[S_IFOG], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, NOT_PLACED, 1000, 0, 100,
        MF_NOBLOCKMAP | MF_NOGRAVITY,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_TELEPORTMAN
        NULL_STATE, NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 14, 1000, 0, 100,
        MF_NOSECTOR | MF_NOBLOCKMAP,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_EXTRABFG
        &gStates[S_BFGEXP], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, NOT_PLACED, 1000, 0, 100,
        MF_NOBLOCKMAP | MF_NOGRAVITY,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC0
        &gStates[S_ARM1], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2018, 1000, 0, 100,
        MF_SPECIAL,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC1
        &gStates[S_ARM2], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2019, 1000, 0, 100,
        MF_SPECIAL,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC2
        &gStates[S_BON1], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2014, 1000, 0, 100,
        MF_SPECIAL | MF_COUNTITEM,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC3
        &gStates[S_BON2], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2015, 1000, 0, 100,
        MF_SPECIAL | MF_COUNTITEM,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC4
        &gStates[S_BKEY], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 5, 1000, 0, 100,
        MF_SPECIAL | MF_NOTDMATCH,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC5
        &gStates[S_RKEY], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 13, 1000, 0, 100,
        MF_SPECIAL | MF_NOTDMATCH,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC6
        &gStates[S_YKEY], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 6, 1000, 0, 100,
        MF_SPECIAL | MF_NOTDMATCH,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC7
        &gStates[S_YSKULL], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 39, 1000, 0, 100,
        MF_SPECIAL | MF_NOTDMATCH,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC8
        &gStates[S_RSKULL], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 38, 1000, 0, 100,
        MF_SPECIAL | MF_NOTDMATCH,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC9
        &gStates[S_BSKULL], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 40, 1000, 0, 100,
        MF_SPECIAL | MF_NOTDMATCH,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC10
        &gStates[S_STIM], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2011, 1000, 0, 100,
        MF_SPECIAL,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC11
        &gStates[S_MEDI], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2012, 1000, 0, 100,
        MF_SPECIAL,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC12
        &gStates[S_SOUL], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2013, 1000, 0, 100,
        MF_SPECIAL | MF_COUNTITEM,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_INVULNERABILITY
        &gStates[S_PINV], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2022, 1000, 0, 100,
        MF_SPECIAL | MF_COUNTITEM,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC13
        &gStates[S_PSTR], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2023, 1000, 0, 100,
        MF_SPECIAL | MF_COUNTITEM,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_INVISIBILITY
        &gStates[S_PINS], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2024, 1000, 0, 100,
        MF_SPECIAL | MF_COUNTITEM,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC14
        &gStates[S_SUIT], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2025, 1000, 0, 100,
        MF_SPECIAL,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC15
        &gStates[S_PMAP], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2026, 1000, 0, 100,
        MF_SPECIAL | MF_COUNTITEM,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC16
        &gStates[S_PVIS], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2045, 1000, 0, 100,
        MF_SPECIAL | MF_COUNTITEM,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_CLIP
        &gStates[S_CLIP], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2007, 10, 0, 100,
        MF_SPECIAL,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC17
        &gStates[S_AMMO], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2048, 1000, 0, 100,
        MF_SPECIAL,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC18
        &gStates[S_ROCK], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2010, 1000, 0, 100,
        MF_SPECIAL,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC19
        &gStates[S_BROK], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2046, 1000, 0, 100,
        MF_SPECIAL,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC20
        &gStates[S_CELL], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2047, 1000, 0, 100,
        MF_SPECIAL,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC21
        &gStates[S_CELP], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 17, 1000, 0, 100,
        MF_SPECIAL,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC22
        &gStates[S_SHEL], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2008, 1000, 0, 100,
        MF_SPECIAL,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC23
        &gStates[S_SBOX], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2049, 1000, 0, 100,
        MF_SPECIAL,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC24
        &gStates[S_BPAK], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 8, 1000, 0, 100,
        MF_SPECIAL,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC25
        &gStates[S_BFUG], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2006, 1000, 0, 100,
        MF_SPECIAL,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_CHAINGUN
        &gStates[S_MGUN], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2002, 1000, 0, 100,
        MF_SPECIAL,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC26
        &gStates[S_CSAW], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2005, 1000, 0, 100,
        MF_SPECIAL,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC27
        &gStates[S_LAUN], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2003, 1000, 0, 100,
        MF_SPECIAL,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC28
        &gStates[S_PLAS], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2004, 1000, 0, 100,
        MF_SPECIAL,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_SHOTGUN
        &gStates[S_SHOT], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 2001, 1000, 0, 100,
        MF_SPECIAL,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC29
        &gStates[S_COLU], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        16 * FRACUNIT, 16 * FRACUNIT, 2028, 1000, 0, 100,
        MF_SOLID,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC30
        &gStates[S_SHRTGRNCOL], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        16 * FRACUNIT, 16 * FRACUNIT, 31, 1000, 0, 100,
        MF_SOLID,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC31
        &gStates[S_SHRTREDCOL], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        16 * FRACUNIT, 16 * FRACUNIT, 33, 1000, 0, 100,
        MF_SOLID,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC32
        &gStates[S_FLOATSKULL], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        16 * FRACUNIT, 16 * FRACUNIT, 42, 1000, 0, 100,
        MF_SOLID,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC33
        &gStates[S_TORCHTREE], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        16 * FRACUNIT, 16 * FRACUNIT, 43, 1000, 0, 100,
        MF_SOLID,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC34
        &gStates[S_BTORCHSHRT], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        16 * FRACUNIT, 16 * FRACUNIT, 55, 1000, 0, 100,
        MF_SOLID,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC35
        &gStates[S_GTORCHSHRT], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        16 * FRACUNIT, 16 * FRACUNIT, 56, 1000, 0, 100,
        MF_SOLID,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC36
        &gStates[S_RTORCHSHRT], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        16 * FRACUNIT, 16 * FRACUNIT, 57, 1000, 0, 100,
        MF_SOLID,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC37
        &gStates[S_STALAGTITE], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        16 * FRACUNIT, 16 * FRACUNIT, 47, 1000, 0, 100,
        MF_SOLID,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC38
        &gStates[S_TECHPILLAR], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        16 * FRACUNIT, 16 * FRACUNIT, 48, 1000, 0, 100,
        MF_SOLID,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC39
        &gStates[S_CANDLESTIK], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 34, 1000, 0, 100,
        0,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC40
        &gStates[S_CANDELABRA], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        16 * FRACUNIT, 16 * FRACUNIT, 35, 1000, 0, 100,
        MF_SOLID,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC41
        &gStates[S_MEAT5], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        16 * FRACUNIT, 52 * FRACUNIT, 53, 1000, 0, 100,
        MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC42
        &gStates[S_MEAT5], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 52 * FRACUNIT, 62, 1000, 0, 100,
        MF_SPAWNCEILING | MF_NOGRAVITY,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_DEADCACODEMON
        &gStates[S_HEAD_DIE6], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 22, 1000, 0, 100,
        0,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC44
        &gStates[S_POSS_DIE5], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 18, 1000, 0, 100,
        0,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_MISC45
        &gStates[S_SARG_DIE6], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 21, 1000, 0, 100,
        0,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_DEADIMP
        &gStates[S_TROO_DIE5], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 20, 1000, 0, 100,
        0,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_DEADSHOTGUY
        &gStates[S_SPOS_DIE5], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 19, 1000, 0, 100,
        0,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_GROSSPLAYER1
        &gStates[S_PLAY_XDIE9], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 10, 1000, 0, 100,
        0,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_GROSSPLAYER2
        &gStates[S_PLAY_XDIE9], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 12, 1000, 0, 100,
        0,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_FIVESKULLS
        &gStates[S_HEADSONSTICK], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        16 * FRACUNIT, 16 * FRACUNIT, 28, 1000, 0, 100,
        MF_SOLID,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_GIBS
        &gStates[S_GIBS], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        20 * FRACUNIT, 16 * FRACUNIT, 24, 1000, 0, 100,
        0,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_SKULLONPOLE
        &gStates[S_HEADONASTICK], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        16 * FRACUNIT, 16 * FRACUNIT, 27, 1000, 0, 100,
        MF_SOLID,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_IMPALEDHUMAN
        &gStates[S_DEADSTICK], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        16 * FRACUNIT, 16 * FRACUNIT, 25, 1000, 0, 100,
        MF_SOLID,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
    {   // MT_BURNINGBARREL
        &gStates[S_BBAR1], NULL_STATE, NULL_STATE, NULL_STATE,
        NULL_STATE, NULL_STATE, NULL_STATE,
        16 * FRACUNIT, 16 * FRACUNIT, 70, 1000, 0, 100,
        MF_SOLID,
        0, 8, 0, sfx_None, sfx_None, sfx_None, sfx_None, sfx_None
    },
};
