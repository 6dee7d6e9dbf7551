// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/IntroMovies.h"

#include "Audio/Audio.h"
#include "Base/Endian.h"
#include "Base/Finally.h"
#include "Config/Controls.h"
#include "Data/GameDataFS.h"
#include "GFX/Blit.h"
#include "GFX/Video.h"
#include "Platform/Input.h"
#include "Renderer/Renderer.h"
#include "UI/GameLoop.h"
#include "UI/UIUtils.h"

#include <cmath>
#include <cstring>
#include <new>

namespace IntroMovies {
    MovieDecoder::VideoDecoderState* gpVidDecoderState = nullptr;
    AudioDataMgr::Handle gMovieAudioDataHandle = AudioDataMgr::INVALID_HANDLE;
    AudioSystem::VoiceIdx gMovieAudioVoice = AudioSystem::INVALID_VOICE_IDX;
    uint32_t gMovieAudioSampleRate = 0;
    // updateMovie asks for the voice only through this pointer, so replacing it replaces the
    // movie's clock.
    VoiceStateFunc gpVoiceStateFunc = &getSoundVoiceState;

    // The movie's clock when its sound stands still
    static uint32_t gMovieAudioNumSamples = 0;
    // The voice position at the last tick it moved, in samples.
    static uint32_t gLastVoiceSample = 0;
    // Goes back to 0 whenever the position changes, so only an unbroken standstill reaches
    // STALLED_SOUND_TICKS.
    static uint32_t gTicksSinceVoiceMoved = 0;
    // Advances only while gbClockedByTicks is set.
    static uint32_t gMovieTicks = 0;
    bool gbClockedByTicks = false;

    constexpr uint32_t TICKS_PER_SECOND = 60;
    constexpr float PICTURE_X = 20.0f;    // The 280-pixel picture is centred on the 320-wide screen

    AudioVoice getSoundVoiceState(const AudioSystem::VoiceIdx voiceIdx) noexcept {
        return Audio::getSoundAudioSystem().getVoiceState(voiceIdx);
    }

    void run() noexcept {
        if (Input::isQuitRequested())
            return;

        gCurrentScreen = Screen::MOVIE;

        if (RunGameLoop(onQuarnMovieStarting, onMovieStopping, updateMovie, drawMovie) != ga_quit) {
            gCurrentScreen = Screen::MOVIE;
            RunGameLoop(onTessanMovieStarting, onMovieStopping, updateMovie, drawMovie);
        }
    }

    void onQuarnMovieStarting() noexcept {
        startupMovie("quarn.cine");
    }

    void onTessanMovieStarting() noexcept {
        startupMovie("TessanLogo.cine");
    }

    void onMovieStopping() noexcept {
        shutdownMovie();
    }

    // Failures after the file is read end with no decoder state, and updateMovie takes that as a
    // finished movie. The steps run from decoder to sound data to voice, and shutdownMovie undoes
    // as many of them as were reached.
    void startupMovie(const char* const pFilePath) noexcept {
        Video::clearScreen(0, 0, 0);
        // Set ahead of the first return, so a movie that fails to load also begins without the
        // melt.
        gbDoWipe = false;

        std::byte* pFileData = nullptr;
        size_t fileSize = 0;
        if (!GameDataFS::getContentsOfFile(pFilePath, pFileData, fileSize))
            return;

        // The decoder and the sound keep copies of what they need
        const auto freeFile = finally([&]() noexcept { delete[] pFileData; });

        if (fileSize > UINT32_MAX)
            return;

        // The nothrow form gives null when memory runs out. A throwing new would end the program,
        // since this function is noexcept.
        gpVidDecoderState = new (std::nothrow) MovieDecoder::VideoDecoderState();
        // The tests must run in this order, as each relies on the one before. Decoding the first
        // frame here gives drawMovie a picture before updateMovie asks for one.
        if ((!gpVidDecoderState) ||
            (!MovieDecoder::initVideoDecoder(pFileData, (uint32_t) fileSize, *gpVidDecoderState)) ||
            (!MovieDecoder::decodeNextVideoFrame(*gpVidDecoderState))) {
            shutdownMovie();
            return;
        }

        AudioData sound;
        if (!MovieDecoder::decodeMovieAudio(pFileData, (uint32_t) fileSize, sound)) {
            shutdownMovie();
            return;
        }

        // The stream's 16-bit samples are big-endian, the mixer's in host order
        if (sound.bitDepth == 16) {
            // Testing i + 1 keeps the two-byte copy inside the buffer: with 5 bytes the pairs at 0
            // and 2 are swapped and the last byte is left alone. Copying through memcpy avoids
            // needing the buffer aligned for 16-bit access.
            for (uint32_t i = 0; i + 1 < sound.bufferSize; i += 2) {
                uint16_t sample;
                std::memcpy(&sample, sound.pBuffer + i, 2);
                sample = Endian::bigToHost(sample);
                std::memcpy(sound.pBuffer + i, &sample, 2);
            }
        }

        // The rate and the sample count are taken before ownership of the sound passes to the
        // audio data manager.
        const uint32_t sampleRate = sound.sampleRate;
        const uint32_t numSamples = sound.numSamples;
        gMovieAudioDataHandle = Audio::getAudioDataMgr().addAudioDataWithOwnership(sound);
        if (gMovieAudioDataHandle == AudioDataMgr::INVALID_HANDLE) {
            shutdownMovie();
            return;
        }

        gMovieAudioSampleRate = sampleRate;
        gMovieAudioNumSamples = numSamples;
        // The clock's counters start afresh for each movie, or the second would begin at the
        // position where the first left off.
        gLastVoiceSample = 0;
        gTicksSinceVoiceMoved = 0;
        gMovieTicks = 0;
        gMovieAudioVoice = Audio::getSoundAudioSystem().play(gMovieAudioDataHandle, false, 1.0f, 1.0f, false);
        // Without a voice the whole movie is dropped, even when it is to be clocked by ticks.
        if (gMovieAudioVoice == AudioSystem::INVALID_VOICE_IDX) {
            shutdownMovie();
        }
    }

    // Each part is tested and then reset, so this works after a start that got only halfway, and a
    // second call does nothing. That matters because startupMovie calls it on failure and
    // onMovieStopping calls it as well.
    void shutdownMovie() noexcept {
        if (gMovieAudioVoice != AudioSystem::INVALID_VOICE_IDX) {
            // The voice is stopped before its sound data is unloaded, so it does not play from
            // data that is gone.
            Audio::getSoundAudioSystem().stopVoice(gMovieAudioVoice);
            gMovieAudioVoice = AudioSystem::INVALID_VOICE_IDX;
        }

        if (gMovieAudioDataHandle != AudioDataMgr::INVALID_HANDLE) {
            Audio::getAudioDataMgr().unloadHandle(gMovieAudioDataHandle);
            gMovieAudioDataHandle = AudioDataMgr::INVALID_HANDLE;
        }

        gMovieAudioSampleRate = 0;
        gMovieAudioNumSamples = 0;

        if (gpVidDecoderState) {
            MovieDecoder::shutdownVideoDecoder(*gpVidDecoderState);
            delete gpVidDecoderState;
            gpVidDecoderState = nullptr;
        }
    }

    gameaction_e updateMovie() noexcept {
        if (!gpVidDecoderState)
            return ga_completed;

        const AudioVoice voice = gpVoiceStateFunc(gMovieAudioVoice);
        // By ticks a stopped voice is no sign of the end, as the real sound may finish earlier or
        // later than the movie's own count.
        if ((voice.state == AudioVoice::State::STOPPED) && (!gbClockedByTicks))
            return ga_completed;

        // Cutting a movie short returns something other than ga_quit, so run still goes on to the
        // second movie.
        if (Controls::MenuActions::areJustEnded(Controls::MenuActions::OK) ||
            Controls::MenuActions::areJustEnded(Controls::MenuActions::BACK))
            return ga_exitdemo;

        uint64_t position = 0;

        if (gbClockedByTicks) {
            // The movie's own ticks at the sound's rate, wherever the sound is
            ++gMovieTicks;
            // Ticks become samples: at 22050 samples per second, tick 90 is sample 33075. The
            // 64-bit product matters, since in 32 bits it would wrap after some 194,000 ticks at
            // that rate.
            position = (uint64_t) gMovieTicks * gMovieAudioSampleRate / TICKS_PER_SECOND;

            if (position >= gMovieAudioNumSamples)
                return ga_completed;
        } else {
            // The sound's play position, or while it stands still the ticks since it last moved at the sound's
            // rate
            if (voice.curSample != gLastVoiceSample) {
                gLastVoiceSample = voice.curSample;
                gTicksSinceVoiceMoved = 0;
            } else {
                // Short standstills are normal when the position moves on in blocks, so they are
                // only counted here and leave the picture where it is.
                ++gTicksSinceVoiceMoved;
            }

            position = gLastVoiceSample;
            // From the 15th still tick on, the time since the last movement is added to the last
            // position. At 22050 samples per second the first such step adds 5512 samples. If the
            // voice moves again, the position falls back to the voice's own, and the picture waits
            // because frames are not decoded backwards.
            if (gTicksSinceVoiceMoved >= STALLED_SOUND_TICKS) {
                position += (uint64_t) gTicksSinceVoiceMoved * gMovieAudioSampleRate / TICKS_PER_SECOND;
                // A stalled voice may never report that it stopped, so the length of the sound
                // ends the movie here.
                if (position >= gMovieAudioNumSamples)
                    return ga_completed;
            }
        }

        // Frames are never skipped: a picture behind decodes several in one tick and shows the last
        const uint32_t targetFrame =
            (uint32_t) ((double) position / (double) gMovieAudioSampleRate * (double) MovieDecoder::VIDEO_FPS);
        // The frame number is tested first, so a picture that is level or ahead decodes nothing.
        // When the decoder has no further frame to give, the loop ends and the last picture stays
        // until the sound is over.
        while ((gpVidDecoderState->frameNum < targetFrame) && MovieDecoder::decodeNextVideoFrame(*gpVidDecoderState)) {
        }

        return ga_nothing;
    }

    void drawMovie(const bool bPresent, const bool bSaveFrameBuffer) noexcept {
        if (!gpVidDecoderState)
            return;

        // The picture fills the screen's height; the bars beside it stay as cleared at the start
        const float scale = Renderer::gScaleFactor;
        // Position and size follow the screen's scale: at 1.5 the 280-wide picture starts at 30
        // and is 420 wide. Rounding the size up keeps a fractional scale from leaving a thin
        // uncovered edge, and the clip flags cut whatever then passes the screen's border.
        Blit::blitSprite<Blit::BCF_H_CLIP | Blit::BCF_V_CLIP>(
            Blit::SpriteBlitArgs<uint32_t>{ .pSrcPixels = gpVidDecoderState->pPixels,
                                            .srcPixelsW = MovieDecoder::VIDEO_WIDTH,
                                            .srcPixelsH = MovieDecoder::VIDEO_HEIGHT,
                                            .srcW = (float) MovieDecoder::VIDEO_WIDTH,
                                            .srcH = (float) MovieDecoder::VIDEO_HEIGHT,
                                            .pDstPixels = Video::gpFrameBuffer,
                                            .dstPixelsW = Video::gScreenWidth,
                                            .dstPixelsH = Video::gScreenHeight,
                                            .dstPixelsPitch = Video::gScreenWidth,
                                            .dstX = PICTURE_X * scale,
                                            .dstW = std::ceil((float) MovieDecoder::VIDEO_WIDTH * scale),
                                            .dstH = std::ceil((float) MovieDecoder::VIDEO_HEIGHT * scale) });

        UIUtils::drawPerformanceCounter(0, 0);
        Video::endFrame(bPresent, bSaveFrameBuffer);
    }
}
