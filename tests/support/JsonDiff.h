// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

namespace TestSupport {
    // The first place, in the expected text's order, where two JSON texts hold different values: its path
    // and both values, as "things[3].x: 12.5 instead of 13" (actual first), "player.keys: 5 entries instead
    // of 6" or "player.armor: missing instead of 100". Empty when the texts are the same to the byte; texts
    // with the same values in other spacing or number format say so. A text that is not JSON is named with
    // the parser's message.
    std::string firstJsonDifference(const std::string& actualText, const std::string& expectedText);
}
