// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <string>

namespace TextWrap {
    // The text with its lines broken to at most 'maxColumns' characters: at blanks, else (a long path) after
    // a '/', else anywhere. Line breaks already there stay; the blank a line is broken at is dropped.
    std::string wrap(const std::string& text, size_t maxColumns);
}
