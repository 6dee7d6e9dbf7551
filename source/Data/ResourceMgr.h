// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/Resource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace GameDataFS {
    class InputStream;
}

// Reads a resource file's directory once and loads each resource's bytes on
// first request, keeping them until freed. open and tryLoadResource report
// what went wrong; init and loadResource end the program on a failure.
class ResourceMgr {
public:
    ResourceMgr() noexcept;
    ~ResourceMgr() noexcept;
    ResourceMgr(const ResourceMgr&) = delete;
    ResourceMgr& operator=(const ResourceMgr&) = delete;

    void init(const char* fileName) noexcept;

    // Opens the file and reads its directory; false with the cause in 'errorOut' on failure
    bool open(const char* fileName, std::string& errorOut) noexcept;
    void destroy() noexcept;

    const Resource* getResource(uint32_t number) const noexcept;
    Resource* getMutableResource(uint32_t number) noexcept;
    const Resource* loadResource(uint32_t number) noexcept;

    // The record with its data loaded; null with the cause in 'errorOut' on failure
    const Resource* tryLoadResource(uint32_t number, std::string& errorOut) noexcept;
    const Resource* freeResource(uint32_t number) noexcept;
    void freeResource(Resource& resource) noexcept;
    void freeAllResources() noexcept;
    uint32_t getEndResourceNum() const noexcept {
        return mEndResourceNum;
    }

    // The whole table, sorted by number (for listings)
    const std::vector<Resource>& getResources() const noexcept {
        return mResources;
    }

    // Reads a directory block (groups, each a group header and its resource
    // headers) into unloaded records, sorted by number. Bytes at the end too few
    // for a group header are ignored; false if a group's resource headers run
    // past the end of the block.
    static bool readDirectory(
        const std::byte* pDirectory,
        uint32_t directorySize,
        std::vector<Resource>& resourcesOut,
        uint32_t& endResourceNumOut) noexcept;

    static bool compareResourcesByNumber(const Resource& r1, const Resource& r2) noexcept {
        return (r1.number < r2.number);
    }

private:
    std::unique_ptr<GameDataFS::InputStream> mpResourceFile;
    std::vector<Resource> mResources;    // Sorted by number
    uint32_t mEndResourceNum;
};
