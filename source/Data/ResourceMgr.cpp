// SPDX-License-Identifier: GPL-2.0-or-later
#include "Data/ResourceMgr.h"

#include "Base/Endian.h"
#include "Base/FatalErrors.h"
#include "Base/FourCID.h"
#include "Data/GameDataFS.h"

#include <algorithm>
#include <cstring>

namespace {
    // File header (12 bytes at offset 0); the directory block follows it
    struct ResourceFileHeader {
        // Not byte-swapped below: open() compares it, as read, with FourCID::make("BRGR").
        FourCID magic;    // "BRGR"
        uint32_t numResourceGroups;
        uint32_t resourceGroupHeadersSize;    // Size of the directory block

        // To be called exactly once, straight after the raw bytes are read. On a little-endian
        // host a second call would swap the values back.
        void convertBigToHostEndian() noexcept {
            Endian::convertBigToHost(numResourceGroups);
            Endian::convertBigToHost(resourceGroupHeadersSize);
        }
    };

    // Starts a group; one ResourceHeader per resource follows directly
    struct ResourceGroupHeader {
        uint32_t resourceType;
        // The group's resources are numbered in sequence from here: start 100 and count 3 give
        // 100, 101 and 102.
        uint32_t resourcesStartNum;
        uint32_t numResources;

        void convertBigToHostEndian() noexcept {
            Endian::convertBigToHost(resourceType);
            Endian::convertBigToHost(resourcesStartNum);
            Endian::convertBigToHost(numResources);
        }
    };

    struct ResourceHeader {
        uint32_t offset;    // Top two bits are flags
        uint32_t size;
        // Never converted or used, but it keeps the struct at the 12 bytes each entry takes in the
        // file.
        uint32_t _unused;

        void convertBigToHostEndian() noexcept {
            Endian::convertBigToHost(offset);
            Endian::convertBigToHost(size);
        }
    };

    // These structs are filled by copying raw file bytes, so padding or an added field would shift
    // every value read after it.
    static_assert(sizeof(ResourceFileHeader) == 12);
    static_assert(sizeof(ResourceGroupHeader) == 12);
    static_assert(sizeof(ResourceHeader) == 12);

    // Keeps the low 30 bits: 0x80001000 becomes offset 0x1000.
    constexpr uint32_t RESOURCE_OFFSET_MASK = 0x3FFFFFFF;
}

ResourceMgr::ResourceMgr() noexcept : mpResourceFile(), mResources(), mEndResourceNum(0) {}

// The loaded data are raw arrays owned through the table, so they must be freed explicitly.
ResourceMgr::~ResourceMgr() noexcept {
    destroy();
}

// For a file the game cannot do without. open() does the same work but leaves the failure to the
// caller.
void ResourceMgr::init(const char* const fileName) noexcept {
    std::string error;

    if (!open(fileName, error)) {
        FatalErrors::errorWithFormat("ERROR: Game resource file '%s' cannot be used: %s!", fileName, error.c_str());
    }
}

// Reads only the header and the directory. The file stays open afterwards, because
// tryLoadResource() fetches each resource's bytes on demand.
bool ResourceMgr::open(const char* const fileName, std::string& errorOut) noexcept {
    // Drops the previous file first, so a failed open leaves the manager empty, and Resource
    // pointers handed out earlier become invalid.
    destroy();
    mpResourceFile = GameDataFS::openFile(fileName);

    try {
        if (!mpResourceFile) {
            errorOut = "the file is missing or cannot be opened";
            return false;
        }

        ResourceFileHeader fileHeader = {};
        std::unique_ptr<std::byte[]> pDirectory;

        if (mpResourceFile->size() < sizeof(fileHeader)) {
            errorOut = "the file is shorter than its header";
            destroy();
            return false;
        }

        // Leaves the stream at byte 12, where the directory starts. As the file is known to hold a
        // whole header, size() - tell() below cannot wrap.
        mpResourceFile->read(fileHeader);
        fileHeader.convertBigToHostEndian();

        if ((fileHeader.magic != FourCID::make("BRGR")) || (fileHeader.numResourceGroups == 0) ||
            (fileHeader.resourceGroupHeadersSize == 0)) {
            errorOut = "its header is invalid (the magic 'BRGR', the group count or the directory size)";
            destroy();
            return false;
        }

        // A directory larger than the file is found before allocating for it
        if (fileHeader.resourceGroupHeadersSize > mpResourceFile->size() - mpResourceFile->tell()) {
            errorOut = "its directory (" + std::to_string(fileHeader.resourceGroupHeadersSize) +
                " bytes) runs past the end of the file";
            destroy();
            return false;
        }

        // Needed only until readDirectory() has copied its values into the table. The smart
        // pointer frees it on every way out, exceptions included.
        pDirectory.reset(new std::byte[fileHeader.resourceGroupHeadersSize]);
        mpResourceFile->readBytes(pDirectory.get(), fileHeader.resourceGroupHeadersSize);

        if (!readDirectory(pDirectory.get(), fileHeader.resourceGroupHeadersSize, mResources, mEndResourceNum)) {
            errorOut = "its directory is damaged: a group lists more resources than the directory holds";
            // readDirectory() may have filled part of the table before it failed, and this clears
            // it.
            destroy();
            return false;
        }

        return true;
    } catch (...) {
        // Assigning the text can itself throw when memory is short, and an exception leaving this
        // noexcept function would end the program.
        try {
            errorOut = "the file cannot be read";
        } catch (...) {
        }

        destroy();
        return false;
    }
}

// Turns the block, a run of groups each followed by its resource headers, into one flat table
// sorted by number. A 36-byte block with one group of two resources reserves 3 entries, uses 2 and
// ends with pos at 36. On false the outputs may be partly filled.
bool ResourceMgr::readDirectory(
    const std::byte* const pDirectory,
    const uint32_t directorySize,
    std::vector<Resource>& resourcesOut,
    uint32_t& endResourceNumOut) noexcept {
    resourcesOut.clear();
    endResourceNumOut = 0;
    uint32_t pos = 0;

    try {
        // Each resource needs 12 bytes of the block, which bounds the table
        resourcesOut.reserve(directorySize / sizeof(ResourceHeader));

        // pos never passes directorySize, so the subtraction cannot wrap. Fewer than 12 bytes left
        // at the end are ignored.
        while (directorySize - pos >= sizeof(ResourceGroupHeader)) {
            ResourceGroupHeader groupHeader;
            // Copied rather than cast, as the block is plain bytes with no alignment promised for
            // the struct.
            std::memcpy(&groupHeader, pDirectory + pos, sizeof(groupHeader));
            groupHeader.convertBigToHostEndian();
            pos += (uint32_t) sizeof(ResourceGroupHeader);

            // One past the group's last number, so start 100 and count 3 give 103. The 64-bit sum
            // lets a group that runs past the 32-bit range be clamped to UINT32_MAX instead of
            // wrapping to a small value.
            const uint64_t groupEnd = (uint64_t) groupHeader.resourcesStartNum + groupHeader.numResources;
            endResourceNumOut = std::max(endResourceNumOut, (groupEnd > UINT32_MAX) ? UINT32_MAX : (uint32_t) groupEnd);

            for (uint32_t i = 0; i < groupHeader.numResources; ++i) {
                // Tested for each entry, so a count larger than the block stops at its end instead
                // of reading past it.
                if (directorySize - pos < sizeof(ResourceHeader))
                    return false;

                ResourceHeader resHeader;
                std::memcpy(&resHeader, pDirectory + pos, sizeof(resHeader));
                resHeader.convertBigToHostEndian();
                pos += (uint32_t) sizeof(ResourceHeader);

                Resource& resource = resourcesOut.emplace_back();
                resource.number = groupHeader.resourcesStartNum + i;
                resource.type = groupHeader.resourceType;
                resource.offset = resHeader.offset & RESOURCE_OFFSET_MASK;
                resource.size = resHeader.size;
                // Null marks a resource as not loaded yet.
                resource.pData = nullptr;
            }
        }
    } catch (...) {
        return false;
    }

    // getMutableResource() searches by halves and needs this order, which the file's groups need
    // not follow.
    std::sort(resourcesOut.begin(), resourcesOut.end(), compareResourcesByNumber);
    return true;
}

void ResourceMgr::destroy() noexcept {
    // Must come before clear(), which would lose the only pointers to the loaded arrays.
    freeAllResources();
    mResources.clear();
    mEndResourceNum = 0;
    mpResourceFile.reset();
}

const Resource* ResourceMgr::getResource(const uint32_t number) const noexcept {
    // Shares the one search. The cast is harmless because getMutableResource() itself changes
    // nothing.
    return const_cast<ResourceMgr*>(this)->getMutableResource(number);
}

Resource* ResourceMgr::getMutableResource(const uint32_t number) noexcept {
    // Finds the first entry whose number is not below the one asked for, hence the equality test
    // after it. With 100, 101 and 105 in the table, 103 lands on 105 and gives null.
    const auto iter = std::
        lower_bound(mResources.begin(), mResources.end(), number, [](const Resource& r, const uint32_t num) noexcept {
            return (r.number < num);
        });

    return ((iter != mResources.end()) && (iter->number == number)) ? &*iter : nullptr;
}

// Callers need no null check, since a failure ends in a fatal error. tryLoadResource() is the
// variant that reports it instead.
const Resource* ResourceMgr::loadResource(const uint32_t number) noexcept {
    std::string error;
    const Resource* const pResource = tryLoadResource(number, error);

    if (!pResource) {
        FatalErrors::errorWithFormat("Failed to load resource number %u: %s!", number, error.c_str());
    }

    return pResource;
}

const Resource* ResourceMgr::tryLoadResource(const uint32_t number, std::string& errorOut) noexcept {
    Resource* const pResource = getMutableResource(number);

    try {
        if (!pResource) {
            errorOut = "there is no such resource";
            return nullptr;
        }

        // A loaded resource is returned without reading the file again. Loads are not counted, so
        // a single freeResource() takes the data from everyone who uses it.
        if (pResource->pData)
            return pResource;

        // A size beyond the end of the file is found before allocating for it
        if ((!mpResourceFile) || (pResource->offset > mpResourceFile->size()) ||
            (pResource->size > mpResourceFile->size() - pResource->offset)) {
            errorOut = "its " + std::to_string(pResource->size) + " bytes at offset " +
                std::to_string(pResource->offset) + " run past the end of the resource file";
            return nullptr;
        }

        // Held by the smart pointer until the read has succeeded. If it throws, the array is freed
        // and the entry's pData stays null, so a later call tries again.
        std::unique_ptr<std::byte[]> pData(new std::byte[pResource->size]);
        mpResourceFile->seek(pResource->offset);
        mpResourceFile->readBytes(pData.get(), pResource->size);
        // Ownership passes to the table entry, and freeResource() deletes the array.
        pResource->pData = pData.release();
        return pResource;
    } catch (...) {
        try {
            errorOut = "it cannot be read";
        } catch (...) {
        }

        return nullptr;
    }
}

// Frees the data but keeps the entry, so the resource can be loaded again. The entry returned has
// a null pData, and an unknown number gives null.
const Resource* ResourceMgr::freeResource(const uint32_t number) noexcept {
    Resource* const pResource = getMutableResource(number);

    if (pResource) {
        freeResource(*pResource);
    }

    return pResource;
}

void ResourceMgr::freeResource(Resource& resource) noexcept {
    delete[] resource.pData;
    // Makes the next load read the file again, and makes a second free harmless, as delete[] on
    // null does nothing.
    resource.pData = nullptr;
}

// The table and the open file stay, so resources can still be loaded afterwards, but data pointers
// taken before this call are no longer valid.
void ResourceMgr::freeAllResources() noexcept {
    for (Resource& resource : mResources) {
        freeResource(resource);
    }
}
