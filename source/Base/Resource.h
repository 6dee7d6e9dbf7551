// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// One numbered resource of the resource file
struct Resource {
    uint32_t number;
    uint32_t type;       // Type code of its group
    uint32_t offset;     // Data offset in the file
    uint32_t size;       // Data size in bytes
    std::byte* pData;    // Loaded data owned by the resource manager; null while not loaded
};
