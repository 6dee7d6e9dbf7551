// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "LevelFolder.h"
#include "Base/ZorvDefines.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct mobj_t;
struct player_t;

namespace Recording {
    struct Header;
}

namespace TestSupport {
    // The settings that change play as a fresh config.ini has them (no map, skill or seed), so that a
    // test does not depend on what ran before it
    Recording::Header freshConfigSettings();

    // A sound effect the game asked to start during a scenario
    struct StartedSound {
        uint32_t tick;     // gTotalGameTicks when it started (the first tick is 1)
        uint32_t sound;    // sfxenum_e
        bool bHasOrigin;
        double x;    // The origin in map units, when there is one
        double y;
    };

    // One headless game for a test: a map compiled from a small source (as map 1, see LevelFolder for
    // the texture names), a skill and a seed; the player can be placed anywhere and is then driven by a
    // script in the recording format (README, "Recorded play"), tick 0 being the first tick run. The
    // play ticker runs as in the game; nothing is drawn.
    //
    //     Scenario game(squareRoomSource(512));
    //     game.placePlayer(256, 256, 0);
    //     game.play("0-59 forward");
    //     game.run(60);
    //     EXPECT_GT(game.body().x, ...);
    class Scenario {
    public:
        explicit Scenario(const std::string& mapSource, skill_e skill = sk_medium, uint32_t seed = 1);
        ~Scenario();
        Scenario(const Scenario&) = delete;
        Scenario& operator=(const Scenario&) = delete;

        // Puts the player's body at (x, y) in map units on the floor there, facing 'angleDegrees'
        // (0 = east, counter-clockwise), at rest; z above the floor when given
        void placePlayer(double x, double y, double angleDegrees, double heightAboveFloor = 0.0);

        // From now on the controls follow this script (recording text: tick lines and settings);
        // ticks past its end are idle. A script that does not parse fails the test.
        void play(const std::string& script);

        // Runs the play ticker; returns the last game action it posted
        gameaction_e run(uint32_t numTicks);

        // The game's state dump (the JSON of --dump-state)
        std::string stateDump() const;

        const std::vector<StartedSound>& sounds() const noexcept {
            return mSounds;
        }
        bool soundStarted(uint32_t sound) const noexcept;
        void clearSounds() noexcept {
            mSounds.clear();
        }

        player_t& player() const noexcept;
        mobj_t& body() const noexcept;

    private:
        std::unique_ptr<LevelFolder> mpLevel;
        std::vector<StartedSound> mSounds;
    };
}
