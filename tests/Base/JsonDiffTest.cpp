// SPDX-License-Identifier: GPL-2.0-or-later
// Where two state dumps first differ: the path of the field and both values, the actual one first
#include "support/JsonDiff.h"

#include <gtest/gtest.h>

// Edits one JSON state dump by text replacement and checks what firstJsonDifference says about the
// edited text against the kept one. Each row of the table swaps one piece of text, passes the
// result as the actual side, and matches the start of the message that comes back. The checks
// after the loop cover two differences in one dump, a long value and a number the parser cannot
// hold. Equal texts give an empty message, but equal values in different text still give one.
TEST(JsonDiff, NamesTheFirstFieldThatDiffers) {
    const std::string kept = R"({
        "ticks": 1800, "map": 15,
        "player": { "x": 292.25, "health": 200, "keys": [ false, true, false ], "name": "a" },
        "sectors": [ { "floor": 0.0, "tag": 0 }, { "floor": 64.0, "tag": 3 } ],
        "things": [ { "type": 0, "mapType": null }, { "type": 55, "mapType": 2001 } ]
    })";

    struct Case {
        const char* name;
        std::string from, to;    // The kept text with 'from' replaced by 'to'
        // Empty means that no difference at all may be reported. Otherwise it is the start the
        // message must have, so a row may leave out what follows.
        std::string difference;
    };

    const Case cases[] = {
        { "the same", "", "", "" },
        { "other spacing and number format", "\"x\": 292.25", "\"x\":292.250", "the same values in other text" },
        { "a top-level number", "1800", "1799", "ticks: 1799 instead of 1800" },
        { "a nested number", "\"health\": 200", "\"health\": 67", "player.health: 67 instead of 200" },
        { "inside an array",
          "[ false, true, false ]",
          "[ false, false, false ]",
          "player.keys[1]: false instead of true" },
        { "inside an array of records",
          "\"floor\": 64.0",
          "\"floor\": 63.5",
          "sectors[1].floor: 63.5 instead of 64.0" },
        { "a string", "\"name\": \"a\"", "\"name\": \"b\\\"c\"", "player.name: \"b\\\"c\" instead of \"a\"" },
        { "null and a number", "\"mapType\": null", "\"mapType\": 3", "things[0].mapType: 3 instead of null" },
        { "a value of another kind", "\"x\": 292.25", "\"x\": [1]", "player.x: [1] instead of 292.25" },
        { "a field missing", "\"health\": 200, ", "", "player.health: missing instead of 200" },
        { "a field more", "\"map\": 15,", "\"map\": 15, \"seed\": 7,", "seed: 7 instead of missing" },
        { "an entry missing",
          ", { \"type\": 55, \"mapType\": 2001 }",
          "",
          "things: 1 entries instead of 2 (the first missing one, [1]: {\"type\":55,\"mapType\":2001})" },
        { "an entry more",
          "[ false, true, false ]",
          "[ false, true, false, true ]",
          "player.keys: 4 entries instead of 3 (the first extra one, [3]: true)" },
        { "the first of two differences", "\"tag\": 3", "\"tag\": 4", "sectors[1].tag: 4 instead of 3" },
        { "not JSON", "\"map\": 15,", "\"map\": 15", "the actual text is not JSON" },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string actual = kept;

        // An empty 'from' leaves the dump as it is, so the row compares it with itself.
        if (!c.from.empty()) {
            const size_t at = actual.find(c.from);
            // A row whose 'from' is not in the dump tests nothing, and replace would throw for
            // npos, so the test stops here.
            ASSERT_NE(at, std::string::npos);
            actual.replace(at, c.from.size(), c.to);
        }

        const std::string difference = TestSupport::firstJsonDifference(actual, kept);

        // The empty case needs its own branch: comparing the first 0 characters would accept any
        // message.
        if (c.difference.empty()) {
            EXPECT_EQ(difference, "");
        } else {
            EXPECT_EQ(difference.substr(0, c.difference.size()), c.difference) << difference;
        }
    }

    // Two differences: the first in the file's order is named
    std::string twice = kept;
    // Both edits land in the same text: ticks becomes 1 and sectors[1].tag becomes 9.
    for (const auto& [from, to] :
         { std::pair<std::string, std::string>("1800", "1"), { "\"tag\": 3", "\"tag\": 9" } }) {
        const size_t at = twice.find(from);
        ASSERT_NE(at, std::string::npos);
        twice.replace(at, from.size(), to);
    }
    EXPECT_EQ(TestSupport::firstJsonDifference(twice, kept), "ticks: 1 instead of 1800");

    // A long value is cut short
    std::string longText = "\"";
    // The closing quote is added at the call, which makes a valid JSON string of 400 letters. The
    // limit of 300 holds for the whole message, so it is shorter than the value alone.
    longText.append(400, 'x');
    EXPECT_LT(TestSupport::firstJsonDifference(longText + "\"", "\"x\"").size(), 300u);

    // A number too large for the parser is named, not thrown
    EXPECT_NE(TestSupport::firstJsonDifference(std::string(400, '1'), "1").find("not JSON"), std::string::npos);
}
