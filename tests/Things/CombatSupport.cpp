// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/Random.h"
#include "Config/Controls.h"
#include "Config/Config.h"

#include <gtest/gtest.h>

namespace {
    // Without a config.ini read, the analog threshold would be 0 and an axis at rest would count as
    // pushed: the tests play with the default threshold.
    class DefaultControls : public testing::Environment {
    public:
        void SetUp() override {
            Config::gInputAnalogToDigitalThreshold = 0.5f;
        }
    };

    // Every test starts with the controls let go and its level starts seeded from the same fixed
    // sequence, so that a test plays the same whatever ran before it (a scenario or a test of its own
    // may force another seed)
    class SameStartForEveryTest : public testing::EmptyTestEventListener {
    public:
        void OnTestStart(const testing::TestInfo&) override {
            Controls::setTickInput(Controls::TickInput{}, Controls::TickInput{});
            Random::forceRunSeed(20261215);
        }

        void OnTestEnd(const testing::TestInfo&) override {
            Random::clearRunSeed();
        }
    };

    [[maybe_unused]] testing::Environment* const gpDefaultControls = testing::AddGlobalTestEnvironment(
        new DefaultControls);

    [[maybe_unused]] const bool gbSameStartForEveryTest = []() {
        testing::UnitTest::GetInstance()->listeners().Append(new SameStartForEveryTest);
        return true;
    }();
}
