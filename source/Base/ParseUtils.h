// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

namespace ParseUtils {
    // What parseUnsigned makes of text after the digits
    enum class AfterDigits {
        REFUSED,    // The number is the whole text: command-line values, recordings, map sources
        IGNORED,    // The number starts the text: config.ini and save.ini read "4 ; four cores" as 4
    };

    // An unsigned decimal number from the start of the text: white space (' ' and '\t' to '\r') is skipped, one
    // '+' may stand before the digits and there is at least one digit. False, with valueOut left alone, for a
    // null pointer, text without digits, a '-' (which the C library's parse would wrap round to a huge
    // number), a number above maxValue, and text after the digits unless 'afterDigits' is IGNORED.
    bool parseUnsigned(const char* pText, uint64_t maxValue, AfterDigits afterDigits, uint64_t& valueOut) noexcept;
}
