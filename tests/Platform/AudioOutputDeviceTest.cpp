// SPDX-License-Identifier: GPL-2.0-or-later
#include "Platform/AudioOutputDevice.h"

#include <gtest/gtest.h>

namespace {
    class CountingMixer final : public AudioMixer {
    public:
        void mixIntoDeviceBuffer(float*, uint32_t) noexcept override {
            ++mNumBuffers;
        }

        uint32_t mNumBuffers = 0;
    };
}

// On the way out the device is stopped, not closed: no mixer is called again, and what follows (the
// destructor, another device) neither waits for it nor closes it twice
TEST(AudioOutputDevice, StopsForTheExitWithoutClosing) {
    AudioOutputDevice device;
    ASSERT_TRUE(device.initSilent()) << device.getInitError();
    CountingMixer mixer;
    device.registerAudioSystem(mixer);
    device.stopWithoutClosing();
    EXPECT_FALSE(device.isInitialized());

    const uint32_t numBuffers = mixer.mNumBuffers;
    uint8_t buffer[64] = {};
    AudioOutputDevice::audioCallback(&device, buffer, sizeof(buffer));
    EXPECT_EQ(mixer.mNumBuffers, numBuffers);

    device.shutdown();
    AudioOutputDevice another;
    EXPECT_TRUE(another.initSilent()) << another.getInitError();
}
