// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Audio/AudioDataMgr.h"
#include "Audio/AudioSystem.h"

#include <array>
#include <cstdint>

// The game's audio: one output device, one audio data manager, a sound-effect system of 32 voices and a
// music system of 1 voice; the sound effects by number, music tracks by number, and the sound and music
// volumes on a 0 to 15 scale.
namespace Audio {
    constexpr uint32_t MAX_VOLUME = 15;
    constexpr uint32_t MAX_SOUND_VOICES = 32;
    constexpr uint32_t NUM_SOUNDS = 65;    // Sound numbers 1 to 64; 0 is never a sound
    constexpr uint32_t NO_MUSIC_TRACK = 0xFFFFFFFF;

    constexpr std::array<AudioDataMgr::Handle, NUM_SOUNDS> makeInvalidSoundHandles() noexcept {
        std::array<AudioDataMgr::Handle, NUM_SOUNDS> handles = {};
        handles.fill(AudioDataMgr::INVALID_HANDLE);
        return handles;
    }

    extern AudioOutputDevice gAudioOutputDevice;
    extern AudioDataMgr gAudioDataMgr;
    extern AudioSystem gSoundAudioSystem;    // MAX_SOUND_VOICES voices
    extern AudioSystem gMusicAudioSystem;    // 1 voice
    extern std::array<AudioDataMgr::Handle, NUM_SOUNDS>
        gSoundAudioDataHandles;                           // By sound number; entry 0 is always INVALID_HANDLE
    extern AudioDataMgr::Handle gMusicAudioDataHandle;    // The current music track's data
    extern uint32_t gPlayingMusicTrackNum;                // NO_MUSIC_TRACK when none

    // Opens the audio output. Without a usable device it prints a notice and runs silently: sounds and music
    // then advance as usual and are heard nowhere.
    void init() noexcept;

    // Every sound effect "Sounds/Sound%02d.AIFF", 1 to 64. A missing one is silent; one that cannot be
    // decoded is silent too, with a line that names the file and the fault.
    void loadAllSounds() noexcept;

    void shutdown() noexcept;

    // The same on the way out of the program, which then ends: the device is stopped but not closed, since
    // closing waits for the device's thread (about 0.1 s); the process's end takes it down
    void shutdownForExit() noexcept;

    // Starts sound effect 'num' (not looped); returns the voice, or INVALID_VOICE_IDX when nothing plays
    uint32_t playSound(uint32_t num, float lVolume, float rVolume, bool bStopOtherInstances) noexcept;
    bool isSoundPlaying(uint32_t num) noexcept;
    void stopVoice(uint32_t voiceIdx) noexcept;
    void stopAllInstancesOfSound(uint32_t num) noexcept;
    void stopAllSounds() noexcept;
    void pauseAllSounds() noexcept;
    void resumeAllSounds() noexcept;

    // Plays "Music/Song%d" of the track looped, unless that track is already playing. The previous track's
    // data is freed; a track that fails to load is silent until another one is asked for.
    void playMusic(uint32_t trackNum) noexcept;

    // Stops the music; its data stays loaded
    void stopMusic() noexcept;
    void pauseMusic() noexcept;
    void resumeMusic() noexcept;

    // Sound effect and music volumes, 0 to 15; a higher value is stored as 15. Once audio runs, each sets its
    // system's master volume to volume / 15.
    uint32_t getSoundVolume() noexcept;
    void setSoundVolume(uint32_t volume) noexcept;
    uint32_t getMusicVolume() noexcept;
    void setMusicVolume(uint32_t volume) noexcept;

    AudioDataMgr& getAudioDataMgr() noexcept;
    AudioSystem& getSoundAudioSystem() noexcept;
    AudioSystem& getMusicAudioSystem() noexcept;
}
