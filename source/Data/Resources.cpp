// SPDX-License-Identifier: GPL-2.0-or-later
#include "Data/Resources.h"

#include "Config/Config.h"
#include "Data/GameDataFS.h"
#include "Base/FileUtils.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace Resources {
    // One shared manager sits behind all the functions here, which forward to it by resource
    // number. init has to succeed before the lookups and loads have a directory to work from, and
    // shutdown ends that use.
    ResourceMgr gResourceMgr;
}

void Resources::init() noexcept {
    std::string error;

    // The normal path ends here; everything below only works out which message to stop with, from
    // the broadest cause to the narrowest.
    if (gResourceMgr.open(RESOURCE_FILE_PATH, error))
        return;

    // Taking an error code keeps the filesystem checks from throwing, which in a noexcept function
    // would terminate before any message appeared.
    std::error_code fsError;

    if (Config::gbUseGameDataDirectory && (!std::filesystem::is_directory(GameDataFS::getSourcePath(), fsError))) {
        GameDataFS::fatalDataError("there is no such folder");
    }

    // Opening the file again separates a missing or unreadable file from one that opens but whose
    // directory was rejected.
    if (!GameDataFS::openFile(RESOURCE_FILE_PATH)) {
        const std::string hostPath = GameDataFS::gGameDataDir + RESOURCE_FILE_PATH;

        if (Config::gbUseGameDataDirectory && std::filesystem::exists(hostPath, fsError)) {
            const std::string problem = "its file 'REZFILE' cannot be read: " +
                FileUtils::whyNotReadable(hostPath.c_str());
            GameDataFS::fatalDataError(problem.c_str());
        }

        GameDataFS::fatalDataError("it holds no file 'REZFILE'");
    }

    GameDataFS::fatalDataError(("its resource file 'REZFILE' is damaged: " + error).c_str());
}

void Resources::shutdown() noexcept {
    gResourceMgr.destroy();
}

const Resource* Resources::get(const uint32_t num) noexcept {
    return gResourceMgr.getResource(num);
}

std::byte* Resources::getData(const uint32_t num) noexcept {
    const Resource* const pResource = gResourceMgr.getResource(num);
    return (pResource) ? pResource->pData : nullptr;
}

const Resource* Resources::load(const uint32_t num) noexcept {
    std::string error;
    const Resource* const pResource = gResourceMgr.tryLoadResource(num, error);

    if (!pResource) {
        GameDataFS::fatalDataError(
            ("resource " + std::to_string(num) + " of 'REZFILE' cannot be loaded: " + error).c_str());
    }

    return pResource;
}

std::byte* Resources::loadData(const uint32_t num) noexcept {
    // Needs no null check because load treats a failure as fatal.
    return load(num)->pData;
}

void Resources::free(const uint32_t num) noexcept {
    // Data pointers obtained earlier for this number must not be used after this.
    gResourceMgr.freeResource(num);
}

void Resources::release([[maybe_unused]] const uint32_t num) noexcept {}

uint32_t Resources::getEndResourceNum() noexcept {
    return gResourceMgr.getEndResourceNum();
}
