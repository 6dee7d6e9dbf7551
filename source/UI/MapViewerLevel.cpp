#include "MapViewer.h"

#include "Base/FatalErrors.h"
#include "Game/GameDataFS.h"
#include "Game/Resources.h"
#include "Map/MapData.h"
#include "Map/MapRecords.h"
#include "Map/MapUtil.h"
#include "Map/Setup.h"

#include <algorithm>
#include <string>
#include <vector>

namespace MapViewer {
    static constexpr uint32_t PLAYER_START_TYPE = 1;

    static float    gStartX;
    static float    gStartY;
    static angle_t  gStartAngle;

    // Position and facing of the map's first player start
    static void findPlayerStart(const uint32_t mapNum) noexcept {
        const uint32_t resourceNum = getMapResourceNum(mapNum, ML_THINGS);
        const Resource* const pThings = Resources::load(resourceNum);
        std::vector<mapthing_t> things;
        std::string error;

        if (!readMapThings(pThings->pData, pThings->size, things, error)) {
            const std::string problem = "the level data of map " + std::to_string(mapNum) + " is damaged (things, resource " +
                std::to_string(resourceNum) + "): " + error;
            GameDataFS::fatalDataError(problem.c_str());
        }

        Resources::free(resourceNum);
        const auto isPlayerStart = [](const mapthing_t& thing) noexcept { return (thing.type == PLAYER_START_TYPE); };
        const auto start = std::find_if(things.begin(), things.end(), isPlayerStart);

        if (start == things.end()) {
            FatalErrors::errorWithFormat("ERROR: Map %u has no player start (thing type 1)!", mapNum);
        }

        gStartX = fixed16ToFloat(start->x);
        gStartY = fixed16ToFloat(start->y);
        gStartAngle = start->angle;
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
