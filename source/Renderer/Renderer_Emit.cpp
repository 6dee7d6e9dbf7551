// SPDX-License-Identifier: GPL-2.0-or-later
#include "Renderer/Renderer_Internal.h"

#include "GFX/Textures.h"
#include "Map/MapData.h"

#include <algorithm>
#include <cmath>

namespace Renderer {
    // Rows far outside the view (a wall right at the near plane) behave like rows just outside it;
    // limiting them keeps every conversion to an integer defined.
    static constexpr float ROW_LIMIT = 30000.0f;

    // Drops the fraction toward zero, so an edge at 10.75 gives row 10, and one at -0.5 gives row
    // 0. The limit also keeps the result within int16_t, the type SegClip stores.
    static inline int32_t truncRow(const float row) noexcept {
        return (int32_t) std::clamp(row, -ROW_LIMIT, ROW_LIMIT);
    }

    // Differs from truncRow only for negative fractions: -0.5 gives -1 here and 0 there.
    static inline int32_t floorRow(const float row) noexcept {
        return (int32_t) std::floor(std::clamp(row, -ROW_LIMIT, ROW_LIMIT));
    }

    // A closed column holds 0 and 0, which fails this test. Callers check it before narrowing,
    // because closing a column a second time would count it twice in gNumFullSegCols.
    static inline bool isColumnOpen(const SegClip& clip) noexcept {
        return clip.top < clip.bottom;
    }

    // Sets a column's open range; closes it (counting it as full) when no open row is left
    static inline void setColumnClip(SegClip& clip, const int32_t top, const int32_t bottom) noexcept {
        // The open rows are top + 1 ... bottom - 1, so 10 and 12 still leave row 11, while 10 and
        // 11 leave nothing and close the column.
        if (top + 1 >= bottom) {
            clip.top = 0;
            clip.bottom = 0;
            ++gNumFullSegCols;
        } else {
            clip.top = (int16_t) top;
            clip.bottom = (int16_t) bottom;
        }
    }

    // Passing 0 and 0 takes the closing branch of setColumnClip, so the full-column counter is
    // kept up to date in one place.
    static inline void closeColumn(SegClip& clip) noexcept {
        setColumnClip(clip, 0, 0);
    }

    // Records in column x that something at this depth covers the rows down to screenYCoord (TOP)
    // or from it downwards (BOTTOM). Each entry holds the opening left by all occluders up to its
    // depth, so an entry starts from the bounds of the one before it and moves one edge. Depths in
    // the list strictly increase.
    template <EmitOccluderMode MODE>
    void emitOccluderColumn(
        const uint32_t x,
        const int32_t screenYCoord,
        const float depth,
        line_t* const pLine) noexcept {
        OccludingColumns& cols = gOccludingCols[x];
        // Row -1 means nothing is covered at the top and row g3dViewHeight means nothing is
        // covered at the bottom, so bounds stay within that range and fit in 16 bits.
        const int32_t y = std::clamp<int32_t>(screenYCoord, -1, (int32_t) g3dViewHeight);

        if constexpr (MODE == EmitOccluderMode::TOP) {
            if (screenYCoord < 0)
                return;
        }

        // The first occluder leaves the other side fully open: in a view 200 rows high, TOP at row
        // 40 stores 40 and 200, while BOTTOM at row 150 stores -1 and 150.
        if (cols.count == 0) {
            cols.depths[0] = depth;
            cols.pLines[0] = pLine;

            if constexpr (MODE == EmitOccluderMode::TOP) {
                cols.bounds[0] = { (int16_t) y, (int16_t) g3dViewHeight };
            } else {
                cols.bounds[0] = { -1, (int16_t) y };
            }

            cols.count = 1;
            return;
        }

        OccludingColumns::Bounds& last = cols.bounds[cols.count - 1];
        // Counts the rows strictly between the two bounds. The floor of 0 is needed because a
        // closing TOP occluder can put top level with or beyond bottom, which would give a
        // negative count.
        const int32_t lastOpenHeight = std::max(last.bottom - last.top - 1, 0);

        if (depth > cols.depths[cols.count - 1]) {
            // Farther: kept only when it narrows the opening and there is room. The last entry is
            // kept for an occluder that closes the column, so that a long run of narrowing ones (a
            // staircase seen head-on) cannot push out the wall that ends the column.
            if (cols.count >= OccludingColumns::MAX_ENTRIES)
                return;

            OccludingColumns::Bounds bounds;

            // Only one edge moves, and it is not compared with the old one here. If it would widen
            // the opening, the height test below rejects it: with 40 and 150 (109 open rows), TOP
            // at 30 gives 119 and is dropped, while TOP at 60 gives 89 and is kept. Once the
            // opening is 0 rows high, no farther entry can pass.
            if constexpr (MODE == EmitOccluderMode::TOP) {
                bounds = { (int16_t) y, last.bottom };
            } else {
                bounds = { last.top, (int16_t) y };
            }

            const int32_t newOpenHeight = std::max(bounds.bottom - bounds.top - 1, 0);

            if (newOpenHeight >= lastOpenHeight)
                return;

            // With 16 entries, index 15 is filled only by an occluder that leaves no open rows.
            if ((newOpenHeight > 0) && (cols.count >= OccludingColumns::MAX_ENTRIES - 1))
                return;

            cols.depths[cols.count] = depth;
            cols.pLines[cols.count] = pLine;
            cols.bounds[cols.count] = bounds;
            ++cols.count;
        } else {
            // Same depth or nearer: the last entry is tightened in place and keeps its depth and
            // line. This is how the lower and upper occluders of one seg share an entry: BOTTOM at
            // 150 and then TOP at 40 turn -1 and 150 into 40 and 150. The max and min stop an
            // opening from growing again.
            if constexpr (MODE == EmitOccluderMode::TOP) {
                last.top = (int16_t) std::max<int32_t>(last.top, y);
            } else {
                last.bottom = (int16_t) std::min<int32_t>(last.bottom, y);
            }
        }
    }

    // The header only declares this template, so these instantiations are what other source files
    // link against. A new mode needs its own line here.
    template void emitOccluderColumn<EmitOccluderMode::TOP>(uint32_t, int32_t, float, line_t*) noexcept;
    template void emitOccluderColumn<EmitOccluderMode::BOTTOM>(uint32_t, int32_t, float, line_t*) noexcept;

    // Cuts one wall piece (rows zt ... zb, texture rows texTy ... texBy) against the column's open
    // range, appends what is left and narrows the range.
    template <FragEmitFlagsT WALL_TYPE>
    static void clipAndEmitWallColumn(
        const uint32_t x,
        float zt,
        const float zb,
        const float texX,
        float texTy,
        const float texBy,
        const float depth,
        SegClip& clip,
        const LightParams& lightParams,
        const float segLightMul,
        const ImageData* const pTexImage) noexcept {
        // zt may be moved down to the open range below, while the narrowing at the end works from
        // the piece's own top edge.
        const float ztIn = zt;
        // Texture rows per view row: 128 texture rows over 64 view rows give 2. The caller must
        // make sure that zt < zb, which isWallPieceVisible does, or this divides by zero.
        const float texYStep = (texBy - texTy) / (zb - zt);
        int32_t firstRow;
        float subPixelAdjust;
        bool bEmit = true;

        // The top edge lies inside or below the open range, so the piece starts at its own first
        // row. The adjustment is the distance from the edge back to the start of that row, in
        // texture rows: zt = 10.75 with a step of 2 gives -1.5.
        if (clip.top < truncRow(zt)) {
            firstRow = truncRow(zt);
            subPixelAdjust = -(zt - (float) firstRow) * texYStep;
        } else {
            const float ztClipped = (float) (clip.top + 1);
            firstRow = clip.top + 1;
            subPixelAdjust = 0.0f;

            if (zb <= ztClipped) {
                bEmit = false;
            } else {
                // The top is cut off, so the texture start moves on by the hidden rows. With zt =
                // 10, clip.top = 19 and a step of 2, drawing starts at row 20 and texTy grows by
                // 20; without this the texture would slide as the opening narrows.
                texTy += (ztClipped - zt) * texYStep;
                zt = ztClipped;
            }
        }

        int32_t lastRow = 0;

        if (bEmit) {
            if (truncRow(zb) < clip.bottom) {
                lastRow = truncRow(zb);
            } else {
                // A top edge at or past the largest float below clip.bottom counts as being under
                // the open range, so the piece emits nothing. Otherwise the last row is the last
                // open one.
                const float b = std::nextafter((float) clip.bottom, -INFINITY);
                if (zt >= b) {
                    bEmit = false;
                } else {
                    lastRow = clip.bottom - 1;
                }
            }
        }

        // A missing texture skips only the fragment; the column is still narrowed below. The row
        // test matters because height is unsigned, and a negative count would wrap to a huge run.
        if (bEmit && pTexImage && lastRow >= firstRow) {
            WallFragment& frag = gWallFragments.add(x);
            frag.x = (uint16_t) x;
            frag.y = (uint16_t) firstRow;
            frag.height = (uint16_t) (lastRow - firstRow + 1);
            // The limits are the largest floats that fit in int32_t, which keeps the first
            // conversion defined. The second keeps the low 16 bits, so column -1 becomes 65535,
            // which is still the last column modulo a power-of-two width such as 64.
            frag.texcoordX = (uint16_t) (int32_t) std::clamp(texX, -2147483520.0f, 2147483520.0f);
            frag.texcoordY = texTy;
            frag.texcoordYSubPixelAdjust = subPixelAdjust;
            frag.texcoordYStep = texYStep;
            frag.lightMul = lightParams.getLightMulForDist(depth) * segLightMul;
            frag.pImageData = pTexImage;
        }

        // Narrow the column, also when nothing was emitted
        if (!isColumnOpen(clip))
            return;

        // A lower wall lowers the ceiling of what is closed at the bottom: a top edge at 150.6
        // makes bottom 150, so row 149 is the last open one. An upper wall ending at 40.3 makes
        // top 40, so row 41 is the first open one. The min and max keep the range from widening. A
        // middle wall leaves nothing open.
        if constexpr (WALL_TYPE == FragEmitFlags::LOWER_WALL) {
            setColumnClip(clip, clip.top, std::min<int32_t>(clip.bottom, truncRow(ztIn)));
        } else if constexpr (WALL_TYPE == FragEmitFlags::UPPER_WALL) {
            setColumnClip(clip, std::max<int32_t>(clip.top, floorRow(zb)), clip.bottom);
        } else {
            closeColumn(clip);
        }
    }

    // What one floor or ceiling run carries besides its rows. The world position is the point on
    // the wall line in this column, and worldZ is the height of the plane.
    struct FlatColumnParams {
        float depth;
        float worldX;
        float worldY;
        float worldZ;
        bool bClampFirstPixel;
        uint8_t sectorLightLevel;
        const ImageData* pTexture;
    };

    // Both rows are inclusive, so 150 to 199 gives a height of 50. Callers must pass firstRow <=
    // lastRow and no negative row, since the fields are unsigned.
    static void appendFlatFragment(
        ColumnBins<FlatFragment>& fragments,
        const uint32_t x,
        const int32_t firstRow,
        const int32_t lastRow,
        const FlatColumnParams& params) noexcept {
        FlatFragment& frag = fragments.add(x);
        frag.x = (uint16_t) x;
        frag.y = (uint16_t) firstRow;
        frag.height = (uint16_t) (lastRow - firstRow + 1);
        frag.sectorLightLevel = params.sectorLightLevel;
        frag.bClampFirstPixel = params.bClampFirstPixel;
        frag.depth = params.depth;
        frag.worldX = params.worldX;
        frag.worldY = params.worldY;
        frag.worldZ = params.worldZ;
        frag.pImageData = params.pTexture;
    }

    // Floor: from the floor edge row zt down to the bottom of the view
    static void clipAndEmitFloorColumn(
        const uint32_t x,
        const float zt,
        SegClip& clip,
        const FlatColumnParams& params) noexcept {
        const float zb = (float) g3dViewHeight;

        if (zb <= zt)
            return;

        int32_t firstRow = truncRow(zt);

        // The floor edge is hidden behind what is already closed at the top, so the run starts at
        // the first open row instead.
        if (firstRow <= clip.top) {
            firstRow = clip.top + 1;
            if (truncRow(zb) < firstRow)
                return;
        }

        const int32_t lastRow = (truncRow(zb) < clip.bottom) ? truncRow(zb) : clip.bottom - 1;

        if (lastRow < firstRow)
            return;

        appendFlatFragment(gFloorFragments, x, firstRow, lastRow, params);

        if (clip.top < firstRow) {
            // The floor takes the row its edge falls in: in an untouched view of 200 rows, an edge
            // at 150.4 emits rows 150 to 199 and leaves bottom at 150, so a wall drawn next ends
            // at row 149. If the floor began at the first open row, setColumnClip closes the
            // column.
            setColumnClip(clip, clip.top, firstRow);
        } else {
            closeColumn(clip);
        }
    }

    // Ceiling: from the top of the view down to the ceiling edge row zb
    static void clipAndEmitCeilingColumn(
        const uint32_t x,
        const float zb,
        SegClip& clip,
        const FlatColumnParams& params) noexcept {
        // Never negative, because the row is stored unsigned.
        const int32_t firstRow = (clip.top < 0) ? 0 : clip.top + 1;

        if (truncRow(zb) < firstRow)
            return;

        const int32_t lastRow = (truncRow(zb) < clip.bottom) ? truncRow(zb) : clip.bottom - 1;

        if (lastRow < firstRow)
            return;

        appendFlatFragment(gCeilFragments, x, firstRow, lastRow, params);

        // With an edge at 40.3 the ceiling takes rows 0 to 40 and top becomes 40, so the wall
        // below starts at row 41. If the run reached the last open row, nothing is left and the
        // column closes.
        if (lastRow + 1 < clip.bottom) {
            setColumnClip(clip, lastRow, clip.bottom);
        } else {
            closeColumn(clip);
        }
    }

    // A wall piece is attempted only when it has rows and some of them are in the view
    static inline bool isWallPieceVisible(const float zt, const float zb) noexcept {
        // The bottom edge may be exactly 0 because the row it falls in is drawn too. The first
        // test also keeps the divisor in clipAndEmitWallColumn above zero.
        return (zt < zb) && (zb >= 0.0f) && (zt < (float) g3dViewHeight);
    }

    // Walks the view columns of one seg, interpolates its edges and emits floor, ceiling or sky,
    // walls and occluders, in that order. Every piece is cut to gSegClip and then narrows it, so
    // whatever is emitted first wins the rows; segs must therefore come near to far. FLAGS removes
    // unneeded parts at compile time.
    template <FragEmitFlagsT FLAGS>
    void emitDrawSegColumns(const DrawSeg& ds, const SegEmitParams& params) noexcept {
        using namespace FragEmitFlags;

        const float xs1 = ds.p1x;
        const float xs2 = ds.p2x;
        const int32_t x1 = std::max<int32_t>((int32_t) xs1, 0);
        const int32_t x2 = std::min<int32_t>((int32_t) xs2, (int32_t) g3dViewWidth - 1);

        if (x2 < x1)
            return;

        // Needs xs2 greater than xs1; equal ends would make every step infinite.
        const float d = 1.0f / (xs2 - xs1);
        // Depth, texture column and world position are not linear across the screen, but 1/w and
        // each value times 1/w are. These are stepped and then multiplied by the depth. With 1/w
        // going from 1 to 0.25 and texture columns 0 to 64, the middle has 1/w 0.625 and 8, which
        // gives column 12.8, not 32.
        const float invWStep = (ds.p2w_inv - ds.p1w_inv) * d;
        const float texXStart = ds.p1TexX * ds.p1w_inv;
        const float texXStep = (ds.p2TexX * ds.p2w_inv - texXStart) * d;
        const float worldXStart = ds.p1WorldX * ds.p1w_inv;
        const float worldXStep = (ds.p2WorldX * ds.p2w_inv - worldXStart) * d;
        const float worldYStart = ds.p1WorldY * ds.p1w_inv;
        const float worldYStep = (ds.p2WorldY * ds.p2w_inv - worldYStart) * d;
        // The edge heights are already view rows, which are linear across the screen, so they need
        // no division by 1/w.
        const float tzStep = (ds.p2tz - ds.p1tz) * d;
        const float bzStep = (ds.p2bz - ds.p1bz) * d;
        const float tzBackStep = (ds.p2tz_back - ds.p1tz_back) * d;
        const float bzBackStep = (ds.p2bz_back - ds.p1bz_back) * d;
        line_t* const pLine = params.pSeg->linedef;
        const float viewH = (float) g3dViewHeight;

        for (int32_t x = x1; x <= x2; ++x) {
            SegClip& clip = gSegClip[(uint32_t) x];

            if (!isColumnOpen(clip))
                continue;

            // A line with a column in sight is on the automap from now on
            pLine->flags |= ML_MAPPED;

            // The first column starts left of the seg's end when xs1 has a fraction: for 10.6,
            // column 10 would give -0.6 and reach past the end, so it is held at 0, and column 11
            // gets 0.4. A seg cut by the left view edge starts with a k above 0.
            const float k = (x == (int32_t) (xs1)) ? 0.0f : (float) x - xs1;
            const float invW = (x == (int32_t) xs2) ? ds.p2w_inv : ds.p1w_inv + k * invWStep;
            const float depth = 1.0f / invW;
            const float texX = (texXStart + k * texXStep) * depth;
            const float worldX = (worldXStart + k * worldXStep) * depth;
            const float worldY = (worldYStart + k * worldYStep) * depth;
            const float tz = ds.p1tz + k * tzStep;
            const float bz = ds.p1bz + k * bzStep;
            const float tzBack = ds.p1tz_back + k * tzBackStep;
            const float bzBack = ds.p1bz_back + k * bzBackStep;

            // Floor
            if constexpr ((FLAGS & FLOOR) != 0) {
                if (ds.bEmitFloor && params.pFloorTex) {
                    const FlatColumnParams flat = { depth,
                                                    worldX,
                                                    worldY,
                                                    params.floorZ,
                                                    (depth >= MIN_DEPTH_FOR_FLAT_PIXEL_CLAMP) &&
                                                        params.bClampFloorFirstPixel,
                                                    params.sectorLightLevel,
                                                    params.pFloorTex };
                    clipAndEmitFloorColumn((uint32_t) x, bz, clip, flat);
                }
            }

            // Ceiling or sky
            if (params.bCeilingIsSky) {
                // The sky run starts at row 0 and is neither cut to the open range nor taken out
                // of it. Rounding up covers the row the edge falls in: tz = 40.3 gives 41 rows.
                if constexpr ((FLAGS & SKY) != 0) {
                    if (tz > 0.0f) {
                        const float skyRows = std::min(std::ceil(tz), viewH);
                        gSkyFragments.add((uint32_t) x) = SkyFragment{ (uint16_t) x, (uint16_t) skyRows };
                    }
                }
            } else if constexpr ((FLAGS & CEILING) != 0) {
                // Checked again because the floor may just have closed this column.
                if (ds.bEmitCeiling && params.pCeilingTex && tz > 0.0f && isColumnOpen(clip)) {
                    const FlatColumnParams flat = { depth,
                                                    worldX,
                                                    worldY,
                                                    params.ceilingZ,
                                                    (depth >= MIN_DEPTH_FOR_FLAT_PIXEL_CLAMP) &&
                                                        params.bClampCeilingFirstPixel,
                                                    params.sectorLightLevel,
                                                    params.pCeilingTex };
                    clipAndEmitCeilingColumn((uint32_t) x, tz, clip, flat);
                }
            }

            // Walls
            if constexpr ((FLAGS & MID_WALL) != 0) {
                if (isColumnOpen(clip)) {
                    if (isWallPieceVisible(tz, bz)) {
                        clipAndEmitWallColumn<MID_WALL>(
                            (uint32_t) x,
                            tz,
                            bz,
                            texX,
                            params.midTexTy,
                            params.midTexBy,
                            depth,
                            clip,
                            params.lightParams,
                            params.segLightMul,
                            params.pMidTex);
                    }

                    // A middle wall ends the column even when its piece has no visible rows, so
                    // that nothing farther shows through. The test avoids counting a column twice
                    // that the wall has closed already.
                    if (isColumnOpen(clip)) {
                        closeColumn(clip);
                    }
                }

                // A TOP occluder at the view height leaves no open row, so it closes the column
                // for sprites behind this depth.
                emitOccluderColumn<EmitOccluderMode::TOP>((uint32_t) x, (int32_t) g3dViewHeight, depth, pLine);
                continue;
            } else {
                if constexpr ((FLAGS & LOWER_WALL) != 0) {
                    // The piece between the back and front floors exists only where the back floor
                    // is higher on the screen; otherwise bzBack is not above bz and the test
                    // fails.
                    if (isColumnOpen(clip) && isWallPieceVisible(bzBack, bz)) {
                        clipAndEmitWallColumn<LOWER_WALL>(
                            (uint32_t) x,
                            bzBack,
                            bz,
                            texX,
                            params.lowerTexTy,
                            params.lowerTexBy,
                            depth,
                            clip,
                            params.lightParams,
                            params.segLightMul,
                            params.pLowerTex);
                    }
                }

                if constexpr ((FLAGS & UPPER_WALL) != 0) {
                    if (isColumnOpen(clip) && isWallPieceVisible(tz, tzBack)) {
                        clipAndEmitWallColumn<UPPER_WALL>(
                            (uint32_t) x,
                            tz,
                            tzBack,
                            texX,
                            params.upperTexTy,
                            params.upperTexBy,
                            depth,
                            clip,
                            params.lightParams,
                            params.segLightMul,
                            params.pUpperTex);

                        // The opening starts below the back ceiling
                        if (isColumnOpen(clip)) {
                            setColumnClip(clip, std::max<int32_t>(clip.top, floorRow(tzBack)), clip.bottom);
                        }
                    }
                }

                // Occluders for sprite clipping
                if (!isColumnOpen(clip)) {
                    // The flats and walls of this two-sided seg used up the last open rows, so for
                    // sprites it counts as a solid wall.
                    emitOccluderColumn<EmitOccluderMode::TOP>((uint32_t) x, (int32_t) g3dViewHeight, depth, pLine);
                    continue;
                }

                if constexpr ((FLAGS & LOWER_WALL_OCCLUDER) != 0) {
                    if (ds.bEmitLowerOccluder) {
                        const int32_t row = truncRow(ds.bLowerOccluderUsesBackZ ? bzBack : bz);
                        // A row at or below the view's bottom covers nothing. The matching test
                        // for the top, a negative row, is inside emitOccluderColumn.
                        if (row < (int32_t) g3dViewHeight) {
                            emitOccluderColumn<EmitOccluderMode::BOTTOM>((uint32_t) x, row, depth, pLine);
                        }
                    }
                }

                if constexpr ((FLAGS & UPPER_WALL_OCCLUDER) != 0) {
                    if (ds.bEmitUpperOccluder) {
                        const int32_t row = truncRow(ds.bUpperOccluderUsesBackZ ? tzBack : tz);
                        emitOccluderColumn<EmitOccluderMode::TOP>((uint32_t) x, row, depth, pLine);
                    }
                }
            }
        }
    }

    // Callers can use only these three flag sets, because the template body is visible only in
    // this file.
    template void emitDrawSegColumns<FragEmitFlags::ONE_SIDED>(const DrawSeg&, const SegEmitParams&) noexcept;
    template void emitDrawSegColumns<FragEmitFlags::TWO_SIDED_SKY_BACK>(const DrawSeg&, const SegEmitParams&) noexcept;
    template void emitDrawSegColumns<FragEmitFlags::TWO_SIDED>(const DrawSeg&, const SegEmitParams&) noexcept;
}
