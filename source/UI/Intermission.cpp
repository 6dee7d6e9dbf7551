// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/Intermission.h"

#include "Audio/Sound.h"
#include "Base/ZorvRez.h"
#include "Config/Controls.h"
#include "GFX/CelImages.h"
#include "GFX/Video.h"
#include "Things/MapObj.h"
#include "UI/UIUtils.h"
#include "World/Game.h"
#include "World/Specials.h"

namespace {
    // Where the percentages end (they are drawn right-aligned)
    constexpr int32_t KVALX = 232;
    constexpr int32_t KVALY = 70;
    constexpr int32_t IVALX = 232;
    constexpr int32_t IVALY = 100;
    constexpr int32_t SVALX = 231;
    constexpr int32_t SVALY = 130;

    // The labels of resource 135: kills, items, secrets
    constexpr int32_t LABEL_X[3] = { 71, 65, 27 };
    constexpr int32_t LABEL_Y[3] = { 70, 100, 130 };

    constexpr uint32_t INTERTIME = 2;        // Ticks per counting step
    constexpr uint32_t IGNORE_TICKS = 30;    // OK and BACK do nothing this long

    constexpr const char* MAP_NAMES[NUM_MAPS] = {
        "Hangar",
        "Nuclear Plant",
        "Toxin Refinery",
        "Command Control",
        "Phobos Lab",
        "Central Processing",
        "Computer Station",
        "Phobos Anomaly",
        "Deimos Anomaly",
        "Containment Area",
        "Refinery",
        "Deimos Lab",
        "Command Center",
        "Halls of the Damned",
        "Spawning Vats",
        "Tower of Babel",
        "Hell Keep",
        "Pandemonium",
        "House of Pain",
        "Unholy Cathedral",
        "Mt. Erebus",
        "Limbo",
        "Dis",
        "Military Base",
    };

    constexpr const char* FINISHED = "Finished";
    constexpr const char* ENTERING = "Entering";

    // IN_Start sets the targets once, IN_Ticker moves the shown values towards them, and IN_Drawer
    // and IN_GetCounts only read.
    IntermissionCounts gCounts;
    // Ticks gathered towards the next counting step.
    uint32_t gINDelay;
    // Counting steps in which at least one percentage moved; it spaces out the sound.
    uint32_t gBangCount;

    // A player can count more than the level holds (monsters spawned in play), so this may exceed 100
    uint32_t percentOf(const uint32_t count, const uint32_t total) noexcept {
        // A level that holds none of a kind counts as 100, which also keeps the division from a
        // zero total. The product is taken in 64 bits so a large count cannot wrap, and the result
        // rounds down: 2 of 3 gives 66.
        return (total == 0) ? 100 : (uint32_t) ((uint64_t) count * 100 / total);
    }

    // One step up towards the target; true if the value moved
    bool countUp(uint32_t& value, const uint32_t target) noexcept {
        // A target of 0 is met at once, so such a line never counts or adds to the sound.
        if (value >= target)
            return false;

        value += 1;
        return true;
    }
}

// Map numbers start at 1 and the table at 0, so map 1 reads entry 0, "Hangar". The range check
// comes first because map 0 would wrap to a huge index.
const char* IN_GetMapName(const uint32_t map) noexcept {
    return isValidMapNum(map) ? MAP_NAMES[map - 1] : "";
}

IntermissionCounts IN_GetCounts() noexcept {
    return gCounts;
}

void IN_Start() noexcept {
    // The shown values must go back to 0 here, or a second intermission would begin with those of
    // the one before.
    gCounts = {};
    gCounts.killPercent = percentOf(gPlayer.killcount, gTotalKillsInLevel);
    gCounts.itemPercent = percentOf(gPlayer.itemcount, gItemsFoundInLevel);
    gCounts.secretPercent = percentOf(gPlayer.secretcount, gSecretsFoundInLevel);
    gINDelay = 0;
    gBangCount = 0;
    S_StartSong(Song_intermission);
}

void IN_Stop() noexcept {
    S_StopSong();
}

gameaction_e IN_Ticker() noexcept {
    // Returning here holds back the counting as well as the buttons, so the percentages stand at 0
    // during the wait.
    if (gTotalGameTicks < IGNORE_TICKS)
        return ga_nothing;

    using namespace Controls::MenuActions;

    // One press both completes the count and leaves
    if (areJustEnded(OK) || areJustEnded(BACK)) {
        // Jumping to the targets leaves the final percentages in IN_GetCounts even when the count
        // was cut short.
        gCounts.killValue = gCounts.killPercent;
        gCounts.itemValue = gCounts.itemPercent;
        gCounts.secretValue = gCounts.secretPercent;
        return ga_died;
    }

    gINDelay += 1;

    // With INTERTIME at 2, each second call makes a step, so a target of 100 takes 200 ticks once
    // counting has begun.
    if (gINDelay >= INTERTIME) {
        gINDelay -= INTERTIME;
        bool bBang = countUp(gCounts.killValue, gCounts.killPercent);
        // The |= evaluates countUp whatever bBang holds. A short-circuiting || would leave items
        // and secrets standing until the kills were done.
        bBang |= countUp(gCounts.itemValue, gCounts.itemPercent);
        bBang |= countUp(gCounts.secretValue, gCounts.secretPercent);

        if (bBang) {
            gBangCount += 1;

            // True on moving steps 4, 8, 12 and so on. With targets of 100, 50 and 0 there are 100
            // moving steps, so the shot sounds 25 times and then stops.
            if ((gBangCount & 3) == 0) {
                S_StartSound(nullptr, sfx_pistol);
            }
        }
    }

    // A finished count does not end the screen; it stays until a button is let go.
    return ga_nothing;
}

void IN_Drawer(const bool bPresent, const bool bSaveFrameBuffer) noexcept {
    using namespace UIUtils;

    Video::debugClearScreen();
    drawUISprite(0, 0, rBACKGRNDBROWN);
    printBigFontCenter(160, 10, IN_GetMapName(gGameMap));
    printBigFontCenter(160, 34, FINISHED);

    // The flow makes the next map 23 also when map 23 itself was finished: neither shows what comes next
    if (gNextMap != LAST_MAP) {
        printBigFontCenter(160, 162, ENTERING);
        printBigFontCenter(160, 182, IN_GetMapName(gNextMap));
    }

    const CelImageArray& labels = CelImages::loadImages(rINTERMIS, CelLoadFlagBits::MASKED);

    // The index picks the label's image and its position together, so LABEL_X and LABEL_Y must
    // keep the order of the images.
    for (uint32_t i = 0; i < 3; ++i) {
        drawUISprite(LABEL_X[i], LABEL_Y[i], labels, i);
    }

    printNumber(KVALX, KVALY, gCounts.killValue, PNFLAGS_PERCENT | PNFLAGS_RIGHT);
    printNumber(IVALX, IVALY, gCounts.itemValue, PNFLAGS_PERCENT | PNFLAGS_RIGHT);
    printNumber(SVALX, SVALY, gCounts.secretValue, PNFLAGS_PERCENT | PNFLAGS_RIGHT);
    drawPerformanceCounter(0, 0);
    Video::endFrame(bPresent, bSaveFrameBuffer);
}
