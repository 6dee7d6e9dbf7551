// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/IntroMovies.h"

#include "Audio/Audio.h"
#include "Config/Config.h"
#include "Config/Controls.h"
#include "Data/GameDataFS.h"
#include "GFX/Video.h"
#include "Platform/Input.h"
#include "Platform/PrefsFolder.h"
#include "Renderer/Renderer.h"
#include "UI/GameLoop.h"
#include "UI/TickCounter.h"
#include "discwriter/MovieWriter.h"

#include "support/DiscBytes.h"
#include "support/TestInput.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

using State = AudioVoice::State;

namespace {
    // The colours repeat every four frames, so a pixel on screen tells which of four neighbouring
    // frames is shown.
    constexpr uint32_t PICTURE_COLORS[] = { 0xFF2080C0, 0xFFC04020, 0xFF40C060, 0xFFE0E0E0 };

    // Frame i is a flat picture of PICTURE_COLORS[i % 4] with a white square in its top-left block
    std::vector<CelEncoder::RgbaImage> pictures(const uint32_t count) {
        std::vector<CelEncoder::RgbaImage> frames;
        for (uint32_t i = 0; i < count; ++i) {
            // At the fixture's render scale of 2 this 280 by 200 picture covers 560 by 400 screen
            // pixels.
            CelEncoder::RgbaImage frame{ 280, 200, std::vector<uint32_t>(280 * 200, PICTURE_COLORS[i % 4]) };
            frames.push_back(frame);
        }
        return frames;
    }

    // numFrames counts sample frames, so a stereo sound holds twice as many values, interleaved:
    // 3000 frames give 6000 samples.
    AiffWriter::Sound sound(const uint32_t rate, const uint16_t channels, const uint32_t numFrames) {
        AiffWriter::Sound s;
        s.sampleRate = rate;
        s.numChannels = channels;
        for (uint32_t i = 0; i < numFrames * channels; ++i) {
            // The ramp wraps at the 16-bit range: sample 337 is 32689 and sample 338 is -32750.
            // Neighbouring samples differ, so swapped bytes or shifted samples show up in a
            // comparison.
            s.samples.push_back((int16_t) (i * 97));
        }
        return s;
    }

    // What the fake clock of the movies' sound reports
    struct FakeSound {
        std::function<AudioVoice(uint32_t numCalls)> voice;    // Called once per tick of a movie
        uint32_t numCalls = 0;
        std::vector<uint32_t> ratesPlayed;    // The sample rate of each movie started, which tells them apart
    };

    FakeSound gFakeSound;

    // Stands in for IntroMovies::getSoundVoiceState. A test must set gFakeSound.voice before the
    // first tick that reads the clock: calling an empty std::function throws, and an exception
    // leaving this noexcept function ends the program.
    AudioVoice fakeVoiceState(const AudioSystem::VoiceIdx) noexcept {
        // A change of sample rate is taken as the start of another movie and restarts the call
        // count. Two movies in a row at the same rate would count as one, so the tests that play
        // two use 22050 and 11025.
        if (gFakeSound.ratesPlayed.empty() || (gFakeSound.ratesPlayed.back() != IntroMovies::gMovieAudioSampleRate)) {
            gFakeSound.ratesPlayed.push_back(IntroMovies::gMovieAudioSampleRate);
            gFakeSound.numCalls = 0;
        }
        // The count goes up after it is passed on, so the first tick of a movie asks for the
        // position at call 0.
        return gFakeSound.voice(gFakeSound.numCalls++);
    }

    // Encoded colours come back within a few steps of each channel
    bool isNear(const uint32_t a, const uint32_t b) {
        // The shifts cover the low three bytes only; the top byte of the pixel takes no part in
        // the comparison.
        for (const uint32_t shift : { 0u, 8u, 16u }) {
            // Both channels become signed before the subtraction, because an unsigned difference
            // below zero would wrap to a huge value.
            if (std::abs((int32_t) ((a >> shift) & 0xFF) - (int32_t) ((b >> shift) & 0xFF)) > 3)
                return false;
        }
        return true;
    }

    AudioVoice voiceAt(const uint32_t curSample, const State state = State::PLAYING) {
        AudioVoice voice;
        voice.state = state;
        voice.curSample = curSample;
        return voice;
    }

    // A sound that advances as a device at its rate would, one tick a call, and stops at its end
    std::function<AudioVoice(uint32_t)> playingSound(const uint32_t rate, const uint32_t numFrames) {
        // The captures are copies, since the returned function outlives the parameters of this
        // call.
        return [=](const uint32_t numCalls) {
            // Multiplying before dividing keeps the half samples from getting lost: at 22050 Hz
            // call 1 is at 367 and call 2 at 735, not 734.
            const uint32_t at = numCalls * rate / 60;
            return (at >= numFrames) ? voiceAt(numFrames, State::STOPPED) : voiceAt(at);
        };
    }

    // A clock that moves one tick per reading: every frame of the screen loop runs one tick
    int64_t gFakeNow;
    // Since time moves only when it is read, the tests run as fast as the machine allows and give
    // the same tick counts on each run.
    int64_t oneTickClock() noexcept {
        gFakeNow += TickCounter::NS_PER_TICK;
        return gFakeNow;
    }
    void noSleep(int64_t) noexcept {}

    // The game data folder with the two movies (or none), the screen loop on a fake clock, input, controls,
    // video at render scale 2 and audio, as at program start
    class IntroMoviesTest : public ::testing::Test {
    protected:
        void SetUp() override {
            // The override comes before Config::init, so that the configuration lives in the
            // test's own folder. The settings below are then changed before GameDataFS, Video and
            // Input start up with them.
            PrefsFolder::setOverride(mConfigDir.path().string());
            Config::init();
            Config::gbFullscreen = false;
            Config::gRenderScale = 2;
            Config::gbUseGameDataDirectory = true;
            Config::gGameDataDirectoryPath = mDataDir.path().string();
            GameDataFS::init();
            Video::init();
            Renderer::initMathTables();
            Input::init({ Config::gInputAnalogToDigitalThreshold, Config::gGamepadDeadZone });
            // Capturing the output keeps what Audio::init prints out of the test log.
            testing::internal::CaptureStdout();
            Audio::init();
            testing::internal::GetCapturedStdout();
            Controls::init();

            gFakeNow = 0;
            TickCounter::gpClockFunc = &oneTickClock;
            gpSleepUntilFunc = &noSleep;
            gFakeSound = FakeSound();
            // From here on the position of a movie's sound comes from gFakeSound and not from the
            // mixer.
            IntroMovies::gpVoiceStateFunc = &fakeVoiceState;
        }

        void TearDown() override {
            // The movie goes first, while the audio system that holds its voice and sound data
            // still runs. This also clears up after a test that an ASSERT cut short.
            IntroMovies::shutdownMovie();
            // These hooks are globals that outlive the fixture, so the real functions are put back
            // for the tests that follow. The systems then shut down in the reverse order of SetUp.
            IntroMovies::gpVoiceStateFunc = &IntroMovies::getSoundVoiceState;
            TickCounter::gpClockFunc = &TickCounter::monotonicClockNanoseconds;
            gpSleepUntilFunc = &sleepUntilForReal;
            Controls::shutdown();
            Audio::shutdown();
            Input::shutdown();
            Video::shutdown();
            GameDataFS::shutdown();
            Config::shutdown();
            PrefsFolder::setOverride("");
        }

        void writeMovie(const char* const pName, const uint32_t numFrames, const AiffWriter::Sound& s) {
            DiscBytes::writeFile(mDataDir / pName, MovieWriter::build(pictures(numFrames), s));
        }

        // Takes screen coordinates, not picture coordinates: the frame buffer is 640 by 400 here
        // and stored row by row.
        uint32_t picturePixel(const uint32_t x, const uint32_t y) const {
            return Video::gpFrameBuffer[y * Video::gScreenWidth + x];
        }

        // As members, the folders exist before SetUp uses their paths and last until TearDown is
        // done.
        TestSupport::TempDir mConfigDir;
        TestSupport::TempDir mDataDir;
    };
}

TEST_F(IntroMoviesTest, CatchesUpToTheFrameItsSoundHasReached) {
    writeMovie("quarn.cine", 36, sound(22050, 1, 22050 * 3));
    IntroMovies::startupMovie("quarn.cine");
    ASSERT_NE(IntroMovies::gpVidDecoderState, nullptr);
    EXPECT_EQ(IntroMovies::gpVidDecoderState->frameNum, 1u) << "the first frame is decoded at once";
    EXPECT_EQ(IntroMovies::gMovieAudioSampleRate, 22050u);

    // 44100 frames played at 22050 Hz is 2 seconds: frame 24 is due, all of them decoded in this tick
    gFakeSound.voice = [](uint32_t) { return voiceAt(44100); };
    EXPECT_EQ(IntroMovies::updateMovie(), ga_nothing);
    // The video runs at 12 frames a second, so 2 seconds make 24. The decoder goes from frame 1 to
    // 24 in a single update instead of one frame per tick.
    EXPECT_EQ(IntroMovies::gpVidDecoderState->frameNum, 24u);
    // A frame lasts 22050 / 12 = 1837.5 samples, so frame 25 is due at 45937.5 and position 45937
    // falls just short of it.
    gFakeSound.voice = [](uint32_t) { return voiceAt(44100 + 1837); };    // Not yet 25
    EXPECT_EQ(IntroMovies::updateMovie(), ga_nothing);
    EXPECT_EQ(IntroMovies::gpVidDecoderState->frameNum, 24u);
}

TEST_F(IntroMoviesTest, HandsItsSoundToTheMixerInHostOrder) {
    writeMovie("quarn.cine", 2, sound(22050, 2, 3000));
    IntroMovies::startupMovie("quarn.cine");
    ASSERT_NE(IntroMovies::gMovieAudioDataHandle, AudioDataMgr::INVALID_HANDLE);
    const AudioData* const pData = Audio::getAudioDataMgr().getHandleData(IntroMovies::gMovieAudioDataHandle);
    ASSERT_NE(pData, nullptr);
    // numSamples counts per channel: the buffer holds 6000 values, or 12000 bytes, which is the
    // length compared below.
    EXPECT_EQ(pData->numSamples, 3000u);
    EXPECT_EQ(pData->numChannels, 2u);
    const std::vector<int16_t> expected = sound(22050, 2, 3000).samples;
    EXPECT_EQ(std::memcmp(pData->pBuffer, expected.data(), expected.size() * 2), 0);
    EXPECT_NE(IntroMovies::gMovieAudioVoice, AudioSystem::INVALID_VOICE_IDX);

    // Stopping frees the voice and the sound
    const AudioDataMgr::Handle handle = IntroMovies::gMovieAudioDataHandle;
    IntroMovies::onMovieStopping();
    // The lookup uses the copy of the handle taken before the stop, as the movie lets go of its
    // own.
    EXPECT_FALSE(Audio::getAudioDataMgr().isHandleLoaded(handle));
    EXPECT_EQ(IntroMovies::gpVidDecoderState, nullptr);
    EXPECT_EQ(IntroMovies::gMovieAudioSampleRate, 0u);
}

TEST_F(IntroMoviesTest, HoldsItsLastPictureUntilItsSoundEnds) {
    // Three frames fill a quarter of a second, while the sound lasts two seconds, or 44100
    // samples.
    writeMovie("quarn.cine", 3, sound(22050, 1, 22050 * 2));
    IntroMovies::startupMovie("quarn.cine");
    ASSERT_NE(IntroMovies::gpVidDecoderState, nullptr);

    gFakeSound.voice = [](uint32_t) { return voiceAt(22050); };    // Frame 12 is due; the video has 3
    EXPECT_EQ(IntroMovies::updateMovie(), ga_nothing);
    EXPECT_EQ(IntroMovies::gpVidDecoderState->frameNum, 3u);
    IntroMovies::drawMovie(false, false);
    // frameNum counts decoded frames from 1, so frame 3 has the colour at index 2. The pixel is in
    // the middle of the screen.
    EXPECT_TRUE(isNear(picturePixel(320, 200), PICTURE_COLORS[2])) << std::hex << picturePixel(320, 200);

    // One sample before the end, with the voice still playing, the movie must go on; the stopped
    // voice below is what completes it.
    gFakeSound.voice = [](uint32_t) { return voiceAt(44099); };
    EXPECT_EQ(IntroMovies::updateMovie(), ga_nothing);
    gFakeSound.voice = [](uint32_t) { return voiceAt(44100, State::STOPPED); };
    EXPECT_EQ(IntroMovies::updateMovie(), ga_completed);
}

TEST_F(IntroMoviesTest, RunsOnByTicksWhenItsSoundStandsStill) {
    writeMovie("quarn.cine", 12, sound(22050, 1, 22050));    // One second
    IntroMovies::startupMovie("quarn.cine");
    gFakeSound.voice = [](uint32_t) { return voiceAt(0); };    // A device that never asks for samples

    uint32_t ticks = 0;
    // The limit of 600 ticks makes a movie that never ends fail the test rather than hang it. Only
    // updates that return ga_nothing are counted, so 59 means that the 60th ended the movie.
    while ((IntroMovies::updateMovie() == ga_nothing) && (ticks < 600)) {
        ++ticks;
        // 30 ticks at 60 a second are half a second, which makes 6 frames at 12 a second.
        if (ticks == 30) {
            EXPECT_EQ(IntroMovies::gpVidDecoderState->frameNum, 6u) << "half a second in";
        }
    }
    EXPECT_EQ(ticks, 59u) << "the 60th tick ends it, when the sound would have ended";
}

// Clocked by its ticks (while a recording of every screen runs), a movie lasts its sound's length in ticks
// whatever the sound does: one that plays fast, or stops early, changes nothing
TEST_F(IntroMoviesTest, ClockedByTicksItLastsItsSoundsLengthInTicks) {
    writeMovie("quarn.cine", 12, sound(22050, 1, 22050));    // One second
    IntroMovies::gbClockedByTicks = true;

    // At three times the rate the sound would stop at call 20; at a quarter of it, 5512 after
    // rounding down, it would still be playing long after tick 60. Both passes must give the same
    // tick count.
    for (const uint32_t rate : { 22050u * 3, 22050u / 4 }) {
        SCOPED_TRACE("the device plays at " + std::to_string(rate));
        IntroMovies::startupMovie("quarn.cine");
        gFakeSound.voice = playingSound(rate, 22050);

        uint32_t ticks = 0;
        while ((IntroMovies::updateMovie() == ga_nothing) && (ticks < 600)) {
            ++ticks;
            if (ticks == 30) {
                EXPECT_EQ(IntroMovies::gpVidDecoderState->frameNum, 6u) << "half a second in";
            }
        }

        EXPECT_EQ(ticks, 59u) << "the 60th tick ends it";
        IntroMovies::shutdownMovie();
    }

    // The flag is global and TearDown does not touch it, so it is cleared here for the tests that
    // follow.
    IntroMovies::gbClockedByTicks = false;
}

TEST_F(IntroMoviesTest, DrawsThePictureCentredBetweenBlackBars) {
    writeMovie("quarn.cine", 2, sound(22050, 1, 22050));
    // The buffer starts out white, so black side bars prove that drawMovie paints them and does
    // not just leave them alone.
    std::fill(Video::gpFrameBuffer, Video::gpFrameBuffer + Video::gScreenWidth * Video::gScreenHeight, 0xFFFFFFu);
    // Starting the movie decodes its first frame, so it can be drawn without an update and no
    // voice function is needed.
    IntroMovies::startupMovie("quarn.cine");
    IntroMovies::drawMovie(false, false);

    for (const uint32_t y : { 0u, 200u, 399u }) {
        // The picture is 560 pixels wide on a screen of 640, which leaves (640 - 560) / 2 = 40 on
        // each side: it covers columns 40 to 599.
        EXPECT_EQ(picturePixel(0, y), 0u) << y;
        EXPECT_EQ(picturePixel(39, y), 0u) << y;
        EXPECT_TRUE(isNear(picturePixel(40, y), PICTURE_COLORS[0])) << y;
        EXPECT_TRUE(isNear(picturePixel(599, y), PICTURE_COLORS[0])) << y;
        EXPECT_EQ(picturePixel(600, y), 0u) << y;
        EXPECT_EQ(picturePixel(639, y), 0u) << y;
    }
}

TEST_F(IntroMoviesTest, PlaysBothMoviesInTurn) {
    writeMovie("quarn.cine", 6, sound(22050, 1, 11025));
    writeMovie("TessanLogo.cine", 6, sound(11025, 2, 5000));
    // One function serves both movies and picks the sound by the rate of the one now playing.
    // numCalls starts again at 0 for the second, so each sound begins at its start.
    gFakeSound.voice = [](const uint32_t numCalls) {
        return (IntroMovies::gMovieAudioSampleRate == 22050) ? playingSound(22050, 11025)(numCalls)
                                                             : playingSound(11025, 5000)(numCalls);
    };
    IntroMovies::run();
    EXPECT_EQ(gFakeSound.ratesPlayed, (std::vector<uint32_t>{ 22050, 11025 }));
    // Call 27 is at 27 * 11025 / 60 = 4961, still below 5000; call 28 would be at 5145 and reports
    // the stop. Counting from 0, that is the 29th call.
    EXPECT_EQ(gFakeSound.numCalls, 29u) << "the second movie's sound ends in its 29th tick";
    EXPECT_EQ(IntroMovies::gpVidDecoderState, nullptr);
}

TEST_F(IntroMoviesTest, OkCutsTheFirstMovieShortAndTheSecondStarts) {
    // Left alone, this sound would last 300 ticks, so an end within the first few can only come
    // from the key.
    writeMovie("quarn.cine", 60, sound(22050, 1, 22050 * 5));
    writeMovie("TessanLogo.cine", 6, sound(11025, 1, 5000));
    // The key goes down before the loop starts and comes up during the third tick of the first
    // movie.
    TestInput::pushKeyDown(SDL_SCANCODE_RETURN);
    gFakeSound.voice = [](const uint32_t numCalls) {
        if (IntroMovies::gMovieAudioSampleRate == 22050) {
            if (numCalls == 2) {
                TestInput::pushKeyUp(SDL_SCANCODE_RETURN);    // Seen at the next tick
            }
            EXPECT_LT(numCalls, 4u) << "OK ends the first movie";
            return playingSound(22050, 22050 * 5)(numCalls);
        }
        return playingSound(11025, 5000)(numCalls);
    };
    IntroMovies::run();
    EXPECT_EQ(gFakeSound.ratesPlayed, (std::vector<uint32_t>{ 22050, 11025 }));
}

TEST_F(IntroMoviesTest, QuitDuringTheFirstMovieSkipsTheSecond) {
    writeMovie("quarn.cine", 60, sound(22050, 1, 22050 * 5));
    writeMovie("TessanLogo.cine", 6, sound(11025, 1, 5000));
    gFakeSound.voice = [](const uint32_t numCalls) {
        // The quit is queued during the fourth tick and seen when the input is next polled, before
        // the clock is read a fifth time. That is why numCalls ends at 4.
        if (numCalls == 3) {
            TestInput::pushQuit();
        }
        return playingSound(22050, 22050 * 5)(numCalls);
    };
    IntroMovies::run();
    EXPECT_EQ(gFakeSound.ratesPlayed, (std::vector<uint32_t>{ 22050 }));
    EXPECT_EQ(gFakeSound.numCalls, 4u);
    EXPECT_TRUE(Input::isQuitRequested());

    // Once a quit is asked for, the movies do not start at all
    const uint64_t ticksBefore = gRunTicksElapsed;
    IntroMovies::run();
    // No tick elapses, so run returns before its screen loop does any work.
    EXPECT_EQ(gRunTicksElapsed, ticksBefore);
}

TEST_F(IntroMoviesTest, MissingOrBadMoviesAreSkippedSilently) {
    // A movie whose sound is missing, and no second movie at all
    DiscWriter::Bytes silent = MovieWriter::build(pictures(3), sound(22050, 1, 100));
    // Walks the chunks of the movie: a four-letter tag, then a big-endian size that leads from the
    // start of one chunk to the next. The bound keeps both reads inside the data.
    for (size_t at = 244; at + 8 <= silent.size(); at += DiscBytes::getBE32(silent, at + 4)) {
        if (std::equal(silent.begin() + (ptrdiff_t) at, silent.begin() + (ptrdiff_t) at + 4, "SNDS")) {
            // The new tag is as long as the old one, so the sizes and the positions of the other
            // chunks stay right.
            std::copy_n("FILL", 4, silent.begin() + (ptrdiff_t) at);
        }
    }
    DiscBytes::writeFile(mDataDir / "quarn.cine", silent);
    gFakeSound.voice = [](uint32_t) { return voiceAt(0); };

    testing::internal::CaptureStdout();
    const uint64_t ticksBefore = gRunTicksElapsed;
    IntroMovies::run();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(gRunTicksElapsed - ticksBefore, 2u) << "each screen ends at its first tick";
    // The clock was not read even once, so neither movie got as far as playing.
    EXPECT_TRUE(gFakeSound.ratesPlayed.empty());
    EXPECT_EQ(IntroMovies::gpVidDecoderState, nullptr);
    EXPECT_EQ(IntroMovies::gMovieAudioDataHandle, AudioDataMgr::INVALID_HANDLE);
}
