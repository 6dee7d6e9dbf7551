// SPDX-License-Identifier: GPL-2.0-or-later
#include "Map/MapData.h"
#include "Map/MapRecords.h"

#include "support/DiscBytes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
    // A things resource: the count word, then each thing's five words
    std::vector<uint8_t> thingsResource(const uint32_t count, const std::vector<std::vector<uint32_t>>& things) {
        std::vector<uint8_t> bytes;
        // The count is written as given, not taken from the list, so a test can claim more things
        // than follow.
        DiscBytes::putBE32(bytes, 0, count);

        for (const std::vector<uint32_t>& thing : things) {
            for (const uint32_t word : thing) {
                // Writing at the current size appends the word, and the buffer grows by four
                // bytes.
                DiscBytes::putBE32(bytes, bytes.size(), word);
            }
        }

        return bytes;
    }

    bool read(const std::vector<uint8_t>& bytes, std::vector<mapthing_t>& things, std::string& error) {
        return readMapThings(reinterpret_cast<const std::byte*>(bytes.data()), (uint32_t) bytes.size(), things, error);
    }
}

TEST(MapThings, RecordsConvertInFileOrder) {
    // Positions are 16.16 fixed point: 0x00400000 is 64 * 65536, and 0xFFC00000 is -64 in two's
    // complement. The angle spans the full 32 bits, so 0x40000000 is a quarter turn.
    const std::vector<uint8_t> bytes = thingsResource(
        2,
        {
            { 0x00400000, 0xFFC00000, 0x40000000, 1, 7 },    // (64, -64), facing north, a player start
            { 0x00010000, 0x00020000, 0, 3004, 0 },
        });
    std::vector<mapthing_t> things;
    std::string error;
    ASSERT_TRUE(read(bytes, things, error)) << error;
    ASSERT_EQ(things.size(), 2u);
    EXPECT_EQ(things[0].x, 64 * FRACUNIT);
    EXPECT_EQ(things[0].y, -64 * FRACUNIT);
    EXPECT_EQ(things[0].angle, ANG90);
    EXPECT_EQ(things[0].type, 1u);
    EXPECT_EQ(things[0].ThingFlags, 7u);
    EXPECT_EQ(things[1].type, 3004u);

    // A count of 0 is an empty list, and bytes after the last record are ignored
    std::vector<uint8_t> empty = thingsResource(0, {});
    // Four bytes of count and 26 of filler. The list still holds the two things read above, so it
    // must be emptied as well.
    empty.resize(30, 0xAA);
    ASSERT_TRUE(read(empty, things, error)) << error;
    EXPECT_TRUE(things.empty());
}

TEST(MapThings, TooShortForItsCountIsAnErrorNotAShortList) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* errorPart;
    };
    // 4 bytes of count and 3 * 20 bytes of records make 64, so dropping one byte leaves the 63 in
    // the message.
    const std::vector<uint8_t> three = thingsResource(3, { { 0, 0, 0, 1, 0 }, { 0, 0, 0, 2, 0 }, { 0, 0, 0, 3, 0 } });
    const Case cases[] = {
        { "empty", {}, "0 bytes, too few for its record count" },
        { "half a count", { 0, 0 }, "2 bytes, too few" },
        { "last record cut short",
          std::vector<uint8_t>(three.begin(), three.end() - 1),
          "3 things need 64 bytes, it has 63" },
        { "count far past the end", thingsResource(0xFFFFFFFF, { { 0, 0, 0, 1, 0 } }), "4294967295 things need" },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with one thing in it, to show that a failed read empties the list.
        std::vector<mapthing_t> things(1);
        std::string error;
        EXPECT_FALSE(read(c.bytes, things, error));
        EXPECT_TRUE(things.empty());
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}
