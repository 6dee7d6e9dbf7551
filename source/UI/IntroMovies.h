// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Audio/AudioDataMgr.h"
#include "Audio/AudioSystem.h"
#include "Base/ZorvDefines.h"
#include "ThreeDO/MovieDecoder.h"

#include <cstdint>

// The two intro movies, "quarn.cine" then "TessanLogo.cine", each a screen of the screen loop. A movie's sound
// plays on a voice of the sound-effect system and is its clock: the picture is decoded up to the frame that
// belongs to the sound's play position, and the movie ends with its sound. OK or back cuts a movie short; a
// movie that is missing or cannot be decoded or played is skipped without a word.
namespace IntroMovies {
    extern MovieDecoder::VideoDecoderState* gpVidDecoderState;    // Null when no movie runs
    extern AudioDataMgr::Handle gMovieAudioDataHandle;
    extern AudioSystem::VoiceIdx gMovieAudioVoice;
    extern uint32_t gMovieAudioSampleRate;    // 0 when no movie runs

    // When the sound's play position stands still this many ticks (no audio output, or one whose device never
    // asks for samples), the movie runs on by ticks at the sound's rate instead, and ends when its sound would
    constexpr uint32_t STALLED_SOUND_TICKS = 15;

    // When set, a movie's clock is its own tick count at the sound's rate, not the sound's play position, and it
    // ends when its sound would by that clock: a recording that covers the screens around play then replays
    // tick for tick, whatever the audio output did
    extern bool gbClockedByTicks;

    // Where the movie's voice is; tests put a clock of their own here
    typedef AudioVoice (*VoiceStateFunc)(AudioSystem::VoiceIdx voiceIdx) noexcept;
    extern VoiceStateFunc gpVoiceStateFunc;
    AudioVoice getSoundVoiceState(AudioSystem::VoiceIdx voiceIdx) noexcept;

    // Both movies in turn, unless a quit is requested; the second also plays when the first was cut short
    void run() noexcept;

    void onQuarnMovieStarting() noexcept;
    void onTessanMovieStarting() noexcept;
    void onMovieStopping() noexcept;
    gameaction_e updateMovie() noexcept;
    void drawMovie(bool bPresent, bool bSaveFrameBuffer) noexcept;

    // Starts the movie of a game file (nothing runs when it cannot be played); frees everything of it
    void startupMovie(const char* pFilePath) noexcept;
    void shutdownMovie() noexcept;
}
