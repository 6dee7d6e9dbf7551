// SPDX-License-Identifier: GPL-2.0-or-later
#include "Map/MapData.h"

#include "Map/MapRecords.h"

#include "Base/Endian.h"
#include "Base/FatalErrors.h"
#include "Base/FMath.h"
#include "Config/Config.h"
#include "Data/GameDataFS.h"
#include "Data/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

// Converts a level's resources into linked arrays that the rest of the game reads through the
// global pointers and counts below. mapDataTryLoad drops the previous level, then fetches each
// resource from a LevelResourceSource in dependency order; a load function checks its records,
// fills its vector and publishes the result. Records are joined by pointers into those vectors, so
// the vectors must keep their storage while a level is loaded. Damaged data raises LevelDataError,
// which mapDataTryLoad turns into a message after clearing everything. The reject matrix alone is
// left with its source until mapDataShutdown.
const vertex_t* gpVertexes;
uint32_t gNumVertexes;
sector_t* gpSectors;
uint32_t gNumSectors;
side_t* gpSides;
uint32_t gNumSides;
line_t* gpLines;
uint32_t gNumLines;
const seg_t* gpLineSegs;
uint32_t gNumLineSegs;
const subsector_t* gpSubSectors;
uint32_t gNumSubSectors;
node_t* gpBSPTreeRoot;
// Points either into the source's own resource data or into gPaddedRejectMatrix, as loadReject
// decides; in both cases it is valid until mapDataShutdown.
const uint8_t* gpRejectMatrix;
// One entry per block, each pointing at a run of line pointers that ends with a null pointer. The
// runs lie in gBlockMapLines.
line_t*** gpBlockMapLineLists;
mobj_t** gpBlockMapThingLists;
uint32_t gBlockMapWidth;
uint32_t gBlockMapHeight;
Fixed gBlockMapOriginX;
Fixed gBlockMapOriginY;
// Unlike the other globals here, this one is not reset by clearGlobals, so its value carries over
// from level to level.
uint32_t gValidCount;

// These vectors own the level. Each gets its final size before pointers into it are handed out,
// since growing one later could move its elements and leave those pointers dangling.
static std::vector<vertex_t> gVertexes;
static std::vector<sector_t> gSectors;
static std::vector<side_t> gSides;
static std::vector<line_t> gLines;
static std::vector<seg_t> gLineSegs;
static std::vector<subsector_t> gSubSectors;
static std::vector<node_t> gNodes;
static std::vector<line_t*> gBlockMapLines;
static std::vector<line_t**> gBlockMapLineLists;
static std::vector<mobj_t*> gBlockMapThingLists;
static std::vector<uint8_t> gPaddedRejectMatrix;
static uint32_t gLoadedRejectMatrixResourceNum;
static uint32_t gLoadedMapNum;
// Null until the reject matrix has been taken, which tells mapDataShutdown that there is nothing
// to release. The source object must live until then.
static const LevelResourceSource* gpLoadedFrom;    // Holds the reject data

namespace {
    // Raised while converting level data; the message names the bad record
    class LevelDataError {
    public:
        explicit LevelDataError(std::string message) noexcept : mMessage(std::move(message)) {}
        const std::string& message() const noexcept {
            return mMessage;
        }

    private:
        std::string mMessage;
    };

    // Indexed by the ML_ resource number, so the order must follow that enum; the names appear in
    // error messages.
    const char* const RESOURCE_NAMES[ML_NUM_RESOURCES] = { "things",        "lines",      "sides",   "vertexes",
                                                           "segs",          "subsectors", "sectors", "nodes",
                                                           "reject matrix", "block map" };

    // The range of seg_t::lightMul when fake contrast is on; calcSegLightMultipliers blends
    // between the two by the seg's direction.
    constexpr float MIN_LIGHT_MUL = 0.75f;
    constexpr float MAX_LIGHT_MUL = 1.05f;
    constexpr uint32_t BLOCK_LIST_END = 0xFFFFFFFF;

    std::string str(const uint64_t value) {
        return std::to_string(value);
    }

    // Reads big-endian words of one level resource, with the bounds it was given
    class RecordReader {
    public:
        RecordReader(const uint32_t mapResource, const LevelResourceData& data) noexcept
            : mName(RESOURCE_NAMES[mapResource])
            , mData(data) {}

        uint32_t size() const noexcept {
            return mData.size;
        }
        const char* name() const noexcept {
            return mName;
        }

        // The offset is 64 bits wide so that adding 4 cannot wrap past a 32-bit size. In an 8-byte
        // resource offset 4 is the last that passes; 5 throws.
        uint32_t word(const uint64_t offset) const {
            if (offset + 4 > mData.size)
                throw LevelDataError(std::string("the ") + mName + " resource is truncated");

            return Endian::loadBig32(mData.pData + offset);
        }

        // The count of T records at offset 0, checked against the resource size
        template <class T>
        uint32_t count() const {
            const uint32_t numRecords = word(0);

            // Computed in 64 bits: 0x10000000 records of 16 bytes would wrap to 0 in 32 bits and
            // pass. Bytes beyond the last record are accepted and ignored.
            if (4 + (uint64_t) numRecords * sizeof(T) > mData.size) {
                throw LevelDataError(
                    std::string("the ") + mName + " resource is truncated: " + str(numRecords) + " records need " +
                    str(4 + (uint64_t) numRecords * sizeof(T)) + " bytes, it has " + str(mData.size));
            }

            return numRecords;
        }

        // Record 'index' of those after the count; the caller keeps the index below count<T>()
        template <class T>
        T record(const uint32_t index) const noexcept {
            // The 4 skips the count word that count<T>() reads. No bounds are checked here.
            return readMapRecord<T>(mData.pData, 4, index);
        }

        const std::byte* data() const noexcept {
            return mData.pData;
        }

    private:
        const char* mName;
        // A reference, not a copy: the LevelResourceData must outlive the reader, as it does in
        // mapDataTryLoad's loop.
        const LevelResourceData& mData;
    };

    // Returns the index unchanged, so that the check can stand inside a subscript. With a count of
    // 10, index 9 passes and 10 throws; a count of 0 rejects every index.
    uint32_t checkIndex(
        const uint32_t index,
        const uint32_t count,
        const char* const pRecordKind,
        const uint32_t recordNum,
        const char* const pWhat) {
        if (index >= count) {
            throw LevelDataError(
                std::string(pRecordKind) + " " + str(recordNum) + " refers to " + pWhat + " " + str(index) +
                " (there are " + str(count) + ")");
        }

        return index;
    }

    void loadVertexes(const RecordReader& in) {
        // No count: the vertexes fill the resource
        const uint32_t numVertexes = in.size() / sizeof(MapVertex);
        // The size is divided with truncation, so leftover bytes that do not make a whole vertex
        // are ignored.
        gVertexes.resize(numVertexes);

        for (uint32_t i = 0; i < numVertexes; ++i) {
            const MapVertex vertex = readMapRecord<MapVertex>(in.data(), 0, i);
            gVertexes[i] = { vertex.x, vertex.y };
        }

        gpVertexes = gVertexes.data();
        gNumVertexes = numVertexes;
    }

    void loadSectors(const RecordReader& in) {
        const uint32_t numSectors = in.count<MapSector>();
        gSectors.resize(numSectors);

        for (uint32_t i = 0; i < numSectors; ++i) {
            const MapSector record = in.record<MapSector>(i);
            sector_t& sector = gSectors[i];
            sector.floorheight = record.floorHeight;
            sector.ceilingheight = record.ceilingHeight;
            sector.FloorPic = record.floorPic;
            sector.CeilingPic = record.ceilingPic;
            sector.lightlevel = record.lightLevel;
            sector.special = record.special;
            sector.tag = record.tag;

            // Light levels index the renderer's 256-entry light tables: a brighter sector is as bright as they go
            if (sector.lightlevel > 255) {
                sector.lightlevel = 255;
            }
        }

        gpSectors = gSectors.data();
        gNumSectors = numSectors;
    }

    // Needs the sectors loaded. Every side ends up with a valid sector pointer, and the lines,
    // segs and subsectors take their sectors from it without a null test.
    void loadSides(const RecordReader& in) {
        const uint32_t numSides = in.count<MapSide>();
        gSides.resize(numSides);

        for (uint32_t i = 0; i < numSides; ++i) {
            const MapSide record = in.record<MapSide>(i);
            side_t& side = gSides[i];
            side.texXOffset = fixed16ToFloat(record.texXOffset);
            side.texYOffset = fixed16ToFloat(record.texYOffset);
            side.toptexture = record.topTexture;
            side.bottomtexture = record.bottomTexture;
            side.midtexture = record.midTexture;
            side.sector = &gSectors[checkIndex(record.sector, gNumSectors, "side", i, "sector")];
        }

        gpSides = gSides.data();
        gNumSides = numSides;
    }

    void loadLines(const RecordReader& in) {
        const uint32_t numLines = in.count<MapLine>();
        // clearArrays left the vector empty, so resize value-initialises each line. A line without
        // a back side thus keeps null in SidePtr[1] and backsector, and loadSegs relies on the
        // former.
        gLines.resize(numLines);

        for (uint32_t i = 0; i < numLines; ++i) {
            const MapLine record = in.record<MapLine>(i);
            line_t& line = gLines[i];
            // The end points are copied into the line, not pointed to, so a later change to
            // gVertexes would not reach it.
            line.v1 = gVertexes[checkIndex(record.v1, gNumVertexes, "line", i, "vertex")];
            line.v2 = gVertexes[checkIndex(record.v2, gNumVertexes, "line", i, "vertex")];
            line.flags = record.flags;
            line.special = record.special;
            line.tag = record.tag;
            line.v1f = { fixed16ToFloat(line.v1.x), fixed16ToFloat(line.v1.y) };
            line.v2f = { fixed16ToFloat(line.v2.x), fixed16ToFloat(line.v2.y) };

            // Subtracting as unsigned makes a difference too large for Fixed wrap, where signed
            // overflow would be undefined behaviour.
            const Fixed dx = (Fixed) ((uint32_t) line.v2.x - (uint32_t) line.v1.x);
            const Fixed dy = (Fixed) ((uint32_t) line.v2.y - (uint32_t) line.v1.y);

            // Tested before dy, so a line whose two ends coincide counts as vertical.
            if (dx == 0) {
                line.slopetype = ST_VERTICAL;
            } else if (dy == 0) {
                line.slopetype = ST_HORIZONTAL;
            } else {
                // Equal signs mean a rising line: dx 3 with dy 2 is positive, and so is -3 with
                // -2, while 3 with -2 is negative.
                line.slopetype = ((dx > 0) == (dy > 0)) ? ST_POSITIVE : ST_NEGATIVE;
            }

            // Y grows upwards on the map, so the top of the box is the larger y.
            line.bbox[BOXTOP] = std::max(line.v1.y, line.v2.y);
            line.bbox[BOXBOTTOM] = std::min(line.v1.y, line.v2.y);
            line.bbox[BOXLEFT] = std::min(line.v1.x, line.v2.x);
            line.bbox[BOXRIGHT] = std::max(line.v1.x, line.v2.x);

            // The front side is mandatory: it is checked like any other index, with no exception
            // for NO_SIDE as the back side has.
            line.SidePtr[0] = &gSides[checkIndex(record.sideNum[0], gNumSides, "line", i, "side")];
            line.frontsector = line.SidePtr[0]->sector;
            const uint32_t backSide = record.sideNum[1];

            // The back side is linked even when the line is not flagged two-sided; only the
            // opposite case, the flag without a side, is an error.
            if (backSide != MapLine::NO_SIDE) {
                line.SidePtr[1] = &gSides[checkIndex(backSide, gNumSides, "line", i, "side")];
                line.backsector = line.SidePtr[1]->sector;
            } else if (line.flags & ML_TWOSIDED) {
                throw LevelDataError("line " + str(i) + " is marked two-sided but has no back side");
            }
        }

        gpLines = gLines.data();
        gNumLines = numLines;
    }

    // Needs vertexes, sides and lines. Besides filling the segs it writes back to the lines, whose
    // fineangle comes from here.
    void loadSegs(const RecordReader& in) {
        const uint32_t numSegs = in.count<MapLineSeg>();
        gLineSegs.resize(numSegs);

        for (uint32_t i = 0; i < numSegs; ++i) {
            const MapLineSeg record = in.record<MapLineSeg>(i);
            seg_t& seg = gLineSegs[i];
            const vertex_t& v1 = gVertexes[checkIndex(record.v1, gNumVertexes, "seg", i, "vertex")];
            const vertex_t& v2 = gVertexes[checkIndex(record.v2, gNumVertexes, "seg", i, "vertex")];
            seg.v1 = { fixed16ToFloat(v1.x), fixed16ToFloat(v1.y) };
            seg.v2 = { fixed16ToFloat(v2.x), fixed16ToFloat(v2.y) };
            seg.angle = record.angle;
            seg.texXOffset = fixed16ToFloat(record.texXOffset);

            line_t& line = gLines[checkIndex(record.lineDef, gNumLines, "seg", i, "line")];
            const uint32_t side = record.side;

            // The range test must come first: SidePtr has two entries, and a larger side number
            // would read past them.
            if ((side > 1) || (!line.SidePtr[side])) {
                throw LevelDataError(
                    "seg " + str(i) + " lies on side " + str(side) + " of line " + str(&line - gLines.data()) +
                    ", which has no such side");
            }

            seg.linedef = &line;
            seg.sidedef = line.SidePtr[side];
            seg.frontsector = seg.sidedef->sector;

            // Decided by the flag, not by the presence of a back side: a seg on an unflagged line
            // keeps a null backsector even if that line has two sides.
            if (line.flags & ML_TWOSIDED) {
                if (!line.SidePtr[side ^ 1]) {
                    throw LevelDataError(
                        "seg " + str(i) + " lies on two-sided line " + str(&line - gLines.data()) +
                        ", which has only one side");
                }

                // The exclusive or picks the opposite side: a seg on side 0 looks through to the
                // sector of side 1, and the reverse.
                seg.backsector = line.SidePtr[side ^ 1]->sector;
            }

            // Only a seg that starts at the line's first vertex sets the line's angle, so pieces
            // that begin further along leave it alone. If several segs start there, the last one
            // wins.
            if ((v1.x == line.v1.x) && (v1.y == line.v1.y)) {
                line.fineangle = seg.angle >> ANGLETOFINESHIFT;
            }
        }

        gpLineSegs = gLineSegs.data();
        gNumLineSegs = numSegs;
    }

    void loadSubSectors(const RecordReader& in) {
        const uint32_t numSubSectors = in.count<MapSubSector>();
        gSubSectors.resize(numSubSectors);

        for (uint32_t i = 0; i < numSubSectors; ++i) {
            const MapSubSector record = in.record<MapSubSector>(i);
            subsector_t& subsector = gSubSectors[i];
            const uint32_t numSegs = record.numLines;
            const uint32_t firstSeg = record.firstLine;

            // Written as a subtraction so that firstSeg + numSegs cannot overflow; the middle test
            // keeps the subtraction from going below 0. With 100 segs and a first of 95, 5 segs
            // pass and 6 throw.
            if ((numSegs == 0) || (firstSeg >= gNumLineSegs) || (numSegs > gNumLineSegs - firstSeg)) {
                throw LevelDataError(
                    "subsector " + str(i) + " has segs " + str(firstSeg) + " to " + str((uint64_t) firstSeg + numSegs) +
                    " (there are " + str(gNumLineSegs) + ")");
            }

            subsector.numsublines = numSegs;
            subsector.firstline = &gLineSegs[firstSeg];
            // The whole subsector takes its sector from its first seg's side, which is why a
            // subsector without segs is rejected above.
            subsector.sector = subsector.firstline->sidedef->sector;
        }

        gpSubSectors = gSubSectors.data();
        gNumSubSectors = numSubSectors;
    }

    void loadNodes(const RecordReader& in) {
        const uint32_t numNodes = in.count<MapNode>();

        // The root is node numNodes - 1, which would wrap to a huge index with no nodes.
        if (numNodes == 0)
            throw LevelDataError("the nodes resource holds no node");

        // Sized in full before the loop, because a child may be a node that has not been converted
        // yet and its address must already be final.
        gNodes.resize(numNodes);

        for (uint32_t i = 0; i < numNodes; ++i) {
            const MapNode record = in.record<MapNode>(i);
            node_t& node = gNodes[i];
            node.Line = { record.x, record.y, record.dx, record.dy };

            for (uint32_t box = 0; box < 2; ++box) {
                for (uint32_t side = 0; side < 4; ++side) {
                    node.bbox[box][side] = record.bbox[box][side];
                }
            }

            for (uint32_t c = 0; c < 2; ++c) {
                const uint32_t child = record.children[c];

                // The NF_SUBSECTOR bit says which array the child number refers to; it is stripped
                // before the number is checked.
                if (child & NF_SUBSECTOR) {
                    const uint32_t subsector =
                        checkIndex(child & ~NF_SUBSECTOR, gNumSubSectors, "node", i, "subsector");
                    // Both kinds of child share one pointer array, so a subsector's pointer
                    // carries a mark. Code walking the tree must test isBspNodeASubSector before
                    // treating a child as a node_t.
                    node.Children[c] = markBspNodePtrAsSubSector(&gSubSectors[subsector]);
                } else {
                    node.Children[c] = &gNodes[checkIndex(child, numNodes, "node", i, "node")];
                }
            }
        }

        // Every walk of the tree from the root must end: no node may be reached twice
        std::vector<uint8_t> bReached(numNodes, 0);
        std::vector<uint32_t> toVisit = { numNodes - 1 };
        // The root counts as reached from the start, so that a child leading back to it is caught
        // too.
        bReached[numNodes - 1] = 1;

        // An explicit stack keeps a deep tree from using up the call stack. Each node is pushed at
        // most once, so the loop ends even on cyclic data.
        while (!toVisit.empty()) {
            const uint32_t nodeNum = toVisit.back();
            toVisit.pop_back();

            for (void* const pChild : gNodes[nodeNum].Children) {
                if (isBspNodeASubSector(pChild))
                    continue;

                const uint32_t childNum = (uint32_t) ((node_t*) pChild - gNodes.data());

                // If both children of node 5 are node 3, the first marks it and the second throws.
                // Nodes that the root does not lead to are not reported.
                if (bReached[childNum]) {
                    throw LevelDataError(
                        "node " + str(nodeNum) + " leads to node " + str(childNum) +
                        ", which the tree already reaches: the nodes do not form a tree");
                }

                bReached[childNum] = 1;
                toVisit.push_back(childNum);
            }
        }

        gpBSPTreeRoot = &gNodes[numNodes - 1];
    }

    // The reject bits: the resource's own bytes when it holds them all; a shorter matrix is copied and
    // the missing bits read as 0, "can see", which only costs sight checks
    const uint8_t* loadReject(const RecordReader& in) {
        // One bit for each ordered pair of sectors, rounded up to whole bytes: 10 sectors give 100
        // bits, and (100 + 7) / 8 is 13 bytes.
        const uint64_t numBytes = ((uint64_t) gNumSectors * gNumSectors + 7) / 8;

        if (numBytes <= in.size())
            return reinterpret_cast<const uint8_t*>(in.data());

        gPaddedRejectMatrix.assign(numBytes, 0);
        std::memcpy(gPaddedRejectMatrix.data(), in.data(), in.size());
        return gPaddedRejectMatrix.data();
    }

    // The resource holds a four-word header, one offset word per block, then the line lists. All
    // lists are converted into one vector, and each block gets a pointer to where its own list
    // begins, so blocks may share a list.
    void loadBlockMap(const RecordReader& in) {
        if (in.size() < sizeof(MapBlockMapHeader))
            throw LevelDataError(
                "the block map resource is truncated: its header needs 16 bytes, it has " + str(in.size()));

        const MapBlockMapHeader header = readMapRecord<MapBlockMapHeader>(in.data(), 0, 0);
        const Fixed originX = header.originX;
        const Fixed originY = header.originY;
        const uint32_t width = header.width;
        const uint32_t height = header.height;
        const uint64_t numBlocks = (uint64_t) width * height;
        // Counted in words, header included: 2 x 3 blocks give 6 + 4 = 10, so the lists begin at
        // byte 40.
        const uint64_t headerWords = numBlocks + 4;

        if (headerWords * 4 > in.size()) {
            throw LevelDataError(
                "the block map is truncated: " + str(width) + " x " + str(height) + " blocks need " +
                str(headerWords * 4) + " bytes of offsets, it has " + str(in.size()));
        }

        const uint64_t numListWords = in.size() / 4 - headerWords;
        gBlockMapLines.resize(numListWords);

        for (uint64_t i = 0; i < numListWords; ++i) {
            const uint32_t lineNum = in.word((headerWords + i) * 4);

            // The end marker becomes a null pointer, so code walking a list stops at null and
            // needs no length.
            if (lineNum == BLOCK_LIST_END) {
                gBlockMapLines[i] = nullptr;
            } else {
                gBlockMapLines[i] = &gLines[checkIndex(lineNum, gNumLines, "block map entry", (uint32_t) i, "line")];
            }
        }

        // A last list that runs to the end of the resource ends there
        if ((numListWords > 0) && gBlockMapLines.back()) {
            // Has to happen before any block's address is taken below, because push_back may move
            // the vector's storage. numListWords stays as it was, so no offset can name the added
            // entry.
            gBlockMapLines.push_back(nullptr);
        }

        gBlockMapLineLists.resize(numBlocks);

        for (uint64_t block = 0; block < numBlocks; ++block) {
            const uint32_t offset = in.word(16 + block * 4);

            // Offsets count bytes from the start of the resource. With lists beginning at byte 40,
            // offset 40 means entry 0 and 48 means entry 2, while 36 (inside the offsets) and 42
            // (not on a word) throw.
            if ((offset % 4 != 0) || (offset / 4 < headerWords) || (offset / 4 - headerWords >= numListWords)) {
                throw LevelDataError(
                    "block " + str(block) + " of the block map has its line list at offset " + str(offset) +
                    ", outside the lists (" + str(headerWords * 4) + " to " + str(in.size()) + ")");
            }

            gBlockMapLineLists[block] = &gBlockMapLines[offset / 4 - headerWords];
        }

        // Every block starts with no things in it; assign also clears whatever the vector held.
        gBlockMapThingLists.assign(numBlocks, nullptr);
        gpBlockMapLineLists = gBlockMapLineLists.data();
        gpBlockMapThingLists = gBlockMapThingLists.data();
        gBlockMapOriginX = originX;
        gBlockMapOriginY = originY;
        gBlockMapWidth = width;
        gBlockMapHeight = height;
    }

    // Runs once per load, so a change of the fake contrast setting reaches the segs with the next
    // level loaded.
    void calcSegLightMultipliers() noexcept {
        for (seg_t& seg : gLineSegs) {
            if (Config::gbDoFakeContrast) {
                // Adding a quarter turn gives the direction the wall faces. A seg along the x axis
                // then has a cosine of about 0 and gets 1.05, one along the y axis gets 0.75, and
                // a diagonal about 0.84.
                const float segAngle = std::atan2(seg.v2.y - seg.v1.y, seg.v2.x - seg.v1.x) + 1.5707964f;
                const float lerpFactor = std::fabs(std::cos(segAngle));
                seg.lightMul = lerpFactor * MIN_LIGHT_MUL + (1.0f - lerpFactor) * MAX_LIGHT_MUL;
            } else {
                seg.lightMul = 1.0f;
            }
        }
    }

    // Leaves every published pointer dangling, so clearGlobals has to follow. clear() keeps the
    // vectors' capacity, which the next level can reuse.
    void clearArrays() noexcept {
        gVertexes.clear();
        gSectors.clear();
        gSides.clear();
        gLines.clear();
        gLineSegs.clear();
        gSubSectors.clear();
        gNodes.clear();
        gBlockMapLines.clear();
        gBlockMapLineLists.clear();
        gBlockMapThingLists.clear();
        gPaddedRejectMatrix.clear();
    }

    // A null gpSectors also tells other code, such as the state dump, that no level is loaded.
    void clearGlobals() noexcept {
        gpVertexes = nullptr;
        gNumVertexes = 0;
        gpSectors = nullptr;
        gNumSectors = 0;
        gpSides = nullptr;
        gNumSides = 0;
        gpLines = nullptr;
        gNumLines = 0;
        gpLineSegs = nullptr;
        gNumLineSegs = 0;
        gpSubSectors = nullptr;
        gNumSubSectors = 0;
        gpBSPTreeRoot = nullptr;
        gpRejectMatrix = nullptr;
        gpBlockMapLineLists = nullptr;
        gpBlockMapThingLists = nullptr;
        gBlockMapWidth = 0;
        gBlockMapHeight = 0;
        gBlockMapOriginX = 0;
        gBlockMapOriginY = 0;
    }
}

// On damaged data it returns false with errorOut set and no level loaded, not even the previous
// one; on success errorOut is left alone. The source must outlive the level, since its address is
// kept for the reject matrix.
bool mapDataTryLoad(const uint32_t mapNum, const LevelResourceSource& source, std::string& errorOut) noexcept {
    // The load functions count on empty vectors, and the previous level's reject matrix must go
    // back to its source before gpLoadedFrom is overwritten.
    mapDataShutdown();
    uint32_t current = ML_VERTEXES;

    // Two nested blocks, because building the message in the inner handler allocates as well: the
    // outer one also catches a failure there.
    try {
        try {
            // The order matters: each kind of record refers to those converted before it
            const uint32_t ORDER[] = { ML_VERTEXES, ML_SECTORS, ML_SIDEDEFS, ML_LINEDEFS, ML_SEGS,
                                       ML_SSECTORS, ML_NODES,   ML_REJECT,   ML_BLOCKMAP };

            for (const uint32_t mapResource : ORDER) {
                // Kept outside the try blocks so that the handler can name the resource being
                // converted when the error was raised.
                current = mapResource;
                const LevelResourceData data = source.get(mapNum, mapResource);
                const RecordReader in(mapResource, data);

                switch (mapResource) {
                    case ML_VERTEXES:
                        loadVertexes(in);
                        break;
                    case ML_SECTORS:
                        loadSectors(in);
                        break;
                    case ML_SIDEDEFS:
                        loadSides(in);
                        break;
                    case ML_LINEDEFS:
                        loadLines(in);
                        break;
                    case ML_SEGS:
                        loadSegs(in);
                        break;
                    case ML_SSECTORS:
                        loadSubSectors(in);
                        break;
                    case ML_NODES:
                        loadNodes(in);
                        break;
                    case ML_REJECT:
                        gpRejectMatrix = loadReject(in);
                        break;
                    case ML_BLOCKMAP:
                        loadBlockMap(in);
                        break;
                }

                if (mapResource == ML_REJECT) {
                    // The reject bits stay in the resource data, which stays loaded
                    gLoadedRejectMatrixResourceNum = getMapResourceNum(mapNum, ML_REJECT);
                    gLoadedMapNum = mapNum;
                    // Set as soon as the matrix is in use, so that a failure in the block map,
                    // which comes later, still has it released by mapDataShutdown.
                    gpLoadedFrom = &source;
                } else {
                    // Everything but the reject matrix has been copied into the vectors by now, so
                    // the raw data is no longer needed.
                    source.release(mapNum, mapResource);
                }
            }
        } catch (const LevelDataError& e) {
            errorOut = std::string("the level data of map ") + str(mapNum) + " is damaged (" + RESOURCE_NAMES[current] +
                ", resource " + str(getMapResourceNum(mapNum, current)) + "): " + e.message();
            mapDataShutdown();
            return false;
        }
    } catch (const std::bad_alloc&) {
        FatalErrors::outOfMemory();
    }

    // Needs the end points of all segs, and these are final once loading has succeeded.
    calcSegLightMultipliers();
    return true;
}

void mapDataLoad(const uint32_t mapNum, const LevelResourceSource& source) noexcept {
    std::string error;

    if (!mapDataTryLoad(mapNum, source, error)) {
        GameDataFS::fatalDataError(error.c_str());
    }
}

namespace {
    // Serves level data from the game's resource files. The pointer from get stays in use until
    // the matching release, which frees the resource.
    class ResourceFileLevelSource final : public LevelResourceSource {
    public:
        LevelResourceData get(const uint32_t mapNum, const uint32_t mapResource) const noexcept override {
            const Resource* const pResource = Resources::load(getMapResourceNum(mapNum, mapResource));
            return { pResource->pData, pResource->size };
        }

        void release(const uint32_t mapNum, const uint32_t mapResource) const noexcept override {
            Resources::free(getMapResourceNum(mapNum, mapResource));
        }
    };

    // Lives as long as the program, so the address that gpLoadedFrom keeps between levels stays
    // valid.
    const ResourceFileLevelSource gResourceFileLevelSource;
}

void mapDataInit(const uint32_t mapNum) noexcept {
    mapDataLoad(mapNum, gResourceFileLevelSource);
}

// May be called with nothing loaded, as mapDataTryLoad does before a first level. Every pointer
// into the level's arrays is invalid afterwards.
void mapDataShutdown() noexcept {
    if (gpLoadedFrom) {
        // Must come before the resets below, which forget the map number and the source that this
        // call needs.
        gpLoadedFrom->release(gLoadedMapNum, ML_REJECT);
    }

    clearArrays();
    clearGlobals();
    gLoadedRejectMatrixResourceNum = 0;
    gLoadedMapNum = 0;
    gpLoadedFrom = nullptr;
}
