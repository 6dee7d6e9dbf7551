// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/ParseUtils.h"

namespace ParseUtils {
    static bool isDigit(const char c) noexcept {
        return ((c >= '0') && (c <= '9'));
    }

    bool parseUnsigned(
        const char* pText,
        const uint64_t maxValue,
        const AfterDigits afterDigits,
        uint64_t& valueOut) noexcept {
        if (!pText)
            return false;

        while ((*pText == ' ') || ((*pText >= '\t') && (*pText <= '\r'))) {
            ++pText;
        }

        if (*pText == '+') {
            ++pText;
        }

        if (!isDigit(*pText))
            return false;

        uint64_t value = 0;

        for (; isDigit(*pText); ++pText) {
            const uint64_t digit = (uint64_t) (*pText - '0');

            // Tests value * 10 + digit against maxValue without computing it, so nothing can wrap.
            // The first half protects the subtraction when maxValue is below 9. With a limit of
            // 4294967295 and value 429496729, digit 5 passes, while 6 lowers the bound to
            // 429496728 and is refused.
            if ((digit > maxValue) || (value > (maxValue - digit) / 10))
                return false;

            value = value * 10 + digit;
        }

        if ((afterDigits == AfterDigits::REFUSED) && (*pText != 0))
            return false;

        valueOut = value;
        return true;
    }
}
