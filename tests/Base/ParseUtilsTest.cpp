// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/ParseUtils.h"

#include <gtest/gtest.h>

#include <optional>

using ParseUtils::AfterDigits;

// The rules of the one unsigned number parse that config.ini, save.ini, the command lines, recordings and map
// sources share: each case read with text after the digits refused and with it ignored
TEST(ParseUtils, UnsignedNumberRules) {
    constexpr uint64_t MAX_U64 = UINT64_MAX;
    const std::nullopt_t NO = std::nullopt;

    struct Case {
        const char* text;
        uint64_t maxValue;
        std::optional<uint64_t> whole;      // With text after the digits refused
        std::optional<uint64_t> leading;    // With it ignored
    };

    const Case cases[] = {
        { "0", MAX_U64, 0, 0 },
        { "15", MAX_U64, 15, 15 },
        { "007", MAX_U64, 7, 7 },
        { "+4", MAX_U64, 4, 4 },
        { " \t\n\v\f\r12", MAX_U64, 12, 12 },    // White space before the number is skipped
        { "  +9", MAX_U64, 9, 9 },
        { "", MAX_U64, NO, NO },
        { "   ", MAX_U64, NO, NO },
        { "+", MAX_U64, NO, NO },
        { "x", MAX_U64, NO, NO },
        { "-0", MAX_U64, NO, NO },    // A minus sign is never read, not even before a zero
        { "-3", MAX_U64, NO, NO },
        { "  -1", MAX_U64, NO, NO },
        { "+-5", MAX_U64, NO, NO },
        { "++5", MAX_U64, NO, NO },
        { "12abc", MAX_U64, NO, 12 },
        { "7 (quiet)", MAX_U64, NO, 7 },
        { "4 ; four cores", MAX_U64, NO, 4 },
        { "12 ", MAX_U64, NO, 12 },
        { "2.5", MAX_U64, NO, 2 },
        { "0x10", MAX_U64, NO, 0 },    // Decimal only
        { "1e3", MAX_U64, NO, 1 },
        { "4294967295", UINT32_MAX, 4294967295u, 4294967295u },
        { "4294967296", UINT32_MAX, NO, NO },
        { "4294967297", UINT32_MAX, NO, NO },
        { "18446744073709551615", MAX_U64, MAX_U64, MAX_U64 },
        { "18446744073709551616", MAX_U64, NO, NO },
        { "99999999999999999999999", MAX_U64, NO, NO },
        { "000000000000000000000000024", 24, 24, 24 },
        { "24", 24, 24, 24 },
        { "25", 24, NO, NO },
        { "5", 0, NO, NO },
        { "0", 0, 0, 0 },
        { "9", 9, 9, 9 },
        { "10", 9, NO, NO },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' up to " + std::to_string(c.maxValue));

        for (const AfterDigits afterDigits : { AfterDigits::REFUSED, AfterDigits::IGNORED }) {
            const std::optional<uint64_t> expected = (afterDigits == AfterDigits::REFUSED) ? c.whole : c.leading;
            uint64_t value = 1234;
            const bool bRead = ParseUtils::parseUnsigned(c.text, c.maxValue, afterDigits, value);
            EXPECT_EQ(bRead, expected.has_value()) << ((afterDigits == AfterDigits::REFUSED) ? "whole" : "leading");
            EXPECT_EQ(value, expected.value_or(1234)) << "a failed read leaves the value alone";
        }
    }

    uint64_t value = 1234;
    EXPECT_FALSE(ParseUtils::parseUnsigned(nullptr, MAX_U64, AfterDigits::IGNORED, value));
    EXPECT_EQ(value, 1234u);
}
