// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <string>

namespace TestSupport {
    // SHA-256 of a block of bytes as 64 lower-case hex digits (to compare with fixture manifests)
    std::string sha256Hex(const void* pData, size_t size);
}
