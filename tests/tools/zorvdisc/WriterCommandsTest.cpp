// SPDX-License-Identifier: GPL-2.0-or-later
#include "../discwriter/ExternalTools.h"
#include "discwriter/ByteBuffer.h"
#include "Base/PngWriter.h"
#include "ThreeDO/CelUtils.h"
#include "ThreeDO/MovieDecoder.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <sndfile.h>

using DiscWriter::Bytes;

// The writer commands of the disc tool, run as a user would, their output read back with the other commands
// and the game's readers
namespace {
    std::filesystem::path binary(const char* const pName) {
        return std::filesystem::path(ZORV_BINARY_DIR) / pName;
    }

    // Runs the tool through the shell, so paths in the arguments have to be quoted by the caller.
    // The result is true for exit status 0. Normal and error output share output.txt, which each
    // call overwrites, so the text belongs to the latest command.
    bool zorvdisc(const std::string& arguments, const TestSupport::TempDir& dir, std::string* const pOutput = nullptr) {
        const std::filesystem::path outputFile = dir / "output.txt";
        const bool bOk = std::system((ExternalTools::quote(binary("zorvdisc")) + " " + arguments + " >" +
                                      ExternalTools::quote(outputFile) + " 2>&1")
                                         .c_str()) == 0;

        // The text is read back after a failure too, because the tests of bad input look for the
        // message in it.
        if (pOutput) {
            *pOutput = TestSupport::readFileText(outputFile);
        }

        return bOk;
    }

    // WAV headers store numbers with the low byte first: 0x1234 in 2 bytes becomes 0x34, 0x12.
    void appendLE(Bytes& out, const uint32_t value, const int numBytes) {
        for (int i = 0; i < numBytes; ++i) {
            out.push_back((uint8_t) (value >> (8 * i)));
        }
    }

    // A WAV file of format 1 (PCM), 3 (float) or 0xFFFE (extensible, of PCM samples)
    Bytes wavFile(
        const uint16_t numChannels,
        const uint32_t rate,
        const uint16_t bits,
        const Bytes& data,
        const uint16_t format = 1) {
        // The plain format chunk has 16 bytes. The extensible one adds a 2-byte length and the 22
        // bytes it announces: 16 + 2 + 22 = 40.
        const uint32_t fmtSize = (format == 0xFFFE) ? 40 : 16;
        Bytes wav = { 'R', 'I', 'F', 'F' };
        // The RIFF size counts what follows it: 4 bytes for WAVE, 8 for the head of the format
        // chunk and 8 for that of the data chunk make the 20. With a plain format chunk and 8
        // bytes of samples it is 20 + 16 + 8 = 44.
        appendLE(wav, 20 + fmtSize + (uint32_t) data.size(), 4);
        wav.insert(wav.end(), { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' });
        appendLE(wav, fmtSize, 4);
        appendLE(wav, format, 2);
        appendLE(wav, numChannels, 2);
        appendLE(wav, rate, 4);
        // Bytes per second, then bytes per frame: 16-bit stereo at 22050 Hz gives 88200 and 4.
        appendLE(wav, rate * numChannels * bits / 8, 4);
        appendLE(wav, numChannels * bits / 8, 2);
        appendLE(wav, bits, 2);

        if (format == 0xFFFE) {
            // The 22 is made up of the valid bits (2), the speaker positions (4) and the
            // sub-format (16). These fields have to add up to it, or the data chunk would not be
            // found where the chunk length says.
            appendLE(wav, 22, 2);                            // Size of the extension
            appendLE(wav, bits, 2);                          // Valid bits per sample
            appendLE(wav, (numChannels == 1) ? 4 : 3, 4);    // Speaker positions: centre, or left and right
            // The sub-format: PCM's GUID, 00000001-0000-0010-8000-00aa00389b71
            wav.insert(wav.end(), { 1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71 });
        }

        wav.insert(wav.end(), { 'd', 'a', 't', 'a' });
        appendLE(wav, (uint32_t) data.size(), 4);
        wav.insert(wav.end(), data.begin(), data.end());
        return wav;
    }
}

// GTEST_SKIP returns from the enclosing function, so this has to stand directly in a test body;
// inside a helper it would leave just the helper. The do-while makes it a single statement that
// takes a semicolon.
#define ZORV_REQUIRE_ZORVDISC()                                                                                        \
    do {                                                                                                               \
        if (!std::filesystem::exists(binary("zorvdisc"))) {                                                            \
            GTEST_SKIP() << "the disc tool is not built at " << binary("zorvdisc");                                    \
        }                                                                                                              \
    } while (0)

TEST(ZorvDiscCommands, HelpAndBadArguments) {
    ZORV_REQUIRE_ZORVDISC();
    TestSupport::TempDir dir;
    std::string output;

    // Asking for help counts as success and prints the usage, while leaving out the arguments is
    // an error for each of these commands.
    for (const char* const pCommand : { "pack", "png2cel", "wav2aiff", "movie", "demo" }) {
        EXPECT_TRUE(zorvdisc(std::string(pCommand) + " --help", dir, &output)) << pCommand;
        EXPECT_NE(output.find(std::string("Usage: zorvdisc ") + pCommand), std::string::npos) << output;
        EXPECT_FALSE(zorvdisc(pCommand, dir)) << pCommand << " without arguments";
    }

    // The input is a directory that exists, so the unknown option is what there is to complain
    // about.
    EXPECT_FALSE(zorvdisc("pack " + ExternalTools::quote(dir.path()) + " x.img --mode3", dir, &output));
    EXPECT_NE(output.find("unknown option '--mode3'"), std::string::npos) << output;
    EXPECT_FALSE(zorvdisc("png2cel in.png out.cel --bpp 3", dir));
    EXPECT_FALSE(zorvdisc(
        "pack " + ExternalTools::quote(dir / "missing") + " " + ExternalTools::quote(dir / "x.img"), dir, &output));
    EXPECT_NE(output.find("is not a directory"), std::string::npos) << output;
}

TEST(ZorvDiscCommands, PackThenListAndExtract) {
    ZORV_REQUIRE_ZORVDISC();
    TestSupport::TempDir dir;
    std::filesystem::create_directories(dir / "tree" / "Sounds");
    TestSupport::writeFileText(dir / "tree" / "REZFILE", "not really a resource file");
    // 5000 bytes take three blocks of 2048, so extraction has to join several sectors and drop the
    // unused end of the last one.
    TestSupport::writeFileText(dir / "tree" / "Sounds" / "Sound01.AIFF", std::string(5000, 'x'));

    for (const char* const pMode : { "--mode1", "--mode2", "--mode2-form1" }) {
        const std::string image = ExternalTools::quote(dir / "disc.img");
        ASSERT_TRUE(zorvdisc("pack " + ExternalTools::quote(dir / "tree") + " " + image + " " + pMode, dir)) << pMode;

        std::string listing;
        ASSERT_TRUE(zorvdisc("ls " + image, dir, &listing)) << pMode;
        EXPECT_NE(listing.find("Sounds/Sound01.AIFF"), std::string::npos) << listing;

        // Files extracted in the previous round would satisfy the comparisons below even if this
        // round wrote nothing.
        std::filesystem::remove_all(dir / "out");
        ASSERT_TRUE(zorvdisc("extract " + image + " " + ExternalTools::quote(dir / "out"), dir)) << pMode;
        EXPECT_EQ(TestSupport::readFileText(dir / "out" / "Sounds" / "Sound01.AIFF"), std::string(5000, 'x')) << pMode;
        EXPECT_EQ(TestSupport::readFileText(dir / "out" / "REZFILE"), "not really a resource file") << pMode;
    }
}

TEST(ZorvDiscCommands, Png2CelOutputDecodes) {
    ZORV_REQUIRE_ZORVDISC();
    TestSupport::TempDir dir;
    const std::vector<uint32_t> pixels = { 0xFFFF0000, 0x00000000, 0xFF0000FF, 0xFF0000FF, 0xFFFF0000, 0xFF00FF00 };
    ASSERT_TRUE(PngWriter::writeRgba((dir / "in.png").c_str(), 3, 2, pixels.data(), 3));
    // The same pixels with 5 bits per colour and the top bit set for opaque ones: red is 0x8000 |
    // 31 << 10 = 0xFC00, green 0x8000 | 31 << 5 = 0x83E0, blue 0x8000 | 31 = 0x801F. The fully
    // transparent pixel becomes 0.
    const std::vector<uint16_t> expected = { 0xFC00, 0x0000, 0x801F, 0x801F, 0xFC00, 0x83E0 };

    // Each encoding has to decode to the same pixels. The picture uses four different values, few
    // enough for a 4-bit palette, and its channels are 0 or 255, so the step to 5 bits loses
    // nothing.
    for (const char* const pOptions : { "", "--bpp 8", "--uncoded", "--uncoded --unpacked", "--bpp 4" }) {
        ASSERT_TRUE(zorvdisc(
            "png2cel " + ExternalTools::quote(dir / "in.png") + " " + ExternalTools::quote(dir / "out.cel") + " " +
                pOptions,
            dir))
            << pOptions;
        const Bytes cel = DiscWriter::readHostFile((dir / "out.cel").string());
        CelImage image;
        ASSERT_TRUE(
            CelUtils::loadCelFileCelImage(reinterpret_cast<const std::byte*>(cel.data()), (uint32_t) cel.size(), image))
            << pOptions;
        EXPECT_EQ(std::vector<uint16_t>(image.pPixels, image.pPixels + 6), expected) << pOptions;
        // The pixels were allocated by the loader, and the image is a new variable in each round,
        // so each one is freed here.
        image.free();
    }
}

TEST(ZorvDiscCommands, Wav2AiffKeepsTheSamples) {
    ZORV_REQUIRE_ZORVDISC();
    TestSupport::TempDir dir;
    const Bytes pcm = { 0x12, 0x00, 0x00, 0x80, 0xFF, 0x7F, 0x24, 0x00 };    // 16-bit stereo: 18, -32768, 32767, 36
    DiscWriter::writeHostFile((dir / "in.wav").string(), wavFile(2, 22050, 16, pcm));

    ASSERT_TRUE(zorvdisc(
        "wav2aiff " + ExternalTools::quote(dir / "in.wav") + " " + ExternalTools::quote(dir / "out.aiff"), dir));
    const Bytes aiff = DiscWriter::readHostFile((dir / "out.aiff").string());
    ASSERT_GE(aiff.size(), 8u);
    // AIFF stores the high byte first, so each pair is swapped: 12 00 becomes 00 12. Counting from
    // the end avoids parsing the chunks and relies on the samples being the last thing in the
    // file.
    EXPECT_EQ(Bytes(aiff.end() - 8, aiff.end()), (Bytes{ 0x00, 0x12, 0x80, 0x00, 0x7F, 0xFF, 0x00, 0x24 }));

    ASSERT_TRUE(zorvdisc(
        "wav2aiff " + ExternalTools::quote(dir / "in.wav") + " " + ExternalTools::quote(dir / "out.aifc") + " --sdx2",
        dir));
    const Bytes aifc = DiscWriter::readHostFile((dir / "out.aifc").string());
    // The form type follows the 4-byte FORM tag and the 4-byte size.
    EXPECT_EQ(std::string(aifc.begin() + 8, aifc.begin() + 12), "AIFC");
    // Left: 18 = 2 * 3 * 3, then 32767 is nearest to 2 * 127 * 127 (+ 18); right: -32768, then 36 is nearest to 2 * 4 * 4
    EXPECT_EQ(Bytes(aifc.end() - 4, aifc.end()), (Bytes{ 3, 0x80, 127, 4 }));

    // The header announces three channels over the same bytes, and the message has to name that
    // count.
    DiscWriter::writeHostFile((dir / "bad.wav").string(), wavFile(3, 22050, 16, pcm));
    std::string output;
    EXPECT_FALSE(zorvdisc(
        "wav2aiff " + ExternalTools::quote(dir / "bad.wav") + " " + ExternalTools::quote(dir / "x.aiff"),
        dir,
        &output));
    EXPECT_NE(output.find("3 channels"), std::string::npos) << output;
}

// Sample formats beyond 8- and 16-bit PCM: float (clipped at full scale), 24-bit extensible, FLAC and Ogg
TEST(ZorvDiscCommands, Wav2AiffReadsOtherSoundFormats) {
    ZORV_REQUIRE_ZORVDISC();
    TestSupport::TempDir dir;

    // Each call writes the same out.aiff, so the bytes are returned at once, before the next
    // conversion replaces them.
    const auto convert = [&](const std::filesystem::path& input) {
        std::string output;
        EXPECT_TRUE(zorvdisc(
            "wav2aiff " + ExternalTools::quote(input) + " " + ExternalTools::quote(dir / "out.aiff"), dir, &output))
            << output;
        return DiscWriter::readHostFile((dir / "out.aiff").string());
    };
    // Takes the samples from the end of the file and joins them high byte first. For an empty file
    // the unsigned start wraps to a huge value and the loop does not run, so the result is empty
    // and the size check made by the caller catches it.
    const auto lastSamples = [](const Bytes& aiff, const size_t count) {
        std::vector<int16_t> samples;

        for (size_t i = aiff.size() - 2 * count; i + 1 < aiff.size(); i += 2) {
            samples.push_back((int16_t) ((aiff[i] << 8) | aiff[i + 1]));
        }

        return samples;
    };

    // Float: 0.25, -1.5 and 2.0 become a quarter of full scale and the two ends of the range
    Bytes floats;
    for (const float value : { 0.25f, -1.5f, 2.0f }) {
        uint32_t bits = 0;
        // Copies the bit pattern of the float; a cast would convert the value and lose the
        // fraction.
        std::memcpy(&bits, &value, 4);
        appendLE(floats, bits, 4);
    }
    DiscWriter::writeHostFile((dir / "float.wav").string(), wavFile(1, 44100, 32, floats, 3));
    const std::vector<int16_t> fromFloat = lastSamples(convert(dir / "float.wav"), 3);
    ASSERT_EQ(fromFloat.size(), 3u);
    // 0.25 * 32768 is 8192, and scaling by 32767 instead gives about 8191.75, so a difference of 1
    // is allowed. The same freedom explains the lower bound for the positive end, while -1.5 has
    // to clip to exactly -32768.
    EXPECT_NEAR(fromFloat[0], 8192, 1);
    EXPECT_EQ(fromFloat[1], -32768);
    EXPECT_GE(fromFloat[2], 32766);

    // 24-bit extensible: the top 16 bits of each sample
    const Bytes pcm24 = { 0x56, 0x34, 0x12, 0x00, 0x00, 0x80 };
    DiscWriter::writeHostFile((dir / "ext.wav").string(), wavFile(1, 48000, 24, pcm24, 0xFFFE));
    // The samples are 0x123456 and 0x800000 with the low byte first; dropping the lowest 8 bits
    // leaves 0x1234 and 0x8000, which is -32768 as a signed value.
    EXPECT_EQ(lastSamples(convert(dir / "ext.wav"), 2), (std::vector<int16_t>{ 0x1234, -32768 }));

    // FLAC keeps the samples exactly; Ogg Vorbis is lossy, so only its length and rate are checked
    std::vector<int16_t> tone(4410);
    for (size_t i = 0; i < tone.size(); ++i) {
        // The peak of 12000 stays well inside the 16-bit range, so clipping plays no part in the
        // comparison.
        tone[i] = (int16_t) (12000.0 * std::sin((double) i * 0.1));
    }

    for (const int format : { SF_FORMAT_FLAC | SF_FORMAT_PCM_16, SF_FORMAT_OGG | SF_FORMAT_VORBIS }) {
        const bool bFlac = ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC);
        SCOPED_TRACE(bFlac ? "FLAC" : "Ogg");
        const std::filesystem::path path = dir / (bFlac ? "tone.flac" : "tone.ogg");
        // libsndfile takes the rate, channels and format from this structure when it opens a file
        // for writing, so they are filled in first and the rest is zero.
        SF_INFO info = {};
        info.samplerate = 22050;
        info.channels = 1;
        info.format = format;
        SNDFILE* const pFile = sf_open(path.c_str(), SFM_WRITE, &info);
        ASSERT_NE(pFile, nullptr) << sf_strerror(nullptr);
        ASSERT_EQ(sf_writef_short(pFile, tone.data(), (sf_count_t) tone.size()), (sf_count_t) tone.size());
        // Closing flushes the encoder and completes the file, so it has to happen before the tool
        // reads it.
        sf_close(pFile);

        std::string output;
        ASSERT_TRUE(zorvdisc(
            "wav2aiff " + ExternalTools::quote(path) + " " + ExternalTools::quote(dir / "out.aiff"), dir, &output))
            << output;
        // 4410 frames at 22050 Hz are 0.2 seconds. The frame count has to survive the lossy format
        // too, although its samples may differ.
        EXPECT_NE(output.find("22050 Hz, 1 channel(s), 4410 frames"), std::string::npos) << output;

        if (bFlac) {
            EXPECT_EQ(lastSamples(DiscWriter::readHostFile((dir / "out.aiff").string()), tone.size()), tone);
        }
    }
}

TEST(ZorvDiscCommands, MovieOutputDecodes) {
    ZORV_REQUIRE_ZORVDISC();
    TestSupport::TempDir dir;
    std::string frameArgs;
    for (uint32_t f = 0; f < 3; ++f) {
        std::vector<uint32_t> pixels(280 * 200);
        for (uint32_t i = 0; i < pixels.size(); ++i) {
            // The gradient moves by 20 columns from one frame to the next, so the frames differ
            // and the ones between key frames have changes to encode.
            pixels[i] = 0xFF000000u | ((i % 280 + f * 20) << 8) | (i / 280);
        }
        const std::filesystem::path path = dir / ("frame" + std::to_string(f) + ".png");
        ASSERT_TRUE(PngWriter::writeRgba(path.c_str(), 280, 200, pixels.data(), 280));
        frameArgs += ExternalTools::quote(path) + " ";
    }
    const Bytes pcm = { 0x00, 0x80, 0xFF, 0x7F, 0x10 };    // Unsigned 8-bit in the WAV file: 0, -128, 127, -1, -112
    DiscWriter::writeHostFile((dir / "sound.wav").string(), wavFile(1, 11025, 8, pcm));
    const std::string out = ExternalTools::quote(dir / "out.cine");

    std::string output;
    // With a key frame every 2 frames, frames 0 and 2 are key frames and frame 1 depends on the
    // one before it, hence 2 of 3 in the report.
    ASSERT_TRUE(zorvdisc(
        "movie " + frameArgs + "--audio " + ExternalTools::quote(dir / "sound.wav") + " " + out + " --key-interval 2",
        dir,
        &output))
        << output;
    EXPECT_NE(output.find("3 frames (2 key frames)"), std::string::npos) << output;
    EXPECT_NE(output.find("PSNR"), std::string::npos) << output;

    const Bytes movie = DiscWriter::readHostFile((dir / "out.cine").string());
    MovieDecoder::VideoDecoderState decoder;
    ASSERT_TRUE(
        MovieDecoder::
            initVideoDecoder(reinterpret_cast<const std::byte*>(movie.data()), (uint32_t) movie.size(), decoder));
    uint32_t numFrames = 0;
    // The decoder returns false once no frame is left, so the count shows that each one decodes,
    // including the one between the key frames.
    while (MovieDecoder::decodeNextVideoFrame(decoder)) {
        ++numFrames;
    }
    MovieDecoder::shutdownVideoDecoder(decoder);
    EXPECT_EQ(numFrames, 3u);
    AudioData sound;
    ASSERT_TRUE(MovieDecoder::
                    decodeMovieAudio(reinterpret_cast<const std::byte*>(movie.data()), (uint32_t) movie.size(), sound));
    EXPECT_EQ(sound.sampleRate, 11025u);
    EXPECT_EQ(sound.bitDepth, 8u);
    const Bytes samples(
        reinterpret_cast<uint8_t*>(sound.pBuffer), reinterpret_cast<uint8_t*>(sound.pBuffer) + sound.bufferSize);
    // 8-bit WAV samples are centred on 128 and the decoded ones on 0, which flips the top bit:
    // 0x00 becomes 0x80, 0x80 becomes 0x00 and 0x10 becomes 0x90.
    EXPECT_EQ(samples, (Bytes{ 0x80, 0x00, 0x7F, 0xFF, 0x90 }));

    std::vector<uint32_t> wide(320 * 200, 0xFF000000);
    ASSERT_TRUE(PngWriter::writeRgba((dir / "wide.png").c_str(), 320, 200, wide.data(), 320));
    // The sound track is valid here, so the width of 320 is the reason to refuse.
    EXPECT_FALSE(zorvdisc(
        "movie " + ExternalTools::quote(dir / "wide.png") + " --audio " + ExternalTools::quote(dir / "sound.wav") +
            " " + out,
        dir,
        &output));
    EXPECT_NE(output.find("is not 280 x 200 pixels"), std::string::npos) << output;
    // The same frames as in the run that succeeded, without the audio option, so the absent sound
    // is what fails.
    EXPECT_FALSE(zorvdisc("movie " + frameArgs + out, dir, &output));
    EXPECT_NE(output.find("needs the sound track"), std::string::npos) << output;
}

// Builds one image and passes it to each reader in turn: the file listing, the resource listing,
// the image export and finally the game itself.
TEST(ZorvDiscCommands, DemoDiscOpensWithTheToolsAndTheGame) {
    ZORV_REQUIRE_ZORVDISC();
    TestSupport::TempDir dir;
    const std::string image = ExternalTools::quote(dir / "ZorvDemo.img");
    ASSERT_TRUE(zorvdisc("demo " + image, dir));

    std::string output;
    EXPECT_TRUE(zorvdisc("ls " + image, dir, &output));
    EXPECT_NE(output.find("REZFILE"), std::string::npos) << output;
    // The resource listing has to mention 134, the number that the next command exports.
    EXPECT_TRUE(zorvdisc("rez " + image, dir, &output));
    EXPECT_NE(output.find("134"), std::string::npos) << output;
    EXPECT_TRUE(zorvdisc(
        "cel2png " + image + " " + ExternalTools::quote(dir / "font.png") + " --resource 134 --masked --array",
        dir,
        &output))
        << output;
    EXPECT_TRUE(
        zorvdisc("cel2png " + image + " " + ExternalTools::quote(dir / "title.png") + " --resource 125", dir, &output))
        << output;

    // The program starts on it headless, with a settings folder of its own
    const std::string environment = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy OSTREL_ZORV_NO_DIALOGS=1 HOME=" +
        ExternalTools::quote(dir.path()) + " XDG_DATA_HOME=" + ExternalTools::quote(dir / "data");
    // The dummy SDL drivers let the program run without a screen or sound device, and both home
    // variables point into the temporary directory, so the user's own settings stay out of the
    // test. The tick limit makes the program end by itself; without it the test would wait for
    // someone to quit.
    EXPECT_TRUE(ExternalTools::run(
        environment + " " + ExternalTools::quote(binary("ostrelzorv")) + " --cdimage " + image +
        " --quit-after-ticks 30"));
}
