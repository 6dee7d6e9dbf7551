// SPDX-License-Identifier: GPL-2.0-or-later
#include "Game/Cheats.h"

#include "Audio/Audio.h"
#include "Audio/Sound.h"
#include "Config/Controls.h"
#include "Things/Interactions.h"
#include "Things/MapObj.h"
#include "Things/Player.h"
#include "UI/Automap.h"
#include "World/Game.h"

#include <span>

namespace Cheats {
    // Turns keys let go into cheats: init builds a table of the configured key sequences and their
    // actions, and update moves every sequence on with each released key, running an action when
    // its sequence is complete. The actions change gPlayer and the game's globals directly.
    // Warping and changing music take two steps: their sequences merely set a flag, and later
    // calls of update collect two digits before anything happens. init has to run before update
    // can find a cheat.
    std::vector<Cheat> gCheats;
    // While one of these flags is set, update offers the released keys to that number first. The
    // number and its count of digits mean something only during the wait and are zeroed when it
    // starts and ends.
    bool gbReadyForWarpToMapCheat;
    bool gbReadyForMusicCheat;
    uint8_t gWarpToMapCheatNum;
    uint8_t gMusicCheatNum;
    uint8_t gWarpToMapCheatNumDigitsEntered;
    uint8_t gMusicCheatNumDigitsEntered;

    // Keyboard scancodes follow the USB keyboard usage table: the number row runs 1 to 9 then 0, and so does
    // the keypad
    static constexpr uint16_t SCANCODE_1 = 30;
    static constexpr uint16_t SCANCODE_0 = 39;
    static constexpr uint16_t SCANCODE_KP_1 = 89;
    static constexpr uint16_t SCANCODE_KP_0 = 98;

    static constexpr uint8_t NUM_DIGITS = 2;    // Of the warp and music numbers

    // The digit of a number-row or keypad key, or -1
    static int32_t sdlScanCodeToDigit(const uint16_t scancode) noexcept {
        if ((scancode >= SCANCODE_1) && (scancode < SCANCODE_0))
            return scancode - SCANCODE_1 + 1;

        if ((scancode >= SCANCODE_KP_1) && (scancode < SCANCODE_KP_0))
            return scancode - SCANCODE_KP_1 + 1;

        if ((scancode == SCANCODE_0) || (scancode == SCANCODE_KP_0))
            return 0;

        return -1;
    }

    // The ticks set here are counted down by update, one for each call.
    static void doCheatConfirmedFx() noexcept {
        S_StartSound(nullptr, sfx_itmbk, false);
        gPlayer.cheatFxTicksLeft = CHEAT_FX_TICKS;
    }

    static void doToggleGodModeCheat() noexcept {
        doCheatConfirmedFx();

        // Tested before the flag is flipped below, so health is filled when god mode goes on and
        // left alone when it goes off. The player and the body each hold a health value, and both
        // are set so that they agree.
        if (!(gPlayer.AutomapFlags & AF_GODMODE)) {
            gPlayer.health = MAXHEALTH;

            if (gPlayer.mo) {
                gPlayer.mo->MObjHealth = MAXHEALTH;
            }
        }

        gPlayer.AutomapFlags ^= AF_GODMODE;
    }

    static void doToggleNoClipCheat() noexcept {
        doCheatConfirmedFx();
        // Flipped before the body is changed, since the code below reads the new state.
        gPlayer.AutomapFlags ^= AF_NOCLIP;

        // Walking through walls, the body is not solid either; set or cleared together rather than each
        // flipped, so that a level start (which gives no-clip again) and a toggle always agree
        if (gPlayer.mo) {
            if (gPlayer.AutomapFlags & AF_NOCLIP) {
                gPlayer.mo->flags = (gPlayer.mo->flags | MF_NOCLIP) & ~MF_SOLID;
            } else {
                gPlayer.mo->flags = (gPlayer.mo->flags & ~MF_NOCLIP) | MF_SOLID;
            }
        }
    }

    static void doMapAndThingsRevealToggleCheat() noexcept {
        doCheatConfirmedFx();

        // Three states in turn: nothing revealed, then lines, then lines and things, then nothing
        // again.
        if (!gShowAllAutomapLines) {
            gShowAllAutomapLines = true;
        } else if (!gShowAllAutomapThings) {
            gShowAllAutomapThings = true;
        } else {
            gShowAllAutomapLines = false;
            gShowAllAutomapThings = false;
        }
    }

    static void doAllWeaponsAndAmmoCheat() noexcept {
        doCheatConfirmedFx();
        gPlayer.armorpoints = 200;
        gPlayer.armortype = 2;

        for (bool& bOwned : gPlayer.weaponowned) {
            bOwned = true;
        }

        // Comes before the ammo is filled, so that the loop below fills up to whatever maximum the
        // backpack leaves.
        givePlayerABackpack(gPlayer);

        for (uint32_t ammo = 0; ammo < NUMAMMO; ++ammo) {
            gPlayer.ammo[ammo] = gPlayer.maxammo[ammo];
        }
    }

    static void doAllWeaponsAmmoAndKeysCheat() noexcept {
        gPlayer.cards[it_bluecard] = true;
        gPlayer.cards[it_yellowcard] = true;
        gPlayer.cards[it_redcard] = true;
        gPlayer.cards[it_blueskull] = false;
        gPlayer.cards[it_yellowskull] = false;
        gPlayer.cards[it_redskull] = false;
        // This also gives the confirmation, so none is given here and the sound starts once.
        doAllWeaponsAndAmmoCheat();
    }

    // No confirmation yet: it comes once a valid number has been typed. Starting from zero keeps
    // digits of an earlier try out of the new number.
    static void doReadyForWarpToMapCheat() noexcept {
        gbReadyForWarpToMapCheat = true;
        gWarpToMapCheatNum = 0;
        gWarpToMapCheatNumDigitsEntered = 0;
    }

    static void doReadyForMusicCheat() noexcept {
        gbReadyForMusicCheat = true;
        gMusicCheatNum = 0;
        gMusicCheatNumDigitsEntered = 0;
    }

    static void doGrantInvisibilityCheat() noexcept {
        doCheatConfirmedFx();
        GivePower(gPlayer, pw_invisibility);
    }

    static void doGrantRadSuitCheat() noexcept {
        doCheatConfirmedFx();
        GivePower(gPlayer, pw_ironfeet);
    }

    static void doGrantBeserkCheat() noexcept {
        doCheatConfirmedFx();
        GivePower(gPlayer, pw_strength);
    }

    static void doGrantInvulnerabilityCheat() noexcept {
        doCheatConfirmedFx();
        GivePower(gPlayer, pw_invulnerability);
    }

    static void addCheat(const Config::CheatKeySequence& sequence, const CheatAction pAction) noexcept {
        uint32_t length = 0;

        // A key of 0 ends the sequence early, and a full one ends at MAX_KEYS without a
        // terminator. The limit is tested first, so the array is never read past its end. A
        // sequence starting with 0 has length 0 and is skipped in updateSequencesForKeypress.
        while ((length < Config::CheatKeySequence::MAX_KEYS) && (sequence.keys[length] != 0)) {
            length += 1;
        }

        // The table points to the configured sequence but stores its length, measured now. Keys
        // changed later need another init, or the old length would be applied to the new keys.
        gCheats.push_back(Cheat{ &sequence, pAction, 0, length });
    }

    void init() noexcept {
        // Emptied first, so that a repeated init does not enter each cheat twice and run its
        // action twice, which would undo a toggle.
        gCheats.clear();
        addCheat(Config::gCheatKeys_GodMode, doToggleGodModeCheat);
        addCheat(Config::gCheatKeys_NoClip, doToggleNoClipCheat);
        addCheat(Config::gCheatKeys_MapAndThingsRevealToggle, doMapAndThingsRevealToggleCheat);
        addCheat(Config::gCheatKeys_AllWeaponsAndAmmo, doAllWeaponsAndAmmoCheat);
        addCheat(Config::gCheatKeys_AllWeaponsAmmoAndKeys, doAllWeaponsAmmoAndKeysCheat);
        addCheat(Config::gCheatKeys_WarpToMap, doReadyForWarpToMapCheat);
        addCheat(Config::gCheatKeys_ChangeMusic, doReadyForMusicCheat);
        addCheat(Config::gCheatKeys_GrantInvisibility, doGrantInvisibilityCheat);
        addCheat(Config::gCheatKeys_GrantRadSuit, doGrantRadSuitCheat);
        addCheat(Config::gCheatKeys_GrantBeserk, doGrantBeserkCheat);
        addCheat(Config::gCheatKeys_GrantInvulnerability, doGrantInvulnerabilityCheat);
    }

    void shutdown() noexcept {
        gCheats.clear();
    }

    // Adds the digit of the one key let go to a number awaited; false when the keys end the wait (anything but
    // a single digit, or the last digit)
    static bool addDigit(const std::span<const uint16_t> keys, uint8_t& number, uint8_t& numDigits) noexcept {
        // Two keys let go in the same update have no known order, so they count as no digit and
        // end the wait.
        const int32_t digit = (keys.size() == 1) ? sdlScanCodeToDigit(keys[0]) : -1;

        if (digit < 0)
            return false;

        // Typing 2 and then 7 gives 2, with the wait going on, then 2 * 10 + 7 = 27, with the wait
        // over. Two digits reach 99 at most, which fits the 8 bits.
        number = (uint8_t) (number * 10 + digit);
        numDigits += 1;
        return (numDigits < NUM_DIGITS);
    }

    static void updateWarpToMapCheat(const std::span<const uint16_t> keys) noexcept {
        const bool bWaitOn = addDigit(keys, gWarpToMapCheatNum, gWarpToMapCheatNumDigitsEntered);

        if (bWaitOn)
            return;

        // False also comes back for a key that is no digit, so the count tells a finished number
        // from a broken-off one. Both digits are needed: map 5 is typed as 05.
        if ((gWarpToMapCheatNumDigitsEntered == NUM_DIGITS) && isValidMapNum(gWarpToMapCheatNum)) {
            doCheatConfirmedFx();
            gGameAction = ga_warped;
            gGameMap = gWarpToMapCheatNum;
            gNextMap = gWarpToMapCheatNum;

            // A warp also ends a pause, and the sounds and music are resumed along with it.
            if (gbGamePaused) {
                gbGamePaused = false;
                Audio::resumeAllSounds();
                Audio::resumeMusic();
            }
        }

        // Reached after a warp, an invalid number and a broken-off entry alike; each ends the
        // wait, and a new try needs the whole sequence again.
        gbReadyForWarpToMapCheat = false;
        gWarpToMapCheatNum = 0;
        gWarpToMapCheatNumDigitsEntered = 0;
    }

    static void updateMusicCheat(const std::span<const uint16_t> keys) noexcept {
        const bool bWaitOn = addDigit(keys, gMusicCheatNum, gMusicCheatNumDigitsEntered);

        if (bWaitOn)
            return;

        if ((gMusicCheatNumDigitsEntered == NUM_DIGITS) && (gMusicCheatNum <= NUM_MAPS)) {
            doCheatConfirmedFx();
            // Number 00 plays Song_bunny, which has no map number; 01 gives Song_e1m1 and 03 the
            // song two after it.
            S_StartSong((gMusicCheatNum == 0) ? Song_bunny : gMusicCheatNum + Song_e1m1 - 1);
        }

        gbReadyForMusicCheat = false;
        gMusicCheatNum = 0;
        gMusicCheatNumDigitsEntered = 0;
    }

    // One key let go, tried against every sequence; true when it advanced or restarted one. A key that breaks a
    // sequence is not tried again as its first key.
    static bool updateSequencesForKeypress(const uint16_t key) noexcept {
        bool bChanged = false;

        // Each sequence keeps its own position, so one key can advance several that begin alike,
        // or complete more than one. Their actions then run in the order of init.
        for (Cheat& cheat : gCheats) {
            if (cheat.sequenceLength == 0)
                continue;

            if (key == cheat.pSequence->keys[cheat.curSequenceIdx]) {
                bChanged = true;
                cheat.curSequenceIdx += 1;

                if (cheat.curSequenceIdx >= cheat.sequenceLength) {
                    // Reset before the action, so the position is valid again for the next key. An
                    // action must not add to or clear gCheats, which this loop is walking through.
                    cheat.curSequenceIdx = 0;
                    cheat.pAction();
                }
            } else if (cheat.curSequenceIdx != 0) {
                // With the sequence A A B, typing A A A B does not fire: the third A breaks it and
                // goes back to the start, and B does not match the first key.
                bChanged = true;
                cheat.curSequenceIdx = 0;
            }
        }

        return bChanged;
    }

    bool update() noexcept {
        // Done before the early return below, so the effect runs out even when no key is let go.
        if (gPlayer.cheatFxTicksLeft > 0) {
            gPlayer.cheatFxTicksLeft -= 1;
        }

        const std::span<const uint16_t> keys = Controls::getKeysJustReleased();

        if (keys.empty())
            return false;

        // Read before the two updates, which may clear the flags: the key that ends a wait must
        // still be reported as a change.
        const bool bAwaitingDigits = gbReadyForWarpToMapCheat || gbReadyForMusicCheat;

        // Digits are handled before the sequences. A sequence completed further down sets its flag
        // after this point, so its own last key is not taken for a digit and cannot end the wait
        // at once.
        if (gbReadyForWarpToMapCheat) {
            updateWarpToMapCheat(keys);
        }

        if (gbReadyForMusicCheat) {
            updateMusicCheat(keys);
        }

        bool bChanged = bAwaitingDigits;

        for (const uint16_t key : keys) {
            // The |= evaluates the call even when bChanged is already true, so every key reaches
            // the sequences, digits just used for a number included.
            bChanged |= updateSequencesForKeypress(key);
        }

        return bChanged;
    }
}
