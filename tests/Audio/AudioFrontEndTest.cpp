// SPDX-License-Identifier: GPL-2.0-or-later
#include "AiffBytes.h"

#include "Audio/Audio.h"
#include "Audio/Sound.h"
#include "Config/Config.h"
#include "Data/GameDataFS.h"

#include "support/DiscBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

using State = AudioVoice::State;
using namespace std::chrono_literals;

namespace {
    constexpr uint32_t NO_VOICE = AudioSystem::INVALID_VOICE_IDX;

    // The listener the play code would report: the player's map object
    SoundListener gTestListener;
    bool gbHaveListener = false;

    bool getTestListener(SoundListener& listener) noexcept {
        listener = gTestListener;
        return gbHaveListener;
    }

    // A sound whose sample i is distinct for a while: found again in the device's output
    std::vector<int16_t> pattern(const uint32_t numSamples, const int32_t seed) {
        std::vector<int16_t> samples;
        for (uint32_t i = 0; i < numSamples; ++i) {
            samples.push_back((int16_t) (((int32_t) i * 37 + seed) % 20000 - 10000));
        }
        return samples;
    }

    // A game data folder with a few effects and music tracks, and the audio front end up on it
    class AudioFrontEndTest : public ::testing::Test {
    protected:
        static constexpr uint32_t LONG_SOUND = 1;       // 2 s at 48000 Hz
        static constexpr uint32_t SHORT_SOUND = 2;      // 100 frames
        static constexpr uint32_t DAMAGED_SOUND = 3;    // Sample rate 0
        static constexpr uint32_t PATTERN_SOUND = 5;    // 4800 frames of pattern(4800, 1)

        void SetUp() override {
            using namespace AiffBytes;
            std::filesystem::create_directories(mDir / "Sounds");
            std::filesystem::create_directories(mDir / "Music");
            DiscBytes::writeFile(mDir / "Sounds" / "Sound01.AIFF", aiff16(48000, 1, std::vector<int16_t>(96000, 1000)));
            DiscBytes::writeFile(mDir / "Sounds" / "Sound02.AIFF", aiff16(48000, 1, std::vector<int16_t>(100, 1000)));
            DiscBytes::
                writeFile(mDir / "Sounds" / "Sound03.AIFF", form("AIFF", comm(1, 1, 16, rate(0)) + ssnd(be16({ 1 }))));
            DiscBytes::writeFile(mDir / "Sounds" / "Sound05.AIFF", aiff16(48000, 1, pattern(4800, 1)));
            DiscBytes::writeFile(mDir / "Music" / "Song29", aiff16(22050, 1, std::vector<int16_t>(22050, 500)));
            DiscBytes::writeFile(mDir / "Music" / "Song12", aiff16(22050, 1, std::vector<int16_t>(22050, 600)));

            // Stereo, left and right different, at the device rate: the output holds its samples exactly
            std::vector<int16_t> stereo;
            const std::vector<int16_t> left = pattern(9600, 3);
            for (uint32_t i = 0; i < 9600; ++i) {
                stereo.push_back(left[i]);
                stereo.push_back((int16_t) -left[i]);
            }
            DiscBytes::writeFile(mDir / "Music" / "Song11", aiff16(48000, 2, stereo));

            const char* const pDriver = std::getenv("SDL_AUDIODRIVER");
            mbHadDriver = (pDriver != nullptr);
            mDriver = pDriver ? pDriver : "";

            Config::gbUseGameDataDirectory = true;
            Config::gGameDataDirectoryPath = mDir.path().string();
            GameDataFS::init();
            startAudio();
        }

        void TearDown() override {
            Audio::shutdown();
            GameDataFS::shutdown();
            Config::gbUseGameDataDirectory = false;
            S_SetListenerFunc(nullptr);
            gbHaveListener = false;

            if (mbHadDriver) {
                setenv("SDL_AUDIODRIVER", mDriver.c_str(), 1);
            } else {
                unsetenv("SDL_AUDIODRIVER");
            }

            unsetenv("SDL_DISKAUDIOFILE");
            unsetenv("SDL_DISKAUDIODELAY");
        }

        // Audio::init and loadAllSounds; returns what they printed
        std::string startAudio() {
            testing::internal::CaptureStdout();
            Audio::init();
            Audio::loadAllSounds();
            return testing::internal::GetCapturedStdout();
        }

        std::string restartAudioWithDriver(const char* const pDriver) {
            Audio::shutdown();
            setenv("SDL_AUDIODRIVER", pDriver, 1);
            return startAudio();
        }

        static AudioVoice soundVoice(const uint32_t voiceIdx) {
            return Audio::getSoundAudioSystem().getVoiceState(voiceIdx);
        }

        static AudioVoice musicVoice() {
            return Audio::getMusicAudioSystem().getVoiceState(0);
        }

        // Waits (a bounded time) until the condition holds
        template <class CondT>
        static bool waitFor(CondT cond, const std::chrono::milliseconds limit = 3000ms) {
            const auto end = std::chrono::steady_clock::now() + limit;
            while (!cond()) {
                if (std::chrono::steady_clock::now() > end)
                    return false;
                std::this_thread::sleep_for(5ms);
            }
            return true;
        }

        TestSupport::TempDir mDir;
        bool mbHadDriver = false;
        std::string mDriver;
    };
}

// Volume by distance and balance by direction, for a listener facing north (angle 90 degrees)
TEST_F(AudioFrontEndTest, DistanceAndStereo) {
    constexpr Fixed U = FRACUNIT;
    gTestListener = { 1000 * U, 2000 * U, ANG90 };
    gbHaveListener = true;
    S_SetListenerFunc(getTestListener);

    struct Case {
        const char* name;
        Fixed dx;    // Origin relative to the listener, in map units (16.16)
        Fixed dy;
        int32_t left;    // Out of 255; -1: nothing plays
        int32_t right;
    };

    // vol = ((3600 - distance) x 255 / 8) / 425; sep = sine of the direction x 96, positive to the left
    const Case cases[] = {
        { "100 units ahead: full volume", 0, 100 * U, 255, 255 },
        { "199 units to the side: full volume", 199 * U, 0, 255, 255 },
        // Straight ahead is ANG90 - 1 away from the facing: sep = -25 x 96 >> 16 = -1 (an arithmetic shift)
        { "200 units ahead: vol 255, sep -1", 0, 200 * U, 126, 128 },
        { "1900 units to the left: vol 127, sep 95", -1900 * U, 0, 110, 16 },
        { "1900 units to the right: sep -96", 1900 * U, 0, 15, 111 },
        { "1900 units ahead: vol 127, sep -1", 0, 1900 * U, 63, 63 },
        { "1900 units behind", 0, -1900 * U, 63, 63 },
        { "3000 units ahead: vol 45", 0, 3000 * U, 22, 22 },
        { "3590 units: too quiet to play", 0, 3590 * U, -1, -1 },
        { "3600 units: beyond the cut-off", 0, 3600 * U, -1, -1 },
        { "far beyond the cut-off", 30000 * U, 30000 * U, -1, -1 },
        { "half the coordinate range away", (Fixed) 0x80000000, 0, -1, -1 },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Audio::stopAllSounds();
        const Fixed origin[2] = { (Fixed) ((uint32_t) gTestListener.x + (uint32_t) c.dx),
                                  (Fixed) ((uint32_t) gTestListener.y + (uint32_t) c.dy) };
        const uint32_t voice = S_StartSound(origin, LONG_SOUND);

        if (c.left < 0) {
            EXPECT_EQ(voice, NO_VOICE);
            EXPECT_FALSE(Audio::isSoundPlaying(LONG_SOUND));
            continue;
        }

        ASSERT_NE(voice, NO_VOICE);
        EXPECT_FLOAT_EQ(soundVoice(voice).lVolume, (c.left == 255) ? 1.0f : c.left / 255.0f);
        EXPECT_FLOAT_EQ(soundVoice(voice).rVolume, (c.right == 255) ? 1.0f : c.right / 255.0f);
    }
}

// The player's own sounds, sounds without an origin and sounds with no listener play centred at full volume
TEST_F(AudioFrontEndTest, UnplacedSoundsPlayAtFullVolume) {
    gTestListener = { 5000 * FRACUNIT, -300 * FRACUNIT, ANG180 };
    const Fixed farAway[2] = { 0, 0 };

    const auto expectFull = [&](const Fixed* const pOrigin, const char* const pWhat) {
        SCOPED_TRACE(pWhat);
        Audio::stopAllSounds();
        const uint32_t voice = S_StartSound(pOrigin, LONG_SOUND);
        ASSERT_NE(voice, NO_VOICE);
        EXPECT_EQ(soundVoice(voice).lVolume, 1.0f);
        EXPECT_EQ(soundVoice(voice).rVolume, 1.0f);
    };

    expectFull(farAway, "no listener function: between levels");
    S_SetListenerFunc(getTestListener);
    expectFull(farAway, "the player has no map object");

    gbHaveListener = true;
    expectFull(nullptr, "no origin");
    expectFull(&gTestListener.x, "the player's own position");
    EXPECT_EQ(S_StartSound(farAway, LONG_SOUND), NO_VOICE);
}

TEST_F(AudioFrontEndTest, SoundAndVoiceNumbersAreChecked) {
    for (const uint32_t soundId : { 0u, 65u, 255u, 0xFFFFFFFFu }) {
        EXPECT_EQ(S_StartSound(nullptr, soundId), NO_VOICE) << soundId;
        EXPECT_EQ(Audio::playSound(soundId, 1.0f, 1.0f, false), NO_VOICE) << soundId;
        EXPECT_FALSE(Audio::isSoundPlaying(soundId)) << soundId;
        Audio::stopAllInstancesOfSound(soundId);
    }

    // Sound 4 has no file: silent, like sound 0
    EXPECT_EQ(S_StartSound(nullptr, 4), NO_VOICE);

    const uint32_t voice = S_StartSound(nullptr, LONG_SOUND);
    ASSERT_NE(voice, NO_VOICE);
    Audio::stopVoice(Audio::MAX_SOUND_VOICES);
    Audio::stopVoice(NO_VOICE);
    EXPECT_TRUE(Audio::isSoundPlaying(LONG_SOUND));

    Audio::stopVoice(voice);
    EXPECT_FALSE(Audio::isSoundPlaying(LONG_SOUND));

    S_StartSound(nullptr, LONG_SOUND);
    S_StartSound(nullptr, LONG_SOUND);
    Audio::stopAllInstancesOfSound(LONG_SOUND);
    EXPECT_FALSE(Audio::isSoundPlaying(LONG_SOUND));

    S_StartSound(nullptr, LONG_SOUND);
    S_Clear();
    EXPECT_FALSE(Audio::isSoundPlaying(LONG_SOUND));
}

// A damaged file is named once at start-up and stays silent; a missing one says nothing
TEST_F(AudioFrontEndTest, DamagedSoundFileIsReported) {
    Audio::shutdown();
    const std::string output = startAudio();
    EXPECT_NE(output.find("Sounds/Sound03.AIFF: the sample rate 0 Hz"), std::string::npos) << output;
    EXPECT_EQ(output.find("Sound04"), std::string::npos) << output;
    EXPECT_EQ(Audio::gSoundAudioDataHandles[DAMAGED_SOUND], AudioDataMgr::INVALID_HANDLE);
    EXPECT_EQ(Audio::gSoundAudioDataHandles[0], AudioDataMgr::INVALID_HANDLE);
    EXPECT_EQ(S_StartSound(nullptr, DAMAGED_SOUND), NO_VOICE);
}

TEST_F(AudioFrontEndTest, MusicBySongTable) {
    S_StartSong(36);
    EXPECT_EQ(Audio::gPlayingMusicTrackNum, Audio::NO_MUSIC_TRACK);

    // Map 24 plays track 29
    S_StartSong(28);
    EXPECT_EQ(Audio::gPlayingMusicTrackNum, 29u);
    const AudioDataMgr::Handle song29 = Audio::getAudioDataMgr().getFileHandle("Music/Song29");
    ASSERT_NE(song29, AudioDataMgr::INVALID_HANDLE);
    EXPECT_EQ(musicVoice().state, State::PLAYING);
    EXPECT_TRUE(musicVoice().bIsLooped);
    EXPECT_EQ(musicVoice().audioDataHandle, song29);

    // Asked again, it goes on from where it is
    AudioVoice state = musicVoice();
    state.curSample = 15000;
    Audio::getMusicAudioSystem().setVoiceState(0, state);
    S_StartSong(28);
    EXPECT_GE(musicVoice().curSample, 15000u);

    // Another track: the previous one's data is freed
    S_StartSong(Song_final);
    EXPECT_EQ(Audio::gPlayingMusicTrackNum, 12u);
    EXPECT_EQ(Audio::getAudioDataMgr().getFileHandle("Music/Song29"), AudioDataMgr::INVALID_HANDLE);
    EXPECT_EQ(musicVoice().audioDataHandle, Audio::gMusicAudioDataHandle);

    // Stopped: the data stays, and the same track can start again
    S_StopSong();
    EXPECT_EQ(Audio::gPlayingMusicTrackNum, Audio::NO_MUSIC_TRACK);
    EXPECT_EQ(musicVoice().state, State::STOPPED);
    EXPECT_TRUE(Audio::getAudioDataMgr().isHandleLoaded(Audio::gMusicAudioDataHandle));
    S_StartSong(Song_final);
    EXPECT_EQ(musicVoice().state, State::PLAYING);
    EXPECT_EQ(musicVoice().curSample < 15000u, true);

    // A track that is not on the disc: silence until another is asked for
    S_StartSong(Song_e1m1);
    EXPECT_EQ(Audio::gPlayingMusicTrackNum, 5u);
    EXPECT_EQ(Audio::gMusicAudioDataHandle, AudioDataMgr::INVALID_HANDLE);
    EXPECT_EQ(musicVoice().state, State::STOPPED);
    EXPECT_EQ(Audio::getAudioDataMgr().getFileHandle("Music/Song12"), AudioDataMgr::INVALID_HANDLE);
}

TEST_F(AudioFrontEndTest, VolumesAndPause) {
    Audio::setSoundVolume(20);
    EXPECT_EQ(Audio::getSoundVolume(), 15u);
    EXPECT_EQ(Audio::getSoundAudioSystem().getMasterVolume(), 1.0f);

    S_StartSound(nullptr, LONG_SOUND);
    Audio::setSoundVolume(0);
    EXPECT_EQ(Audio::getSoundAudioSystem().getMasterVolume(), 0.0f);
    EXPECT_TRUE(Audio::isSoundPlaying(LONG_SOUND));

    Audio::setMusicVolume(7);
    EXPECT_FLOAT_EQ(Audio::getMusicAudioSystem().getMasterVolume(), 7.0f / 15.0f);

    // Volumes set before the audio starts (from save.ini) take effect when it starts
    Audio::shutdown();
    Audio::setSoundVolume(9);
    Audio::setMusicVolume(99);
    startAudio();
    EXPECT_FLOAT_EQ(Audio::getSoundAudioSystem().getMasterVolume(), 9.0f / 15.0f);
    EXPECT_EQ(Audio::getMusicVolume(), 15u);
    EXPECT_EQ(Audio::getMusicAudioSystem().getMasterVolume(), 1.0f);

    Audio::pauseAllSounds();
    Audio::pauseMusic();
    EXPECT_TRUE(Audio::getSoundAudioSystem().isPaused());
    EXPECT_TRUE(Audio::getMusicAudioSystem().isPaused());
    Audio::resumeAllSounds();
    Audio::resumeMusic();
    EXPECT_FALSE(Audio::getSoundAudioSystem().isPaused());
    EXPECT_FALSE(Audio::getMusicAudioSystem().isPaused());
}

// No usable driver: a notice, then the silent device plays every sound to its end
TEST_F(AudioFrontEndTest, WithoutAUsableDriverSoundsRunSilently) {
    const std::string output = restartAudioWithDriver("no-such-driver");
    EXPECT_NE(output.find("No audio output device could be opened"), std::string::npos) << output;
    EXPECT_NE(output.find("no-such-driver"), std::string::npos) << output;
    EXPECT_TRUE(Audio::gAudioOutputDevice.isSilent());

    const uint32_t voice = S_StartSound(nullptr, SHORT_SOUND);
    ASSERT_NE(voice, NO_VOICE);
    S_StartSong(28);
    EXPECT_TRUE(waitFor([&] { return soundVoice(voice).state == State::STOPPED; }));
    EXPECT_EQ(soundVoice(voice).curSample, 100u);
    EXPECT_TRUE(waitFor([&] { return musicVoice().curSample > 0; }));
}

// The configured driver here is the headless one: no notice, a running device
TEST_F(AudioFrontEndTest, HeadlessDriverRunsWithoutNotice) {
    const std::string output = restartAudioWithDriver("dummy");
    EXPECT_EQ(output.find("No audio output device"), std::string::npos) << output;
    EXPECT_TRUE(Audio::gAudioOutputDevice.isInitialized());
    EXPECT_FALSE(Audio::gAudioOutputDevice.isSilent());

    const uint32_t voice = S_StartSound(nullptr, SHORT_SOUND);
    EXPECT_TRUE(waitFor([&] { return soundVoice(voice).state == State::STOPPED; }));
}

// SDL's disk driver writes what the device plays to a file: the effect's samples and then the music's, exact
TEST_F(AudioFrontEndTest, DiskDriverOutputHoldsTheSamples) {
    const std::string outputFile = (mDir / "output.f32").string();
    setenv("SDL_DISKAUDIOFILE", outputFile.c_str(), 1);
    restartAudioWithDriver("disk");
    ASSERT_TRUE(Audio::gAudioOutputDevice.isInitialized());
    ASSERT_FALSE(Audio::gAudioOutputDevice.isSilent());
    ASSERT_EQ(Audio::gAudioOutputDevice.getSampleRate(), 48000u);
    Audio::setSoundVolume(15);
    Audio::setMusicVolume(15);

    ASSERT_NE(S_StartSound(nullptr, PATTERN_SOUND), NO_VOICE);
    ASSERT_TRUE(waitFor([] { return !Audio::isSoundPlaying(PATTERN_SOUND); }));
    S_StartSong(Song_intro);
    ASSERT_TRUE(waitFor([] { return musicVoice().curSample > 9600 * 2 / 3; }));
    Audio::shutdown();    // Closes the file

    std::ifstream in(outputFile, std::ios::binary);
    std::vector<float> out;
    float value;
    while (in.read(reinterpret_cast<char*>(&value), sizeof(value))) {
        out.push_back(value);
    }
    ASSERT_GT(out.size(), 2u * 4800);

    // The effect: mono, the same on both sides
    const std::vector<int16_t> effect = pattern(4800, 1);
    size_t frame = 0;
    while ((frame * 2 < out.size()) && (out[frame * 2] == 0.0f)) {
        ++frame;
    }
    ASSERT_LE((frame + 4800) * 2, out.size());

    for (uint32_t i = 0; i < 4800; ++i, ++frame) {
        ASSERT_EQ(out[frame * 2], effect[i] / 32767.0f) << "effect frame " << i;
        ASSERT_EQ(out[frame * 2 + 1], effect[i] / 32767.0f) << "effect frame " << i;
    }

    // Silence until the music starts, then its left and right channels from the start
    while ((frame * 2 < out.size()) && (out[frame * 2] == 0.0f)) {
        ++frame;
    }
    const std::vector<int16_t> music = pattern(9600, 3);
    const size_t musicFrames = std::min<size_t>(9600, out.size() / 2 - frame);
    ASSERT_GT(musicFrames, 4800u);

    for (uint32_t i = 0; i < musicFrames; ++i, ++frame) {
        ASSERT_EQ(out[frame * 2], music[i] / 32767.0f) << "music frame " << i;
        ASSERT_EQ(out[frame * 2 + 1], -music[i] / 32767.0f) << "music frame " << i;
    }
}

// The mixer runs flat out on its own thread while sounds are added, played and unloaded and music changes:
// it must never see the tables change under it (the address sanitizer build watches for that)
TEST_F(AudioFrontEndTest, TablesChangeSafelyWhileTheMixerRuns) {
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    restartAudioWithDriver("disk");
    ASSERT_TRUE(Audio::gAudioOutputDevice.isInitialized());

    AudioDataMgr& mgr = Audio::getAudioDataMgr();
    AudioSystem& sounds = Audio::getSoundAudioSystem();

    const auto newSound = [&mgr] {
        AudioData data;
        data.allocBuffer(2000);
        std::memset(data.pBuffer, 0x11, 2000);
        data.numSamples = 1000;
        data.sampleRate = 44100;
        data.numChannels = 1;
        data.bitDepth = 16;
        return mgr.addAudioDataWithOwnership(data);
    };

    std::vector<AudioDataMgr::Handle> playing;
    const auto end = std::chrono::steady_clock::now() + 400ms;
    uint32_t round = 0;

    while (std::chrono::steady_clock::now() < end) {
        // Every voice busy with a looped sound
        sounds.stopAllVoices();
        for (const AudioDataMgr::Handle handle : playing) {
            mgr.unloadHandle(handle);
        }
        playing.clear();

        for (uint32_t i = 0; i < Audio::MAX_SOUND_VOICES; ++i) {
            playing.push_back(newSound());
            sounds.play(playing.back(), true, 0.5f, 0.5f, false);
        }

        // Swap each sound's data for new data under the voices' feet (the handle comes straight back), and
        // grow the table so that it moves in memory
        const auto swapEnd = std::min(end, std::chrono::steady_clock::now() + 100ms);
        while (std::chrono::steady_clock::now() < swapEnd) {
            for (AudioDataMgr::Handle& handle : playing) {
                mgr.unloadHandle(handle);
                handle = newSound();
            }
        }

        std::vector<AudioDataMgr::Handle> extra;
        for (uint32_t i = 0; i < 100; ++i) {
            extra.push_back(newSound());
        }
        for (const AudioDataMgr::Handle handle : extra) {
            mgr.unloadHandle(handle);
        }

        S_StartSong((round % 2) ? Song_intro : Song_final);
        ++round;
    }

    mgr.unloadAll();
    Audio::loadAllSounds();
    EXPECT_GT(round, 0u);
}

// While the mixer holds the device lock (mid-buffer), every change of the sound tables and every read of the
// voices from the game's thread waits for it
TEST_F(AudioFrontEndTest, GameThreadWaitsForTheMixer) {
    ASSERT_TRUE(Audio::gAudioOutputDevice.isInitialized());
    AudioDataMgr& mgr = Audio::getAudioDataMgr();
    AudioSystem& sounds = Audio::getSoundAudioSystem();
    const AudioDataMgr::Handle longSound = Audio::gSoundAudioDataHandles[LONG_SOUND];

    const auto makeData = [] {
        AudioData data;
        data.allocBuffer(2);
        std::memset(data.pBuffer, 0, 2);
        data.numSamples = 1;
        data.sampleRate = 11025;
        data.numChannels = 1;
        data.bitDepth = 16;
        return data;
    };

    struct Operation {
        const char* name;
        std::function<void()> run;
    };

    const Operation operations[] = {
        { "add a sound",
          [&] {
              AudioData data = makeData();
              mgr.addAudioDataWithOwnership(data);
          } },
        { "load a file", [&] { mgr.loadFile("Music/Song12"); } },
        { "unload a sound", [&] { mgr.unloadHandle(longSound); } },
        { "unload everything", [&] { mgr.unloadAll(); } },
        { "read a voice", [&] { sounds.getVoiceState(0); } },
        { "count voices", [&] { sounds.getNumVoicesWithAudioData(longSound); } },
        { "play", [&] { sounds.play(longSound, false, 1.0f, 1.0f, false); } },
        { "pause", [&] { sounds.pause(true); } },
        { "read the master volume", [&] { sounds.getMasterVolume(); } },
    };

    for (const Operation& operation : operations) {
        SCOPED_TRACE(operation.name);
        std::atomic<bool> bDone = false;
        Audio::gAudioOutputDevice.lockAudioDevice();
        std::thread gameThread([&] {
            operation.run();
            bDone = true;
        });
        std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(bDone);
        Audio::gAudioOutputDevice.unlockAudioDevice();
        gameThread.join();
        EXPECT_TRUE(bDone);
    }
}
