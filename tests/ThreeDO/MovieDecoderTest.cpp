// SPDX-License-Identifier: GPL-2.0-or-later
#include "ThreeDO/ChunkedStreamFileUtils.h"
#include "ThreeDO/MovieDecoder.h"

#include "support/DiscBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>

using namespace MovieDecoder;
using Bytes = std::vector<uint8_t>;

namespace {
    // Sub-stream types that the tests ask the reader for: FILM carries the picture records and
    // SNDS the sound.
    constexpr FourCID FILM = FourCID::make("FILM");
    constexpr FourCID SNDS = FourCID::make("SNDS");

    // Big-endian fields appended one after another
    struct Be {
        // The length so far is also the offset of the next field, which streamFile uses to pad its
        // header.
        Bytes bytes;

        // Keeps only the low 8 bits of v, so the wider writers can pass shifted values without
        // masking. Returning the object lets a record be written as one chain in field order.
        Be& u8(const uint32_t v) {
            bytes.push_back((uint8_t) v);
            return *this;
        }
        // High byte first: u16(280) appends 0x01, 0x18. Bits above the low 16 are dropped, so a
        // size that does not fit wraps silently.
        Be& u16(const uint32_t v) {
            return u8(v >> 8).u8(v);
        }
        Be& u32(const uint32_t v) {
            return u16(v >> 16).u16(v);
        }
        // The array reference accepts only a literal of exactly four characters plus its
        // terminator; another length does not compile. The terminator is not written.
        Be& id(const char (&s)[5]) {
            bytes.insert(bytes.end(), s, s + 4);
            return *this;
        }
        Be& raw(const Bytes& b) {
            bytes.insert(bytes.end(), b.begin(), b.end());
            return *this;
        }
        Be& fill(const size_t n, const uint8_t v = 0) {
            bytes.insert(bytes.end(), n, v);
            return *this;
        }
    };

    // One chunk of a stream file before its header is added. The type must have four characters,
    // because streamFile copies it as is and counts the header as 24 bytes.
    struct Chunk {
        std::string type;
        Bytes data;
    };

    // Builds a 244-byte SHDR header followed by the chunks back to back, with no padding between
    // them. The default version 2 is the one the reader accepts; a test passes 1 to see it
    // refused.
    Bytes streamFile(const std::vector<Chunk>& chunks, const uint32_t headerVersion = 2) {
        Be file;
        file.id("SHDR").u32(244).u32(0).u32(0).u32(0).u32(headerVersion);
        // The six fields above take 24 bytes, so this adds 220 zeros and the first chunk starts at
        // offset 244.
        file.fill(244 - file.bytes.size());

        for (const Chunk& chunk : chunks) {
            // The chunk size counts its own 24-byte header: 10 bytes of data give a size of 34,
            // which is also the distance to the next chunk.
            file.raw(Bytes(chunk.type.begin(), chunk.type.end())).u32(24 + (uint32_t) chunk.data.size());
            file.u32(0).u32(0).id("FRME").u32(0).raw(chunk.data);
        }

        return file.bytes;
    }

    // The size field includes the 4 bytes of type and size. It has 16 bits, so data must stay
    // below 65532 bytes; the largest used here is the 3500 bytes of V1 indexes.
    Bytes cvidChunk(const uint16_t type, const Bytes& data) {
        return Be().u16(type).u16(4 + (uint32_t) data.size()).raw(data).bytes;
    }

    // Builds a record with one strip covering the whole picture: a 20-byte frame header, a 12-byte
    // strip header, then the CVID chunks in the given order. The tests for bad frames patch bytes
    // by offset, so moving a field here means changing those offsets too.
    Bytes frameRecord(const uint8_t flags, const uint16_t stripType, const std::vector<Bytes>& cvidChunks) {
        Bytes chunkBytes;
        for (const Bytes& c : cvidChunks) {
            chunkBytes.insert(chunkBytes.end(), c.begin(), c.end());
        }

        const uint32_t stripSize = 12 + (uint32_t) chunkBytes.size();
        Be record;
        // The frame size leaves out its own 4 bytes: a record without chunks is 32 bytes long and
        // stores 16 + 12 = 28. Width is at offset 8, height at 10 and the strip count at 12.
        record.u32(16 + stripSize).u8(flags).u8(0).u16(0).u16(280).u16(200).u16(1).u16(0xFE00).u16(6).u16(0);
        // The strip header starts at offset 20 with its type, followed by a size that includes
        // these 12 bytes. The rectangle follows as top, left, bottom, right, so here height comes
        // before width, unlike in the frame header.
        record.u16(stripType).u16(stripSize).u16(0).u16(0).u16(200).u16(280).raw(chunkBytes);
        return record.bytes;
    }

    // The header is 20 bytes with height before width. The frame count is passed separately from
    // the records so that a test can store more records than the header announces.
    Bytes videoSubStream(const uint32_t numFrames, const std::vector<Bytes>& records) {
        Be video;
        video.id("cvid").u32(200).u32(280).u32(12).u32(numFrames);
        for (const Bytes& r : records) {
            video.raw(r);
        }
        return video.bytes;
    }

    // The header is ten 32-bit fields, 40 bytes, with the sample rate at offset 20 and the data
    // size at 36. The data size is a parameter of its own so that it can disagree with the samples
    // that follow.
    Bytes audioSubStream(
        const uint32_t bitDepth,
        const uint32_t rate,
        const uint32_t channels,
        const uint32_t dataSize,
        const Bytes& samples) {
        return Be()
            .u32(1)
            .u32(2)
            .u32(3)
            .u32(4)
            .u32(bitDepth)
            .u32(rate)
            .u32(channels)
            .u32(8)
            .u32(9)
            .u32(dataSize)
            .raw(samples)
            .bytes;
    }

    // A codebook of 'count' entries: entry i is (y0..y3 = i, i+1, i+2, i+3; u = 0, v = 0)
    Bytes rampCodebook(const uint32_t count) {
        // Six bytes per entry, so 256 entries make 1536 bytes. Luma wraps past 255: entry 255 is
        // 255, 0, 1, 2. With u and v at 0 each pixel comes out grey, and its level tells which
        // entry and which corner it came from.
        Be book;
        for (uint32_t i = 0; i < count; ++i) {
            book.u8(i).u8(i + 1).u8(i + 2).u8(i + 3).u8(0).u8(0);
        }
        return book.bytes;
    }

    // The decoder over a whole stream file, shut down at the end of the test
    struct Decoder {
        // Must stay declared before bInit. Members are initialised in declaration order, and the
        // initialiser of bInit fills this state; in the other order, the empty initialiser would
        // wipe it afterwards.
        VideoDecoderState state = {};
        bool bInit = false;

        explicit Decoder(const Bytes& file)
            : bInit(initVideoDecoder(reinterpret_cast<const std::byte*>(file.data()), (uint32_t) file.size(), state)) {}
        // Also runs when initialisation failed or an ASSERT leaves the test early.
        ~Decoder() {
            shutdownVideoDecoder(state);
        }

        // Pixels are stored row by row, VIDEO_WIDTH to a row. There is no range check, and
        // initialisation must have succeeded.
        uint32_t pixel(const uint32_t x, const uint32_t y) const {
            return state.pPixels[y * VIDEO_WIDTH + x];
        }
    };

    // Copies the sub-stream into out and returns whether the reader succeeded. On failure the
    // pointer stays null and the size 0, which leaves out empty.
    bool subStream(const Bytes& file, const FourCID id, Bytes& out) {
        std::byte* pData = nullptr;
        uint32_t size = 0;
        const bool bOk = ChunkedStreamFileUtils::
            getSubStreamData(reinterpret_cast<const std::byte*>(file.data()), (uint32_t) file.size(), id, pData, size);
        out.assign(reinterpret_cast<uint8_t*>(pData), reinterpret_cast<uint8_t*>(pData) + size);
        // Success and a non-null buffer must go together, so every test that uses this helper
        // checks that rule as well.
        EXPECT_EQ(bOk, pData != nullptr);
        // The reader hands over an array that the caller owns; the bytes were copied above, so it
        // can go now.
        delete[] pData;
        return bOk;
    }

    bool audioOf(const Bytes& file, AudioData& out) {
        return decodeMovieAudio(reinterpret_cast<const std::byte*>(file.data()), (uint32_t) file.size(), out);
    }

    // A file that cannot be opened gives an empty vector rather than an error. Where the manifest
    // lists a size, the caller compares it before using the bytes.
    Bytes readBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // A key frame drawing every block as V1 block 'index'
    Bytes v1OnlyKeyFrame(const uint8_t flags, const std::vector<Bytes>& codebookChunks, const uint8_t index) {
        std::vector<Bytes> chunks = codebookChunks;
        // This chunk type has no flag words: it is one codebook index per block, 3500 bytes for a
        // 280 x 200 picture cut into 4 x 4 blocks. It goes after the codebooks it draws from.
        chunks.push_back(cvidChunk(CVID_KF_VECTORS_V1_ONLY, Bytes(NUM_BLOCKS_PER_FRAME, index)));
        return frameRecord(flags, STRIP_TYPE_KEY_FRAME, chunks);
    }
}

TEST(MovieConformance, StreamFileFramesAndSoundMatchTheFixtures) {
    ZORV_REQUIRE_FIXTURES("movie");
    const std::filesystem::path dir = TestSupport::fixturesDir() / "movie";
    const nlohmann::json manifest = nlohmann::json::parse(TestSupport::readFileText(dir / "manifest.json"));
    const Bytes file = readBytes(dir / manifest["stream"].get<std::string>());
    // Stops here if the fixture is absent or cut short, before later checks fail for a less
    // obvious reason.
    ASSERT_EQ(file.size(), manifest["stream_size"].get<size_t>());

    // The FILM records are split across chunks, with a FILL chunk between: each record starts where listed
    Bytes film, snds;
    ASSERT_TRUE(subStream(file, FILM, film));
    ASSERT_TRUE(subStream(file, SNDS, snds));
    EXPECT_EQ(film.size(), manifest["film_substream_size"].get<size_t>());
    EXPECT_EQ(snds.size(), manifest["snds_substream_size"].get<size_t>());
    EXPECT_EQ(
        ChunkedStreamFileUtils::determineSubStreamSize(
            reinterpret_cast<const std::byte*>(file.data()), (uint32_t) file.size(), FourCID::make("FILL")),
        manifest["fill_chunk_data_size"].get<uint32_t>());

    const nlohmann::json& video = manifest["video"];
    // The frame size is the first field of a record, so finding the listed value at the listed
    // offset shows that the chunks were joined without gaps or stray header bytes.
    for (const nlohmann::json& frame : video["frames"]) {
        EXPECT_EQ(
            DiscBytes::getBE32(film, frame["record_offset_in_film_substream"]), frame["frameSize"].get<uint32_t>())
            << "frame " << frame["frame"];
    }

    // Every frame, pixel for pixel
    const Bytes expected = readBytes(dir / video["expected"].get<std::string>());
    const uint32_t numFrames = video["frames_decoded"];
    // The expected pictures are stored one after another as 3 bytes per pixel. The loop below
    // indexes them without a check, so the size has to be right first.
    ASSERT_EQ(expected.size(), (size_t) numFrames * VIDEO_WIDTH * VIDEO_HEIGHT * 3);
    Decoder decoder(file);
    ASSERT_TRUE(decoder.bInit);
    // The count from the video header has its own manifest entry, apart from the number of frames
    // the loop decodes.
    EXPECT_EQ(decoder.state.totalFrames, video["numFrames"].get<uint32_t>());

    for (uint32_t f = 0; f < numFrames; ++f) {
        ASSERT_TRUE(decodeNextVideoFrame(decoder.state)) << "frame " << f;
        // frameNum counts the frames decoded so far, so it is already one past f here.
        EXPECT_EQ(decoder.state.frameNum, f + 1);
        uint32_t numDiffering = 0;
        uint32_t firstDiffering = 0;

        for (uint32_t i = 0; i < VIDEO_WIDTH * VIDEO_HEIGHT; ++i) {
            const uint8_t* const pRgb = &expected[((size_t) f * VIDEO_WIDTH * VIDEO_HEIGHT + i) * 3];
            // Packs the stored red, green and blue bytes into the decoder's pixel layout, with the
            // top byte set to 0xFF.
            const uint32_t want = 0xFF000000u | ((uint32_t) pRgb[0] << 16) | ((uint32_t) pRgb[1] << 8) | pRgb[2];
            if (decoder.state.pPixels[i] != want) {
                // Mismatches are counted and only the first position is kept, so a wrong frame
                // reports one failure instead of up to 56000.
                firstDiffering = (numDiffering == 0) ? i : firstDiffering;
                ++numDiffering;
            }
        }

        EXPECT_EQ(numDiffering, 0u) << "frame " << f << ", first at x " << firstDiffering % VIDEO_WIDTH << " y "
                                    << firstDiffering / VIDEO_WIDTH;
    }

    // The bytes after the last record are not a ninth frame
    EXPECT_FALSE(decodeNextVideoFrame(decoder.state));
    EXPECT_EQ(decoder.state.frameNum, numFrames);

    // The sound track, bytes as stored
    const nlohmann::json& audio = manifest["audio"];
    AudioData sound;
    ASSERT_TRUE(audioOf(file, sound));
    EXPECT_EQ(sound.bitDepth, audio["bitDepth"].get<uint16_t>());
    EXPECT_EQ(sound.sampleRate, audio["sampleRate"].get<uint32_t>());
    EXPECT_EQ(sound.numChannels, audio["numChannels"].get<uint16_t>());
    EXPECT_EQ(sound.numSamples, audio["numSamples"].get<uint32_t>());
    EXPECT_EQ(sound.bufferSize, audio["bufferSize"].get<uint32_t>());
    const Bytes expectedAudio = readBytes(dir / audio["expected"].get<std::string>());
    // Compared without swapping bytes: 16-bit samples keep the byte order of the file.
    EXPECT_EQ(
        Bytes(reinterpret_cast<uint8_t*>(sound.pBuffer), reinterpret_cast<uint8_t*>(sound.pBuffer) + sound.bufferSize),
        expectedAudio);
}

TEST(MovieConformance, FileWithABadLastChunkIsRefusedByEveryEntryPoint) {
    ZORV_REQUIRE_FIXTURES("movie");
    const std::filesystem::path dir = TestSupport::fixturesDir() / "movie";
    const nlohmann::json manifest = nlohmann::json::parse(TestSupport::readFileText(dir / "manifest.json"));
    const Bytes file = readBytes(dir / manifest["malformed"]["file"].get<std::string>());

    Bytes out;
    EXPECT_FALSE(subStream(file, FILM, out));
    EXPECT_FALSE(subStream(file, SNDS, out));
    // After a refusal the state must hold neither pixels nor movie data, which the two pointer
    // checks below confirm.
    Decoder decoder(file);
    EXPECT_FALSE(decoder.bInit);
    EXPECT_EQ(decoder.state.pPixels, nullptr);
    EXPECT_EQ(decoder.state.pMovieData, nullptr);
    AudioData sound;
    EXPECT_FALSE(audioOf(file, sound));
    EXPECT_EQ(sound.pBuffer, nullptr);
}

TEST(ChunkedStreamFile, MalformedFilesAreRefused) {
    // FILM takes 24 + 10 = 34 bytes from offset 244, so the SNDS chunk starts at 244 + 34. Each
    // chunk's size field lies 4 bytes after its start. The variants below are copies with one
    // thing changed.
    const Bytes good = streamFile({ { "FILM", Bytes(10, 1) }, { "SNDS", Bytes(5, 2) } });
    Bytes exactlyHeader = good;
    exactlyHeader.resize(244);
    Bytes lastChunkTooLong = good;
    // Claims 6 data bytes where 5 remain. The damage is in SNDS while the test asks for FILM, so
    // the whole file has to be checked, not just the chunks of the wanted type.
    DiscBytes::putBE32(lastChunkTooLong, 244 + 34 + 4, 24 + 6);
    Bytes chunkSmallerThanHeader = good;
    DiscBytes::putBE32(chunkSmallerThanHeader, 244 + 4, 20);
    Bytes zeroSizedChunk = good;
    // A walk that steps by the chunk size would never get past this chunk.
    DiscBytes::putBE32(zeroSizedChunk, 244 + 4, 0);
    Bytes truncatedChunkHeader = good;
    // Adds 6 bytes, fewer than the 24 of a chunk header. The complete FILM chunk earlier in the
    // file does not save it.
    truncatedChunkHeader.insert(truncatedChunkHeader.end(), { 'F', 'I', 'L', 'M', 0, 0 });
    Bytes wrongType = good;
    wrongType[0] = 'X';
    Bytes wrongSize = good;
    DiscBytes::putBE32(wrongSize, 4, 240);

    // The last case does contain a FILM chunk, but an empty one: a sub-stream with no bytes is
    // treated like a missing one.
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        { "exactly the 244-byte header", exactlyHeader },
        { "last chunk claims more than remains", lastChunkTooLong },
        { "chunk smaller than its header", chunkSmallerThanHeader },
        { "chunk size 0", zeroSizedChunk },
        { "a partial chunk header at the end", truncatedChunkHeader },
        { "not SHDR", wrongType },
        { "header size not 244", wrongSize },
        { "header version 1", streamFile({ { "FILM", Bytes(10, 1) } }, 1) },
        { "no chunk of the type", streamFile({ { "SNDS", Bytes(10, 1) }, { "FILM", {} } }) },
    };

    for (const auto& c : cases) {
        Bytes out;
        EXPECT_FALSE(subStream(c.file, FILM, out)) << c.name;
        EXPECT_EQ(
            ChunkedStreamFileUtils::determineSubStreamSize(
                reinterpret_cast<const std::byte*>(c.file.data()), (uint32_t) c.file.size(), FILM),
            0u)
            << c.name;
    }

    // The unmodified file must pass, which ties the refusals above to the changes made.
    Bytes out;
    EXPECT_TRUE(subStream(good, FILM, out));
    EXPECT_EQ(out, Bytes(10, 1));
}

TEST(ChunkedStreamFile, SubStreamJoinsItsChunksInFileOrder) {
    // The two parts hold different values, 0 to 99 and 200 to 249, so swapped or repeated chunks
    // would show. The FILM chunk between them must leave no trace.
    Bytes first(100), second(50);
    for (size_t i = 0; i < first.size(); ++i) {
        first[i] = (uint8_t) i;
    }
    for (size_t i = 0; i < second.size(); ++i) {
        second[i] = (uint8_t) (200 + i);
    }

    const Bytes file = streamFile({ { "SNDS", first }, { "FILM", Bytes(30, 9) }, { "SNDS", second } });
    Bytes out;
    ASSERT_TRUE(subStream(file, SNDS, out));
    Bytes expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(out, expected);
}

TEST(MovieDecoder, YuvToXRGB8888ConvertsAndClamps) {
    // The expected values follow red = y + 2v, green = y - u / 2 - v, blue = y + 2u, each clamped
    // to 0..255. In the last row a shift instead of the division would turn -1 into -1 and give
    // green 201, not 200.
    const struct {
        uint8_t y;
        int8_t u, v;
        uint32_t xrgb;
    } cases[] = {
        { 100, -3, 10, 0xFF785B5E },       // red 120, green 100 + 1 - 10, blue 94
        { 0, 0, 0, 0xFF000000 },           //
        { 250, 100, 100, 0xFFFF64FF },     // red and blue clamp high
        { 250, -128, -10, 0xFFE6FF00 },    // green clamps high, blue low
        { 10, -128, 127, 0xFFFF0000 },     // blue clamps low, green 10 + 64 - 127 low
        { 200, -1, 0, 0xFFC8C8C6 },        // -1 / 2 truncates to 0
    };

    for (const auto& c : cases) {
        EXPECT_EQ(yuvToXRGB8888(c.y, c.u, c.v), c.xrgb) << (int) c.y << " " << (int) c.u << " " << (int) c.v;
    }
}

TEST(MovieDecoder, BlocksPlaceTheirVectorsAndV1RepeatsItsVector) {
    // V4 codebook entry i and V1 entry i: the ramp i, i+1, i+2, i+3 (grey); a partial update then sets V1 entry
    // 33 and V4 entry 0 (bits 30 of word 1, 31 of word 0)
    Be v1Update;
    // A partial codebook is 8 flag words, each followed at once by the 6-byte entries its bits
    // select, highest bit first. Word 1 covers entries 32 to 63, so its bit 30 is entry 33. Six
    // empty words complete the eight.
    v1Update.u32(0).u32(0x40000000).u8(90).u8(91).u8(92).u8(93).u8(0).u8(0).fill(6 * 4);
    Be v4Update;
    v4Update.u32(0x80000000).u8(200).u8(201).u8(202).u8(203).u8(0).u8(0).fill(7 * 4);

    // Key-frame vectors: block 0 V4 (10, 20, 30, 40), block 1 V1 (33), blocks 2-31 V1 (0), the rest V1 (0)
    Be vectors;
    // One flag word serves 32 blocks: a set bit means V4 with four index bytes, a clear bit V1
    // with one. Here that makes 4 + 1 + 30 index bytes for blocks 0 to 31.
    vectors.u32(0x80000000).u8(10).u8(20).u8(30).u8(40).u8(33).fill(30);
    for (uint32_t group = 1; group < 110; ++group) {
        // 3500 blocks need 110 groups: 109 full ones cover 3488 blocks, and the last has 12 left.
        vectors.u32(0).fill((group < 109) ? 32 : 12);
    }

    // In the delta vectors, bit 0 keeps a block, 10 redraws it as V1 and 11 as V4. 0x58000000
    // starts 0 10 11, so block 0 is kept, block 1 takes the byte 33, block 2 the four zero bytes,
    // and the zero bits after that keep the rest.
    const Bytes file = streamFile(
        { { "FILM",
            videoSubStream(
                2,
                { frameRecord(
                      0,
                      STRIP_TYPE_KEY_FRAME,
                      { cvidChunk(CVID_KF_V4_CODEBOOK_12_BIT, rampCodebook(256)),
                        cvidChunk(CVID_KF_V1_CODEBOOK_12_BIT, rampCodebook(256)),
                        cvidChunk(CVID_KF_VECTORS, vectors.bytes) }),
                  frameRecord(
                      FRAME_FLAG_KEEP_CODEBOOKS,
                      STRIP_TYPE_DELTA_FRAME,
                      { cvidChunk(CVID_DF_V1_CODEBOOK_12_BIT, v1Update.bytes),
                        cvidChunk(CVID_DF_V4_CODEBOOK_12_BIT, v4Update.bytes),
                        // Block 1 V1 (33), block 2 V4 (0, 0, 0, 0)
                        cvidChunk(CVID_DF_VECTORS, Be().u32(0x58000000).u8(33).fill(4).fill(109 * 4).bytes) }) }) } });

    Decoder decoder(file);
    ASSERT_TRUE(decoder.bInit);
    ASSERT_TRUE(decodeNextVideoFrame(decoder.state));
    // With u and v at 0 the three colours all equal y.
    const auto grey = [](const uint32_t y) { return 0xFF000000u | (y << 16) | (y << 8) | y; };

    // Block 0: square vectors 10 (top-left), 20, 30, 40 (bottom-right), each y0 y1 / y2 y3 inside its square
    const uint32_t block0[4][4] = {
        { 10, 11, 20, 21 },
        { 12, 13, 22, 23 },
        { 30, 31, 40, 41 },
        { 32, 33, 42, 43 },
    };
    // Block 1: V1 entry 33 in each square, not enlarged
    const uint32_t block1[4][4] = {
        { 33, 34, 33, 34 },
        { 35, 36, 35, 36 },
        { 33, 34, 33, 34 },
        { 35, 36, 35, 36 },
    };
    // Block 1 lies right of block 0, so its pixels start at x = 4.
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(decoder.pixel(x, y), grey(block0[y][x])) << x << "," << y;
            EXPECT_EQ(decoder.pixel(4 + x, y), grey(block1[y][x])) << x << "," << y;
        }
    }
    EXPECT_EQ(decoder.pixel(279, 199), grey(3));    // V1 entry 0, bottom-right pixel of its square

    // The delta frame: block 0 kept, block 1 from the updated V1 entry 33, block 2 from the updated V4 entry 0
    ASSERT_TRUE(decodeNextVideoFrame(decoder.state));
    EXPECT_EQ(decoder.pixel(0, 0), grey(10));
    EXPECT_EQ(decoder.pixel(4, 0), grey(90));
    EXPECT_EQ(decoder.pixel(7, 3), grey(93));
    EXPECT_EQ(decoder.pixel(8, 0), grey(200));
    // Block 2 spans x 8 to 11, and its bottom-right pixel is y3 of the new V4 entry 0. That shows
    // the V4 update did not go to the V1 codebook.
    EXPECT_EQ(decoder.pixel(11, 3), grey(203));
    EXPECT_EQ(decoder.pixel(12, 0), grey(0));    // Block 3 kept: V1 entry 0
}

TEST(MovieDecoder, FrameWithoutKeptCodebooksDrawsFromZeroedVectors) {
    const Bytes file = streamFile(
        { { "FILM",
            videoSubStream(
                2,
                { v1OnlyKeyFrame(0, { cvidChunk(CVID_KF_V1_CODEBOOK_12_BIT, rampCodebook(256)) }, 77),
                  v1OnlyKeyFrame(0, {}, 77) }) } });
    Decoder decoder(file);
    ASSERT_TRUE(decoder.bInit);
    ASSERT_TRUE(decodeNextVideoFrame(decoder.state));
    // Entry 77 starts with y0 = 77 = 0x4D.
    EXPECT_EQ(decoder.pixel(0, 0), 0xFF4D4D4Du);
    // This frame brings no codebook and lacks the keep flag. The same index 77 must now find
    // zeros, not the ramp of the first frame.
    ASSERT_TRUE(decodeNextVideoFrame(decoder.state));

    for (uint32_t i = 0; i < VIDEO_WIDTH * VIDEO_HEIGHT; ++i) {
        ASSERT_EQ(decoder.state.pPixels[i], 0xFF000000u) << i;
    }
}

TEST(MovieDecoder, AllZeroDeltaFrameKeepsThePictureAndReadsOnly110FlagWords) {
    const Bytes key = v1OnlyKeyFrame(0, { cvidChunk(CVID_KF_V1_CODEBOOK_12_BIT, rampCodebook(256)) }, 5);
    // 440 bytes are 110 words or 3520 bits, enough for one keep bit for each of the 3500 blocks.
    // The 436 bytes of the next record give only 3488.
    const Bytes zeroFlags =
        frameRecord(FRAME_FLAG_KEEP_CODEBOOKS, STRIP_TYPE_DELTA_FRAME, { cvidChunk(CVID_DF_VECTORS, Bytes(440)) });
    const Bytes shortFlags =
        frameRecord(FRAME_FLAG_KEEP_CODEBOOKS, STRIP_TYPE_DELTA_FRAME, { cvidChunk(CVID_DF_VECTORS, Bytes(436)) });
    const Bytes file = streamFile({ { "FILM", videoSubStream(3, { key, zeroFlags, shortFlags }) } });

    Decoder decoder(file);
    ASSERT_TRUE(decoder.bInit);
    ASSERT_TRUE(decodeNextVideoFrame(decoder.state));
    // A copy, because the next decode works on the same picture buffer.
    const std::vector<uint32_t> keyPicture(decoder.state.pPixels, decoder.state.pPixels + VIDEO_WIDTH * VIDEO_HEIGHT);
    ASSERT_TRUE(decodeNextVideoFrame(decoder.state));
    EXPECT_EQ(
        std::vector<uint32_t>(decoder.state.pPixels, decoder.state.pPixels + VIDEO_WIDTH * VIDEO_HEIGHT), keyPicture);

    // 109 words are not enough for 3500 blocks: the frame fails and stays where it was
    const uint32_t offset = decoder.state.curMovieDataOffset;
    EXPECT_FALSE(decodeNextVideoFrame(decoder.state));
    EXPECT_EQ(decoder.state.frameNum, 2u);
    EXPECT_EQ(decoder.state.curMovieDataOffset, offset);
}

TEST(MovieDecoder, BadFramesFailWithoutMovingOn) {
    // Needs no codebook, since index 0 may draw from zeroed vectors. The record is 3536 bytes long
    // and stores a frame size of 3532.
    const Bytes good = v1OnlyKeyFrame(0, {}, 0);
    Bytes small = Be().u32(27).fill(27).bytes;    // A record of 31 bytes: no room for the strip header
    Bytes huge = good;
    // Adding the 4 bytes of the size field gives 3 in 32 bits, which would look like a tiny record
    // that fits.
    DiscBytes::putBE32(huge, 0, 0xFFFFFFFF);    // Record size wraps in 32 bits
    Bytes pastData = good;
    // Four more than the right value, so the record would end 4 bytes past the sub-stream.
    DiscBytes::putBE32(pastData, 0, (uint32_t) good.size());
    Bytes badWidth = good;
    // The low byte of the width: 0x0118 becomes 0x0117, or 279.
    badWidth[9] = 0x17;
    Bytes twoStrips = good;
    twoStrips[13] = 2;
    Bytes badStripType = good;
    badStripType[20] = 0x12;
    Bytes badStripTop = good;
    badStripTop[25] = 1;
    // A size of 2 is less than the chunk's own 4-byte header, though the strip around it is well
    // formed.
    Bytes tinyCvidChunk = frameRecord(0, STRIP_TYPE_KEY_FRAME, { Be().u16(0x3200).u16(2).fill(8).bytes });
    // Claims 400 bytes in a strip that has 12 bytes of chunks.
    Bytes cvidChunkPastStrip = frameRecord(0, STRIP_TYPE_KEY_FRAME, { Be().u16(0x3200).u16(400).fill(8).bytes });
    // 1542 bytes are 257 entries of 6 bytes, one more than a codebook holds.
    Bytes bigCodebook = frameRecord(0, STRIP_TYPE_KEY_FRAME, { cvidChunk(CVID_KF_V4_CODEBOOK_12_BIT, Bytes(1542)) });
    Bytes shortPartialCodebook =
        frameRecord(0, STRIP_TYPE_KEY_FRAME, { cvidChunk(CVID_DF_V4_CODEBOOK_12_BIT, Be().u32(0).u32(0).bytes) });

    const struct {
        const char* name;
        Bytes record;
    } cases[] = {
        { "record smaller than 32 bytes", small },
        { "frame size 0xFFFFFFFF", huge },
        { "record past the data", pastData },
        { "width not 280", badWidth },
        { "two strips", twoStrips },
        { "strip type 0x1200", badStripType },
        { "strip top 1", badStripTop },
        { "CVID chunk of 2 bytes", tinyCvidChunk },
        { "CVID chunk past its strip", cvidChunkPastStrip },
        { "full codebook of 1542 bytes", bigCodebook },
        { "partial codebook with 2 of 8 flag words", shortPartialCodebook },
    };

    // The good record goes first, so the failure happens at a known place: frameNum must stay at 1
    // and the offset at the start of the bad record.
    for (const auto& c : cases) {
        const Bytes file = streamFile({ { "FILM", videoSubStream(2, { good, c.record }) } });
        Decoder decoder(file);
        ASSERT_TRUE(decoder.bInit) << c.name;
        ASSERT_TRUE(decodeNextVideoFrame(decoder.state)) << c.name;
        const uint32_t offset = decoder.state.curMovieDataOffset;
        EXPECT_FALSE(decodeNextVideoFrame(decoder.state)) << c.name;
        EXPECT_EQ(decoder.state.frameNum, 1u) << c.name;
        EXPECT_EQ(decoder.state.curMovieDataOffset, offset) << c.name;
    }
}

TEST(MovieDecoder, DecodingStopsAtTheFrameCount) {
    const Bytes frame = v1OnlyKeyFrame(0, {}, 0);
    // Three usable records but a count of 2: the header decides, not the data that is left.
    const Bytes file = streamFile({ { "FILM", videoSubStream(2, { frame, frame, frame }) } });
    Decoder decoder(file);
    ASSERT_TRUE(decoder.bInit);
    EXPECT_TRUE(decodeNextVideoFrame(decoder.state));
    EXPECT_TRUE(decodeNextVideoFrame(decoder.state));
    EXPECT_FALSE(decodeNextVideoFrame(decoder.state));
    EXPECT_EQ(decoder.state.frameNum, 2u);
}

TEST(MovieDecoder, VideoHeaderIsChecked) {
    Bytes upperId = videoSubStream(1, {});
    // Four bytes after the 20-byte header, because a header with nothing behind it is refused, as
    // the last case shows.
    upperId.insert(upperId.end(), 4, 0);
    std::copy_n("CVID", 4, upperId.begin());
    Bytes wrongId = upperId;
    std::copy_n("cvix", 4, wrongId.begin());
    Bytes wrongHeight = upperId;
    // Offset 4 holds the height and offset 8 the width.
    DiscBytes::putBE32(wrongHeight, 4, 240);
    Bytes wrongWidth = upperId;
    DiscBytes::putBE32(wrongWidth, 8, 320);
    Bytes headerOnly = upperId;
    headerOnly.resize(20);

    const struct {
        const char* name;
        Bytes film;
        bool bGood;
    } cases[] = {
        { "CVID", upperId, true },
        { "id cvix", wrongId, false },
        { "height 240", wrongHeight, false },
        { "width 320", wrongWidth, false },
        { "20 bytes: the header alone", headerOnly, false },
    };

    for (const auto& c : cases) {
        // The file is a temporary that ends with this statement, so the checks below look only at
        // the result of initialisation and decode nothing.
        Decoder decoder(streamFile({ { "FILM", c.film } }));
        EXPECT_EQ(decoder.bInit, c.bGood) << c.name;
        EXPECT_EQ(decoder.state.pPixels != nullptr, c.bGood) << c.name;
    }
}

TEST(MovieDecoder, SoundTrackHeaderIsChecked) {
    const Bytes samples = { 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC };
    // numSamples counts one sample for all channels together: 6 bytes of 16-bit mono give 3, and 5
    // bytes of 16-bit stereo give 5 / 4 = 1. In the wrapping case, 40 + 0xFFFFFFF0 is 24 in 32
    // bits, which would seem to fit in the 46 bytes present.
    const struct {
        const char* name;
        Bytes snds;
        bool bGood;
        uint32_t numSamples;
    } cases[] = {
        { "16-bit mono", audioSubStream(16, 22050, 1, 6, samples), true, 3 },
        { "8-bit stereo", audioSubStream(8, 11025, 2, 6, samples), true, 3 },
        { "16-bit stereo, an odd byte left over", audioSubStream(16, 22050, 2, 5, samples), true, 1 },
        { "data size past the sub-stream", audioSubStream(16, 22050, 1, 7, samples), false, 0 },
        { "data size wrapping 32 bits", audioSubStream(16, 22050, 1, 0xFFFFFFF0, samples), false, 0 },
        { "3 channels", audioSubStream(16, 22050, 3, 6, samples), false, 0 },
        { "24 bits", audioSubStream(24, 22050, 1, 6, samples), false, 0 },
        { "rate 0", audioSubStream(16, 0, 1, 6, samples), false, 0 },
        { "the 40-byte header alone", audioSubStream(16, 22050, 1, 0, {}), false, 0 },
    };

    for (const auto& c : cases) {
        AudioData sound;
        EXPECT_EQ(audioOf(streamFile({ { "SNDS", c.snds } }), sound), c.bGood) << c.name;
        // A refused track must leave the count at 0 and the buffer null.
        EXPECT_EQ(sound.numSamples, c.numSamples) << c.name;
        EXPECT_EQ(sound.pBuffer != nullptr, c.bGood) << c.name;
        if (c.bGood) {
            // Offset 20 is the rate field written by audioSubStream.
            EXPECT_EQ(sound.sampleRate, DiscBytes::getBE32(c.snds, 20)) << c.name;
            EXPECT_EQ(std::memcmp(sound.pBuffer, samples.data(), sound.bufferSize), 0) << c.name;
        }
    }
}
