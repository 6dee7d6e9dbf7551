// SPDX-License-Identifier: GPL-2.0-or-later
#include "Renderer/Renderer_Internal.h"

#include "GFX/Blit.h"
#include "GFX/Sprites.h"
#include "Map/MapData.h"
#include "Map/MapUtil.h"
#include "Things/MapObj.h"
#include "Things/States.h"

#include <algorithm>
#include <cmath>

namespace Renderer {
    std::vector<DrawSprite> gDrawSprites;

    static constexpr uint32_t SPRITE_BLIT_FLAGS =
        (Blit::BCF_STEP_Y | Blit::BCF_ALPHA_TEST | Blit::BCF_COLOR_MULT_RGB | Blit::BCF_V_WRAP_DISCARD |
         Blit::BCF_V_CLIP);

    static constexpr uint32_t SHADOW_SPRITE_BLIT_FLAGS = SPRITE_BLIT_FLAGS | Blit::BCF_COLOR_MULT_A |
        Blit::BCF_ALPHA_BLEND;

    // Screen coordinates of a thing right in front of the viewer can be far outside the view;
    // beyond this they are all equally off screen, and every conversion to an integer stays defined.
    static constexpr float SCREEN_COORD_LIMIT = 16777216.0f;

    static inline int32_t truncScreenCoord(const float coord) noexcept {
        return (int32_t) std::clamp(coord, -SCREEN_COORD_LIMIT, SCREEN_COORD_LIMIT);
    }

    void addSpriteToFrame(const mobj_t& thing) noexcept {
        // The player's own body is never drawn
        if (thing.player)
            return;

        const float x = fixed16ToFloat(thing.x);
        const float y = fixed16ToFloat(thing.y);
        const float depth = (y - gViewY) * gViewCos + (x - gViewX) * gViewSin;

        if (depth <= 1.0f)
            return;

        uint32_t spriteResourceNum;
        uint32_t frameNum;
        bool bFullBright;
        thing.state->decomposeSpriteFrameFieldComponents(spriteResourceNum, frameNum, bFullBright);

        // A state naming a frame the sprite does not have shows nothing
        const Sprite& sprite = Sprites::load(spriteResourceNum);

        if (frameNum >= sprite.numFrames)
            return;

        // Direction 0 when the thing faces the viewer, 4 when it faces away
        const angle_t viewAngle = PointToAngle(gViewXFrac, gViewYFrac, thing.x, thing.y);
        const uint32_t direction = (viewAngle - thing.angle - 0x70000000u) >> 29;
        const SpriteFrameAngle& view = sprite.pFrames[frameNum].angles[direction];

        // Horizontal extent in view space
        const float viewX = (x - gViewX) * gViewCos - (y - gViewY) * gViewSin;
        const float left = (viewX - (float) view.leftOffset) * gProjMatrix.r0c0;
        const float right = (viewX - (float) view.leftOffset + (float) view.width) * gProjMatrix.r0c0;

        if (left > depth || right < -depth)
            return;

        // Vertical extent in clip space
        const float top = (fixed16ToFloat(thing.z) - gViewZ) + SPRITE_EXTRA_Z_OFFSET + (float) view.topOffset;
        const float bottom = top - (float) view.height;
        const float topClip = top * gProjMatrix.r1c1;
        const float bottomClip = bottom * gProjMatrix.r1c1;

        if (topClip > depth || bottomClip < -depth)
            return;

        const float invDepth = 1.0f / depth;
        const float viewW = (float) g3dViewWidth - 0.5f;
        const float viewH = (float) g3dViewHeight - 0.5f;
        const uint32_t lightLevel = (bFullBright) ? 255 : thing.subsector->sector->lightlevel + gExtraLight;

        DrawSprite& drawSprite = gDrawSprites.emplace_back();
        drawSprite.pPixels = view.pTexture;
        drawSprite.worldX = x;
        drawSprite.worldY = y;
        drawSprite.screenLx = (left * invDepth * 0.5f + 0.5f) * viewW;
        drawSprite.screenRx = (right * invDepth * 0.5f + 0.5f) * viewW;
        drawSprite.screenTy = (topClip * invDepth * 0.5f + 0.5f) * viewH;
        drawSprite.screenBy = (bottomClip * invDepth * 0.5f + 0.5f) * viewH;
        drawSprite.depth = depth;
        drawSprite.lightMul = getLightParams(lightLevel).getLightMulForDist(depth);
        drawSprite.texW = view.width;
        drawSprite.texH = view.height;
        drawSprite.bFlip = (view.flipped != 0);
        drawSprite.bTransparent = ((thing.flags & MF_SHADOW) != 0);
    }

    // Whether a line that occludes part of a column lies between the viewer and the sprite: decided
    // by the depths of its ends where they allow, else by the side of the drawn side the sprite is on.
    // Worked out afresh for every column rather than kept in the line, so that bands of columns can
    // be drawn at the same time and the drawing writes nothing the simulation reads.
    static bool isLineInFrontOfSprite(const line_t& line, const SpriteFragment& frag) noexcept {
        const float nearDepth = std::min(line.v1DrawDepth, line.v2DrawDepth);
        const float farDepth = std::max(line.v1DrawDepth, line.v2DrawDepth);

        if (farDepth < frag.depth)
            return true;

        if (nearDepth > frag.depth)
            return false;

        const vertexf_t& p0 = (line.drawnSideIndex == 0) ? line.v1f : line.v2f;
        const vertexf_t& p1 = (line.drawnSideIndex == 0) ? line.v2f : line.v1f;
        const float dx = p1.x - p0.x;
        const float dy = p1.y - p0.y;
        const float rx = frag.spriteWorldX - p0.x;
        const float ry = frag.spriteWorldY - p0.y;
        return (ry * dx > rx * dy);
    }

    // One opaque sprite column the way the blitter draws it with SPRITE_BLIT_FLAGS, for source rows
    // that start inside the image and only grow: the first pixel samples trunc(texY), each later one
    // adds the adjustment (once) and a step; transparent texels are skipped; when the rows leave the
    // image, its last texel is drawn once more unless the previous pixel sampled it, and the run ends.
    static void drawSpriteColumnFast(
        const uint16_t* const pColumn,
        const uint32_t texH,
        float texY,
        float texYAdjust,
        const float texYStep,
        uint32_t* const pDst,
        const uint32_t count,
        const float lightMul) noexcept {
        int32_t prevTexel = INT32_MIN;

        // A magnified sprite repeats each texel over several rows: the lit colour of a texel is
        // reused for the rows after it that fetch the same texel value
        uint32_t prevOpaque = UINT32_MAX;
        uint32_t lit = 0;

        for (uint32_t i = 0; i < count; ++i) {
            int32_t texel = (int32_t) texY;
            texY = texY + texYAdjust + texYStep;
            texYAdjust = 0.0f;
            bool bLast = false;

            if ((uint32_t) texel >= texH) {
                texel = (int32_t) texH - 1;
                if (texel == prevTexel)
                    return;
                bLast = true;
            }

            prevTexel = texel;
            const uint32_t p = pColumn[texel];

            if (p & 0x8000) {
                if (p != prevOpaque) {
                    prevOpaque = p;
                    const float r = std::min((float) ((p >> 7) & 0xF8) * lightMul, 255.0f);
                    const float g = std::min((float) ((p >> 2) & 0xF8) * lightMul, 255.0f);
                    const float b = std::min((float) ((p << 3) & 0xF8) * lightMul, 255.0f);
                    lit = ((uint32_t) r << 16) | ((uint32_t) g << 8) | (uint32_t) b;
                }

                pDst[i] = lit;
            }

            if (bLast)
                return;
        }
    }

    static void clipAndDrawSpriteFragment(const SpriteFragment& frag) noexcept {
        int32_t yClipT = -1;
        int32_t yClipB = (int32_t) g3dViewHeight;
        const OccludingColumns& cols = gOccludingCols[frag.x];

        for (uint32_t i = 0; i < cols.count; ++i) {
            if (isLineInFrontOfSprite(*cols.pLines[i], frag)) {
                yClipT = std::max<int32_t>(yClipT, cols.bounds[i].top);
                yClipB = std::min<int32_t>(yClipB, cols.bounds[i].bottom);
            }
        }

        if (yClipB <= yClipT)
            return;

        // Rows yClipT + 1 ... yClipB - 1 of the fragment are drawn
        const int64_t fragEnd = (int64_t) frag.y + frag.height;
        const int32_t firstRow = std::max<int32_t>(frag.y, yClipT + 1);
        const int32_t endRow = (int32_t) std::min<int64_t>(fragEnd, yClipB);

        if (endRow <= firstRow)
            return;

        // After rows skipped at the top, the first row already includes the sub-pixel adjustment
        const int64_t numSkipped = (int64_t) firstRow - frag.y;
        const float texY = (numSkipped > 0) ? (float) numSkipped * frag.texYStep + frag.texYSubPixelAdjust : 0.0f;
        const float texYAdjust = (numSkipped > 0) ? 0.0f : frag.texYSubPixelAdjust;
        uint32_t* const pViewColumn = gViewColumns.data() + (size_t) frag.x * g3dViewHeight;

        if (frag.isTransparent) {
            const float mul = frag.lightMul * MF_SHADOW_COLOR_MULT;
            Blit::blitColumn<SHADOW_SPRITE_BLIT_FLAGS>(
                frag.pSpriteColPixels,
                1,
                frag.texH,
                0.0f,
                texY,
                0.0f,
                texYAdjust,
                pViewColumn,
                1,
                g3dViewHeight,
                1,
                0,
                firstRow,
                (uint32_t) (endRow - firstRow),
                0.0f,
                frag.texYStep,
                mul,
                mul,
                mul,
                MF_SHADOW_ALPHA);
        } else if (
            texY >= 0.0f && texY < 16777216.0f && frag.texYStep >= 0.0f && texYAdjust >= -frag.texYStep &&
            frag.lightMul >= 0.0f) {
            drawSpriteColumnFast(
                frag.pSpriteColPixels,
                frag.texH,
                texY,
                texYAdjust,
                frag.texYStep,
                pViewColumn + firstRow,
                (uint32_t) (endRow - firstRow),
                frag.lightMul);
        } else {
            Blit::blitColumn<SPRITE_BLIT_FLAGS>(
                frag.pSpriteColPixels,
                1,
                frag.texH,
                0.0f,
                texY,
                0.0f,
                texYAdjust,
                pViewColumn,
                1,
                g3dViewHeight,
                1,
                0,
                firstRow,
                (uint32_t) (endRow - firstRow),
                0.0f,
                frag.texYStep,
                frag.lightMul,
                frag.lightMul,
                frag.lightMul,
                1.0f);
        }
    }

    // The sprite's columns that lie in 'columns'. Each column is worked out from its distance to
    // the sprite's unclipped left edge alone, so a band draws exactly what the whole view would.
    template <SpriteFlipMode FLIP>
    static void drawSprite(const DrawSprite& sprite, const ColumnRange& columns) noexcept {
        const float texW = (float) sprite.texW;
        const float spriteW = sprite.screenRx - sprite.screenLx;
        const float spriteH = sprite.screenBy - sprite.screenTy;
        const float texXStep = (spriteW <= 1.0f) ? 0.0f : texW / spriteW;
        const float texYStep = (spriteH <= 1.0f) ? 0.0f : (float) sprite.texH / spriteH;

        const int32_t spriteLxInt = truncScreenCoord(sprite.screenLx);
        const int32_t spriteRxInt = truncScreenCoord(sprite.screenRx);
        const int32_t spriteTyInt = truncScreenCoord(sprite.screenTy);
        const int32_t spriteByInt = truncScreenCoord(sprite.screenBy);
        const float texSubPixelXAdjust = -(std::clamp(sprite.screenLx, -SCREEN_COORD_LIMIT, SCREEN_COORD_LIMIT) -
                                           (float) spriteLxInt) *
            texXStep;
        const float texSubPixelYAdjust = -(std::clamp(sprite.screenTy, -SCREEN_COORD_LIMIT, SCREEN_COORD_LIMIT) -
                                           (float) spriteTyInt) *
            texYStep;

        // Columns left of the view are skipped
        int32_t x = spriteLxInt;
        int32_t curColNum = 0;

        if (spriteLxInt < 0) {
            x = 0;
            curColNum = -spriteLxInt;
        }

        if (spriteRxInt - spriteLxInt < curColNum)
            return;

        const int32_t viewW = (int32_t) g3dViewWidth;
        int32_t lastX;
        bool bExtraColumn = false;

        if (spriteRxInt < viewW) {
            lastX = spriteRxInt;
            bExtraColumn = (texW - 1.0f - ((float) (spriteRxInt - spriteLxInt) * texXStep + texSubPixelXAdjust) > 0.0f);
        } else {
            lastX = viewW - 1;
        }

        // Only the band's columns. The texture column only moves one way along the sprite, so once
        // it has left the texture it stays out: stopping there in a band is stopping there in the view.
        if (x < (int32_t) columns.begin) {
            curColNum += (int32_t) columns.begin - x;
            x = (int32_t) columns.begin;
        }

        lastX = std::min(lastX, (int32_t) columns.end - 1);

        SpriteFragment frag;
        frag.texH = sprite.texH;
        frag.isTransparent = sprite.bTransparent;
        frag.y = spriteTyInt;
        frag.height = spriteByInt - spriteTyInt + 3;    // The blitter's discard rule ends the image
        frag.depth = sprite.depth;
        frag.lightMul = sprite.lightMul;
        frag.texYStep = texYStep;
        frag.texYSubPixelAdjust = texSubPixelYAdjust;
        frag.spriteWorldX = sprite.worldX;
        frag.spriteWorldY = sprite.worldY;

        for (; x <= lastX; ++x, ++curColNum) {
            const float F = (float) curColNum * texXStep + texSubPixelXAdjust;
            int32_t texCol;

            if constexpr (FLIP == SpriteFlipMode::NOT_FLIPPED) {
                texCol = truncScreenCoord(std::max(0.0f, F));
                if (texCol >= (int32_t) sprite.texW)
                    break;
            } else {
                texCol = (F < 0.5f) ? (int32_t) (texW - 0.5f) : truncScreenCoord(texW - F);
                if (texCol < 0)
                    break;
            }

            frag.x = (uint16_t) x;
            frag.pSpriteColPixels = sprite.pPixels + (size_t) texCol * sprite.texH;
            clipAndDrawSpriteFragment(frag);
        }

        // The texture's last column when the columns above stopped short of it
        if (bExtraColumn && (spriteRxInt + 1 >= 0) && (spriteRxInt + 1 < viewW) &&
            columns.contains((uint32_t) (spriteRxInt + 1))) {
            const uint32_t texCol = (FLIP == SpriteFlipMode::NOT_FLIPPED) ? sprite.texW - 1u : 0u;
            frag.x = (uint16_t) (spriteRxInt + 1);
            frag.pSpriteColPixels = sprite.pPixels + (size_t) texCol * sprite.texH;
            clipAndDrawSpriteFragment(frag);
        }
    }

    void sortSprites() noexcept {
        std::sort(gDrawSprites.begin(), gDrawSprites.end(), [](const DrawSprite& a, const DrawSprite& b) noexcept {
            return a.depth > b.depth;
        });
    }

    void drawSprites(const ColumnRange& columns) noexcept {
        const float begin = (float) columns.begin;
        const float end = (float) columns.end;

        for (const DrawSprite& sprite : gDrawSprites) {
            // A sprite draws columns trunc(screenLx) ... trunc(screenRx) + 1 at most: one that ends
            // well left of the columns or starts well right of them has nothing there
            if ((sprite.screenRx + 2.0f < begin) || (sprite.screenLx - 1.0f >= end))
                continue;

            if (sprite.bFlip) {
                drawSprite<SpriteFlipMode::FLIPPED>(sprite, columns);
            } else {
                drawSprite<SpriteFlipMode::NOT_FLIPPED>(sprite, columns);
            }
        }
    }

    void drawAllSprites() noexcept {
        sortSprites();
        drawSprites(allViewColumns());
    }
}
