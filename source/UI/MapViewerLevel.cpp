// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/MapViewer.h"

#include "Map/MapData.h"
#include "Map/MapUtil.h"
#include "World/Setup.h"
#include "Things/MapObj.h"

namespace MapViewer {
    // Ties the viewer to the game's own level code: SetupLevel() provides the map data and player
    // start that getEyeZ() and getPlayerStart() read, so call those two only between loadLevel()
    // and unloadLevel().
    void loadLevel(const uint32_t mapNum) noexcept {
        SetupLevel(mapNum);
    }

    void unloadLevel() noexcept {
        ReleaseMapMemory();
    }

    Fixed getEyeZ(const float x, const float y) noexcept {
        return PointInSubsector(floatToFixed16(x), floatToFixed16(y)).sector->floorheight + EYE_HEIGHT;
    }

    void getPlayerStart(float& x, float& y, angle_t& angle) noexcept {
        x = fixed16ToFloat(gPlayerStarts.x);
        y = fixed16ToFloat(gPlayerStarts.y);
        angle = gPlayerStarts.angle;
    }
}
