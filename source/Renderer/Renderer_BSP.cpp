// SPDX-License-Identifier: GPL-2.0-or-later
#include "Renderer/Renderer_Internal.h"

#include "GFX/Textures.h"
#include "Map/MapData.h"
#include "Map/MapUtil.h"
#include "Things/MapObj.h"

#include <algorithm>
#include <cmath>

namespace Renderer {
    // True when no part of the box can be in view: wholly behind the near plane or wholly
    // outside the left or right side of the view.
    static bool isBBoxCulled(const Fixed bbox[4]) noexcept {
        const float top = fixed16ToFloat(bbox[BOXTOP]);
        const float bottom = fixed16ToFloat(bbox[BOXBOTTOM]);
        const float left = fixed16ToFloat(bbox[BOXLEFT]);
        const float right = fixed16ToFloat(bbox[BOXRIGHT]);
        const float cornerX[4] = { left, right, right, left };
        const float cornerY[4] = { top, top, bottom, bottom };

        // Each test is a half-plane, so the box is outside only if all four corners fail the same
        // one. Corners that fail different tests may still span the view, and such a box is kept.
        uint32_t numBehind = 0;
        uint32_t numLeft = 0;
        uint32_t numRight = 0;

        for (uint32_t i = 0; i < 4; ++i) {
            const float dx = cornerX[i] - gViewX;
            const float dy = cornerY[i] - gViewY;
            // Depth along the view direction and offset to its right. The view is 90 degrees wide,
            // so a corner at depth 10 is beyond the right side once x exceeds 10.
            const float depth = dx * gViewSin + dy * gViewCos;
            const float x = (dx * gViewCos - dy * gViewSin) * gProjMatrix.r0c0;
            numBehind += (depth < 1.0f);
            numLeft += (x < -depth);
            numRight += (x > depth);
        }

        return (numBehind == 4 || numLeft == 4 || numRight == 4);
    }

    static void addSubsectorToFrame(const subsector_t& subsector) noexcept {
        sector_t& sector = *subsector.sector;

        // Things of a sector are added once per frame, when the walk first reaches the sector
        if (sector.validcount != gValidCount) {
            // A sector can be split over several subsectors; without this stamp, its things would
            // be added again for each of them.
            sector.validcount = gValidCount;

            for (const mobj_t* pThing = sector.thinglist; pThing; pThing = pThing->snext) {
                addSpriteToFrame(*pThing);
            }
        }

        for (uint32_t i = 0; i < subsector.numsublines; ++i) {
            addSegToFrame(subsector.firstline[i]);
        }
    }

    // A child of a node: either a node or a tagged subsector pointer
    static void addBspChildToFrame(void* const pChild) noexcept {
        // The tag is part of the pointer's value, so a subsector must go through
        // getActualBspNodePtr before it is dereferenced.
        if (isBspNodeASubSector(pChild)) {
            addSubsectorToFrame(*(const subsector_t*) getActualBspNodePtr(pChild));
        } else {
            addBspNodeToFrame((node_t*) pChild);
        }
    }

    void doBspTraversal() noexcept {
        // Makes every sector's stamp from the previous frame stale, so that its things are added
        // again.
        ++gValidCount;

        if (gpBSPTreeRoot) {
            addBspNodeToFrame(gpBSPTreeRoot);
        }
    }

    // Near side first (recursively), then the far side as a loop while its box can be seen
    void addBspNodeToFrame(node_t* pNode) noexcept {
        // The root itself may be a tagged subsector; the loop is then skipped and the subsector is
        // added directly.
        void* pChild = pNode;

        while (!isBspNodeASubSector(pChild)) {
            node_t* const pCurNode = (node_t*) pChild;

            // The walk goes front to back, so once every column is full, whatever remains is
            // hidden.
            if (gNumFullSegCols >= g3dViewWidth)
                return;

            // The side the eye is on, 0 or 1, which is also the index of the near child; side ^ 1
            // is the far one.
            const uint32_t side = PointOnVectorSide(gViewXFrac, gViewYFrac, pCurNode->Line);
            addBspChildToFrame(pCurNode->Children[side]);

            // Only the far side is left at this point, so culling its box finishes the whole
            // subtree.
            if (isBBoxCulled(pCurNode->bbox[side ^ 1]))
                return;

            // Going on in the loop means the far side adds no stack depth; only near children
            // recurse.
            pChild = pCurNode->Children[side ^ 1];
        }

        addSubsectorToFrame(*(const subsector_t*) getActualBspNodePtr(pChild));
    }
}

namespace Renderer {
    // The planes in the order addSegToFrame applies them.
    enum class ClipPlane : uint32_t {
        NEAR,
        LEFT,
        RIGHT
    };

    // Cuts the seg at one clip plane; returns false when it lies wholly outside. The cut point is
    // interpolated linearly from endpoint 1 towards endpoint 2 and put exactly on the plane.
    template <ClipPlane PLANE>
    static bool clipSegAgainstPlane(DrawSeg& ds) noexcept {
        // Signed distances of the endpoints from the plane, zero or more being inside.
        float s1, s2;

        if constexpr (PLANE == ClipPlane::NEAR) {
            // The clip value is about depth - 1, so this sum reaches zero at a depth of about 0.5:
            // nearer points are cut away.
            s1 = ds.p1y + ds.p1w;
            s2 = ds.p2y + ds.p2w;
        } else if constexpr (PLANE == ClipPlane::LEFT) {
            s1 = ds.p1x + ds.p1w;
            s2 = ds.p2x + ds.p2w;
        } else {
            s1 = ds.p1w - ds.p1x;
            s2 = ds.p2w - ds.p2x;
        }

        // A point exactly on the plane counts as inside, so an endpoint placed there by an earlier
        // cut at the same plane is not cut again.
        const bool bIn1 = (s1 >= 0.0f);
        const bool bIn2 = (s2 >= 0.0f);

        if (bIn1 && bIn2)
            return true;

        if (!bIn1 && !bIn2)
            return false;

        // One distance is negative and the other is not, so the sum is above zero. With s1 = -1
        // and s2 = 3 the cut lies at t = 0.25.
        const float t = std::fabs(s1) / (std::fabs(s1) + std::fabs(s2));
        // All attributes can be interpolated linearly here because the perspective division has
        // not been done yet.
        const float x = ds.p1x + (ds.p2x - ds.p1x) * t;
        const float z = ds.p1y + (ds.p2y - ds.p1y) * t;
        const float texX = ds.p1TexX + (ds.p2TexX - ds.p1TexX) * t;
        const float worldX = ds.p1WorldX + (ds.p2WorldX - ds.p1WorldX) * t;
        const float worldY = ds.p1WorldY + (ds.p2WorldY - ds.p1WorldY) * t;
        float w;

        // Depth is taken from the plane's equation instead of interpolated, so rounding cannot
        // leave the point slightly outside. After a left cut, x / w is exactly -1, which projects
        // to screen column 0.
        if constexpr (PLANE == ClipPlane::NEAR) {
            w = -z;
        } else if constexpr (PLANE == ClipPlane::LEFT) {
            w = -x;
        } else {
            w = x;
        }

        // Exactly one endpoint is outside at this point, and it is the one replaced.
        if (!bIn1) {
            ds.p1x = x;
            ds.p1y = z;
            ds.p1w = w;
            ds.p1TexX = texX;
            ds.p1WorldX = worldX;
            ds.p1WorldY = worldY;
        } else {
            ds.p2x = x;
            ds.p2y = z;
            ds.p2w = w;
            ds.p2TexX = texX;
            ds.p2WorldX = worldX;
            ds.p2WorldY = worldY;
        }

        return true;
    }

    // The same depth as a seg's w before clipping; it is negative for points behind the eye.
    static float getViewDepth(const float worldX, const float worldY) noexcept {
        return (worldX - gViewX) * gViewSin + (worldY - gViewY) * gViewCos;
    }

    // The texture of a side's wall piece, or null when the side has none or it has no pixels
    static const ImageData* getWallImage(const uint32_t texNum) noexcept {
        if (texNum >= Textures::getNumWallTextures())
            return nullptr;

        const ImageData& image = Textures::getWall(texNum)->data;
        return (image.pPixels && image.width > 0 && image.height > 0) ? &image : nullptr;
    }

    // Null when the number is out of range or the texture has no pixels.
    static const ImageData* getFlatImage(const uint32_t flatNum) noexcept {
        if (flatNum >= Textures::getNumFlatTextures())
            return nullptr;

        const Texture* const pTex = Textures::getFlatAnim(flatNum);
        return (pTex->data.pPixels) ? &pTex->data : nullptr;
    }

    // Texture rows at the top and bottom of a wall piece; a negative top wraps once by the height
    static void setWallTexRows(
        float top,
        const float pieceHeight,
        const ImageData* const pImage,
        float& texTy,
        float& texBy) noexcept {
        // Height 128 and top -16 start at row 112. Without an image there is no height to wrap by.
        if (pImage && top < 0.0f) {
            top += (float) pImage->height;
        }

        texTy = top;
        // The small step back keeps the end inside the last row: a 128-high piece from row 0 ends
        // at 127.9999, in row 127 and not 128.
        texBy = top + pieceHeight - 0.0001f;
    }

    // Clips the seg in view space, decides what it occludes, projects it, then picks its light and
    // textures and hands it to emitDrawSegColumns. Segs must arrive front to back, after
    // preDrawSetup and resetFrameLists.
    void addSegToFrame(const seg_t& seg) noexcept {
        // Zeroed so that the occluder flags stay off in the cases below that do not set them.
        DrawSeg ds = {};

        // Endpoint attributes
        const float segDx = seg.v2.x - seg.v1.x;
        const float segDy = seg.v2.y - seg.v1.y;
        const float segLength = std::sqrt(segDx * segDx + segDy * segDy);
        ds.p1TexX = seg.texXOffset + seg.sidedef->texXOffset;
        // Ends just short of the full length: a 64-unit seg from texture column 0 ends at 63.999,
        // still in column 63.
        ds.p2TexX = ds.p1TexX + segLength - 0.001f;
        ds.p1WorldX = seg.v1.x;
        ds.p1WorldY = seg.v1.y;
        ds.p2WorldX = seg.v2.x;
        ds.p2WorldY = seg.v2.y;

        // View space: x right, w = depth, y = the clip value of the depth
        {
            const float dx1 = seg.v1.x - gViewX;
            const float dy1 = seg.v1.y - gViewY;
            const float dx2 = seg.v2.x - gViewX;
            const float dy2 = seg.v2.y - gViewY;
            ds.p1w = dx1 * gViewSin + dy1 * gViewCos;
            ds.p2w = dx2 * gViewSin + dy2 * gViewCos;
            ds.p1x = (dx1 * gViewCos - dy1 * gViewSin) * gProjMatrix.r0c0;
            ds.p2x = (dx2 * gViewCos - dy2 * gViewSin) * gProjMatrix.r0c0;
            ds.p1y = ds.p1w * gProjMatrix.r2c2 + gProjMatrix.r2c3;
            ds.p2y = ds.p2w * gProjMatrix.r2c2 + gProjMatrix.r2c3;
        }

        // After this cut both depths are at least about 0.5, so the divisions by depth further
        // down cannot meet zero.
        if (!clipSegAgainstPlane<ClipPlane::NEAR>(ds))
            return;
        if (!clipSegAgainstPlane<ClipPlane::LEFT>(ds))
            return;
        if (!clipSegAgainstPlane<ClipPlane::RIGHT>(ds))
            return;

        // Heights and the occluder decisions
        const sector_t& front = *seg.frontsector;
        const sector_t* const pBack = seg.backsector;
        const float F = fixed16ToFloat(front.floorheight);
        const float C = fixed16ToFloat(front.ceilingheight);
        const float V = gViewZ;
        float BF = 0.0f;
        float BC = 0.0f;

        // Heights relative to the eye, with the sign flipped: positive is below eye level, as
        // screen rows grow downwards.
        const float floorH = (F - V) * gProjMatrix.r1c1;
        const float ceilH = (C - V) * gProjMatrix.r1c1;
        float backFloorH = 0.0f;
        float backCeilH = 0.0f;

        if (pBack) {
            BF = fixed16ToFloat(pBack->floorheight);
            BC = fixed16ToFloat(pBack->ceilingheight);
            backFloorH = (BF - V) * gProjMatrix.r1c1;
            backCeilH = (BC - V) * gProjMatrix.r1c1;

            bool bUpperDecided = false;

            // The back floor is higher. If the back sector has an opening, its floor edge occludes
            // only when the eye is at or below it; with no opening, the seg occludes both above
            // and below.
            if (F < BF) {
                if (BF < BC) {
                    ds.bLowerOccluderUsesBackZ = true;
                    ds.bEmitLowerOccluder = (V <= BF);
                } else {
                    ds.bEmitLowerOccluder = true;
                    ds.bLowerOccluderUsesBackZ = true;
                    ds.bEmitUpperOccluder = true;
                    ds.bUpperOccluderUsesBackZ = true;
                    bUpperDecided = true;
                }
            } else if (F < BC) {
                // The back floor is lower, so the edge is the front floor. Equal floors emit no
                // lower occluder.
                if (F > BF) {
                    ds.bLowerOccluderUsesBackZ = false;
                    ds.bEmitLowerOccluder = (V >= BF);
                }
            } else {
                // The back ceiling is at or below the front floor, so nothing shows through. A
                // closed door with back floor and ceiling both 0 against a front floor of 0 ends
                // up here.
                ds.bEmitLowerOccluder = true;
                ds.bLowerOccluderUsesBackZ = true;
                ds.bEmitUpperOccluder = true;
                ds.bUpperOccluderUsesBackZ = true;
                bUpperDecided = true;
            }

            // Ceilings mirror the floor rules: the lower of the two forms the edge, and equal ones
            // emit nothing. It is skipped when a closed back has already set the upper occluder.
            if (!bUpperDecided) {
                if (C < BC) {
                    ds.bUpperOccluderUsesBackZ = false;
                    ds.bEmitUpperOccluder = (V <= BC);
                } else if (C > BC) {
                    ds.bUpperOccluderUsesBackZ = true;
                    ds.bEmitUpperOccluder = (V >= BC);
                }
            }
        }

        // A floor shows only from above and a ceiling only from below; at exactly eye level
        // neither is emitted.
        ds.bEmitFloor = (F < V);
        ds.bEmitCeiling = (C > V);

        // Perspective division and screen space
        ds.p1w_inv = 1.0f / ds.p1w;
        ds.p2w_inv = 1.0f / ds.p2w;

        // Half a pixel short of the full size, so the right edge of a 280-wide view maps to 279.5
        // and truncates to column 279, never 280.
        const float viewW = (float) g3dViewWidth - 0.5f;
        const float viewH = (float) g3dViewHeight - 0.5f;
        const float screenX1 = (ds.p1x * ds.p1w_inv * 0.5f + 0.5f) * viewW;
        const float screenX2 = (ds.p2x * ds.p2w_inv * 0.5f + 0.5f) * viewW;

        // Drops segs seen from behind, whose ends come out right to left, and those with no width.
        // Written as a negation, it also drops results that are not a number.
        if (!(screenX1 < screenX2))
            return;

        // From here p1x and p2x hold screen columns and no longer view-space x.
        ds.p1x = screenX1;
        ds.p2x = screenX2;
        // Rows are not limited to the view here. A floor 41 below the eye at depth 82 gives 82 /
        // 82 = 1, exactly the bottom edge; any closer and it lies below the view.
        ds.p1tz = (ceilH * ds.p1w_inv * 0.5f + 0.5f) * viewH;
        ds.p1bz = (floorH * ds.p1w_inv * 0.5f + 0.5f) * viewH;
        ds.p2tz = (ceilH * ds.p2w_inv * 0.5f + 0.5f) * viewH;
        ds.p2bz = (floorH * ds.p2w_inv * 0.5f + 0.5f) * viewH;

        if (pBack) {
            ds.p1tz_back = (backCeilH * ds.p1w_inv * 0.5f + 0.5f) * viewH;
            ds.p1bz_back = (backFloorH * ds.p1w_inv * 0.5f + 0.5f) * viewH;
            ds.p2tz_back = (backCeilH * ds.p2w_inv * 0.5f + 0.5f) * viewH;
            ds.p2bz_back = (backFloorH * ds.p2w_inv * 0.5f + 0.5f) * viewH;
        }

        // Line bookkeeping for sprite clipping
        line_t& line = *seg.linedef;
        line.drawnSideIndex = (line.SidePtr[0] == seg.sidedef) ? 0 : 1;
        // Measured at the whole line's ends, not at the clipped seg's, so each seg of a line
        // stores the same depths in a frame.
        line.v1DrawDepth = getViewDepth(line.v1f.x, line.v1f.y);
        line.v2DrawDepth = getViewDepth(line.v2f.x, line.v2f.y);

        // Light
        uint32_t lightLevel = front.lightlevel;
        // Levels of 240 and up take no flash light. Level 200 with a flash of 128 makes 328, which
        // is then capped at 255.
        if (lightLevel <= 239) {
            lightLevel += gExtraLight;
        }
        lightLevel = std::min<uint32_t>(lightLevel, 255);

        SegEmitParams params = {};
        params.pSeg = &seg;
        params.lightParams = getLightParams(lightLevel);
        params.sectorLightLevel = (uint8_t) lightLevel;
        params.segLightMul = seg.lightMul;
        params.floorZ = F;
        params.ceilingZ = C;
        params.bCeilingIsSky = (front.CeilingPic == SKY_CEILING_PIC);
        params.pFloorTex = getFlatImage(front.FloorPic);
        params.pCeilingTex = (params.bCeilingIsSky) ? nullptr : getFlatImage(front.CeilingPic);

        // Textures and their anchors (texture rows in world units)
        const side_t& side = *seg.sidedef;
        const float rowOffset = side.texYOffset;

        if (!pBack) {
            params.pMidTex = getWallImage(side.midtexture);
            const float texH = (params.pMidTex) ? (float) params.pMidTex->height : 0.0f;
            // Texture row at the ceiling. Pegged at the bottom, the texture's last row meets the
            // floor: a 96-high wall with a 128-high texture starts at row 32. Otherwise row 0 is
            // at the ceiling.
            const float top = rowOffset + ((line.flags & ML_DONTPEGBOTTOM) ? F + texH : C) - C;
            setWallTexRows(top, C - F, params.pMidTex, params.midTexTy, params.midTexBy);
            params.bClampFloorFirstPixel = true;
            params.bClampCeilingFirstPixel = true;
            emitDrawSegColumns<FragEmitFlags::ONE_SIDED>(ds, params);
            return;
        }

        params.pLowerTex = getWallImage(side.bottomtexture);
        {
            // The lower piece starts at the back floor. With ML_DONTPEGBOTTOM, rows count from the
            // front ceiling instead: ceiling 128 and back floor 24 start at row 104.
            const float top = rowOffset + ((line.flags & ML_DONTPEGBOTTOM) ? C : BF) - BF;
            setWallTexRows(top, BF - F, params.pLowerTex, params.lowerTexTy, params.lowerTexBy);
        }

        // Set where the floor changes height or picture across the line; otherwise the same floor
        // simply continues.
        params.bClampFloorFirstPixel = (F != BF) || (front.FloorPic != pBack->FloorPic);

        if (pBack->CeilingPic == SKY_CEILING_PIC) {
            // Behind a sky ceiling no upper texture is looked up, and pUpperTex stays null from
            // the zeroed parameters.
            params.bClampCeilingFirstPixel = (C != BC) || (!params.bCeilingIsSky);
            emitDrawSegColumns<FragEmitFlags::TWO_SIDED_SKY_BACK>(ds, params);
        } else {
            params.pUpperTex = getWallImage(side.toptexture);
            const float texH = (params.pUpperTex) ? (float) params.pUpperTex->height : 0.0f;
            // With ML_DONTPEGTOP, row 0 is at the front ceiling. Otherwise the texture's bottom
            // sits on the back ceiling: ceilings 128 and 96 with a 64-high texture start at row
            // 32.
            const float top = ((line.flags & ML_DONTPEGTOP) ? C : BC + texH) + rowOffset - C;
            setWallTexRows(top, C - BC, params.pUpperTex, params.upperTexTy, params.upperTexBy);
            params.bClampCeilingFirstPixel = (C != BC) || (front.CeilingPic != pBack->CeilingPic);
            emitDrawSegColumns<FragEmitFlags::TWO_SIDED>(ds, params);
        }
    }
}
