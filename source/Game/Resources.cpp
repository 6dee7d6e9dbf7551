/*
 * Holds the program's single resource manager, set up from RESOURCE_FILE_PATH by init, and passes
 * requests on to it by resource number.
 */
#include "Resources.h"

namespace Resources {
    ResourceMgr gResourceMgr;
}

void Resources::init() noexcept {
    gResourceMgr.init(RESOURCE_FILE_PATH);
}

void Resources::shutdown() noexcept {
    gResourceMgr.destroy();
}

const Resource* Resources::get(const uint32_t num) noexcept {
    return gResourceMgr.getResource(num);
}

std::byte* Resources::getData(const uint32_t num) noexcept {
    const Resource* const pResource = gResourceMgr.getResource(num);
    // A null from the manager is passed on as null data.
    return (pResource) ? pResource->pData : nullptr;
}

const Resource* Resources::load(const uint32_t num) noexcept {
    return gResourceMgr.loadResource(num);
}

std::byte* Resources::loadData(const uint32_t num) noexcept {
    return gResourceMgr.loadResource(num)->pData;
}

void Resources::free(const uint32_t num) noexcept {
    gResourceMgr.freeResource(num);
}

// Does nothing: data is given up through free, or for everything in shutdown.
void Resources::release([[maybe_unused]] const uint32_t num) noexcept {}

uint32_t Resources::getEndResourceNum() noexcept {
    return gResourceMgr.getEndResourceNum();
}
