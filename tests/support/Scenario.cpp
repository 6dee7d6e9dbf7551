// SPDX-License-Identifier: GPL-2.0-or-later
#include "Scenario.h"
#include "PlayLevel.h"

#include "Audio/Sound.h"
#include "Base/Random.h"
#include "World/Game.h"
#include "Game/Recording.h"
#include "Game/StateDump.h"
#include "World/BlockMap.h"
#include "Map/MapUtil.h"
#include "Things/MapObj.h"
#include "Things/Player.h"

#include <gtest/gtest.h>

namespace TestSupport {
    // Sets up a headless game and drives it by recorded play. The constructor builds the level
    // folder, fixes the settings and the seed, hooks the sound observer and starts the level;
    // play() then swaps in a script and run() ticks the game. The observer gets no context
    // argument, so it finds the scenario's sound list through this pointer, and one scenario at a
    // time can log.
    static std::vector<StartedSound>* gpSoundLog;

    static void logSound(const Fixed* const pOriginXY, const uint32_t soundId) noexcept {
        if (!gpSoundLog)
            return;

        StartedSound sound{ gTotalGameTicks, soundId, pOriginXY != nullptr, 0.0, 0.0 };

        if (pOriginXY) {
            // Fixed is 16.16: a raw value of 98304 is 1.5 map units.
            sound.x = pOriginXY[0] / 65536.0;
            sound.y = pOriginXY[1] / 65536.0;
        }

        gpSoundLog->push_back(sound);
    }

    Recording::Header freshConfigSettings() {
        Recording::Header header;
        header.bHasAlwaysRun = true;
        header.bAlwaysRun = false;
        header.bHasMouseTurnSensitivity = true;
        header.mouseTurnSensitivity = 1.0f;
        header.bHasAnalogThreshold = true;
        header.analogThreshold = 0.5f;
        return header;
    }

    Scenario::Scenario(const std::string& mapSource, const skill_e skill, const uint32_t seed) {
        mpLevel = std::make_unique<LevelFolder>(std::map<uint32_t, std::string>{ { 1, mapSource } });
        Recording::stop();
        Recording::applySettings(freshConfigSettings());
        // The seed, the settings and the sound hook are all in place before startLevel, so they
        // cover the level's setup too.
        Random::forceRunSeed(seed);
        gpSoundLog = &mSounds;
        gpSoundStartObserver = &logSound;
        startLevel(skill, 1);

        // Until a script is given the controls are idle: a scenario never reads the devices
        Recording::startPlayback(Recording::Recording{}, false);
    }

    Scenario::~Scenario() {
        Recording::stop();
        // Unhooked before the level goes away, so that its teardown adds nothing to mSounds.
        gpSoundStartObserver = nullptr;
        gpSoundLog = nullptr;
        mpLevel.reset();
        Random::clearRunSeed();
    }

    void Scenario::placePlayer(
        const double x,
        const double y,
        const double angleDegrees,
        const double heightAboveFloor) {
        mobj_t& mo = body();
        // Unlink at the old position, move, then link again: the heights below come from the
        // subsector of the new spot.
        UnsetThingPosition(mo);
        mo.x = (Fixed) (x * 65536.0);
        mo.y = (Fixed) (y * 65536.0);
        SetThingPosition(mo);
        const sector_t& sector = *mo.subsector->sector;
        mo.floorz = sector.floorheight;
        mo.ceilingz = sector.ceilingheight;
        mo.z = mo.floorz + (Fixed) (heightAboveFloor * 65536.0);
        // A full circle is 2^32, so 90 degrees gives 0x40000000. The step through int64_t lets
        // negative angles wrap, -90 giving 0xC0000000, where a negative double cast straight to an
        // unsigned type is undefined.
        mo.angle = (angle_t) (int64_t) (angleDegrees / 360.0 * 4294967296.0);
        mo.momx = 0;
        mo.momy = 0;
        mo.momz = 0;
    }

    void Scenario::play(const std::string& script) {
        Recording::Recording recording;
        std::string error;

        // On a bad script the settings and the playback stay as they were.
        if (!Recording::parse(script, recording, error)) {
            ADD_FAILURE() << "bad scenario script: " << error;
            return;
        }

        Recording::applySettings(recording.header);
        Recording::startPlayback(recording, false);
    }

    gameaction_e Scenario::run(const uint32_t numTicks) {
        return runTicks(numTicks);
    }

    std::string Scenario::stateDump() const {
        return StateDump::makeJson();
    }

    bool Scenario::soundStarted(const uint32_t sound) const noexcept {
        for (const StartedSound& started : mSounds) {
            if (started.sound == sound)
                return true;
        }

        return false;
    }

    player_t& Scenario::player() const noexcept {
        return gPlayer;
    }

    mobj_t& Scenario::body() const noexcept {
        return *gPlayer.mo;
    }
}
