// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Config/Controls.h"

#include <cstdint>
#include <string>
#include <vector>

// Recorded play: per tick what the play ticker read from the controls (held actions, analog axes and
// mouse motion, after the bindings, and the keyboard keys that typed a cheat), with what decides the outcome (map, skill, seed, the settings
// that change play). The format is line-based text that a person can write; see the README.
namespace Recording {
    struct Header {
        bool bStartTitle = false;    // The ticks cover every screen from the program's first, not play alone
        uint32_t map = 0;            // 0: not given (the command line's or save.ini's)
        uint32_t skill = 0;          // 1 to 5; 0: not given
        uint32_t maxLevel = 0;       // With bStartTitle: the highest level the menu offers; 0: save.ini's
        bool bHasSeed = false;
        uint32_t seed = 0;
        bool bHasAlwaysRun = false;
        bool bAlwaysRun = false;
        bool bHasMouseTurnSensitivity = false;
        float mouseTurnSensitivity = 1.0f;
        bool bHasAnalogThreshold = false;
        float analogThreshold = 0.5f;
    };

    struct Recording {
        Header header;
        std::vector<Controls::TickInput> ticks;
    };

    // The recording named by --playdemo or --timedemo, read by the program entry before start-up
    extern Recording gCommandLineRecording;

    // Reads a recording from its text; on failure 'error' names the line and what is wrong with it
    bool parse(const std::string& text, Recording& recording, std::string& error) noexcept;

    // Reads a recording file; on failure 'error' names the file (and line) and what is wrong
    bool load(const std::string& path, Recording& recording, std::string& error) noexcept;

    // The text of a recording: header lines, then runs of equal ticks
    std::string format(const Recording& recording) noexcept;

    // The names of every game action and menu action in the format (for documentation and tests)
    std::vector<std::string> actionNames() noexcept;

    // Play back 'recording' instead of reading the devices. With bQuitAtEnd the play ticker asks the
    // program to quit once the last tick has been played; otherwise idle input follows.
    void startPlayback(const Recording& recording, bool bQuitAtEnd) noexcept;

    // Adds a tick at the end of the recording being played back: for steering play tick by tick from what
    // the last tick did
    void appendToPlayback(const Controls::TickInput& input) noexcept;

    // Called when a playback has played every tick it holds and needs another: it may add the next one
    // (appendToPlayback), so that something outside the game steers it tick by tick from what the last tick
    // did, through every screen; a feeder that adds nothing lets the playback end. Null: none.
    using PlaybackFeeder = void (*)() noexcept;
    void setPlaybackFeeder(PlaybackFeeder pFeeder) noexcept;

    // Keep every tick's input from now on (written by writeIfWanted)
    void startRecording(const std::string& path, const Header& header) noexcept;

    // The game a recording of play alone is of has ended: later ticks are not kept (the recording is still
    // written by writeIfWanted)
    void closeRecording() noexcept;

    // Back to reading the devices; forgets any recording being made or played
    void stop() noexcept;

    bool isPlayingBack() noexcept;

    // Settings of the header applied to the game: always-run, mouse turn sensitivity, analog threshold
    void applySettings(const Header& header) noexcept;

    // The settings of this run as a header (map, skill, seed left for the caller)
    Header currentSettings() noexcept;

    // Called by the play ticker at the start of each tick: the tick's input (recorded or from the
    // devices, and recorded when recording) becomes what the controls report. False once a playback
    // with bQuitAtEnd has run out: the tick should not be played.
    bool beginTick() noexcept;

    // Called by the screen loop before each tick of every screen (see gpBeginTickFunc): the ticks of the
    // screens around play, which a recording that starts at the title keeps or plays back like play's, and a
    // recording of play alone those of the intermission and the finale of its game. False once such a playback
    // has run out.
    bool beginScreenTick() noexcept;

    // Keeps in the recording being made the keys let go in this tick, for every tick each was held. Keys are
    // recorded only so: the play ticker calls this when their release changed what the cheats had matched,
    // and a release that changed nothing plays back the same without them.
    void keepKeysReleasedThisTick() noexcept;

    // True once a playback has played its last tick (with a feeder, never: it ends when the feeder adds nothing)
    bool isPlaybackFinished() noexcept;

    // Writes the recording being made, if any; false if the file could not be written (a message says so)
    bool writeIfWanted() noexcept;
}
