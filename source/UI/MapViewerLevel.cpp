#include "MapViewer.h"

#include "Base/Endian.h"
#include "Base/FatalErrors.h"
#include "Game/Resources.h"
#include "Map/MapData.h"
#include "Map/MapUtil.h"
#include "Map/Setup.h"

#include <algorithm>
#include <cstring>

namespace MapViewer {
    static constexpr uint32_t THING_RECORD_SIZE = 20;
    static constexpr uint32_t PLAYER_START_TYPE = 1;

    static float    gStartX;
    static float    gStartY;
    static angle_t  gStartAngle;

    static uint32_t readU32BE(const std::byte* const pData) noexcept {
        uint32_t value;
        std::memcpy(&value, pData, sizeof(value));
        return Endian::bigToHost(value);
    }

    // Position and facing of the map's first player start
    static void findPlayerStart(const uint32_t mapNum) noexcept {
        const uint32_t resourceNum = getMapResourceNum(mapNum, ML_THINGS);
        const Resource* const pThings = Resources::load(resourceNum);
        const std::byte* const pData = pThings->pData;
        const uint32_t size = pThings->size;
        const uint32_t count = (size >= 4) ? readU32BE(pData) : 0;
        const uint32_t numRecords = (size >= 4) ? std::min<uint32_t>(count, (size - 4) / THING_RECORD_SIZE) : 0;
        bool bFound = false;

        for (uint32_t i = 0; i < numRecords; ++i) {
            const std::byte* const pRecord = pData + 4 + i * THING_RECORD_SIZE;

            if (readU32BE(pRecord + 12) == PLAYER_START_TYPE) {
                gStartX = fixed16ToFloat((Fixed) readU32BE(pRecord + 0));
                gStartY = fixed16ToFloat((Fixed) readU32BE(pRecord + 4));
                gStartAngle = readU32BE(pRecord + 8);
                bFound = true;
                break;
            }
        }

        Resources::free(resourceNum);

        if (!bFound) {
            FatalErrors::errorWithFormat("ERROR: Map %u has no player start (thing type 1)!", mapNum);
        }
    }

    void loadLevel(const uint32_t mapNum) noexcept {
        SetupLevel(mapNum);
        findPlayerStart(mapNum);
    }

    void unloadLevel() noexcept {
        ReleaseMapMemory();
    }

    Fixed getEyeZ(const float x, const float y) noexcept {
        return PointInSubsector(floatToFixed16(x), floatToFixed16(y)).sector->floorheight + EYE_HEIGHT;
    }

    void getPlayerStart(float& x, float& y, angle_t& angle) noexcept {
        x = gStartX;
        y = gStartY;
        angle = gStartAngle;
    }
}
