// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/Resource.h"
#include "Data/ResourceMgr.h"

#include <cstddef>
#include <cstdint>

// The program-wide resource manager, bound to the disc's resource file
namespace Resources {
    static constexpr const char* RESOURCE_FILE_PATH = "REZFILE";

    extern ResourceMgr gResourceMgr;

    // Opens "REZFILE" through GameDataFS and reads its directory; every failure is fatal
    void init() noexcept;
    void shutdown() noexcept;

    // The record (loaded or not), or null if there is no such number
    const Resource* get(uint32_t num) noexcept;

    // The loaded data, or null if not loaded or no such number
    std::byte* getData(uint32_t num) noexcept;

    // The record with its data loaded; an unknown number or a failed read is fatal
    const Resource* load(uint32_t num) noexcept;
    std::byte* loadData(uint32_t num) noexcept;

    void free(uint32_t num) noexcept;

    // Does nothing: data stays loaded until freed
    void release(uint32_t num) noexcept;

    uint32_t getEndResourceNum() noexcept;
}
