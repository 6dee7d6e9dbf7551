// SPDX-License-Identifier: GPL-2.0-or-later
#include "ExternalTools.h"
#include "discwriter/AiffWriter.h"

#include "support/DiscBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using DiscWriter::Bytes;

namespace {
    // Both iterators come from unchecked arithmetic, so the caller must make sure that offset + 4
    // bytes exist. The result is compared as text with a chunk's four-letter name.
    std::string id(const Bytes& bytes, const size_t offset) {
        return std::string(bytes.begin() + (ptrdiff_t) offset, bytes.begin() + (ptrdiff_t) offset + 4);
    }

    // A chord of decaying plucked notes over a bass line: the shape of game music
    std::vector<int16_t> musicLikeSignal(const uint32_t rate, const uint32_t numFrames, const uint16_t numChannels) {
        // One value is computed per frame and then written once per channel, so the result is
        // interleaved and holds numFrames * numChannels samples.
        std::vector<int16_t> samples;
        const double notes[] = { 110.0, 164.81, 220.0, 277.18, 329.63 };

        for (uint32_t i = 0; i < numFrames; ++i) {
            const double t = (double) i / rate;
            // The decay restarts every quarter second: the envelope falls from 1 to about
            // exp(-1.5) = 0.22 and jumps back. The sines run on t rather than beat, so their phase
            // carries on across each restart.
            const double beat = std::fmod(t, 0.25);
            double value = 0.35 * std::sin(2 * M_PI * 55.0 * t);

            for (size_t n = 0; n < std::size(notes); ++n) {
                // Each note is detuned a little more than the one before, from a factor of 1.0 for
                // the first to 1.008 for the fifth, which turns 329.63 Hz into about 332.3 Hz.
                value += 0.18 * std::exp(-6.0 * beat) * std::sin(2 * M_PI * notes[n] * (1.0 + 0.002 * n) * t);
            }

            for (uint16_t ch = 0; ch < numChannels; ++ch) {
                // The bass and five notes can add up to 0.35 + 5 * 0.18 = 1.25, so the clamp is
                // what keeps the peak at 26000. The second channel is scaled by 0.8 before the
                // clamp, which makes the two channels differ.
                samples.push_back((int16_t) std::lround(std::clamp(value * (ch ? 0.8 : 1.0), -1.0, 1.0) * 26000));
            }
        }

        return samples;
    }

    // A noisy explosion: a loud broadband burst with a falling rumble, decaying to silence
    std::vector<int16_t> effectLikeSignal(const uint32_t rate, const uint32_t numFrames) {
        std::vector<int16_t> samples;
        // A fixed seed gives the same noise on every run, so the measured ratio and the decoded
        // samples can be repeated.
        uint32_t noise = 12345;
        double lowPassed = 0;

        for (uint32_t i = 0; i < numFrames; ++i) {
            const double t = (double) i / rate;
            noise = noise * 1664525u + 1013904223u;
            // The multiplication above wraps at 32 bits by design. Its low bits repeat after short
            // periods, so they are shifted out and the upper 24 are mapped to the range from -1 up
            // to, but not including, 1.
            const double white = ((double) (noise >> 8) / (double) (1u << 24)) * 2.0 - 1.0;
            // A one-pole low-pass filter: each step moves a fifth of the way towards the new noise
            // value, which leaves the duller part of the noise.
            lowPassed += 0.2 * (white - lowPassed);
            // The phase is (80 - 40t)t turns, whose rate of change is 80 - 80t: the pitch falls
            // from 80 Hz to zero at one second. Past one second it would climb again, so callers
            // ask for one second at most.
            const double rumble = std::sin(2 * M_PI * (80.0 - 40.0 * t) * t);
            const double value = std::exp(-4.0 * t) * (0.6 * lowPassed + 0.3 * white + 0.4 * rumble);
            samples.push_back((int16_t) std::lround(std::clamp(value, -1.0, 1.0) * 30000));
        }

        return samples;
    }

    // Decoded must hold at least as many samples as reference, because the loop indexes both by
    // the reference's length. The ratio is one of summed squares, so 30 dB means a signal energy
    // 1000 times that of the error.
    double signalToNoiseDb(const std::vector<int16_t>& reference, const std::vector<int16_t>& decoded) {
        double signal = 0;
        double noise = 0;

        for (size_t i = 0; i < reference.size(); ++i) {
            signal += (double) reference[i] * reference[i];
            noise += ((double) reference[i] - decoded[i]) * ((double) reference[i] - decoded[i]);
        }

        // An exact decode has no error energy; the floor of 1.0 avoids dividing by zero.
        return 10.0 * std::log10(signal / std::max(noise, 1.0));
    }

    // ffmpeg's decode of a file as interleaved signed 16-bit samples
    std::vector<int16_t> decodeWithFfmpeg(const TestSupport::TempDir& dir, const Bytes& file) {
        const std::filesystem::path in = dir / "sound.aiff";
        const std::filesystem::path out = dir / "sound.raw";
        DiscWriter::writeHostFile(in.string(), file);
        // The file names are the same for each call on the same folder. Without this removal, a
        // failed run could leave the previous call's output to be read as its own.
        std::filesystem::remove(out);

        EXPECT_TRUE(ExternalTools::run(
            "ffmpeg -nostdin -v error -y -i " + ExternalTools::quote(in) + " -f s16le -acodec pcm_s16le " +
            ExternalTools::quote(out)));
        // A failed run is reported but does not stop the helper: with no output file it returns an
        // empty vector, which then fails the caller's comparison too.
        const Bytes raw = std::filesystem::exists(out) ? DiscWriter::readHostFile(out.string()) : Bytes{};
        std::vector<int16_t> samples(raw.size() / 2);

        for (size_t i = 0; i < samples.size(); ++i) {
            // The low byte comes first. The bytes 0x00 0x80 make 0x8000, which the cast turns into
            // -32768.
            samples[i] = (int16_t) (raw[2 * i] | (raw[2 * i + 1] << 8));
        }

        return samples;
    }
}

TEST(AiffWriter, ExtendedFloatRates) {
    struct Case {
        uint32_t rate;
        Bytes expected;
    };
    // The first two bytes are the exponent plus 16383, the rest a mantissa whose top bit is the
    // whole 1. For 22050, 0x400D is 16397, an exponent of 14, and 0xAC44 / 0x8000 is 1.3458; times
    // 2^14 that gives 22050.
    const Case cases[] = {
        { 22050, { 0x40, 0x0D, 0xAC, 0x44, 0, 0, 0, 0, 0, 0 } },
        { 44100, { 0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0 } },
        { 8000, { 0x40, 0x0B, 0xFA, 0x00, 0, 0, 0, 0, 0, 0 } },
        { 1, { 0x3F, 0xFF, 0x80, 0x00, 0, 0, 0, 0, 0, 0 } },
    };

    for (const Case& c : cases) {
        Bytes out;
        AiffWriter::appendExtendedFloat(out, c.rate);
        EXPECT_EQ(out, c.expected) << c.rate;
    }
}

TEST(AiffWriter, ChunkLayout) {
    AiffWriter::Sound sound;
    sound.sampleRate = 11025;
    sound.numChannels = 1;
    sound.bitDepth = 8;
    sound.samples = { -128, 0, 127 };    // 3 bytes: the sound data chunk needs a pad byte

    const Bytes aiff = AiffWriter::build(sound, AiffWriter::FileFormat::AIFF);
    EXPECT_EQ(id(aiff, 0), "FORM");
    // The form's size leaves out its own id and size field, 8 bytes, but counts the final pad
    // byte.
    EXPECT_EQ(DiscBytes::getBE32(aiff, 4), aiff.size() - 8);
    EXPECT_EQ(id(aiff, 8), "AIFF");
    EXPECT_EQ(id(aiff, 12), "COMM");
    // The 18 bytes are channels (2), frames (4), bits (2) and the extended float rate (10). They
    // start at 20, which puts the next chunk at 38.
    EXPECT_EQ(DiscBytes::getBE32(aiff, 16), 18u);
    EXPECT_EQ(DiscBytes::getBE16(aiff, 20), 1u);
    EXPECT_EQ(DiscBytes::getBE32(aiff, 22), 3u);
    EXPECT_EQ(DiscBytes::getBE16(aiff, 26), 8u);
    EXPECT_EQ(id(aiff, 38), "SSND");
    // The chunk size counts the 8 bytes of offset and block size ahead of the samples, but not the
    // pad byte. The samples therefore start at 38 + 8 + 8 = 54.
    EXPECT_EQ(DiscBytes::getBE32(aiff, 42), 8u + 3);
    EXPECT_EQ(Bytes(aiff.begin() + 54, aiff.end()), (Bytes{ 0x80, 0x00, 0x7F, 0x00 }));

    sound.bitDepth = 16;
    sound.samples = { 18, 36, -8, 0 };
    const Bytes sdx2 = AiffWriter::build(sound, AiffWriter::FileFormat::AIFC_SDX2);
    EXPECT_EQ(id(sdx2, 8), "AIFC");
    EXPECT_EQ(id(sdx2, 12), "FVER");
    EXPECT_EQ(DiscBytes::getBE32(sdx2, 20), 0xA2805140u);
    EXPECT_EQ(id(sdx2, 24), "COMM");
    // The depth stays 16, that of the decoded samples, although each is stored in one byte.
    EXPECT_EQ(DiscBytes::getBE16(sdx2, 32 + 6), 16u);
    EXPECT_EQ(id(sdx2, 32 + 18), "SDX2");

    // One byte per sample, and these values are exact: 3, 3 (odd: adds the previous 18), -2, 0
    const size_t ssnd = 32 + DiscBytes::getBE32(sdx2, 28) + (DiscBytes::getBE32(sdx2, 28) & 1);
    EXPECT_EQ(id(sdx2, ssnd), "SSND");
    EXPECT_EQ(DiscBytes::getBE32(sdx2, ssnd + 4), 8u + 4);
    EXPECT_EQ(Bytes(sdx2.begin() + (ptrdiff_t) ssnd + 16, sdx2.end()), (Bytes{ 3, 3, 0xFE, 0 }));

    sound.bitDepth = 8;
    EXPECT_THROW(AiffWriter::build(sound, AiffWriter::FileFormat::AIFC_SDX2), DiscWriter::WriterError);
}

TEST(AiffWriter, Sdx2EncoderFollowsTheDecoderState) {
    // Stereo: each channel keeps its own previous value. From 36 the nearest value to 32767 is 36 + 2 * 127 * 127.
    const std::vector<int16_t> samples = { 18, -200, 36, -200, 32767, -32768, 0, 5 };
    // The right channel ends on 5 with -32768 before it. An odd byte would add that previous
    // value, so the choice is among even ones: 2 decodes to 8, which is 3 away, and 0 is 5 away.
    const std::vector<int16_t> decoded = AiffWriter::decodeSdx2(AiffWriter::encodeSdx2(samples, 2), 2);
    EXPECT_EQ(decoded, (std::vector<int16_t>{ 18, -200, 36, -200, 32294, -32768, 0, 8 }));

    // From 29768, the byte 53 would wrap 35386 round to -30150, nearer to -30000 than -29768 (byte -122), but
    // a decoder that clamps would give 32767: the encoder keeps to sums inside the 16-bit range
    EXPECT_EQ(
        AiffWriter::decodeSdx2(AiffWriter::encodeSdx2({ 29768, -30000 }, 1), 1),
        (std::vector<int16_t>{ 29768, -29768 }));
}

// The encoder's pick for each sample is the best of all 256 bytes (nearest decoded value inside the 16-bit range,
// the lower byte on a tie), here searched exhaustively over signals with jumps, extremes and noise
TEST(AiffWriter, Sdx2EncoderPicksTheBestByte) {
    std::vector<int16_t> samples = { 32767, -32768, 32767, 0, -1, 1, 30000, -30000, 29768, -30000 };
    uint32_t x = 99;

    for (int i = 0; i < 20000; ++i) {
        x = x * 1664525u + 1013904223u;
        // The first 20 of every 500 steps move by up to 30000 either way, the others by up to
        // 1500. The walk so meets both sudden jumps, which one byte may not follow, and small
        // changes.
        const int32_t jump = (i % 500 < 20) ? 60000 : 3000;
        samples.push_back(
            (int16_t) std::clamp<
                int32_t>((int32_t) samples.back() + (int32_t) ((x >> 8) % (uint32_t) jump) - jump / 2, -32768, 32767));
    }

    const std::vector<int8_t> bytes = AiffWriter::encodeSdx2(samples, 1);
    int32_t previous = 0;

    for (size_t i = 0; i < samples.size(); ++i) {
        int32_t bestByte = 0;
        int32_t bestError = INT32_MAX;

        for (int32_t candidate = -128; candidate <= 127; ++candidate) {
            // Multiplying by the absolute value keeps the sign of the square. Only odd bytes add
            // the previous decoded value.
            const int32_t value = 2 * candidate * std::abs(candidate) + ((candidate & 1) ? previous : 0);

            // Candidates rise, and the strict comparison keeps the first of equals, hence the
            // lower byte. For the fifth sample, -1 after a decoded 0, bytes -1 and 0 decode to -2
            // and 0, both one away, and -1 wins. Byte 0 is in range whatever came before, so some
            // candidate is always found.
            if ((value >= -32768) && (value <= 32767) && (std::abs(value - samples[i]) < bestError)) {
                bestError = std::abs(value - samples[i]);
                bestByte = candidate;
            }
        }

        ASSERT_EQ(bytes[i], bestByte) << "sample " << i;
        // The state follows the decoded value, not the input sample, as a decoder only has the
        // former. The assertion above has already shown bestByte to be the encoder's byte.
        previous = 2 * bestByte * std::abs(bestByte) + ((bestByte & 1) ? previous : 0);
    }
}

TEST(AiffWriter, Sdx2SignalToNoise) {
    const std::vector<int16_t> music = musicLikeSignal(22050, 22050, 2);
    const std::vector<int16_t> effect = effectLikeSignal(11025, 11025);

    const double musicSnr = signalToNoiseDb(music, AiffWriter::decodeSdx2(AiffWriter::encodeSdx2(music, 2), 2));
    const double effectSnr = signalToNoiseDb(effect, AiffWriter::decodeSdx2(AiffWriter::encodeSdx2(effect, 1), 1));
    std::printf("SDX2 signal-to-noise: music-like %.1f dB, effect-like %.1f dB\n", musicSnr, effectSnr);
    RecordProperty("sdx2_snr_music_db", std::to_string(musicSnr));
    RecordProperty("sdx2_snr_effect_db", std::to_string(effectSnr));

    EXPECT_GT(musicSnr, 30.0);
    EXPECT_GT(effectSnr, 30.0);
}

TEST(AiffWriter, FfmpegDecodesWhatWasMeant) {
    ZORV_REQUIRE_TOOL("ffmpeg");
    TestSupport::TempDir dir;

    AiffWriter::Sound stereo;
    stereo.sampleRate = 22050;
    stereo.numChannels = 2;
    stereo.samples = musicLikeSignal(22050, 3001, 2);

    for (const AiffWriter::FileFormat format : { AiffWriter::FileFormat::AIFF, AiffWriter::FileFormat::AIFC_NONE }) {
        // Neither format compresses the samples, so the decode must match exactly, in length as
        // well.
        EXPECT_EQ(decodeWithFfmpeg(dir, AiffWriter::build(stereo, format)), stereo.samples);
    }

    // The SDX2 file decodes to what the encoder meant, not the input (the compression loses detail)
    EXPECT_EQ(
        decodeWithFfmpeg(dir, AiffWriter::build(stereo, AiffWriter::FileFormat::AIFC_SDX2)),
        AiffWriter::decodeSdx2(AiffWriter::encodeSdx2(stereo.samples, 2), 2));

    AiffWriter::Sound effect;
    effect.sampleRate = 11025;
    effect.samples = effectLikeSignal(11025, 2001);
    // These go in front of the effect so that ffmpeg also meets values near both ends of the
    // 16-bit range, where sums that wrap and sums that clamp would part.
    effect.samples.insert(effect.samples.begin(), { 29768, -30000, 32767, -32768 });
    EXPECT_EQ(
        decodeWithFfmpeg(dir, AiffWriter::build(effect, AiffWriter::FileFormat::AIFC_SDX2)),
        AiffWriter::decodeSdx2(AiffWriter::encodeSdx2(effect.samples, 1), 1));

    // 8-bit mono: ffmpeg widens each sample to 16 bits (x 256)
    AiffWriter::Sound small;
    small.sampleRate = 11025;
    small.bitDepth = 8;
    // Five one-byte samples need a pad byte, which must not come back as a sixth sample.
    small.samples = { -128, -1, 0, 1, 127 };
    const std::vector<int16_t> widened = { -32768, -256, 0, 256, 32512 };
    EXPECT_EQ(decodeWithFfmpeg(dir, AiffWriter::build(small, AiffWriter::FileFormat::AIFF)), widened);
}
