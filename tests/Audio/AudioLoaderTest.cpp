// SPDX-License-Identifier: GPL-2.0-or-later
#include "AiffBytes.h"

#include "Audio/AudioLoader.h"
#include "Config/Config.h"
#include "Data/GameDataFS.h"

#include "support/DiscBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>

using namespace AiffBytes;

namespace {
    // Runs the loader on a file held in memory. pError may be left out by a caller that does not
    // need the message.
    bool load(const Bytes& file, AudioData& data, std::string* pError = nullptr) {
        return AudioLoader::
            loadFromBuffer(reinterpret_cast<const std::byte*>(file.data()), (uint32_t) file.size(), data, pError);
    }

    // Meant for 16-bit data: the buffer size is halved to get the count, which covers all channels
    // interleaved. The bytes are taken in the machine's own order, so big-endian file data must
    // already have been swapped by the loader.
    std::vector<int16_t> samples16(const AudioData& data) {
        std::vector<int16_t> out(data.bufferSize / 2);
        std::memcpy(out.data(), data.pBuffer, out.size() * 2);
        return out;
    }

    // The state that a failed load must leave behind: no buffer and all format fields zero, so
    // that nothing of an earlier sound can be mistaken for a result.
    void expectCleared(const AudioData& data) {
        EXPECT_EQ(data.pBuffer, nullptr);
        EXPECT_EQ(data.bufferSize, 0u);
        EXPECT_EQ(data.numSamples, 0u);
        EXPECT_EQ(data.sampleRate, 0u);
        EXPECT_EQ(data.numChannels, 0u);
        EXPECT_EQ(data.bitDepth, 0u);
    }

    // An AIFF-C SDX2 file of the given bytes
    Bytes sdx2(const uint32_t channels, const std::vector<int8_t>& bytes, const uint32_t bits = 16) {
        // SDX2 stores one byte per sample, so the frame count is the byte count divided by the
        // channels: 200 stereo bytes make 100 frames. The bits field gives the size after
        // decoding, which is why it defaults to 16.
        return form(
            "AIFC", comm(channels, (uint32_t) (bytes.size() / channels), bits, rate(22050), "SDX2") + ssnd(s8(bytes)));
    }
}

// Every file of the conformance set, with its expected decode or rejection
TEST(AudioLoader, ConformanceFiles) {
    ZORV_REQUIRE_FIXTURES("audio");
    const std::filesystem::path dir = TestSupport::fixturesDir() / "audio";
    std::ifstream manifestFile(dir / "manifest.json");
    const nlohmann::json manifest = nlohmann::json::parse(manifestFile);
    // An empty manifest would let the loop below run zero times and the test pass without checking
    // anything.
    ASSERT_FALSE(manifest.empty());

    for (const nlohmann::json& entry : manifest) {
        const std::string name = entry["file"].get<std::string>();
        SCOPED_TRACE(name);
        const Bytes file = TestSupport::readFileBytes(dir / name);
        ASSERT_FALSE(file.empty());

        AudioData data;
        std::string error;
        const bool bOk = load(file, data, &error);

        // A rejected entry needs a message and an emptied output. The rest of the loop is skipped,
        // as there is no decoded sound to compare.
        if (entry["result"] == "reject") {
            EXPECT_FALSE(bOk);
            EXPECT_FALSE(error.empty());
            expectCleared(data);
            continue;
        }

        ASSERT_TRUE(bOk) << error;
        EXPECT_EQ(data.numChannels, entry["channels"].get<uint32_t>());
        EXPECT_EQ(data.numSamples, entry["frames"].get<uint32_t>());
        EXPECT_EQ(data.sampleRate, entry["rate"].get<uint32_t>());
        EXPECT_EQ(data.bitDepth, entry["bits"].get<uint32_t>());
        EXPECT_EQ(data.bufferSize, entry["bufferSize"].get<uint32_t>());

        const Bytes expected = TestSupport::readFileBytes(dir / entry["expected"].get<std::string>());
        // Must stop the test on a mismatch: memcmp below reads expected.size() bytes from both
        // buffers and would run past the end of a shorter one.
        ASSERT_EQ(expected.size(), data.bufferSize);
        EXPECT_EQ(std::memcmp(expected.data(), data.pBuffer, expected.size()), 0);
    }
}

// Small files whose decode is known sample by sample
TEST(AudioLoader, DecodesHandMadeFiles) {
    struct Case {
        const char* name;
        Bytes file;
        uint32_t channels;
        uint32_t bits;
        uint32_t rate;
        std::vector<int16_t> samples;    // 8-bit files: the signed bytes
    };

    // 100 interleaved frames: even indices are the left channel, always 3, and odd ones the right,
    // always -2. A decoder that shared one previous value between the channels would add 18 to the
    // right channel's -8 and get 10 in the second frame, not 36.
    std::vector<int8_t> stereoSdx2(200);
    for (size_t i = 0; i < stereoSdx2.size(); ++i) {
        stereoSdx2[i] = (int8_t) ((i % 2) ? -2 : 3);
    }
    std::vector<int16_t> stereoSdx2Decoded;
    for (int16_t n = 0; n < 100; ++n) {
        stereoSdx2Decoded.push_back((int16_t) (18 * (n + 1)));    // 3 is odd: each frame adds 18
        stereoSdx2Decoded.push_back(-8);                          // -2 is even: always -8
    }

    // An SDX2 byte n decodes to 2 x n x |n|, added to the previous sample when n is odd. In the
    // worked example 127 gives 32258, so from -32768 the samples go to -510, then 31748, then
    // 64006, which wraps in 16 bits to -1530. In the case without final pads, the sound data chunk
    // has 9 bytes and the form 47, so both sizes are odd.
    const Case cases[] = {
        { "8-bit mono",
          form("AIFF", comm(1, 3, 8, rate(11025)) + ssnd(s8({ -128, 0, 127 }))),
          1,
          8,
          11025,
          { -128, 0, 127 } },
        { "16-bit stereo, big-endian in the file",
          aiff16(44100, 2, { 1, -2, 0x1234, -32768 }),
          2,
          16,
          44100,
          { 1, -2, 0x1234, -32768 } },
        { "AIFF-C uncompressed",
          form("AIFC", comm(1, 2, 16, rate(8000), "NONE") + ssnd(be16({ 300, -300 }))),
          1,
          16,
          8000,
          { 300, -300 } },
        // 3, 3, -2 give 18, 36, -8; -128 is even: -32768 whatever came before; three times 127 wraps the sum
        { "SDX2 worked example",
          sdx2(1, { 3, 3, -2, -128, 127, 127, 127 }),
          1,
          16,
          22050,
          { 18, 36, -8, -32768, -510, 31748, -1530 } },
        { "SDX2 stereo keeps a previous value per channel", sdx2(2, stereoSdx2), 2, 16, 22050, stereoSdx2Decoded },
        { "odd chunk, its pad byte, then more chunks",
          form("AIFF", chunk("COMT", { 1, 2, 3 }) + comm(1, 1, 16, rate(22050)) + ssnd(be16({ 7 }))),
          1,
          16,
          22050,
          { 7 } },
        { "sound data before the common chunk",
          form("AIFF", ssnd(be16({ 9, 8 })) + comm(1, 2, 16, rate(22050))),
          1,
          16,
          22050,
          { 9, 8 } },
        { "odd chunks without their final pad bytes",
          chunk(
              "FORM",
              Bytes{ 'A', 'I', 'F', 'F' } + comm(1, 1, 8, rate(11025)) + chunk("SSND", Bytes(8, 0) + s8({ 5 }), false),
              false),
          1,
          8,
          11025,
          { 5 } },
        { "other chunks around the form",
          chunk("JUNK", { 0 }) + aiff16(22050, 1, { 4 }) + chunk("NOTE", {}),
          1,
          16,
          22050,
          { 4 } },
        { "sound data longer than the frames",
          form("AIFF", comm(1, 1, 16, rate(22050)) + ssnd(be16({ 6, 99, 99 }))),
          1,
          16,
          22050,
          { 6 } },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioData data;
        std::string error;
        ASSERT_TRUE(load(c.file, data, &error)) << error;
        EXPECT_EQ(data.numChannels, c.channels);
        EXPECT_EQ(data.bitDepth, c.bits);
        EXPECT_EQ(data.sampleRate, c.rate);
        // numSamples counts frames, not single values: the four values of the 16-bit stereo case
        // are 2 frames.
        EXPECT_EQ(data.numSamples, c.samples.size() / c.channels);
        // The buffer holds decoded bytes: 3 values of 8 bits take 3 bytes, and 4 values of 16 bits
        // take 8. For SDX2 this is twice the size of the data in the file.
        EXPECT_EQ(data.bufferSize, c.samples.size() * c.bits / 8);

        if (c.bits == 16) {
            EXPECT_EQ(samples16(data), c.samples);
        } else {
            std::vector<int16_t> bytes;
            for (uint32_t i = 0; i < data.bufferSize; ++i) {
                // The cast to a signed byte comes first, so that 0x80 widens to -128 and not to
                // 128.
                bytes.push_back((int8_t) data.pBuffer[i]);
            }
            EXPECT_EQ(bytes, c.samples);
        }
    }
}

// One fault each: rejected with a reason, and the output left empty even when it held a sound before
TEST(AudioLoader, RejectsFaultyFiles) {
    struct Case {
        const char* name;
        Bytes file;
        const char* reason;    // Part of the message
    };

    const Bytes good = aiff16(22050, 1, { 1, 2 });
    // Without its last byte the file has 57 bytes. The form chunk still states a size of 50, but
    // only 49 bytes follow its 8-byte header.
    Bytes truncated = good;
    truncated.resize(truncated.size() - 1);

    // Where the fault is a number, it sits right at a limit or well past it. A common chunk of 17
    // bytes is one short of the 18 that its fields take. Exponent 16382 is 2 to the power -1, so
    // half a frame a second, and 16383 + 40 is 2 to the power 40 Hz. The SDX2 case has 2 x
    // 0x80000000 bytes, which is 0 in 32 bits, so a size worked out in 32 bits would seem to fit.
    const Case cases[] = {
        { "empty", {}, "empty" },
        { "cut inside a chunk header", Bytes{ 'F', 'O', 'R', 'M', 0 }, "chunk header" },
        { "last chunk claims more than the file holds", truncated, "claims" },
        { "no form chunk", chunk("JUNK", { 1, 2 }), "FORM" },
        { "form of another type", form("WAVE", comm(1, 1, 16, rate(22050)) + ssnd(be16({ 1 }))), "FORM" },
        { "form without chunks", form("AIFF", {}), "holds no chunks" },
        { "no common chunk", form("AIFF", ssnd(be16({ 1 }))), "COMM" },
        { "no sound data chunk", form("AIFF", comm(1, 1, 16, rate(22050))), "SSND" },
        { "common chunk too short", form("AIFF", chunk("COMM", Bytes(17, 0)) + ssnd(be16({ 1 }))), "common chunk" },
        { "AIFF-C common chunk without compression",
          form("AIFC", comm(1, 1, 16, rate(22050)) + ssnd(be16({ 1 }))),
          "common chunk" },
        { "24 bits", form("AIFF", comm(1, 1, 24, rate(22050)) + ssnd({ 0, 0, 1 })), "24 bits" },
        { "3 channels", form("AIFF", comm(3, 1, 16, rate(22050)) + ssnd(be16({ 1, 2, 3 }))), "3 channels" },
        { "zero frames", form("AIFF", comm(1, 0, 16, rate(22050)) + ssnd({})), "no sample frames" },
        { "zero rate", form("AIFF", comm(1, 1, 16, rate(0)) + ssnd(be16({ 1 }))), "sample rate" },
        { "rate below one frame a second",
          form("AIFF", comm(1, 1, 16, rawRate(16382, 0x80000000)) + ssnd(be16({ 1 }))),
          "sample rate" },
        { "negative rate",
          form("AIFF", comm(1, 1, 16, rawRate(0x8000 | (16383 + 14), 0xAC440000)) + ssnd(be16({ 1 }))),
          "sample rate" },
        { "infinite rate",
          form("AIFF", comm(1, 1, 16, rawRate(0x7FFF, 0x80000000)) + ssnd(be16({ 1 }))),
          "sample rate" },
        { "absurd rate",
          form("AIFF", comm(1, 1, 16, rawRate(16383 + 40, 0x80000000)) + ssnd(be16({ 1 }))),
          "sample rate" },
        { "rate just past the highest",
          form("AIFF", comm(1, 1, 16, rate(AudioLoader::MAX_SAMPLE_RATE + 1)) + ssnd(be16({ 1 }))),
          "sample rate" },
        { "sound data chunk shorter than its header",
          form("AIFF", comm(1, 1, 8, rate(22050)) + chunk("SSND", { 0, 0, 0 })),
          "8-byte header" },
        { "fewer samples than frames",
          form("AIFF", comm(1, 3, 16, rate(22050)) + ssnd(be16({ 1, 2 }))),
          "frames need" },
        // Two 16-bit channels of 0x80000001 frames are 0x200000004 bytes: 4 in 32 bits
        { "sample bytes past 32 bits",
          form("AIFF", comm(2, 0x80000001, 16, rate(22050)) + ssnd(be16({ 1, 2, 3, 4 }))),
          "frames need" },
        { "SDX2 bytes past 32 bits",
          form("AIFC", comm(2, 0x80000000, 16, rate(22050), "SDX2") + ssnd({ 1, 2 })),
          "frames need" },
        { "SDX2 with 8 bits", sdx2(1, { 3, 3 }, 8), "16 bits" },
        { "SDX2 with fewer bytes than frames",
          form("AIFC", comm(1, 3, 16, rate(22050), "SDX2") + ssnd({ 3, 3 })),
          "frames need" },
        { "other compression", form("AIFC", comm(1, 1, 16, rate(22050), "ima4") + ssnd({ 0, 0 })), "'ima4'" },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioData data;
        // Loading a good sound first gives expectCleared below its meaning: on a fresh AudioData
        // it would pass even if the loader never touched the output.
        ASSERT_TRUE(load(good, data));    // Something to clear
        std::string error;
        EXPECT_FALSE(load(c.file, data, &error));
        // Matching part of the message shows that the file was refused for the intended fault and
        // not for some other one met earlier.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        expectCleared(data);
    }
}

TEST(AudioLoader, ExtendedFloatRates) {
    struct Case {
        Bytes bytes;
        double expected;
    };

    // The value is the top mantissa word divided by 2 to the power 31, times 2 to the power of the
    // exponent less 16383. For 0xAC450000 and exponent 14 that is 44101 / 2 = 22050.5. An exponent
    // of -1023 lies just under the smallest normal double, 2 to the power -1022, and must give 0.
    const Case cases[] = {
        { rate(22050), 22050.0 },
        { rate(11025), 11025.0 },
        { rate(1), 1.0 },
        { rawRate(16383 + 14, 0xAC450000), 22050.5 },    // Fractions survive until the loader truncates
        { rawRate(0x8000 | (16383 + 14), 0xAC440000), -22050.0 },
        { rawRate(0x7FFF, 0x80000000), 0.0 },          // Beyond the double range
        { rawRate(16383 - 1023, 0x80000000), 0.0 },    // Below it
        { rate(0), 0.0 },
    };

    for (const Case& c : cases) {
        uint8_t bytes[10];
        // An extended float takes 10 bytes: 2 for sign and exponent, 8 for the mantissa. The rates
        // here have an exact double form, so the comparison below needs no tolerance.
        std::memcpy(bytes, c.bytes.data(), 10);
        EXPECT_EQ(AudioLoader::readBigEndianExtendedFloat(bytes), c.expected);
    }
}

// Through the game's files: a damaged file is named in the message, a missing one gives none
TEST(AudioLoader, FileErrorsNameTheFile) {
    TestSupport::TempDir dir;
    std::filesystem::create_directories(dir / "Sounds");
    DiscBytes::writeFile(dir / "Sounds" / "Sound03.AIFF", form("AIFF", comm(1, 1, 16, rate(0)) + ssnd(be16({ 1 }))));
    DiscBytes::writeFile(dir / "Sounds" / "Sound04.AIFF", aiff16(22050, 1, { 5, 6 }));
    // The files are written and the folder is set before GameDataFS::init. These are globals, so
    // the end of the test puts them back for the tests that follow.
    Config::gbUseGameDataDirectory = true;
    Config::gGameDataDirectoryPath = dir.path().string();
    GameDataFS::init();

    AudioData data;
    std::string error;
    EXPECT_FALSE(AudioLoader::loadFromFile("Sounds/Sound03.AIFF", data, &error));
    // Searching backwards from position 0 can match only at the very start, so the message has to
    // begin with the file's name.
    EXPECT_EQ(error.rfind("Sounds/Sound03.AIFF: the sample rate 0 Hz", 0), 0u) << error;
    expectCleared(data);

    EXPECT_FALSE(AudioLoader::loadFromFile("Sounds/Sound05.AIFF", data, &error));
    // The string still held the message about Sound03 before this call, so the loader must empty
    // it itself and not just leave it alone for a missing file.
    EXPECT_TRUE(error.empty()) << error;

    // Uses the same AudioData as the failed loads, which must have left it fit for use again.
    EXPECT_TRUE(AudioLoader::loadFromFile("Sounds/Sound04.AIFF", data, &error));
    EXPECT_EQ(samples16(data), (std::vector<int16_t>{ 5, 6 }));

    // A file that is there but cannot be read is named with the reason
    ASSERT_EQ(mkfifo((dir / "Sounds" / "Sound06.AIFF").c_str(), 0600), 0);
    DiscBytes::writeFile(dir / "Sounds" / "Sound07.AIFF", {});
    // Opening a named pipe for reading normally blocks until something opens it for writing, and
    // nothing here does. The loader has to notice the file type first, or this call would hang.
    EXPECT_FALSE(AudioLoader::loadFromFile("Sounds/Sound06.AIFF", data, &error));
    EXPECT_EQ(error, "Sounds/Sound06.AIFF: it is a FIFO (a named pipe), not a regular file");
    EXPECT_FALSE(AudioLoader::loadFromFile("Sounds/Sound07.AIFF", data, &error));
    // Compared whole: an empty file gives its own message, unlike a missing one, which gives none.
    EXPECT_EQ(error, "Sounds/Sound07.AIFF: the file is empty");

    GameDataFS::shutdown();
    Config::gbUseGameDataDirectory = false;
}
