// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/AudioData.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class AudioOutputDevice;

// Owns every decoded sound and hands out small integer handles for them. Voices refer to sounds by handle
// only, so a sound can be unloaded while the mixer checks its handle on every buffer. Sounds loaded from a
// file are indexed by path: loading a path again gives the same handle without reading the disc.
//
// Used from the main thread. The mixer thread only looks sounds up, with the device lock held; so every
// change of the tables happens under that lock, and files are decoded before it is taken.
class AudioDataMgr {
public:
    using Handle = uint32_t;
    static constexpr Handle INVALID_HANDLE = 0xFFFFFFFF;

    AudioDataMgr() noexcept = default;
    AudioDataMgr(const AudioDataMgr&) = delete;
    AudioDataMgr& operator=(const AudioDataMgr&) = delete;
    ~AudioDataMgr() noexcept;

    // The device whose thread mixes sounds of this manager (null: none); its lock guards the tables
    void setMixingDevice(AudioOutputDevice* pDevice) noexcept;

    Handle getFileHandle(const char* path) const noexcept;
    const AudioData* getHandleData(Handle handle) const noexcept;
    bool isHandleLoaded(Handle handle) const noexcept {
        return (getHandleData(handle) != nullptr);
    }

    // The handle of the game file 'path', loading it if needed; INVALID_HANDLE if it cannot be read or
    // decoded (nothing is recorded, so a later call tries again). 'pErrorOut' as for AudioLoader::loadFromFile.
    Handle loadFile(const char* path, std::string* pErrorOut = nullptr) noexcept;

    // Takes over a sound made by the caller, without a path: 'data' is left empty either way. The sound
    // needs a buffer that holds all its frames, a rate, 1 or 2 channels and 8 or 16 bits, else the
    // result is INVALID_HANDLE.
    Handle addAudioDataWithOwnership(AudioData& data) noexcept;

    // Frees the sound and recycles its handle; an out-of-range or empty handle is ignored
    void unloadHandle(Handle handle) noexcept;

    // Frees every sound, forgets every handle and path
    void unloadAll() noexcept;

private:
    using HandleLut = std::map<std::string, Handle, std::less<>>;

    struct AudioEntry {
        AudioData data;                          // Its buffer is null when the slot is empty
        HandleLut::iterator pathToHandleIter;    // mPathToHandle.end() for a sound added without a path

        bool isLoaded() const noexcept {
            return (data.pBuffer != nullptr);
        }
    };

    // A slot for new data; call with the device lock held
    Handle allocHandle();
    Handle insertData(AudioData& data, const char* pPath) noexcept;

    void lockTables() const noexcept;
    void unlockTables() const noexcept;

    std::vector<AudioEntry> mAudioEntries;
    std::vector<Handle> mFreeHandles;
    HandleLut mPathToHandle;
    AudioOutputDevice* mpMixingDevice = nullptr;
};
