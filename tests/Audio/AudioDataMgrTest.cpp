// SPDX-License-Identifier: GPL-2.0-or-later
#include "AiffBytes.h"

#include "Audio/AudioDataMgr.h"
#include "Config/Config.h"
#include "Data/GameDataFS.h"

#include "support/DiscBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {
    // A game data folder of sound files "s0" ... named by the test
    class AudioDataMgrTest : public ::testing::Test {
    protected:
        // Both settings are globals, so they are filled in before GameDataFS::init and the file
        // system comes up on this test's own folder.
        void SetUp() override {
            Config::gbUseGameDataDirectory = true;
            Config::gGameDataDirectoryPath = mDir.path().string();
            GameDataFS::init();
        }

        void TearDown() override {
            GameDataFS::shutdown();
            Config::gbUseGameDataDirectory = false;
        }

        // A mono sound whose first sample tells it apart
        void writeSound(const std::string& name, const int16_t firstSample) {
            // Two frames at 11025 Hz: the caller's value, then a zero that no test looks at.
            DiscBytes::writeFile(mDir / name, AiffBytes::aiff16(11025, 1, { firstSample, 0 }));
        }

        void removeSound(const std::string& name) {
            std::filesystem::remove(mDir / name);
        }

        // Copies the first two bytes out, as pBuffer is a raw byte pointer, and reads them in the
        // machine's own byte order. The caller must pass loaded data of at least one 16-bit
        // sample: neither pointer is checked.
        static int16_t firstSample(const AudioData* const pData) {
            int16_t sample = 0;
            std::memcpy(&sample, pData->pBuffer, 2);
            return sample;
        }

        TestSupport::TempDir mDir;
    };
}

TEST_F(AudioDataMgrTest, SamePathGivesTheSameHandleWithoutReadingAgain) {
    writeSound("a", 11);
    AudioDataMgr mgr;
    const AudioDataMgr::Handle handle = mgr.loadFile("a");
    // Stops the test here on failure, as firstSample below would otherwise read through the null
    // that an invalid handle gives.
    ASSERT_NE(handle, AudioDataMgr::INVALID_HANDLE);
    EXPECT_EQ(mgr.getFileHandle("a"), handle);
    EXPECT_EQ(firstSample(mgr.getHandleData(handle)), 11);

    // Gone from the disc: the second load must not have tried to read it
    removeSound("a");
    EXPECT_EQ(mgr.loadFile("a"), handle);
    // Asking for a handle does not load anything: a path that was never loaded has none.
    EXPECT_EQ(mgr.getFileHandle("b"), AudioDataMgr::INVALID_HANDLE);
}

TEST_F(AudioDataMgrTest, HandlesAreReusedMostRecentlyFreedFirst) {
    AudioDataMgr mgr;

    // Fills slots 0 to 5 in order. Each sound's first sample equals its handle, so a slot that
    // later holds the wrong data shows up.
    for (int16_t i = 0; i < 6; ++i) {
        std::string name = "s";
        name += std::to_string(i);
        writeSound(name, i);
        EXPECT_EQ(mgr.loadFile(name.c_str()), (AudioDataMgr::Handle) i);
    }

    // The order matters: 3 is freed first and 5 last, so the next load must get 5 and the one
    // after it 3.
    mgr.unloadHandle(3);
    mgr.unloadHandle(5);
    EXPECT_EQ(mgr.getHandleData(3), nullptr);
    EXPECT_FALSE(mgr.isHandleLoaded(5));
    // Unloading must also forget the path, or a later load of "s3" would return a handle that is
    // now empty or holds another sound.
    EXPECT_EQ(mgr.getFileHandle("s3"), AudioDataMgr::INVALID_HANDLE);

    writeSound("new1", 100);
    writeSound("new2", 200);
    EXPECT_EQ(mgr.loadFile("new1"), 5u);
    EXPECT_EQ(mgr.loadFile("new2"), 3u);
    EXPECT_EQ(firstSample(mgr.getHandleData(5)), 100);
    EXPECT_EQ(firstSample(mgr.getHandleData(3)), 200);
    // The slot between the two reused ones still holds its own sound.
    EXPECT_EQ(firstSample(mgr.getHandleData(4)), 4);

    // Harmless: out of range, already empty
    mgr.unloadHandle(99);
    mgr.unloadHandle(AudioDataMgr::INVALID_HANDLE);
    mgr.unloadHandle(3);
    mgr.unloadHandle(3);
    EXPECT_EQ(mgr.getHandleData(AudioDataMgr::INVALID_HANDLE), nullptr);

    // Back to the start: handles count from 0 again
    mgr.unloadAll();
    EXPECT_EQ(mgr.getHandleData(0), nullptr);
    EXPECT_EQ(mgr.getFileHandle("s0"), AudioDataMgr::INVALID_HANDLE);
    // This sound had handle 4 before. Getting 0 shows that neither its old path entry nor the old
    // list of free handles outlived unloadAll.
    EXPECT_EQ(mgr.loadFile("s4"), 0u);
}

TEST_F(AudioDataMgrTest, FailedLoadIsTriedAgain) {
    AudioDataMgr mgr;
    EXPECT_EQ(mgr.loadFile("late"), AudioDataMgr::INVALID_HANDLE);
    EXPECT_EQ(mgr.loadFile(nullptr), AudioDataMgr::INVALID_HANDLE);

    // The file appears after the failed attempt, so this load succeeds only if the failure was not
    // remembered for the path.
    writeSound("late", 7);
    const AudioDataMgr::Handle handle = mgr.loadFile("late");
    ASSERT_NE(handle, AudioDataMgr::INVALID_HANDLE);
    EXPECT_EQ(firstSample(mgr.getHandleData(handle)), 7);
}

TEST_F(AudioDataMgrTest, AddedDataIsCheckedAndTakenOver) {
    // The buffer size is given apart from the format, so that a case can make the two disagree.
    // The rate is a valid 22050 Hz unless a case changes it afterwards.
    const auto makeData =
        [](const uint16_t channels, const uint16_t bits, const uint32_t frames, const uint32_t bufferSize) {
            AudioData data;
            data.allocBuffer(bufferSize);
            std::memset(data.pBuffer, 0, bufferSize);
            data.numChannels = channels;
            data.bitDepth = bits;
            data.numSamples = frames;
            data.sampleRate = 22050;
            return data;
        };

    struct Case {
        const char* name;
        AudioData data;
    };

    // Each entry breaks one rule. For the short buffer, 100 frames of 2 channels at 2 bytes need
    // 400 bytes, and 399 is one too few.
    Case rejected[] = {
        { "3 channels", makeData(3, 16, 2, 12) },
        { "24 bits", makeData(1, 24, 2, 6) },
        { "no frames", makeData(1, 16, 0, 2) },
        { "no rate", makeData(1, 16, 1, 2) },
        { "buffer shorter than its frames", makeData(2, 16, 100, 399) },
        { "no buffer", AudioData() },
    };
    // These indices follow the order of the table above: 3 is "no rate" and 5 is "no buffer". A
    // case inserted before them shifts both.
    rejected[3].data.sampleRate = 0;
    // Gives the empty entry an otherwise valid format, so that the missing buffer is the one
    // reason left to reject it.
    rejected[5].data.numChannels = 1;
    rejected[5].data.bitDepth = 8;
    rejected[5].data.numSamples = 1;
    rejected[5].data.sampleRate = 11025;

    AudioDataMgr mgr;

    for (Case& c : rejected) {
        SCOPED_TRACE(c.name);
        // Ownership passes even on rejection: the caller's object comes back emptied, and the
        // caller has nothing left to free.
        EXPECT_EQ(mgr.addAudioDataWithOwnership(c.data), AudioDataMgr::INVALID_HANDLE);
        EXPECT_EQ(c.data.pBuffer, nullptr);
        EXPECT_EQ(c.data.numSamples, 0u);
        EXPECT_EQ(c.data.numChannels, 0u);
    }

    AudioData good = makeData(2, 16, 100, 400);
    // Noted before the call, which clears good.pBuffer. The same address found under the handle
    // afterwards shows that the buffer was handed over and not copied.
    const std::byte* const pBuffer = good.pBuffer;
    const AudioDataMgr::Handle handle = mgr.addAudioDataWithOwnership(good);
    ASSERT_NE(handle, AudioDataMgr::INVALID_HANDLE);
    EXPECT_EQ(good.pBuffer, nullptr);
    EXPECT_EQ(mgr.getHandleData(handle)->pBuffer, pBuffer);
    EXPECT_EQ(mgr.getHandleData(handle)->numSamples, 100u);

    // Without a path: unloading frees the handle and touches no path
    writeSound("x", 1);
    const AudioDataMgr::Handle fileHandle = mgr.loadFile("x");
    mgr.unloadHandle(handle);
    EXPECT_EQ(mgr.getFileHandle("x"), fileHandle);
    EXPECT_FALSE(mgr.isHandleLoaded(handle));
}
