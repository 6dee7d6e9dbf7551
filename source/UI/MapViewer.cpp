// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/MapViewer.h"

#include "UI/UIUtils.h"
#include "Audio/Sound.h"
#include "Base/FMath.h"
#include "Platform/Input.h"
#include "Config/Config.h"
#include "Config/Controls.h"
#include "Data/GameDataFS.h"
#include "UI/GameLoop.h"
#include "Data/Resources.h"
#include "Renderer/Renderer.h"
#include "GFX/Textures.h"
#include "GFX/Video.h"
#include "Map/MapData.h"
#include "Map/MapUtil.h"

#include <algorithm>
#include <cmath>

namespace MapViewer {
    // Flies a free camera through one map. run() loads the level, copies the player start into the
    // camera variables and stays in the game loop until it ends, then stops the music and unloads.
    // Each tick() turns the camera first and then moves it along the new heading; draw() renders
    // from the same three variables, the only state the two share here.
    static constexpr float WALK_SPEED = 4.0f;    // Map units per tick
    static constexpr float RUN_SPEED = 10.0f;
    static constexpr float TURN_PER_TICK = 500.0f * 65536.0f;    // Angle units per tick for a full turn input
    static constexpr float MOUSE_TURN_SCALE = 0.06666667f;       // Mouse x movement to turn input

    static float gCamX;
    static float gCamY;
    static angle_t gCamAngle;

    static gameaction_e tick() noexcept {
        using namespace Controls;

        const bool bRun = gbAlwaysRun || GameActions::areActive(GameActions::RUN);
        const float speed = bRun ? RUN_SPEED : WALK_SPEED;

        // Turn input as the player's controls build it: positive to the left
        float turn = -Axis::getValue(Axis::TURN_LEFT_RIGHT);
        turn -= Input::getMouseXMovement() * MOUSE_TURN_SCALE * Config::gMouseTurnSensitivity;
        turn += GameActions::areActive(GameActions::TURN_LEFT) ? 1.0f : 0.0f;
        turn -= GameActions::areActive(GameActions::TURN_RIGHT) ? 1.0f : 0.0f;
        // The limit keeps the product below within an int32_t: 64 * 500 * 65536 is 2,097,152,000,
        // just under 2^31. The signed step is needed because a right turn is negative, and
        // converting a negative float straight to an unsigned type is undefined.
        turn = std::clamp(turn, -64.0f, 64.0f);
        gCamAngle += (angle_t) (int32_t) (turn * TURN_PER_TICK);

        float forward = 0.0f;
        forward += GameActions::areActive(GameActions::MOVE_FORWARD) ? 1.0f : 0.0f;
        forward -= GameActions::areActive(GameActions::MOVE_BACKWARD) ? 1.0f : 0.0f;
        forward -= Axis::getValue(Axis::MOVE_FORWARD_BACK);

        float strafe = 0.0f;    // Positive to the right
        strafe += GameActions::areActive(GameActions::STRAFE_RIGHT) ? 1.0f : 0.0f;
        strafe -= GameActions::areActive(GameActions::STRAFE_LEFT) ? 1.0f : 0.0f;
        strafe += Axis::getValue(Axis::STRAFE_LEFT_RIGHT);

        const float angle = bamAngleToRadians(gCamAngle);
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        // Right of the heading is (sin, -cos): at angle 0 the camera faces +x and strafing right
        // lowers y. The two inputs add unscaled, so walking forward and right together covers
        // about 5.7 units a tick, not 4.
        gCamX += (forward * c + strafe * s) * speed;
        gCamY += (forward * s - strafe * c) * speed;
        return ga_nothing;
    }

    static void draw(const bool bPresent, const bool bSaveFrameBuffer) noexcept {
        Video::clearScreen(0, 0, 0);
        Renderer::drawView(floatToFixed16(gCamX), floatToFixed16(gCamY), getEyeZ(gCamX, gCamY), gCamAngle, 0);
        UIUtils::drawPerformanceCounter(0, 0);
        Video::endFrame(bPresent, bSaveFrameBuffer);
    }

    // The mouse turns the camera, as in play
    static void startViewing() noexcept {
        Input::setGameActivity(Input::GameActivity::PLAYING);
    }

    void run(const uint32_t mapNum) noexcept {
        // The level comes first, as loading it provides the player start read next.
        loadLevel(mapNum);
        getPlayerStart(gCamX, gCamY, gCamAngle);
        S_StartSong(Song_e1m1 + mapNum - 1);    // The map's own music
        gCurrentScreen = Screen::VIEWER;
        RunGameLoop(startViewing, nullptr, tick, draw);
        S_StopSong();
        unloadLevel();
    }
}
