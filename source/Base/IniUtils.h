// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A reader of INI text: hands every key/value line to a callback as soon as it
// is read and keeps no table of its own. Lines that are not understood are
// dropped; the parser never fails.
namespace IniUtils {
    struct Entry {
        std::string section;    // Last well-formed section header; empty before the first one
        std::string key;        // Never empty when a handler sees it
        std::string value;      // May be empty

        // Each getter reads 'value' and returns the default when it cannot be read. An unsigned value
        // is a decimal number from 0 to 4294967295 (a minus sign makes it unreadable); a float value is
        // a finite number (not 'nan' or 'inf').
        bool getBoolValue(bool bDefaultValue) const noexcept;
        int32_t getIntValue(int32_t defaultValue) const noexcept;
        uint32_t getUintValue(uint32_t defaultValue) const noexcept;
        float getFloatValue(float defaultValue) const noexcept;

        // The same readings; false when the value cannot be read
        bool tryGetUintValue(uint32_t& valueOut) const noexcept;
        bool tryGetFloatValue(float& valueOut) const noexcept;
    };

    // The handler receives the parser's own working entry, reused for every line
    typedef void (*EntryHandler)(const Entry& entry) noexcept;

    void parseIniFromString(const char* pStr, size_t len, EntryHandler entryHandler) noexcept;
}
