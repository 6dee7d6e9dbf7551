// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/Finale.h"

#include "Audio/Sound.h"
#include "Base/ZorvRez.h"
#include "Config/Controls.h"
#include "GFX/Blit.h"
#include "GFX/Sprites.h"
#include "GFX/Video.h"
#include "Renderer/Renderer.h"
#include "Things/Info.h"
#include "Things/States.h"
#include "UI/UIUtils.h"
#include "World/Game.h"

#include <cmath>
#include <cstring>

// Runs the end screen as two phases held in file-level state that F_Start resets: text typed out
// by the drawer, then a looping parade of animated cast members stepped by the ticker. F_Start
// must run first, since it sets the cast pointers that F_Ticker and F_Drawer dereference. In the
// cast phase F_Ticker counts down the current state's ticks, and at zero advanceCastAnimation
// picks the next state, an attack, the walk again or the next member. F_Drawer only reads the cast
// state, but it moves the text on itself, so each call to it counts.
const char* const gEndTextString = "     kavo software\n"
                                   "     salutes you!\n"
                                   "\n"
                                   "  the horrors of hell\n"
                                   "  could not kill you.\n"
                                   "  their most cunning\n"
                                   "  traps were no match\n"
                                   "  for you. you have\n"
                                   "  proven yourself the\n"
                                   "  best of all!\n"
                                   "\n"
                                   "  congratulations!";

// Indexed by gCastNum like CAST_ORDER, so both tables must keep the same order and length.
const char* const CAST_NAMES[CAST_COUNT] = {
    "Zombieman", "Shotgun Guy", "Imp", "Demon", "Lost Soul", "Cacodemon", "Baron of Hell", "Our Hero",
};

namespace {
    enum final_e {
        fin_endtext,
        fin_charcast,
    };

    constexpr mobjtype_t CAST_ORDER[CAST_COUNT] = {
        MT_POSSESSED, MT_SHOTGUY, MT_TROOP, MT_SERGEANT, MT_SKULL, MT_HEAD, MT_BRUISER, MT_PLAYER,
    };

    constexpr uint32_t TEXTTIME = 6;    // Drawn frames per character typed
    constexpr int32_t STARTX = 8;
    constexpr int32_t STARTY = 8;
    constexpr int32_t LINE_HEIGHT = 15;
    constexpr uint32_t LINE_BUFFER_SIZE = 64;
    constexpr uint32_t CAST_WAIT_TICKS = 180;    // The end text stays at least this long
    // This and ATTACK_END_FRAMES are compared with gCastFrames, which counts state changes, not
    // ticks: a member walks through 12 states, then attacks for 12 more at most.
    constexpr uint32_t ATTACK_AFTER_FRAMES = 12;
    constexpr uint32_t ATTACK_END_FRAMES = 24;
    constexpr uint32_t TICS_FOR_ENDLESS_STATE = 15;

    constexpr int32_t SPRITE_SCALE = 2;
    constexpr int32_t ACTOR_X = 160;
    constexpr int32_t SPRITE_Y_OFFSET = 100;
    constexpr int32_t ACTOR_Y = 80 + SPRITE_Y_OFFSET;

    final_e gStatus;
    uint32_t gTextIndex;
    uint32_t gTextDelay;
    // Index into CAST_ORDER and CAST_NAMES, below CAST_COUNT.
    uint32_t gCastNum;
    const mobjinfo_t* gpCastInfo;
    const state_t* gpCastState;
    // Ticks left for gpCastState; whoever changes that state has to set this again from ticsOf.
    uint32_t gCastTics;
    // State changes since the member appeared, stopped attacking or began to die.
    uint32_t gCastFrames;
    bool gbCastDeath;
    // Whether the next attack tries melee first. It flips at each attack and carries over from one
    // member to the next.
    bool gbCastOnMelee;
    bool gbCastAttacking;

    // The sound the cast call plays on entering an attack state
    struct AttackSound {
        statenum_t state;
        sfxenum_e sound;
    };

    constexpr AttackSound ATTACK_SOUNDS[] = {
        { S_POSS_ATK2, sfx_pistol },  { S_SPOS_ATK2, sfx_shotgn }, { S_TROO_ATK3, sfx_claw },
        { S_SARG_ATK2, sfx_sgtatk },  { S_HEAD_ATK2, sfx_firsht }, { S_BOSS_ATK2, sfx_firsht },
        { S_SKULL_ATK2, sfx_sklatk },
    };

    void startSound(const uint32_t sound) noexcept {
        if (sound != sfx_None) {
            S_StartSound(nullptr, sound);
        }
    }

    void playAttackSound(const state_t* const pState) noexcept {
        for (const AttackSound& attack : ATTACK_SOUNDS) {
            // States are told apart by their address in gStates, so the pointer must come from
            // that table. A state without an entry, such as a walking one, is silent.
            if (pState == &gStates[attack.state]) {
                startSound(attack.sound);
            }
        }
    }

    // Leaves gCastTics and the sight sound to the caller: F_Start shows the first member silently,
    // because the end text is still up.
    void showCastMember(const uint32_t castNum) noexcept {
        gCastNum = castNum;
        gpCastInfo = &gMObjInfo[CAST_ORDER[castNum]];
        gbCastDeath = false;
        gCastFrames = 0;
        gpCastState = gpCastInfo->seestate;
    }

    // A state that lasts for ever would stall the cast call, so it gets 15 ticks, after which
    // advanceCastAnimation moves on.
    uint32_t ticsOf(const state_t& state) noexcept {
        return (state.Time == TIME_INF) ? TICS_FOR_ENDLESS_STATE : state.Time;
    }

    void stopAttacking() noexcept {
        gbCastAttacking = false;
        gCastFrames = 0;
        gpCastState = gpCastInfo->seestate;
    }

    // The member's melee and missile attacks in turn, the missile first; a kind with one of them uses it each time
    void startAttacking() noexcept {
        const state_t* const pFirst = gbCastOnMelee ? gpCastInfo->meleestate : gpCastInfo->missilestate;
        const state_t* const pOther = gbCastOnMelee ? gpCastInfo->missilestate : gpCastInfo->meleestate;
        gbCastOnMelee = !gbCastOnMelee;

        // A kind with neither attack just goes on walking: gCastFrames is already past 12 and the
        // equality test does not match again until it is reset.
        if (pFirst || pOther) {
            gbCastAttacking = true;
            gpCastState = pFirst ? pFirst : pOther;
        }
    }

    void advanceCastAnimation() noexcept {
        const state_t& state = *gpCastState;

        // Tested first because the last branch follows nextstate and needs it non-null. From the
        // hero, number 7, (7 + 1) % 8 leads back to member 0.
        if ((state.Time == TIME_INF) || (!state.nextstate)) {
            // A death has played to its end
            showCastMember((gCastNum + 1) % CAST_COUNT);
            startSound(gpCastInfo->seesound);
        } else if (gpCastState == &gStates[S_PLAY_ATK1]) {
            // The hero's attack frame leads on to his standing state, which lasts for ever
            stopAttacking();
        } else {
            gpCastState = state.nextstate;
            gCastFrames += 1;
            // Plays only for states reached through nextstate; the state startAttacking sets just
            // below makes no sound on entry.
            playAttackSound(gpCastState);

            if (gCastFrames == ATTACK_AFTER_FRAMES) {
                startAttacking();
            }

            // An attack whose states lead back to the walk ends there; one that loops is cut off
            // at the 24th state change.
            if (gbCastAttacking && ((gCastFrames == ATTACK_END_FRAMES) || (gpCastState == gpCastInfo->seestate))) {
                stopAttacking();
            }
        }

        // Covers all the branches above, as none of them sets the tick count itself.
        gCastTics = ticsOf(*gpCastState);
    }
}

void F_Start() noexcept {
    S_StartSong(Song_final);
    gStatus = fin_endtext;
    gTextIndex = 0;
    gTextDelay = 0;
    showCastMember(0);
    gCastTics = ticsOf(*gpCastState);
    gbCastOnMelee = false;
    gbCastAttacking = false;
}

// Nothing to release: the state is static, and F_Start sets it all again.
void F_Stop() noexcept {}

gameaction_e F_Ticker() noexcept {
    using namespace Controls::MenuActions;

    if (gStatus == fin_endtext) {
        // RunGameLoop zeroes gTotalGameTicks before F_Start, so this counts from the start of the
        // screen. The text need not be fully typed.
        if (areActive(OK) && (gTotalGameTicks >= CAST_WAIT_TICKS)) {
            gStatus = fin_charcast;
            startSound(gpCastInfo->seesound);
        }

        return ga_nothing;
    }

    // The gbCastDeath test keeps a held OK from restarting the death on every tick. A kind without
    // a death state ignores OK.
    if ((!gbCastDeath) && areActive(OK) && gpCastInfo->deathstate) {
        startSound(gpCastInfo->deathsound);
        gbCastDeath = true;
        gCastFrames = 0;
        gbCastAttacking = false;
        gpCastState = gpCastInfo->deathstate;
        gCastTics = ticsOf(*gpCastState);
    }

    if (areJustEnded(BACK))
        return ga_quit;

    // The tick that finds 1 left makes the change, so a state of 4 ticks counts 4, 3, 2, 1 and is
    // replaced on the fourth tick.
    if (gCastTics > 1) {
        gCastTics -= 1;
        return ga_nothing;
    }

    advanceCastAnimation();
    return ga_nothing;
}

// Each line is copied out because printBigFont takes a terminated string, while pStrEnd may fall
// in the middle of the text during typing.
void F_PrintString(const int32_t textX, int32_t textY, const char* pStr, const char* const pStrEnd) noexcept {
    char line[LINE_BUFFER_SIZE];

    while (pStr < pStrEnd) {
        const char* pLineEnd = pStr;

        while ((pLineEnd < pStrEnd) && (*pLineEnd != '\n')) {
            ++pLineEnd;
        }

        // A line longer than the buffer is cut short
        const size_t length = std::min<size_t>((size_t) (pLineEnd - pStr), LINE_BUFFER_SIZE - 1);
        std::memcpy(line, pStr, length);
        line[length] = 0;

        if (length > 0) {
            UIUtils::printBigFont(textX, textY, line);
        }

        // Empty lines still move down: the end text's fourth line is at 8 + 3 * 15 = 53 although
        // the third prints nothing.
        textY += LINE_HEIGHT;
        pStr = (pLineEnd < pStrEnd) ? pLineEnd + 1 : pLineEnd;
    }
}

void DrawActorCentered(const state_t& actorState) noexcept {
    uint32_t resourceNum = 0;
    uint32_t frameNum = 0;
    bool bFullBright = false;
    actorState.decomposeSpriteFrameFieldComponents(resourceNum, frameNum, bFullBright);

    // States whose sprite number is outside the sprite range draw nothing, and the number never
    // reaches Sprites::load.
    if ((resourceNum < Sprites::FIRST_SPRITE_RESOURCE_NUM) || (resourceNum >= Sprites::END_SPRITE_RESOURCE_NUM))
        return;

    // A disc whose sprite lacks the frame shows nothing for it
    const Sprite& sprite = Sprites::load(resourceNum);

    if ((!sprite.pFrames) || (frameNum >= sprite.numFrames))
        return;

    const SpriteFrameAngle& view = sprite.pFrames[frameNum].angles[0];

    if ((!view.pTexture) || (view.width == 0) || (view.height == 0))
        return;

    const float scale = Renderer::gScaleFactor;
    // The offsets are in sprite pixels, so they are doubled like the size. With a left offset of
    // 20 the edge is at 160 - 40 = 120, before the render scale.
    const float dstX = (float) (ACTOR_X - SPRITE_SCALE * view.leftOffset) * scale;
    const float dstY = (float) (ACTOR_Y - SPRITE_SCALE * view.topOffset) * scale;
    const float dstW = (float) (SPRITE_SCALE * view.width) * scale;
    const float dstH = (float) (SPRITE_SCALE * view.height) * scale;

    // Also keeps a zero scale from causing a division by zero in the steps below.
    if ((dstW <= 0.0f) || (dstH <= 0.0f))
        return;

    // The view is column-major: each destination column is one run down a source column
    const int32_t firstX = (int32_t) dstX;
    const int32_t numColumns = (int32_t) std::ceil(dstW);
    const uint32_t numRows = (uint32_t) std::ceil(dstH);
    // The extra 0.01 keeps rounding from dropping a step just below a whole source column: 30
    // columns over 90 pixels step by 0.33344, so pixel 3 gives 1.0003 and reads column 1.
    const float srcXStep = ((float) view.width + 0.01f) / dstW;
    const float srcYStep = ((float) view.height + 0.01f) / dstH;
    constexpr uint32_t FLAGS = Blit::BCF_STEP_Y | Blit::BCF_ALPHA_TEST | Blit::BCF_H_CLIP | Blit::BCF_V_CLIP |
        Blit::BCF_V_WRAP_DISCARD;

    for (int32_t i = 0; i < numColumns; ++i) {
        const uint32_t srcX = (uint32_t) ((float) i * srcXStep);

        // Rounding the width up can add a last pixel beyond the source: at a width of 90.01, pixel
        // 90 gives about 30.007, past column 29.
        if (srcX >= view.width)
            break;

        Blit::blitColumn<FLAGS>(
            view.pTexture,
            view.width,
            view.height,
            (float) srcX,
            0.0f,
            0.0f,
            0.0f,
            Video::gpFrameBuffer,
            Video::gScreenWidth,
            Video::gScreenHeight,
            Video::gScreenWidth,
            firstX + i,
            (int32_t) dstY,
            numRows,
            0.0f,
            srcYStep,
            1.0f,
            1.0f,
            1.0f,
            1.0f);
    }
}

// The values follow the field order of FinaleStatus. During the end text the cast fields already
// describe the first member.
FinaleStatus F_GetStatus() noexcept {
    return { gStatus == fin_charcast, gTextIndex, gCastNum, gpCastState, gbCastDeath, gbCastAttacking };
}

void F_Drawer(const bool bPresent, const bool bSaveFrameBuffer) noexcept {
    Video::debugClearScreen();
    UIUtils::drawUISprite(0, 0, rBACKGRNDBROWN);

    if (gStatus == fin_endtext) {
        // Prints before the index moves, so the first six frames show no text and the seventh
        // shows one character.
        F_PrintString(STARTX, STARTY, gEndTextString, gEndTextString + gTextIndex);

        // The typing goes with the frames drawn, not the ticks
        gTextDelay += 1;

        if (gTextDelay >= TEXTTIME) {
            gTextDelay = 0;

            // Stops at the terminating zero, so gTextIndex never exceeds the text's length and the
            // end pointer above stays within the string.
            if (gEndTextString[gTextIndex] != 0) {
                gTextIndex += 1;
            }
        }
    } else {
        DrawActorCentered(*gpCastState);
        UIUtils::printBigFontCenter(160, 20, CAST_NAMES[gCastNum]);
    }

    UIUtils::drawPerformanceCounter(0, 0);
    Video::endFrame(bPresent, bSaveFrameBuffer);
}
