// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

// A four-character code as stored in the file: compared byte for byte, never byte swapped
union FourCID {
    char idChars[4];
    uint32_t idBits;

    static constexpr FourCID make(const char c1, const char c2, const char c3, const char c4) noexcept {
        FourCID id = {};
        id.idChars[0] = c1;
        id.idChars[1] = c2;
        id.idChars[2] = c3;
        id.idChars[3] = c4;
        return id;
    }

    // From the first four characters of a string literal
    static constexpr FourCID make(const char (&str)[5]) noexcept {
        return make(str[0], str[1], str[2], str[3]);
    }

    bool operator==(const FourCID& other) const noexcept {
        return (idBits == other.idBits);
    }
    bool operator!=(const FourCID& other) const noexcept {
        return (idBits != other.idBits);
    }
};

static_assert(sizeof(FourCID) == 4);
