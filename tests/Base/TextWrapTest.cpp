// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/TextWrap.h"

#include <gtest/gtest.h>

// Wraps sample texts at given widths and compares the results exactly. A break at a blank takes
// the place of the blank, while one after a slash or inside a word adds a line break and drops
// nothing.
TEST(TextWrap, BreaksAtBlanksThenSlashesThenAnywhere) {
    struct Case {
        const char* text;
        size_t columns;
        const char* wrapped;
    };
    const Case cases[] = {
        { "short", 10, "short" },
        { "the file does not exist", 10, "the file\ndoes not\nexist" },
        { "kept\nbreaks stay", 8, "kept\nbreaks\nstay" },
        { "at '/home/player/games/zorv/Zorv3DO.img'", 16, "at\n'/home/player/\ngames/zorv/\nZorv3DO.img'" },
        { "abcdefghij", 4, "abcd\nefgh\nij" },
        { "ends with a break\n", 40, "ends with a break\n" },
        { "", 5, "" },
    };

    for (const Case& c : cases) {
        EXPECT_EQ(TextWrap::wrap(c.text, c.columns), c.wrapped) << c.text;
    }
}
