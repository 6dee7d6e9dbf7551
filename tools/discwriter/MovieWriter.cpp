// SPDX-License-Identifier: GPL-2.0-or-later
#include "MovieWriter.h"

#include <algorithm>
#include <cmath>

namespace MovieWriter {
    using namespace DiscWriter;

    namespace {
        // Serves both as the size field of the stream header and as the length the header is
        // padded to, so the two cannot drift apart.
        constexpr uint32_t STREAM_HEADER_SIZE = 244;
        // The six 32-bit words that appendChunk writes before the payload. It must change together
        // with them, because the size field of a chunk is computed from it.
        constexpr uint32_t CHUNK_HEADER_SIZE = 24;
        // At 12 periods a second a period lasts 240 / 12 = 20 units, so the chunks of period 3 are
        // stamped 60.
        constexpr uint32_t TIME_UNITS_PER_SECOND = 240;    // Of the chunks' time stamps, which the game does not read

        Bytes streamHeader() {
            Bytes header;
            appendFourCC(header, "SHDR");
            appendU32(header, STREAM_HEADER_SIZE);
            appendZeros(header, 12);         // Time, channel, sub-chunk type
            appendU32(header, 2);            // Header version
            appendZeros(header, 28 + 64);    // Streamer settings and the preload list, not read by the game
            appendFourCC(header, "FILM");    // The subscribers: one for each sub-stream
            appendU32(header, 0);
            appendFourCC(header, "SNDS");
            appendU32(header, 0);
            // The fields so far take 132 bytes; this adds the 112 zero bytes that are left.
            header.resize(STREAM_HEADER_SIZE, 0);
            return header;
        }

        // Appends one chunk: a 24-byte header, then the payload as it is, with no padding after
        // it. The references to char[5] make the compiler refuse a string literal that is not
        // exactly four characters long.
        void appendChunk(
            Bytes& out,
            const char (&type)[5],
            const char (&subType)[5],
            const uint32_t time,
            const uint8_t* const pData,
            const size_t size) {
            appendFourCC(out, type);
            // The size counts the header as well: a payload of 100 bytes is written as 124.
            appendU32(out, CHUNK_HEADER_SIZE + (uint32_t) size);
            appendU32(out, time);
            appendU32(out, 0);
            appendFourCC(out, subType);
            appendU32(out, 0);
            out.insert(out.end(), pData, pData + size);
        }
    }

    Bytes makeSoundSubStream(const AiffWriter::Sound& sound) {
        if ((sound.numChannels != 1) && (sound.numChannels != 2))
            throw WriterError("a movie's sound must have 1 or 2 channels");
        if ((sound.bitDepth != 8) && (sound.bitDepth != 16))
            throw WriterError("a movie's sound must have 8 or 16 bits a sample");
        // The channel count was checked above, so the remainder cannot divide by zero. Five
        // samples in stereo are refused, since the last frame would lack its second channel.
        if ((sound.sampleRate == 0) || sound.samples.empty() || (sound.samples.size() % sound.numChannels != 0))
            throw WriterError("a movie's sound needs a rate and whole frames of samples");

        // Computed in 64 bits so that a long sound reaches the limit below instead of wrapping
        // past it.
        const uint64_t dataSize = (uint64_t) sound.samples.size() * (sound.bitDepth / 8);
        if (dataSize > 0x7FFFFFFF)
            throw WriterError("a movie's sound is too long");

        Bytes snds;
        // From here to the data size the header takes 16 + 12 + 8 + 4 = 40 bytes, a length
        // buildStreamFile counts on when it cuts the sound into chunks.
        appendZeros(snds, 16);
        appendU32(snds, sound.bitDepth);
        appendU32(snds, sound.sampleRate);
        appendU32(snds, sound.numChannels);
        appendZeros(snds, 8);
        appendU32(snds, (uint32_t) dataSize);

        for (const int16_t sample : sound.samples) {
            if (sound.bitDepth == 16) {
                appendU16(snds, (uint16_t) sample);
            } else {
                // 8-bit samples are expected in the range -128 to 127 already: they are clamped,
                // not scaled down, so 300 becomes 127.
                appendU8(snds, (uint8_t) (int8_t) std::clamp<int16_t>(sample, -128, 127));
            }
        }

        return snds;
    }

    Bytes buildStreamFile(
        const Bytes& videoHeader,
        const std::vector<Bytes>& frameRecords,
        const AiffWriter::Sound& sound) {
        const Bytes snds = makeSoundSubStream(sound);
        const uint64_t numSoundFrames = sound.samples.size() / sound.numChannels;
        const uint64_t bytesPerSoundFrame = (uint64_t) sound.numChannels * (sound.bitDepth / 8);
        // Rounds up, so that a last, partly filled twelfth of a second gets a period too: 22051
        // frames at 22050 Hz need 13 periods.
        const uint64_t soundPeriods = (numSoundFrames * MovieEncoder::FPS + sound.sampleRate - 1) / sound.sampleRate;
        // The longer of sound and picture sets the length. Once either runs out, the remaining
        // periods carry chunks of the other alone.
        const uint64_t numPeriods = std::max<uint64_t>(soundPeriods, std::max<size_t>(frameRecords.size(), 1));

        Bytes file = streamHeader();
        size_t soundOffset = 0;

        for (uint64_t period = 0; period < numPeriods; ++period) {
            const uint32_t time = (uint32_t) (period * TIME_UNITS_PER_SECOND / MovieEncoder::FPS);

            // The sound header comes with the first twelfth of a second
            const uint64_t soundEnd = (period + 1 == numPeriods) ? snds.size()
                                                                 : 40 +
                    std::min(numSoundFrames, (period + 1) * sound.sampleRate / MovieEncoder::FPS) * bytesPerSoundFrame;
            // The end is worked out from the start of the sound each time, so rounding does not
            // build up: at 22050 Hz, period 0 ends at frame 1837 and period 1 at frame 3675. The
            // last period takes whatever is left. No chunk is written when the sound has already
            // ended.
            if (soundEnd > soundOffset) {
                appendChunk(
                    file,
                    "SNDS",
                    (period == 0) ? "SHDR" : "SSMP",
                    time,
                    snds.data() + soundOffset,
                    soundEnd - soundOffset);
                soundOffset = soundEnd;
            }

            if (period == 0) {
                // The video header and the first frame record share one chunk, so the "FRME"
                // chunks start with record 1. Without frames the chunk holds the header alone.
                Bytes first = videoHeader;
                if (!frameRecords.empty()) {
                    appendBytes(first, frameRecords[0]);
                }
                appendChunk(file, "FILM", "FHDR", time, first.data(), first.size());
            } else if (period < frameRecords.size()) {
                appendChunk(file, "FILM", "FRME", time, frameRecords[period].data(), frameRecords[period].size());
            }
        }

        if (file.size() > 0xFFFFFFFFu)
            throw WriterError("a movie's stream file must stay under 4 GiB");
        return file;
    }

    Bytes build(
        const std::vector<CelEncoder::RgbaImage>& frames,
        const AiffWriter::Sound& sound,
        const MovieEncoder::Options& options,
        std::vector<MovieEncoder::FrameStats>* const pStats) {
        makeSoundSubStream(sound);    // Refuses a bad sound before the work of encoding
        // One encoder takes all the pictures in order, because a delta frame builds on the picture
        // and the codebooks left by the frame before it.
        MovieEncoder::VideoEncoder encoder(options);
        std::vector<Bytes> records;
        if (pStats) {
            pStats->clear();
        }

        for (const CelEncoder::RgbaImage& frame : frames) {
            MovieEncoder::FrameStats stats;
            records.push_back(encoder.encodeFrame(frame, &stats));
            if (pStats) {
                pStats->push_back(stats);
            }
        }

        return buildStreamFile(MovieEncoder::makeVideoStreamHeader((uint32_t) frames.size()), records, sound);
    }

    // Reads as many pixels from pShown as the source has, so it must hold at least that many, in
    // the same order.
    double psnr(const CelEncoder::RgbaImage& source, const uint32_t* const pShown) noexcept {
        double squaredErrorSum = 0.0;
        for (size_t i = 0; i < source.pixels.size(); ++i) {
            for (uint32_t shift = 0; shift <= 16; shift += 8) {
                const double d = (double) ((source.pixels[i] >> shift) & 0xFF) - (double) ((pShown[i] >> shift) & 0xFF);
                squaredErrorSum += d * d;
            }
        }

        const double mse = squaredErrorSum / ((double) source.pixels.size() * 3.0);
        // An error of 1 in every channel gives a mean of 1 and about 48.1 dB. A picture without
        // pixels makes the mean 0 / 0, which fails the comparison and so yields 99 as well.
        return (mse > 0.0) ? std::min(99.0, 10.0 * std::log10(255.0 * 255.0 / mse)) : 99.0;
    }
}
