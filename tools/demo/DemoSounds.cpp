// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoDisc.h"

#include "DemoAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// The 64 sound effects "Sounds/Sound01.AIFF" to "Sounds/Sound64.AIFF": SDX2-compressed mono at 11025 Hz,
// each made by one of a few small synthesisers from the parameters in SOUNDS.
namespace DemoDisc {
    namespace {
        constexpr uint32_t RATE = 11025;
        constexpr double PI = 3.14159265358979323846;

        enum class Synth {
            SHOT,         // Noise crack over a low thump: a = thump Hz, b = noise share (0-100), length
            EXPLOSION,    // Low-passed noise with a falling rumble: a = rumble Hz, b = darkness (1-20), length
            MOTOR,        // Buzzing motor gliding in pitch: a = start Hz, b = end Hz, length
            CLICK,        // Two clicks: a = pitch Hz, b = gap in ms, length
            VOICE,        // Growl with a pitch glide and rasp: a = start Hz, b = end Hz, length
            CHIME,        // Rising blips: a = first Hz, b = number of steps, length
            SWEEP,        // Sine sweep with shimmer: a = start Hz, b = end Hz, length
        };

        struct SoundRecipe {
            Synth synth;
            uint32_t a;
            uint32_t b;
            uint32_t lengthMs;
        };

        // In sound number order, 1 to 64
        constexpr SoundRecipe SOUNDS[] = {
            { Synth::SHOT, 90, 70, 350 },          // pistol
            { Synth::SHOT, 60, 80, 600 },          // shotgun
            { Synth::CLICK, 700, 120, 300 },       // shotgun cock
            { Synth::SWEEP, 1400, 500, 250 },      // plasma
            { Synth::SWEEP, 200, 1600, 1200 },     // big gun charge
            { Synth::MOTOR, 150, 320, 500 },       // saw up
            { Synth::MOTOR, 240, 250, 400 },       // saw idle
            { Synth::MOTOR, 300, 280, 400 },       // saw at full speed
            { Synth::MOTOR, 330, 200, 400 },       // saw hit
            { Synth::SHOT, 50, 40, 500 },          // rocket launch
            { Synth::EXPLOSION, 70, 2, 400 },      // rocket flight
            { Synth::EXPLOSION, 45, 6, 1300 },     // rocket explosion
            { Synth::SWEEP, 900, 300, 300 },       // fire shot
            { Synth::SWEEP, 600, 200, 400 },       // fireball
            { Synth::EXPLOSION, 80, 4, 700 },      // fireball explosion
            { Synth::MOTOR, 60, 90, 600 },         // platform start
            { Synth::CLICK, 250, 60, 250 },        // platform stop
            { Synth::MOTOR, 80, 140, 900 },        // door opens
            { Synth::MOTOR, 140, 80, 900 },        // door closes
            { Synth::MOTOR, 50, 55, 700 },         // stone moves
            { Synth::CLICK, 1200, 30, 150 },       // switch on
            { Synth::CLICK, 1000, 30, 150 },       // switch off
            { Synth::VOICE, 220, 140, 450 },       // player pain
            { Synth::VOICE, 160, 90, 500 },        // demon pain
            { Synth::VOICE, 190, 120, 450 },       // soldier pain
            { Synth::EXPLOSION, 120, 12, 400 },    // splat
            { Synth::CHIME, 700, 2, 200 },         // item pickup
            { Synth::CHIME, 500, 3, 350 },         // weapon pickup
            { Synth::VOICE, 130, 100, 250 },       // oof
            { Synth::SWEEP, 300, 2400, 900 },      // teleport
            { Synth::VOICE, 150, 210, 600 },       // soldier sight 1
            { Synth::VOICE, 140, 240, 650 },       // soldier sight 2
            { Synth::VOICE, 130, 260, 700 },       // soldier sight 3
            { Synth::VOICE, 110, 180, 800 },       // imp sight 1
            { Synth::VOICE, 100, 200, 800 },       // imp sight 2
            { Synth::VOICE, 90, 60, 900 },         // demon sight
            { Synth::VOICE, 70, 110, 1000 },       // flyer sight
            { Synth::VOICE, 60, 90, 1100 },        // baron sight
            { Synth::VOICE, 50, 80, 1200 },        // big demon sight
            { Synth::VOICE, 80, 140, 1000 },       // spider sight
            { Synth::SWEEP, 500, 1500, 500 },      // skull attack
            { Synth::VOICE, 120, 80, 350 },        // demon attack
            { Synth::EXPLOSION, 300, 16, 200 },    // claw
            { Synth::VOICE, 240, 60, 1100 },       // player death
            { Synth::VOICE, 200, 70, 900 },        // soldier death 1
            { Synth::VOICE, 180, 60, 1000 },       // soldier death 2
            { Synth::VOICE, 210, 50, 1000 },       // soldier death 3
            { Synth::VOICE, 150, 50, 1100 },       // imp death 1
            { Synth::VOICE, 140, 45, 1200 },       // imp death 2
            { Synth::VOICE, 100, 40, 1200 },       // demon death
            { Synth::VOICE, 90, 40, 1300 },        // flyer death
            { Synth::EXPLOSION, 100, 8, 600 },     // skull death
            { Synth::VOICE, 70, 30, 1500 },        // baron death
            { Synth::VOICE, 60, 25, 1700 },        // big demon death
            { Synth::VOICE, 90, 30, 1500 },        // spider death
            { Synth::VOICE, 170, 160, 500 },       // soldier idle
            { Synth::VOICE, 120, 110, 600 },       // imp idle
            { Synth::VOICE, 95, 85, 600 },         // demon idle
            { Synth::VOICE, 110, 90, 300 },        // no way
            { Synth::EXPLOSION, 55, 5, 1200 },     // barrel explosion
            { Synth::SHOT, 120, 20, 200 },         // punch
            { Synth::CLICK, 180, 200, 400 },       // hoof
            { Synth::CLICK, 400, 250, 500 },       // metal step
            { Synth::CHIME, 400, 4, 500 },         // item respawn
        };

        static_assert(std::size(SOUNDS) == 64);

        // Deterministic white noise in -1..1
        class Noise {
        public:
            explicit Noise(const uint32_t seed) noexcept : mState(seed * 2654435761u + 1) {}

            double next() noexcept {
                mState = mState * 1664525u + 1013904223u;
                return (double) (mState >> 8) / (double) (1u << 23) - 1.0;
            }

        private:
            uint32_t mState;
        };

        std::vector<double> synthesise(const SoundRecipe& recipe, const uint32_t seed) {
            const uint32_t numSamples = RATE * recipe.lengthMs / 1000;
            std::vector<double> out(numSamples);
            Noise noise(seed);
            double lowPassed = 0;
            double phase = 0;

            for (uint32_t i = 0; i < numSamples; ++i) {
                const double t = (double) i / RATE;
                const double progress = (double) i / numSamples;
                const double fadeOut = std::min(1.0, (1.0 - progress) * 20.0);
                const double white = noise.next();
                double value = 0;

                switch (recipe.synth) {
                    case Synth::SHOT: {
                        const double mixNoise = recipe.b / 100.0;
                        const double crack = white * std::exp(-t * 30.0);
                        const double thump = std::sin(2 * PI * recipe.a * t * (1.0 - 0.5 * progress)) *
                            std::exp(-t * 9.0);
                        value = mixNoise * crack + (1.0 - mixNoise) * thump;
                    } break;

                    case Synth::EXPLOSION: {
                        lowPassed += (white - lowPassed) / recipe.b;
                        const double rumble = std::sin(2 * PI * recipe.a * (1.0 - 0.4 * progress) * t);
                        value = (lowPassed * std::sqrt((double) recipe.b) * 0.8 + 0.35 * rumble) *
                            std::exp(-progress * 3.5);
                    } break;

                    case Synth::MOTOR: {
                        const double hz = recipe.a + ((double) recipe.b - recipe.a) * progress;
                        phase += hz / RATE;
                        const double saw = 2.0 * (phase - std::floor(phase)) - 1.0;
                        value = (0.6 * saw + 0.15 * white) * std::min(1.0, t * 20.0) * fadeOut;
                    } break;

                    case Synth::CLICK: {
                        const double gap = recipe.b / 1000.0;
                        for (const double start : { 0.0, gap }) {
                            if (t >= start) {
                                value += std::sin(2 * PI * recipe.a * (t - start)) * std::exp(-(t - start) * 60.0) +
                                    0.3 * white * std::exp(-(t - start) * 200.0);
                            }
                        }
                    } break;

                    case Synth::VOICE: {
                        const double hz = recipe.a + ((double) recipe.b - recipe.a) * progress;
                        phase += hz / RATE;
                        const double frac = phase - std::floor(phase);
                        const double pulse = (frac < 0.3) ? 1.0 : -0.4;    // Buzzy glottal pulse
                        lowPassed += (pulse + 0.5 * white - lowPassed) * 0.25;
                        const double tremble = 1.0 + 0.25 * std::sin(2 * PI * 7.0 * t);
                        value = lowPassed * tremble * std::min(1.0, t * 15.0) * std::pow(1.0 - progress, 0.7);
                    } break;

                    case Synth::CHIME: {
                        const uint32_t step = std::min<uint32_t>(recipe.b - 1, (uint32_t) (progress * recipe.b));
                        const double hz = recipe.a * std::pow(1.26, (double) step);
                        const double stepStart = (double) step / recipe.b * recipe.lengthMs / 1000.0;
                        value = std::sin(2 * PI * hz * t) * std::exp(-(t - stepStart) * 12.0);
                    } break;

                    case Synth::SWEEP: {
                        const double hz = recipe.a * std::pow((double) recipe.b / recipe.a, progress);
                        phase += hz / RATE;
                        value = (std::sin(2 * PI * phase) + 0.3 * std::sin(6 * PI * phase) * white) *
                            std::min(1.0, t * 40.0) * fadeOut;
                    } break;
                }

                out[i] = value;
            }

            return out;
        }
    }

    void addSounds(Content& content) {
        OperaFsWriter::Node folder = OperaFsWriter::Node::directory("Sounds");

        for (uint32_t i = 0; i < std::size(SOUNDS); ++i) {
            char name[32];
            std::snprintf(name, sizeof(name), "Sound%02u.AIFF", i + 1);
            const AiffWriter::Sound sound = soundFromSignal(synthesise(SOUNDS[i], i + 1), RATE, 28000.0);
            folder.children.push_back(
                OperaFsWriter::Node::file(name, AiffWriter::build(sound, AiffWriter::FileFormat::AIFC_SDX2)));
        }

        content.rootFiles.push_back(std::move(folder));
    }
}
