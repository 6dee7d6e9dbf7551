// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Things/StatusBarRequests.h"

#include <cstdint>

struct CelImage;
struct CelImageArray;

// The status bar along the bottom of the play screen (reference rows 160 to 199): ammunition of the ready weapon,
// health, armour, map number, keys with the flash of a key the player lacks, owned weapons and the face. Game code
// talks to it through gStBar. The player's pickup messages are shown over the top-left of the view for a few
// seconds.

// The flash of one key after a locked door was tried without it
struct sbflash_t {
    uint32_t delay;    // Ticks to the next change, 0 when not flashing
    uint32_t times;    // Changes left
    bool doDraw;       // The key is shown because it flashes
};

static constexpr uint32_t FLASHDELAY = 15;
static constexpr uint32_t FLASHTIMES = 6;
static constexpr uint32_t GODFACE = 40;
static constexpr uint32_t FIRSTSPLAT = 42;    // First of the death and gib faces
static constexpr uint32_t LASTSPLAT = FIRSTSPLAT + 7;
static constexpr uint32_t GIBTIME = 10;     // Drawn frames per gib face
static constexpr uint32_t NUMMICROS = 6;    // Owned-weapon indicators, pistol to BFG
static constexpr uint32_t FACES_PER_BAND = 8;
static constexpr uint32_t MESSAGE_TICS = 4 * 60;    // How long a message stays over the view

static constexpr int32_t AMMOX = 60;
static constexpr int32_t AMMOY = 174;
static constexpr int32_t HEALTHX = 122;
static constexpr int32_t HEALTHY = 174;
static constexpr int32_t ARMORX = 233;
static constexpr int32_t ARMORY = 174;
static constexpr int32_t MAPX = 290;
static constexpr int32_t MAPY = 174;
static constexpr int32_t FACEX = 144;
static constexpr int32_t FACEY = 165;
static constexpr int32_t STATUS_BAR_Y = 160;

// Face offset within a health band for each spclface_e
static constexpr uint32_t SPECIAL_FACE_SPRITE[NUMSPCLFACES] = { 0, 3, 4, 5, 6, 7 };

// Key positions in card_e order; image i of the shapes is key i, image NUMCARDS + w - 1 the indicator of weapon w
static constexpr int32_t CARD_X[NUMCARDS] = { 124, 124, 124, 127, 127, 127 };
static constexpr int32_t CARD_Y[NUMCARDS] = { 175, 187, 163, 175, 187, 163 };
static constexpr int32_t MICRO_X[NUMMICROS] = { 237, 249, 261, 237, 249, 261 };
static constexpr int32_t MICRO_Y[NUMMICROS] = { 175, 175, 175, 185, 185, 185 };

extern const CelImage* gpStatusBarShape;    // The background
extern const CelImageArray* gpSBObj;        // Keys, then owned-weapon indicators
extern const CelImageArray* gpFaces;
extern sbflash_t gFlashCards[NUMCARDS];
extern int32_t gFaceTics;    // Ticks until the face changes; runs below zero
extern uint32_t gNewFace;    // Face offset within the health band, 0 to 7
extern bool gGibDraw;        // The gib animation runs
extern uint32_t gGibFrame;
extern uint32_t gGibDelay;
extern const char* gpStatusMessage;    // The message shown over the view, or null
extern uint32_t gStatusMessageTics;    // Ticks it stays

// Loads the bar's images and clears the requests, the flashes, the face timer, the gib animation and the message
void ST_Start() noexcept;

// Releases the bar's images
void ST_Stop() noexcept;

// One tick: face timing, special faces, gib start, key flashes (with their sound) and the message timer
void ST_Ticker() noexcept;

// Draws the bar over the bottom of the framebuffer, the message over the view, then the performance overlay
void ST_Drawer() noexcept;

// One tick of a key's flash, restarted when a door needing the key was just tried. True when the key has just
// become visible (the moment its sound plays).
bool ST_TickFlash(sbflash_t& flash, bool bTriedDoor) noexcept;

// The face image number for the player: god mode, gib animation, health band or death. Advances the gib
// animation, which runs per drawn frame.
uint32_t ST_PickFace(const player_t& player) noexcept;
