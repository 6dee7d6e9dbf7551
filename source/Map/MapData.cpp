#include "MapData.h"

const vertex_t*     gpVertexes;
uint32_t            gNumVertexes;
sector_t*           gpSectors;
uint32_t            gNumSectors;
side_t*             gpSides;
uint32_t            gNumSides;
line_t*             gpLines;
uint32_t            gNumLines;
const seg_t*        gpLineSegs;
uint32_t            gNumLineSegs;
const subsector_t*  gpSubSectors;
uint32_t            gNumSubSectors;
node_t*             gpBSPTreeRoot;
const uint8_t*      gpRejectMatrix;
line_t***           gpBlockMapLineLists;
mobj_t**            gpBlockMapThingLists;
uint32_t            gBlockMapWidth;
uint32_t            gBlockMapHeight;
Fixed               gBlockMapOriginX;
Fixed               gBlockMapOriginY;
uint32_t            gValidCount;
