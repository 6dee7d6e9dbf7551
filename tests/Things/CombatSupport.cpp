#include "Base/Random.h"
#include "Game/Config.h"

#include <gtest/gtest.h>

namespace {
    // Without a config.ini read, the analog threshold would be 0 and an axis at rest would count as
    // pushed: the tests play with the default threshold. Every level start draws its seed from one
    // fixed sequence, so that a run of the tests repeats exactly.
    class DefaultControls : public testing::Environment {
    public:
        void SetUp() override {
            Config::gInputAnalogToDigitalThreshold = 0.5f;
            Random::forceRunSeed(20261215);
        }

        void TearDown() override {
            Random::clearRunSeed();
        }
    };

    [[maybe_unused]] testing::Environment* const gpDefaultControls = testing::AddGlobalTestEnvironment(new DefaultControls);
}
