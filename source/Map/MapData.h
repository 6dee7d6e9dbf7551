// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/Angle.h"
#include "Base/Fixed.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct mobj_t;
struct line_t;

// The in-memory model of the current level. Coordinates are kept as Fixed for the
// game logic and as float (the Fixed value / 65536) for the renderer.

struct vertex_t {
    Fixed x;
    Fixed y;
};

struct vertexf_t {
    float x;
    float y;
};

// A line in point and direction form (a BSP partition)
struct vector_t {
    Fixed x;
    Fixed y;
    Fixed dx;
    Fixed dy;
};

// Indexes of a bounding box
enum : uint32_t {
    BOXTOP,
    BOXBOTTOM,
    BOXLEFT,
    BOXRIGHT
};

struct sector_t {
    Fixed floorheight;
    Fixed ceilingheight;
    uint32_t FloorPic;      // Flat number
    uint32_t CeilingPic;    // Flat number; SKY_CEILING_PIC for sky
    uint32_t lightlevel;    // 0..255
    uint32_t special;
    uint32_t tag;
    uint32_t soundtraversed;    // Noise propagation mark
    mobj_t* soundtarget;        // Thing that made the last noise heard here
    uint32_t blockbox[4];       // Block map box (BOXTOP etc.); top and right are exclusive
    Fixed SoundX;               // Sound origin: centre of the bounding box
    Fixed SoundY;
    uint32_t validcount;
    mobj_t* thinglist;
    void* specialdata;    // Active mover thinker or null
    uint32_t linecount;
    line_t** lines;    // The lines bordering the sector
};

static constexpr uint32_t SKY_CEILING_PIC = UINT32_MAX;

struct side_t {
    float texXOffset;
    float texYOffset;
    uint32_t toptexture;    // Wall texture numbers; at or above the wall texture count = none
    uint32_t bottomtexture;
    uint32_t midtexture;
    sector_t* sector;
};

enum slopetype_e : uint32_t {
    ST_HORIZONTAL = 0,
    ST_VERTICAL = 1,
    ST_POSITIVE = 2,
    ST_NEGATIVE = 3
};

// Line flags
static constexpr uint32_t ML_BLOCKING = 1;
static constexpr uint32_t ML_BLOCKMONSTERS = 2;
static constexpr uint32_t ML_TWOSIDED = 4;
static constexpr uint32_t ML_DONTPEGTOP = 8;
static constexpr uint32_t ML_DONTPEGBOTTOM = 16;
static constexpr uint32_t ML_SECRET = 32;
static constexpr uint32_t ML_SOUNDBLOCK = 64;
static constexpr uint32_t ML_DONTDRAW = 128;
static constexpr uint32_t ML_MAPPED = 256;

struct line_t {
    vertex_t v1;
    vertex_t v2;
    vertexf_t v1f;
    vertexf_t v2f;
    uint32_t flags;
    uint32_t special;
    uint32_t tag;
    side_t* SidePtr[2];    // Front and back; back null when one-sided
    Fixed bbox[4];         // BOXTOP etc.
    slopetype_e slopetype;
    sector_t* frontsector;
    sector_t* backsector;    // Null when one-sided
    uint32_t fineangle;      // Direction v1 -> v2 as a fine angle index
    uint32_t validCount;
    uint32_t sightValidCount;    // Visit stamp of line-of-sight checks (gSightValidCount)
    float v1DrawDepth;           // Renderer working values
    float v2DrawDepth;
    uint8_t drawnSideIndex;
};

// A piece of one side of a line, as split by the BSP
struct seg_t {
    vertexf_t v1;
    vertexf_t v2;
    angle_t angle;       // Direction v1 -> v2
    float texXOffset;    // Distance along the texture from the line's start to v1
    side_t* sidedef;
    line_t* linedef;
    sector_t* frontsector;
    sector_t* backsector;    // Null unless the line is two-sided
    float lightMul;          // Light multiplier of the wall (fake contrast)

    // 0 or 1: which side of its line this seg belongs to
    uint32_t getLineSideIndex() const noexcept {
        return (linedef->SidePtr[0] == sidedef) ? 0 : 1;
    }
};

struct subsector_t {
    sector_t* sector;
    uint32_t numsublines;      // Number of segs
    const seg_t* firstline;    // First of its consecutive segs
};

// A BSP node. Children are node_t* or subsector_t* with the lowest address bit set.
// Child 0 is the front (right-hand) side of the partition, child 1 the back.
struct node_t {
    vector_t Line;
    Fixed bbox[2][4];    // Per child, BOXTOP etc.
    void* Children[2];
};

inline bool isBspNodeASubSector(const void* const pPtr) noexcept {
    return (((uintptr_t) pPtr) & 1) != 0;
}

inline void* getActualBspNodePtr(const void* const pPtr) noexcept {
    return (void*) (((uintptr_t) pPtr) & ~(uintptr_t) 1);
}

inline void* markBspNodePtrAsSubSector(const subsector_t* const pSubSector) noexcept {
    return (void*) (((uintptr_t) pSubSector) | 1);
}

// A thing placement read from the level
struct mapthing_t {
    Fixed x;
    Fixed y;
    angle_t angle;
    uint32_t type;
    uint32_t ThingFlags;
};

// Block map cells are 128 map units square
static constexpr uint32_t MAPBLOCKSHIFT = 23;

// Bit 15 of a node child in the level data marks a subsector index
static constexpr uint32_t NF_SUBSECTOR = 0x8000;

extern const vertex_t* gpVertexes;
extern uint32_t gNumVertexes;
extern sector_t* gpSectors;
extern uint32_t gNumSectors;
extern side_t* gpSides;
extern uint32_t gNumSides;
extern line_t* gpLines;
extern uint32_t gNumLines;
extern const seg_t* gpLineSegs;
extern uint32_t gNumLineSegs;
extern const subsector_t* gpSubSectors;
extern uint32_t gNumSubSectors;
extern node_t* gpBSPTreeRoot;            // The last node of the level data
extern const uint8_t* gpRejectMatrix;    // Bit s1 * gNumSectors + s2 set: s2 cannot be seen from s1
extern line_t*** gpBlockMapLineLists;    // Per cell: null-terminated list of lines
extern mobj_t** gpBlockMapThingLists;    // Per cell: head of the thing list
extern uint32_t gBlockMapWidth;
extern uint32_t gBlockMapHeight;
extern Fixed gBlockMapOriginX;
extern Fixed gBlockMapOriginY;
extern uint32_t gValidCount;

// Order of the ten level resources of a map, from its first resource (the things)
enum : uint32_t {
    ML_THINGS,
    ML_LINEDEFS,
    ML_SIDEDEFS,
    ML_VERTEXES,
    ML_SEGS,
    ML_SSECTORS,
    ML_SECTORS,
    ML_NODES,
    ML_REJECT,
    ML_BLOCKMAP,
    ML_NUM_RESOURCES
};

// Resource number of one level resource of map 'mapNum' (1-based): map 1's things are 145
inline constexpr uint32_t getMapResourceNum(const uint32_t mapNum, const uint32_t mapResource) noexcept {
    return 10 * mapNum + 135 + mapResource;
}

// The bytes of one level resource
struct LevelResourceData {
    const std::byte* pData;
    uint32_t size;
};

// Where the loader gets the level resources from: the resource file in the game,
// buffers in tests. get() ends the program when the resource does not exist.
class LevelResourceSource {
public:
    virtual ~LevelResourceSource() = default;
    virtual LevelResourceData get(uint32_t mapNum, uint32_t mapResource) const noexcept = 0;
    virtual void release(uint32_t mapNum, uint32_t mapResource) const noexcept = 0;
};

// Loads the model of map 'mapNum' (1-based) from its level resources in the resource
// file. Every index and offset is checked: damaged level data ends the program with an
// error naming the map and the bad record.
void mapDataInit(uint32_t mapNum) noexcept;

// The same from another source. The source must stay alive until mapDataShutdown:
// the reject matrix stays in its data and is released at shutdown.
void mapDataLoad(uint32_t mapNum, const LevelResourceSource& source) noexcept;

// The same, reporting damaged level data instead of ending the program: false, with the model empty and
// 'errorOut' naming the map, the resource and the bad record
bool mapDataTryLoad(uint32_t mapNum, const LevelResourceSource& source, std::string& errorOut) noexcept;

// Empties the model: every pointer, count and block map value back to 0/null
void mapDataShutdown() noexcept;
