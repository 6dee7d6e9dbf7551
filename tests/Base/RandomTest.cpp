// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/Random.h"

#include <gtest/gtest.h>

#include <set>

// Checks the generator's outputs for a fixed seed, how ranged draws come from the raw ones, and
// that a forced run seed makes a chain of re-seeds repeatable. The generator is shared by the
// whole process, so a test seeds it before it expects exact values. The fixture clears the run
// seed after each test, so a forced one does not reach the next.
class RandomTest : public ::testing::Test {
protected:
    void TearDown() override {
        Random::clearRunSeed();
    }
};

TEST_F(RandomTest, ReproducesTheKnownSequenceForSeed5489) {
    Random::init(5489);
    EXPECT_EQ(Random::nextU32(), 3499211612u);
    EXPECT_EQ(Random::nextU32(), 581869302u);
    EXPECT_EQ(Random::nextU32(), 3890346734u);

    // Seeding again starts the sequence over, so the loop ends on the 10000th output and not on
    // the 10003rd.
    Random::init(5489);

    uint32_t value = 0;
    for (int i = 0; i < 10000; ++i) {
        value = Random::nextU32();
    }

    EXPECT_EQ(value, 4123659995u);
}

TEST_F(RandomTest, RangedDrawsRejectTheUnevenTail) {
    // 3499211612 / floor(0xFFFFFFFF / 10) = 8 (below 10 * scaling, accepted)
    Random::init(5489);
    EXPECT_EQ(Random::nextU32(9), 8u);
    // Maximum range: raw outputs, no rejection
    Random::init(5489);
    EXPECT_EQ(Random::nextU32(0xFFFFFFFF), 3499211612u);
    // 16-bit draws: scaling 65535
    Random::init(5489);
    // The quotient is 53394. nextU8 keeps its low byte, 146, and nextBool its lowest bit, 0.
    EXPECT_EQ(Random::nextU16(), (uint16_t) (3499211612u / 65535u));
    Random::init(5489);
    EXPECT_EQ(Random::nextU8(), (uint8_t) (3499211612u / 65535u));
    Random::init(5489);
    EXPECT_EQ(Random::nextBool(), ((3499211612u / 65535u) & 1) != 0);

    for (int i = 0; i < 100; ++i) {
        // The argument is the largest value allowed, not a count, so 0 leaves 0 as the one result.
        EXPECT_EQ(Random::nextU8(0), 0);
        EXPECT_EQ(Random::nextU16(0), 0);
        EXPECT_EQ(Random::nextU32(0), 0u);
        EXPECT_LE(Random::nextU8(5), 5);
        const float f = Random::nextFloat();
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
    }
}

TEST_F(RandomTest, ForcedRunSeedMakesReseedsRepeatable) {
    auto firstDrawsAfterThreeReseeds = []() {
        std::vector<uint32_t> draws;
        for (int i = 0; i < 3; ++i) {
            Random::init();
            draws.push_back(Random::nextU32());
        }
        return draws;
    };

    Random::forceRunSeed(1234);
    const std::vector<uint32_t> run1 = firstDrawsAfterThreeReseeds();
    // Forcing the same seed again restarts the chain of re-seeds, so both runs begin at the same
    // place.
    Random::forceRunSeed(1234);
    const std::vector<uint32_t> run2 = firstDrawsAfterThreeReseeds();
    EXPECT_EQ(run1, run2);
    EXPECT_EQ(std::set<uint32_t>(run1.begin(), run1.end()).size(), 3u);    // Each re-seed differs

    Random::forceRunSeed(1235);
    EXPECT_NE(firstDrawsAfterThreeReseeds(), run1);
}
