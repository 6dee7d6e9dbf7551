// SPDX-License-Identifier: GPL-2.0-or-later
#include "Audio/Audio.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Audio {
    // The device is defined first so that it is destroyed last
    AudioOutputDevice gAudioOutputDevice;
    // Destroyed after the two systems below, which are given this manager in init().
    AudioDataMgr gAudioDataMgr;
    AudioSystem gSoundAudioSystem;
    AudioSystem gMusicAudioSystem;
    // All invalid until loadAllSounds() runs, so playSound() finds nothing to start before that.
    std::array<AudioDataMgr::Handle, NUM_SOUNDS> gSoundAudioDataHandles = makeInvalidSoundHandles();
    // Can name loaded data while no track plays: stopMusic() resets only the track number below.
    AudioDataMgr::Handle gMusicAudioDataHandle = AudioDataMgr::INVALID_HANDLE;
    uint32_t gPlayingMusicTrackNum = NO_MUSIC_TRACK;

    static uint32_t gSoundVolume = 12;
    static uint32_t gMusicVolume = MAX_VOLUME;

    // Expects a volume already clamped to MAX_VOLUME, as both setters do: 12 gives 12 / 15 = 0.8,
    // and 15 gives 1.0.
    static float volumeToMasterVolume(const uint32_t volume) noexcept {
        return (float) volume / (float) MAX_VOLUME;
    }

    // A file that is there but cannot be played is worth a line: the disc or the mod is damaged
    static AudioDataMgr::Handle loadOrReport(const char* const path) noexcept {
        std::string error;
        const AudioDataMgr::Handle handle = gAudioDataMgr.loadFile(path, &error);

        // An invalid handle with an empty error means that the file is not there, which is passed
        // over without a line.
        if ((handle == AudioDataMgr::INVALID_HANDLE) && (!error.empty())) {
            std::printf("Cannot play the sound file %s\n", error.c_str());
        }

        return handle;
    }

    void init() noexcept {
        if (!gAudioOutputDevice.init()) {
            std::printf(
                "No audio output device could be opened (%s): the game plays without sound.\n",
                gAudioOutputDevice.getInitError().c_str());
            std::fflush(stdout);

            // Sounds and music still run their course, heard nowhere
            gAudioOutputDevice.initSilent();
        }

        // From here on the manager changes its tables under this device's lock.
        gAudioDataMgr.setMixingDevice(&gAudioOutputDevice);
        gSoundAudioSystem.init(gAudioOutputDevice, gAudioDataMgr, MAX_SOUND_VOICES);
        gMusicAudioSystem.init(gAudioOutputDevice, gAudioDataMgr, 1);
        // The setters only store the volume while a system is not initialized, so values chosen
        // before init() reach the systems here.
        setSoundVolume(gSoundVolume);
        setMusicVolume(gMusicVolume);
    }

    void loadAllSounds() noexcept {
        gSoundAudioDataHandles[0] = AudioDataMgr::INVALID_HANDLE;

        for (uint32_t num = 1; num < NUM_SOUNDS; ++num) {
            char path[32];
            // Number 7 gives "Sounds/Sound07.AIFF".
            std::snprintf(path, sizeof(path), "Sounds/Sound%02u.AIFF", num);
            gSoundAudioDataHandles[num] = loadOrReport(path);
        }
    }

    // The order matters: both systems are shut down before the sounds they play are freed, and the
    // device stays set in the manager until unloadAll() has used its lock. The two volumes are
    // kept, so a later init() applies them again.
    static void shutdown(const bool bForExit) noexcept {
        gMusicAudioSystem.shutdown();
        gSoundAudioSystem.shutdown();
        gAudioDataMgr.unloadAll();

        if (bForExit) {
            gAudioOutputDevice.stopWithoutClosing();
        } else {
            gAudioOutputDevice.shutdown();
        }

        gAudioDataMgr.setMixingDevice(nullptr);
        // The old numbers must not survive: after unloadAll() the manager hands out handles from 0
        // again, and a stale one would name a different sound.
        gSoundAudioDataHandles = makeInvalidSoundHandles();
        gMusicAudioDataHandle = AudioDataMgr::INVALID_HANDLE;
        gPlayingMusicTrackNum = NO_MUSIC_TRACK;
    }

    void shutdown() noexcept {
        shutdown(false);
    }

    void shutdownForExit() noexcept {
        shutdown(true);
    }

    // Number 0 gives INVALID_HANDLE through its table entry, and 65 or more through the range
    // check, so callers test only the handle.
    static AudioDataMgr::Handle getSoundHandle(const uint32_t num) noexcept {
        return (num < NUM_SOUNDS) ? gSoundAudioDataHandles[num] : AudioDataMgr::INVALID_HANDLE;
    }

    uint32_t playSound(
        const uint32_t num,
        const float lVolume,
        const float rVolume,
        const bool bStopOtherInstances) noexcept {
        const AudioDataMgr::Handle handle = getSoundHandle(num);

        if (handle == AudioDataMgr::INVALID_HANDLE)
            return AudioSystem::INVALID_VOICE_IDX;

        return gSoundAudioSystem.play(handle, false, lVolume, rVolume, bStopOtherInstances);
    }

    // Counts voices by data handle, so it covers every running instance of the sound, whichever
    // playSound() call started it.
    bool isSoundPlaying(const uint32_t num) noexcept {
        const AudioDataMgr::Handle handle = getSoundHandle(num);
        return (handle != AudioDataMgr::INVALID_HANDLE) && (gSoundAudioSystem.getNumVoicesWithAudioData(handle) > 0);
    }

    void stopVoice(const uint32_t voiceIdx) noexcept {
        if (voiceIdx < gSoundAudioSystem.getNumVoices()) {
            gSoundAudioSystem.stopVoice(voiceIdx);
        }
    }

    void stopAllInstancesOfSound(const uint32_t num) noexcept {
        const AudioDataMgr::Handle handle = getSoundHandle(num);

        if (handle != AudioDataMgr::INVALID_HANDLE) {
            gSoundAudioSystem.stopVoicesWithAudioData(handle);
        }
    }

    void stopAllSounds() noexcept {
        gSoundAudioSystem.stopAllVoices();
    }

    void pauseAllSounds() noexcept {
        gSoundAudioSystem.pause(true);
    }

    void resumeAllSounds() noexcept {
        gSoundAudioSystem.pause(false);
    }

    void playMusic(const uint32_t trackNum) noexcept {
        // A repeated request does not restart the track. It also does not retry one that failed to
        // load, since the number is recorded below either way.
        if (trackNum == gPlayingMusicTrackNum)
            return;

        char path[32];
        std::snprintf(path, sizeof(path), "Music/Song%u", trackNum);
        // Loaded while the old track still plays, so the music does not stop for the time the
        // decoding takes.
        const AudioDataMgr::Handle handle = loadOrReport(path);

        // The old voice must end before its data is unloaded below.
        gMusicAudioSystem.stopAllVoices();
        gMusicAudioSystem.play(handle, true, 1.0f, 1.0f, false);

        // After stopMusic() the same track can be asked for again. Its path is still loaded, so
        // loadFile() returns the same handle, and unloading that would free the data just started.
        if ((gMusicAudioDataHandle != AudioDataMgr::INVALID_HANDLE) && (gMusicAudioDataHandle != handle)) {
            gAudioDataMgr.unloadHandle(gMusicAudioDataHandle);
        }

        gMusicAudioDataHandle = handle;
        gPlayingMusicTrackNum = trackNum;
    }

    void stopMusic() noexcept {
        gMusicAudioSystem.stopAllVoices();
        // Without this reset, playMusic() would take the stopped track for one still playing and
        // return early.
        gPlayingMusicTrackNum = NO_MUSIC_TRACK;
    }

    void pauseMusic() noexcept {
        gMusicAudioSystem.pause(true);
    }

    void resumeMusic() noexcept {
        gMusicAudioSystem.pause(false);
    }

    uint32_t getSoundVolume() noexcept {
        return gSoundVolume;
    }

    void setSoundVolume(const uint32_t volume) noexcept {
        // A volume of 20 is stored as 15, which keeps the master volume at 1.0 or below.
        gSoundVolume = std::min(volume, MAX_VOLUME);

        if (gSoundAudioSystem.isInitialized()) {
            gSoundAudioSystem.setMasterVolume(volumeToMasterVolume(gSoundVolume));
        }
    }

    uint32_t getMusicVolume() noexcept {
        return gMusicVolume;
    }

    void setMusicVolume(const uint32_t volume) noexcept {
        gMusicVolume = std::min(volume, MAX_VOLUME);

        // Before init() the value is only stored; init() then calls this setter again with it.
        if (gMusicAudioSystem.isInitialized()) {
            gMusicAudioSystem.setMasterVolume(volumeToMasterVolume(gMusicVolume));
        }
    }

    AudioDataMgr& getAudioDataMgr() noexcept {
        return gAudioDataMgr;
    }

    AudioSystem& getSoundAudioSystem() noexcept {
        return gSoundAudioSystem;
    }

    AudioSystem& getMusicAudioSystem() noexcept {
        return gMusicAudioSystem;
    }
}
