// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/Menus.h"

#include "Base/ZorvRez.h"
#include "Config/Controls.h"
#include "GFX/CelImages.h"
#include "GFX/Video.h"
#include "UI/MenuCursor.h"
#include "UI/Prefs.h"
#include "UI/UIUtils.h"
#include "World/Game.h"

namespace {
    // The values are the cursor's positions and the indices into gCursorYs, so the rows must keep
    // the same order in both.
    enum MenuItem : uint32_t {
        LEVEL,
        DIFFICULTY,
        OPTIONS,
        NUM_ITEMS
    };

    constexpr int32_t ITEMS_X = 74;
    constexpr int32_t CHOICE_X = 90;    // The level number and the skill name, below their headings
    constexpr int32_t AREAY = 66;
    constexpr int32_t DIFFICULTYY = 116;
    constexpr int32_t OPTIONSY = 166;
    constexpr int32_t CHOICE_DY = 20;
    constexpr int32_t CURSOR_X = 50;
    constexpr int32_t gCursorYs[NUM_ITEMS] = { AREAY - 2, DIFFICULTYY - 2, OPTIONSY - 2 };

    // Image 6 of the menu shapes is the difficulty heading; 0 to 4 are the skills
    constexpr uint32_t DIFFICULTY_HEADING_SHAPE = 6;

    // OK starts a game only after this many ticks of the menu, so that the press that opened it does not
    constexpr uint32_t START_GAME_MIN_TICKS = 30;
    constexpr uint32_t REPEAT_TICKS = 14;
    // Shorter than for the other rows, as the level row can have many more values to go through.
    constexpr uint32_t LEVEL_REPEAT_TICKS = 11;

    MenuCursor gCursor;
    // The level and skill being chosen. They reach gStartMap and gStartSkill only when OK starts a
    // game, so backing out leaves those as they were.
    uint32_t gPlayerMap;
    skill_e gPlayerSkill;
    // The last tick at which an input was held, or the menu's start; the idle time is measured
    // from it.
    uint32_t gSleepMark;
    bool gOptionActive;

    void moveCursorAndChange() noexcept {
        int32_t x = 0;
        int32_t y = 0;
        Controls::gatherAnalogAndDigitalMenuMovements(x, y);

        // Sideways movement counts only when move returns true.
        if (!gCursor.move(y, NUM_ITEMS))
            return;

        if (gCursor.pos == LEVEL) {
            // The level stops at 1 and at gMaxLevel instead of wrapping round. With gMaxLevel at
            // 5, a push to the right on 5 does nothing.
            if ((x > 0) && (gPlayerMap < gMaxLevel)) {
                gPlayerMap += 1;
            } else if ((x < 0) && (gPlayerMap > 1)) {
                gPlayerMap -= 1;
            }
        } else if (gCursor.pos == DIFFICULTY) {
            if ((x > 0) && (gPlayerSkill < sk_nightmare)) {
                gPlayerSkill = (skill_e) (gPlayerSkill + 1);
            } else if ((x < 0) && (gPlayerSkill > sk_baby)) {
                gPlayerSkill = (skill_e) (gPlayerSkill - 1);
            }
        }
    }
}

void M_Start() noexcept {
    gCursor.pos = 0;
    gCursor.frame = 0;
    gCursor.count = 0;
    gPlayerSkill = gStartSkill;
    gPlayerMap = gStartMap;
    gOptionActive = false;
    gSleepMark = gTotalGameTicks;
}

void M_Stop() noexcept {
    // Does not depend on the result of M_Ticker, so backing out saves just as starting a game
    // does.
    Prefs::save();
}

gameaction_e M_Ticker() noexcept {
    using namespace Controls;

    // This test comes before the options panel's block, yet OK in the panel cannot start a game:
    // the panel opens only from the OPTIONS row, and the cursor is not moved below while it is
    // open.
    if ((gTotalGameTicks > START_GAME_MIN_TICKS) && MenuActions::areJustEnded(MenuActions::OK) &&
        (gCursor.pos != OPTIONS)) {
        gStartMap = gPlayerMap;
        gStartSkill = gPlayerSkill;
        return ga_completed;
    }

    // Done before the panel's return, so input in the options also puts off the idle end.
    if (Controls::isAnyInputHeld()) {
        gSleepMark = gTotalGameTicks;
    }

    // The open panel uses up the tick. Without the return, the BACK that closes it would go on to
    // leave the menu as well.
    if (gOptionActive) {
        O_Control(nullptr);

        if (MenuActions::areJustEnded(MenuActions::BACK) || MenuActions::areJustEnded(MenuActions::OK)) {
            gOptionActive = false;
        }

        return ga_nothing;
    }

    if (MenuActions::areJustEnded(MenuActions::BACK))
        return ga_died;

    // With the mark at 500, the menu ends at tick 500 + MENU_SLEEP_TICKS. An open panel never gets
    // this far, so it does not time out.
    if (gTotalGameTicks - gSleepMark >= MENU_SLEEP_TICKS)
        return ga_died;

    gCursor.blink();

    // Placed after the panel's block, or the same OK would open the panel and close it in one
    // tick.
    if ((gCursor.pos == OPTIONS) && MenuActions::areJustEnded(MenuActions::OK)) {
        O_Init();
        gOptionActive = true;
    }

    if (gCursor.isRepeatDue((gCursor.pos == LEVEL) ? LEVEL_REPEAT_TICKS : REPEAT_TICKS)) {
        moveCursorAndChange();
    }

    return ga_nothing;
}

void M_Drawer(const bool bPresent, const bool bSaveFrameBuffer) noexcept {
    Video::debugClearScreen();
    UIUtils::drawBackdrop(rMAINZORV);

    if (gOptionActive) {
        // The flags are handed on and the return skips the endFrame below, so finishing the frame
        // is left to O_Drawer.
        O_Drawer(bPresent, bSaveFrameBuffer);
        return;
    }

    const CelImageArray& skulls = CelImages::loadImages(rSKULLS, CelLoadFlagBits::MASKED);
    const CelImageArray& shapes = CelImages::loadImages(rMAINMENU, CelLoadFlagBits::MASKED);
    UIUtils::drawUISprite(CURSOR_X, gCursorYs[gCursor.pos], skulls, gCursor.frame);
    UIUtils::printBigFont(ITEMS_X, AREAY, "Level");
    UIUtils::printNumber(CHOICE_X, AREAY + CHOICE_DY, gPlayerMap, 0);
    UIUtils::drawUISprite(ITEMS_X, DIFFICULTYY, shapes, DIFFICULTY_HEADING_SHAPE);
    // The skill is itself the image index, which the limits in moveCursorAndChange keep among the
    // skill images.
    UIUtils::drawUISprite(CHOICE_X, DIFFICULTYY + CHOICE_DY, shapes, gPlayerSkill);
    UIUtils::printBigFont(ITEMS_X, OPTIONSY, "Options Menu");
    UIUtils::drawPerformanceCounter(0, 0);
    Video::endFrame(bPresent, bSaveFrameBuffer);
}
