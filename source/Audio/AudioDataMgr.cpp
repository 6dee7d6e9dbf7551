// SPDX-License-Identifier: GPL-2.0-or-later
#include "Audio/AudioDataMgr.h"

#include "Audio/AudioLoader.h"
#include "Platform/AudioOutputDevice.h"
#include "Base/FatalErrors.h"

#include <new>

// Keeps decoded sounds in a vector of slots, where a slot's index is the handle, with a map from
// path to handle and a list of freed handles to reuse. Loading looks up the path, decodes without
// the lock and moves the result into a slot under it; unloading moves the data out under the lock
// and lets it go afterwards. The lock belongs to the mixing device, so a device that is set must
// stay valid until it is replaced or cleared, even for the unloading done on destruction.
AudioDataMgr::~AudioDataMgr() noexcept {
    unloadAll();
}

void AudioDataMgr::setMixingDevice(AudioOutputDevice* const pDevice) noexcept {
    mpMixingDevice = pDevice;
}

void AudioDataMgr::lockTables() const noexcept {
    // Without a device no thread mixes these sounds, so there is nothing to lock. The device must
    // not change between a lock and its unlock.
    if (mpMixingDevice) {
        mpMixingDevice->lockAudioDevice();
    }
}

void AudioDataMgr::unlockTables() const noexcept {
    if (mpMixingDevice) {
        mpMixingDevice->unlockAudioDevice();
    }
}

AudioDataMgr::Handle AudioDataMgr::getFileHandle(const char* const path) const noexcept {
    if (!path)
        return INVALID_HANDLE;

    // The map's std::less<> comparison accepts a string_view, so the lookup builds no std::string.
    const auto iter = mPathToHandle.find(std::string_view(path));
    return (iter != mPathToHandle.end()) ? iter->second : INVALID_HANDLE;
}

const AudioData* AudioDataMgr::getHandleData(const Handle handle) const noexcept {
    // INVALID_HANDLE fails this check too. The returned pointer leads into the vector, so it holds
    // only until a new slot is added or the sound is unloaded.
    if (handle >= mAudioEntries.size())
        return nullptr;

    const AudioEntry& entry = mAudioEntries[handle];
    return entry.isLoaded() ? &entry.data : nullptr;
}

AudioDataMgr::Handle AudioDataMgr::allocHandle() {
    // A recycled handle has the same number as the sound unloaded before it, so a holder of the
    // old handle would now get the new sound.
    if (!mFreeHandles.empty()) {
        const Handle handle = mFreeHandles.back();
        mFreeHandles.pop_back();
        return handle;
    }

    // Room on the free list for every handle, so that unloading never allocates
    mFreeHandles.reserve(mAudioEntries.size() + 1);
    // A std::map's end() stays valid through inserts and erases, so it can mark a slot without a
    // path.
    mAudioEntries.push_back(AudioEntry{ AudioData(), mPathToHandle.end() });
    return (Handle) (mAudioEntries.size() - 1);
}

AudioDataMgr::Handle AudioDataMgr::insertData(AudioData& data, const char* const pPath) noexcept {
    lockTables();
    Handle handle = INVALID_HANDLE;

    try {
        handle = allocHandle();
        // Taken after allocHandle(), which may move the whole vector.
        AudioEntry& entry = mAudioEntries[handle];
        entry.pathToHandleIter = pPath ? mPathToHandle.emplace(pPath, handle).first : mPathToHandle.end();
        entry.data = std::move(data);
    } catch (const std::bad_alloc&) {
        FatalErrors::outOfMemory();
    }

    unlockTables();
    return handle;
}

AudioDataMgr::Handle AudioDataMgr::loadFile(const char* const path, std::string* const pErrorOut) noexcept {
    if (pErrorOut) {
        pErrorOut->clear();
    }

    const Handle existing = getFileHandle(path);

    if ((existing != INVALID_HANDLE) || (!path))
        return existing;

    // Decoded before the lock is taken: the mixer waits only for the tables to change
    AudioData data;

    if (!AudioLoader::loadFromFile(path, data, pErrorOut))
        return INVALID_HANDLE;

    return insertData(data, path);
}

AudioDataMgr::Handle AudioDataMgr::addAudioDataWithOwnership(AudioData& data) noexcept {
    const bool bUsable = (data.pBuffer != nullptr) && (data.bufferSize != 0) && (data.numSamples != 0) &&
        (data.sampleRate != 0) && ((data.numChannels == 1) || (data.numChannels == 2)) &&
        ((data.bitDepth == 8) || (data.bitDepth == 16)) &&
        (data.getSampleBytesNeeded() <= data.bufferSize);    // The mixer reads every frame it is told of

    if (!bUsable) {
        data.clear();
        return INVALID_HANDLE;
    }

    return insertData(data, nullptr);
}

void AudioDataMgr::unloadHandle(const Handle handle) noexcept {
    if ((handle >= mAudioEntries.size()) || (!mAudioEntries[handle].isLoaded()))
        return;

    // Declared outside the locked part, so the sound's memory is released on return, after the
    // mixer can run again.
    AudioData released;
    lockTables();

    AudioEntry& entry = mAudioEntries[handle];
    released = std::move(entry.data);

    // Erasing end() is not allowed, and a sound added without a path has nothing to erase.
    if (entry.pathToHandleIter != mPathToHandle.end()) {
        mPathToHandle.erase(entry.pathToHandleIter);
        entry.pathToHandleIter = mPathToHandle.end();
    }

    mFreeHandles.push_back(handle);    // Never allocates: reserved for every handle
    unlockTables();
}

void AudioDataMgr::unloadAll() noexcept {
    std::vector<AudioEntry> released;
    lockTables();
    // Leaves the vector empty, so every old handle fails the range check; the sounds themselves
    // are freed after the unlock.
    released.swap(mAudioEntries);
    mFreeHandles.clear();
    mPathToHandle.clear();
    unlockTables();
}
