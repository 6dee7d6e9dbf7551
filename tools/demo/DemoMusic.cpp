// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoDisc.h"

#include "DemoAudio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

// The music tracks "Music/Song3", "Song5" to "Song15" and "Song29": SDX2-compressed mono at 22050 Hz, each a
// few bars of a small band (bass, chords, an arpeggio, drums) written by a seeded step sequencer.
//
// A track is rendered on a circle: every note's sound that runs past the last frame continues at the first,
// so the track loops without a seam however the notes ring on.
namespace DemoDisc {
    namespace {
        constexpr uint32_t RATE = 22050;
        constexpr double PI = 3.14159265358979323846;
        constexpr uint32_t STEPS_PER_BAR = 16;

        // One row per song. Since the seed feeds a deterministic generator, a row renders to the
        // same sound on each run, and a change to any field alters that track alone.
        struct TrackRecipe {
            uint32_t trackNum;
            uint32_t bpm;        // Beats (quarter notes) a minute
            uint32_t numBars;    // Chosen with the tempo for 10 to 12 seconds
            int32_t rootNote;    // Semitones above A 55 Hz
            uint32_t scale;      // Index into SCALES
            uint32_t seed;       // Chooses the chords, the arpeggio and the drum fills
            double drive;        // Brightness of the bass and the arpeggio, 0-1
        };

        // Rows may stand in any order, because addMusic sorts the finished files by name. The
        // scale column has to stay within 0 to 3, as it indexes SCALES unchecked.
        constexpr TrackRecipe TRACKS[] = {
            { 3, 88, 4, 5, 2, 31, 0.2 },    // Bunny
            { 5, 90, 4, 0, 0, 5, 0.5 },     // Intermission, map 1
            { 6, 176, 8, 3, 1, 6, 0.7 },   { 7, 84, 4, 7, 0, 7, 0.3 },    { 8, 168, 8, 2, 3, 8, 0.8 },
            { 9, 92, 4, 10, 1, 9, 0.4 },   { 10, 184, 8, 5, 0, 10, 0.9 }, { 11, 80, 4, 0, 3, 11, 0.2 },    // Title
            { 12, 86, 4, 8, 1, 12, 0.3 },                                                                  // Finale
            { 13, 172, 8, 1, 0, 13, 0.6 }, { 14, 94, 4, 4, 3, 14, 0.5 },  { 15, 180, 8, 9, 1, 15, 0.8 },
            { 29, 160, 8, 6, 3, 29, 1.0 },    // Map 24
        };

        // Semitone steps of the scale degrees
        constexpr std::array<std::array<int32_t, 7>, 4> SCALES = { {
            { 0, 2, 3, 5, 7, 8, 10 },    // Minor
            { 0, 2, 3, 5, 7, 9, 10 },    // Dorian
            { 0, 2, 4, 5, 7, 9, 11 },    // Major
            { 0, 1, 3, 5, 7, 8, 10 },    // Phrygian
        } };

        // Chord roots as scale degrees, one chord a bar (four-bar cycles)
        constexpr std::array<std::array<uint32_t, 4>, 6> PROGRESSIONS = { {
            { 0, 5, 2, 6 },
            { 0, 3, 4, 0 },
            { 0, 6, 5, 4 },
            { 0, 0, 3, 4 },
            { 0, 2, 5, 3 },
            { 0, 5, 3, 6 },
        } };

        // Deterministic pseudo-random numbers
        class Rng {
        public:
            // The multiplication spreads small neighbouring seeds such as 5 and 6 far apart.
            // Unsigned arithmetic wraps, so overflow here and in next() is well defined.
            explicit Rng(const uint32_t seed) noexcept : mState(seed * 2654435761u + 12345u) {}

            // Steps a linear congruential generator and returns its upper 24 bits. The lowest bits
            // of such a generator repeat after very short periods, which would show in uses like
            // next() % 5.
            uint32_t next() noexcept {
                mState = mState * 1664525u + 1013904223u;
                return mState >> 8;
            }

            // Dividing a 24-bit value by 2^24 keeps the result below 1, so a test such as unit() <
            // 0.25 passes for a quarter of the range.
            double unit() noexcept {
                return (double) next() / (double) (1u << 24);
            }    // 0..1
            double signedUnit() noexcept {
                return unit() * 2.0 - 1.0;
            }    // -1..1

        private:
            uint32_t mState;
        };

        // Equal temperament: 12 semitones double the frequency, so 0 gives 55 Hz, 12 gives 110 Hz
        // and 24 gives 220 Hz.
        double noteHz(const int32_t semitonesAboveA55) noexcept {
            return 55.0 * std::pow(2.0, semitonesAboveA55 / 12.0);
        }

        // A mono buffer whose indices wrap: what is added past the end lands at the start
        class LoopBuffer {
        public:
            explicit LoopBuffer(const uint32_t numFrames) : mFrames(numFrames, 0.0) {}

            // Adds to what is already there, so voices mix simply by being rendered into the same
            // buffer. The sum is not limited to -1..1 here. The buffer must not be empty, since
            // its size is the divisor.
            void add(const uint64_t frame, const double value) noexcept {
                mFrames[frame % mFrames.size()] += value;
            }
            const std::vector<double>& frames() const noexcept {
                return mFrames;
            }

        private:
            std::vector<double> mFrames;
        };

        // The pitch of a scale degree (degrees past 6 climb into the next octaves) over the track's root
        int32_t degreeSemitones(const TrackRecipe& track, const uint32_t degree) noexcept {
            return track.rootNote + 12 * (int32_t) (degree / 7) + SCALES[track.scale][degree % 7];
        }

        // A sawtooth smoothed by a one-pole low-pass filter. The cutoff is a per-frame blend
        // factor, not a frequency: drive 0.2 gives 0.10 and drive 1 gives 0.30, and larger values
        // let more overtones through. The envelope rises over 60 frames, decays exponentially and
        // closes over the last 200 frames, so the note neither starts nor stops with a click.
        void
            addBass(LoopBuffer& out, const uint64_t start, const uint32_t length, const double hz, const double drive) {
            double phase = 0;
            double lowPassed = 0;
            const double cutoff = 0.05 + 0.25 * drive;

            for (uint32_t i = 0; i < length; ++i) {
                phase += hz / RATE;
                const double saw = 2.0 * (phase - std::floor(phase)) - 1.0;
                lowPassed += (saw - lowPassed) * cutoff;
                const double envelope = std::min(1.0, i / 60.0) * std::exp(-3.0 * i / RATE) *
                    std::min(1.0, (length - i) / 200.0);
                out.add(start + i, 0.5 * lowPassed * envelope);
            }
        }

        // Holds three notes, each doubled by a quieter sine 0.3% sharper; the pair drifts in and
        // out of phase, about 0.66 times a second at 220 Hz. The level rises over the first
        // quarter and falls over the last. The length must be at least 4 frames, because fade is a
        // divisor.
        void addPad(LoopBuffer& out, const uint64_t start, const uint32_t length, const std::array<double, 3>& hz) {
            const uint32_t fade = length / 4;

            for (uint32_t i = 0; i < length; ++i) {
                const double t = (double) i / RATE;
                const double envelope = std::min({ 1.0, (double) i / fade, (double) (length - i) / fade });
                double value = 0;

                for (const double f : hz) {
                    value += std::sin(2 * PI * f * t) + 0.3 * std::sin(2 * PI * f * 1.003 * t);
                }

                out.add(start + i, 0.06 * value * envelope);
            }
        }

        // Blends a sine with a square wave of the same phase: drive 0 leaves a pure sine, drive 1
        // gives half the sine plus 0.35 of the square. The fast decay makes it sound plucked.
        void addPluck(
            LoopBuffer& out,
            const uint64_t start,
            const uint32_t length,
            const double hz,
            const double drive) {
            double phase = 0;

            for (uint32_t i = 0; i < length; ++i) {
                phase += hz / RATE;
                const double frac = phase - std::floor(phase);
                const double square = (frac < 0.5) ? 1.0 : -1.0;
                const double sine = std::sin(2 * PI * phase);
                const double envelope = std::exp(-9.0 * i / RATE) * std::min(1.0, i / 40.0) *
                    std::min(1.0, (length - i) / 100.0);
                out.add(start + i, 0.16 * (sine * (1.0 - drive * 0.5) + square * drive * 0.35) * envelope);
            }
        }

        void addKick(LoopBuffer& out, const uint64_t start) {
            const uint32_t length = RATE / 4;
            double phase = 0;

            for (uint32_t i = 0; i < length; ++i) {
                const double t = (double) i / RATE;
                // The pitch drops from 155 Hz towards 45 Hz. Accumulating phase keeps the wave
                // continuous while its frequency changes.
                phase += (45.0 + 110.0 * std::exp(-t * 30.0)) / RATE;
                out.add(start + i, 0.7 * std::sin(2 * PI * phase) * std::exp(-t * 9.0));
            }
        }

        // Filtered noise plus a short 190 Hz tone. It draws one random number per frame from the
        // track's shared generator, so changing its length also changes each later random choice
        // in the song.
        void addSnare(LoopBuffer& out, const uint64_t start, Rng& rng) {
            const uint32_t length = RATE / 5;
            double lowPassed = 0;

            for (uint32_t i = 0; i < length; ++i) {
                const double t = (double) i / RATE;
                lowPassed += (rng.signedUnit() - lowPassed) * 0.5;
                const double tone = std::sin(2 * PI * 190.0 * t) * std::exp(-t * 25.0);
                out.add(start + i, (0.35 * lowPassed * std::exp(-t * 18.0) + 0.25 * tone));
            }
        }

        // Like the snare, this uses the shared generator, taking 882 draws per hit.
        void addHat(LoopBuffer& out, const uint64_t start, Rng& rng, const double level) {
            const uint32_t length = RATE / 25;
            double previous = 0;

            for (uint32_t i = 0; i < length; ++i) {
                const double white = rng.signedUnit();
                const double highPassed = white - previous;    // Keeps the hiss, drops the body
                previous = white;
                out.add(start + i, level * highPassed * std::exp(-(double) i / RATE * 80.0));
            }
        }

        // Composes and mixes in a single pass. One generator serves both the musical choices and
        // the drum noise, so the order of the calls is part of the tune: adding, removing or
        // moving a draw rewrites everything after it.
        std::vector<double> renderTrack(const TrackRecipe& track) {
            const double stepSeconds = 60.0 / track.bpm / 4.0;
            const uint32_t numSteps = track.numBars * STEPS_PER_BAR;
            const uint32_t numFrames = (uint32_t) std::lround(numSteps * stepSeconds * RATE);
            // Each step is rounded from the track's start, so errors don't build up. At 88 bpm a
            // step is about 3758.52 frames; adding up the rounded 3759 over 64 steps would end 31
            // frames late.
            const auto stepFrame = [&](const uint32_t step) {
                return (uint64_t) std::lround(step * stepSeconds * RATE);
            };
            const uint32_t stepLength = (uint32_t) std::lround(stepSeconds * RATE);

            LoopBuffer out(numFrames);
            Rng rng(track.seed);
            const auto& progression = PROGRESSIONS[rng.next() % PROGRESSIONS.size()];

            // Arpeggio: a pattern of chord-tone indices (or rests) for one bar, repeated with small changes
            std::array<int32_t, STEPS_PER_BAR> arpeggio = {};
            // -1 marks a rest, with a chance of one in four; other values index the five entries
            // of chordTones.
            for (int32_t& note : arpeggio) {
                note = (rng.unit() < 0.25) ? -1 : (int32_t) (rng.next() % 5);
            }

            for (uint32_t bar = 0; bar < track.numBars; ++bar) {
                const uint32_t chordDegree = progression[bar % 4];
                // Stacks every other scale degree into a triad, then repeats its root and third an
                // octave higher. With root 0, the minor scale and chord degree 5, this gives 8,
                // 12, 15, 20 and 24.
                const int32_t chordTones[5] = {
                    degreeSemitones(track, chordDegree),     degreeSemitones(track, chordDegree + 2),
                    degreeSemitones(track, chordDegree + 4), degreeSemitones(track, chordDegree + 7),
                    degreeSemitones(track, chordDegree + 9),
                };
                const uint32_t barStep = bar * STEPS_PER_BAR;

                addPad(
                    out,
                    stepFrame(barStep),
                    stepLength * STEPS_PER_BAR,
                    { noteHz(chordTones[0] + 24), noteHz(chordTones[1] + 24), noteHz(chordTones[2] + 24) });

                for (uint32_t step = 0; step < STEPS_PER_BAR; ++step) {
                    const uint64_t at = stepFrame(barStep + step);

                    // Bass on the beats and some off-beats
                    if ((step % 4 == 0) || ((step % 4 == 3) && (rng.unit() < 0.4))) {
                        const int32_t octaveUp = ((step == 8) && (rng.unit() < 0.5)) ? 12 : 0;
                        addBass(
                            out,
                            at,
                            stepLength * ((step % 4 == 0) ? 3 : 1),
                            noteHz(chordTones[0] + octaveUp),
                            track.drive);
                    }

                    // In the last bar of each four-bar cycle, a step has a 30% chance of a fresh
                    // chord tone. That can fill a rest but never create one, and the stored
                    // pattern stays unchanged.
                    const int32_t arp = ((bar % 4 == 3) && (rng.unit() < 0.3)) ? (int32_t) (rng.next() % 5)
                                                                               : arpeggio[step];
                    if (arp >= 0) {
                        addPluck(out, at, stepLength * 2, noteHz(chordTones[arp] + 36), track.drive);
                    }

                    // Drums: kick on 1 and 3 (and a pushed one now and then), snare on 2 and 4, hats on eighths
                    if ((step % 8 == 0) || ((step == 10) && (rng.unit() < 0.5))) {
                        addKick(out, at);
                    }

                    // Step 12 is already a regular hit, so the random fill in each fourth bar
                    // concerns steps 13 to 15.
                    if ((step % 8 == 4) || ((bar % 4 == 3) && (step >= 12) && (rng.unit() < 0.5))) {
                        addSnare(out, at, rng);
                    }

                    if (step % 2 == 0) {
                        // Hats between the beats are louder than those on them.
                        addHat(out, at, rng, (step % 4 == 2) ? 0.12 : 0.07);
                    }
                }
            }

            return out.frames();
        }
    }

    void addMusic(Content& content) {
        OperaFsWriter::Node folder = OperaFsWriter::Node::directory("Music");

        for (const TrackRecipe& track : TRACKS) {
            const AiffWriter::Sound sound = soundFromSignal(renderTrack(track), RATE, 24000.0);
            folder.children.push_back(OperaFsWriter::Node::file(
                "Song" + std::to_string(track.trackNum), AiffWriter::build(sound, AiffWriter::FileFormat::AIFC_SDX2)));
        }

        // Names compare as text, not as numbers: Song10 to Song15 come first, then Song29, Song3
        // and Song5 to Song9.
        std::sort(
            folder.children.begin(),
            folder.children.end(),
            [](const OperaFsWriter::Node& a, const OperaFsWriter::Node& b) { return a.name < b.name; });
        // The folder is moved from, so it must be filled and sorted before this point.
        content.rootFiles.push_back(std::move(folder));
    }
}
