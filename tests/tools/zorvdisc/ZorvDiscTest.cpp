// SPDX-License-Identifier: GPL-2.0-or-later
// The disc tool through its real binary, on the conformance fixtures and small hand-built discs
#include "discwriter/PngReader.h"

#include "support/DiscBytes.h"
#include "support/RunCommand.h"
#include "support/Sha256.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {
    using RunResult = TestSupport::CommandResult;

    // Each argument is shell-quoted on its own, so an empty name, a space or a backslash reaches
    // the tool as one unchanged argument. The tests below judge a run only by the returned status
    // and the captured text.
    RunResult runTool(const std::vector<std::string>& args) {
        std::string cmd = TestSupport::shellQuote(std::string(ZORV_BINARY_DIR) + "/zorvdisc");
        for (const std::string& a : args) {
            cmd += ' ';
            cmd += TestSupport::shellQuote(a);
        }
        return TestSupport::runCapturingOutput(cmd);
    }

    // A missing or malformed file makes the parser throw instead of returning an empty document,
    // so a test cannot pass by looping over no entries.
    nlohmann::json loadJson(const std::filesystem::path& path) {
        std::ifstream in(path);
        return nlohmann::json::parse(in);
    }

    // PNG pixels back to 1-5-5-5 (the tool keeps every bit: alpha is bit 15)
    std::vector<uint16_t> pngAs1555(const std::string& path, uint32_t& width, uint32_t& height) {
        const auto image = PngReader::readRgba(path);
        width = image.width;
        height = image.height;
        std::vector<uint16_t> out;
        for (uint32_t argb : image.pixels) {
            // The channels sit 8 bits apart with blue lowest, so shifting by 19, 11 and 3 drops
            // the low three bits of each and leaves the top five: 0xFF becomes 0x1F.
            const uint16_t r = (argb >> 19) & 0x1F, g = (argb >> 11) & 0x1F, b = (argb >> 3) & 0x1F;
            // A nonzero alpha of whatever strength sets bit 15, so opaque red 0xFFFF0000 comes
            // back as 0xFC00 and a fully transparent black pixel as 0.
            out.push_back((uint16_t) (((argb >> 24) ? 0x8000 : 0) | (r << 10) | (g << 5) | b));
        }
        return out;
    }

    // A data directory whose REZFILE holds the given resources, numbered from 'firstNum'
    void writeRezDir(
        const std::filesystem::path& dir,
        uint32_t firstNum,
        const std::vector<std::vector<uint8_t>>& resources) {
        std::filesystem::create_directories(dir);
        // The file is a 24-byte head, one 12-byte entry per resource, then the resource bytes back
        // to back. The words are written in ascending order because the vector has to end exactly
        // where the first resource begins once the data is appended.
        std::vector<uint8_t> file = { 'B', 'R', 'G', 'R', 0, 0, 0, 1 };
        // Counts the bytes from offset 12 to the end of the entry table: two resources give 36,
        // and 12 + 36 = 48 is where the data starts.
        DiscBytes::putBE32(file, 8, 12 + 12 * (uint32_t) resources.size());
        // The four bytes spell CELS in ASCII, which the rez listing is later expected to show both
        // as hex and as characters.
        DiscBytes::putBE32(file, 12, 0x43454C53);
        DiscBytes::putBE32(file, 16, firstNum);
        DiscBytes::putBE32(file, 20, (uint32_t) resources.size());
        uint32_t offset = 24 + 12 * (uint32_t) resources.size();
        for (size_t i = 0; i < resources.size(); ++i) {
            // Entry i holds the offset from the start of the file, the size, and a zero word. With
            // two resources of 100 and 50 bytes the offsets are 48 and 148.
            DiscBytes::putBE32(file, 24 + 12 * i, offset);
            DiscBytes::putBE32(file, 28 + 12 * i, (uint32_t) resources[i].size());
            DiscBytes::putBE32(file, 32 + 12 * i, 0);
            offset += (uint32_t) resources[i].size();
        }
        // This must append in the same order as the loop above, since the offsets already written
        // assume it.
        for (const auto& r : resources) {
            file.insert(file.end(), r.begin(), r.end());
        }
        DiscBytes::writeFile(dir / "REZFILE", file);
    }
}

TEST(ZorvDisc, HelpAndUsageErrors) {
    EXPECT_EQ(runTool({ "--help" }).status, 0);
    for (const char* cmd : { "ls", "extract", "rez", "cel2png" }) {
        SCOPED_TRACE(cmd);
        const RunResult help = runTool({ cmd, "--help" });
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find(std::string("Usage: zorvdisc ") + cmd), std::string::npos);
        // The same subcommand without arguments has to fail, so the success above comes from
        // --help alone.
        EXPECT_NE(runTool({ cmd }).status, 0);
    }
    EXPECT_NE(runTool({}).status, 0);
    EXPECT_NE(runTool({ "frobnicate" }).status, 0);
    // These lines only ask for some failure; the exact status of a bad option value is pinned in
    // the next test.
    EXPECT_NE(runTool({ "cel2png", "a.cel", "b.png", "--bogus" }).status, 0);
    EXPECT_NE(runTool({ "cel2png", "a.cel", "b.png", "--array" }).status, 0);
    EXPECT_NE(runTool({ "cel2png", "a.cel", "b.png", "--resource", "x1" }).status, 0);
    // The message has to name the path that could not be opened, not just report a failure.
    const RunResult missing = runTool({ "ls", "/nonexistent/disc.img" });
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.out.find("/nonexistent/disc.img"), std::string::npos);
}

// A command line that is wrong gives exit status 2 and a pointer to the help, data that cannot be used 1;
// every help text fits 80 columns
TEST(ZorvDisc, ExitStatusesVersionAndHelpWidth) {
    // One command line with the exact status it must return. The whole output is attached to a
    // mismatch, because the status alone would not tell which check in the tool fired.
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        { {}, 2 },
        { { "frobnicate" }, 2 },
        { { "ls" }, 2 },
        { { "pack", "dir", "x.img", "--mode3" }, 2 },
        { { "cel2png", "a.cel", "b.png", "--resource", "x1" }, 2 },
        { { "ls", "/nonexistent/disc.img" }, 1 },
        { { "wav2aiff", "/nonexistent/in.wav", "out.aiff" }, 1 },
    };

    for (const Case& c : cases) {
        const RunResult result = runTool(c.args);
        EXPECT_EQ(result.status, c.status) << result.out;

        // Only usage errors must point to the help; for status 1 the command line was fine and
        // nothing is required of the text.
        if (c.status == 2) {
            EXPECT_NE(result.out.find("Try 'zorvdisc"), std::string::npos) << result.out;
        }
    }

    const RunResult version = runTool({ "--version" });
    EXPECT_EQ(version.status, 0);
    // Searching backwards from position 0 can match only at index 0, so this tests for a prefix,
    // not for the word somewhere in the line.
    EXPECT_EQ(version.out.rfind("zorvdisc ", 0), 0u) << version.out;

    for (const char* cmd :
         { "", "ls", "extract", "rez", "cel2png", "mapc", "pack", "png2cel", "wav2aiff", "movie", "demo" }) {
        // An empty name asks for the tool's own help; passing it along would hand the tool an
        // empty subcommand instead.
        const RunResult help = runTool(
            *cmd ? std::vector<std::string>{ cmd, "--help" } : std::vector<std::string>{ "--help" });
        EXPECT_EQ(help.status, 0) << cmd;
        std::istringstream lines(help.out);
        std::string line;

        // getline drops the newline, so the limit of 80 applies to the text of the line alone,
        // counted in bytes.
        while (std::getline(lines, line)) {
            EXPECT_LE(line.size(), 80u) << cmd << ": " << line;
        }
    }
}

TEST(ZorvDisc, LsAndExtractConformanceImages) {
    ZORV_REQUIRE_FIXTURES("opera");
    const auto dir = TestSupport::fixturesDir() / "opera";
    const nlohmann::json listing = loadJson(dir / "listing.json");

    // The expected text is built once and compared whole with the output for each accepted image,
    // so the order of entries in listing.json is the order ls must print.
    std::string expectedLs;
    for (const nlohmann::json& e : listing["entries"]) {
        // Entry 0 has no line in the ls output, but the extraction loop further down still checks
        // it.
        if (e["index"] == 0) {
            continue;
        }
        // snprintf cuts off what does not fit. The prefix takes 17 characters and the newline and
        // terminator two more, so a fixture path may have at most 181 bytes.
        char line[200];
        if (e["type"] == "dir") {
            std::snprintf(line, sizeof(line), "dir  %10s  %s\n", "-", e["path"].get<std::string>().c_str());
        } else {
            std::snprintf(
                line, sizeof(line), "file %10u  %s\n", e["size"].get<uint32_t>(), e["path"].get<std::string>().c_str());
        }
        expectedLs += line;
    }

    for (const auto& [imageName, image] : listing["images"].items()) {
        SCOPED_TRACE(imageName);
        const std::string imagePath = (dir / imageName).string();
        const RunResult ls = runTool({ "ls", imagePath });
        TestSupport::TempDir out;

        // A rejected image must fail in both commands, and extract must not leave even an empty
        // target directory behind.
        if (image["open"] == "reject") {
            EXPECT_NE(ls.status, 0);
            EXPECT_NE(runTool({ "extract", imagePath, (out / "x").string() }).status, 0);
            EXPECT_FALSE(std::filesystem::exists(out / "x"));
            continue;
        }

        EXPECT_EQ(ls.status, 0);
        EXPECT_EQ(ls.out, expectedLs);

        // The files are read back below, so a failed extraction ends the test here instead of
        // adding an error for each entry.
        ASSERT_EQ(runTool({ "extract", imagePath, (out / "x").string() }).status, 0);
        for (const nlohmann::json& e : listing["entries"]) {
            const auto path = out / "x" / e["path"].get<std::string>();
            if (e["type"] == "dir") {
                EXPECT_TRUE(std::filesystem::is_directory(path)) << path;
            } else {
                const auto bytes = TestSupport::readFileBytes(path);
                EXPECT_EQ(TestSupport::sha256Hex(bytes.data(), bytes.size()), e["sha256"].get<std::string>()) << path;
            }
        }
    }
}

TEST(ZorvDisc, ExtractRefusesNamesThatEscape) {
    for (const std::string name : { "..", ".", "a/b", "a\\b", "/etc", "" }) {
        SCOPED_TRACE(name);
        TestSupport::TempDir tmp;
        DiscBytes::OperaVolume vol(8);
        // The bad name comes after a good one, so a missing output directory shows that nothing
        // was left behind for ok.txt either.
        vol.putDirBlock(1, 0xFFFFFFFF, { { 2, "ok.txt", 1, 1, 5 }, { 7, name, 2048, 1, 2 } });
        vol.putDirBlock(2, 0xFFFFFFFF, { { 2, "inner", 1, 1, 5 } });
        const std::string image = DiscBytes::writeFile(tmp / "v.img", vol.mode1());
        const RunResult result = runTool({ "extract", image, (tmp / "out").string() });
        EXPECT_NE(result.status, 0);
        EXPECT_NE(result.out.find("escape"), std::string::npos) << result.out;
        EXPECT_FALSE(std::filesystem::exists(tmp / "out"));
    }
}

TEST(ZorvDisc, Cel2PngConformanceCelFiles) {
    ZORV_REQUIRE_FIXTURES("cel");
    const auto dir = TestSupport::fixturesDir() / "cel";
    const nlohmann::json manifest = loadJson(dir / "manifest.json");
    TestSupport::TempDir tmp;

    for (const nlohmann::json& c : manifest["cel_files"]) {
        SCOPED_TRACE(c["file"].get<std::string>());
        const std::string png = (tmp / "out.png").string();
        // The output path is shared by all cases. Without this removal a PNG from an earlier case
        // would make the check for a rejected file fail, or stand in for one that was not written.
        std::filesystem::remove(png);
        const RunResult result = runTool({ "cel2png", (dir / c["file"].get<std::string>()).string(), png });

        if (c["result"] != "ok") {
            EXPECT_NE(result.status, 0);
            EXPECT_FALSE(std::filesystem::exists(png));
            continue;
        }

        ASSERT_EQ(result.status, 0) << result.out;
        // The tool's entire output must be this one line. A packed 8 bpp cel of 32 by 16, for
        // example, gives "32 x 16, 8 bpp, packed, coded"; only 16 bpp and above counts as uncoded.
        std::ostringstream info;
        info << c["width"].get<int>() << " x " << c["height"].get<int>() << ", " << c["bpp"].get<int>() << " bpp, "
             << (c["packed"].get<bool>() ? "packed" : "unpacked") << ", "
             << (c["bpp"].get<int>() < 16 ? "coded" : "uncoded");
        EXPECT_EQ(result.out, info.str() + "\n");
        uint32_t w, h;
        EXPECT_EQ(pngAs1555(png, w, h), DiscBytes::readBE16File(dir / c["expected"].get<std::string>()));
        // w and h are filled by the call above, so they are compared in statements of their own;
        // within one expression the order of evaluation would not be fixed.
        EXPECT_EQ(w, c["width"].get<uint32_t>());
        EXPECT_EQ(h, c["height"].get<uint32_t>());
    }
}

TEST(ZorvDisc, RezAndCel2PngResources) {
    ZORV_REQUIRE_FIXTURES("cel");
    const auto dir = TestSupport::fixturesDir() / "cel";
    const nlohmann::json manifest = loadJson(dir / "manifest.json");
    TestSupport::TempDir tmp;

    // Resources 10.. are the resource images, then the image array, then 3 bytes that are no image
    std::vector<std::vector<uint8_t>> resources;
    // The position in this vector decides the resource number, 10 plus the index, and the rest of
    // the test relies on that order.
    for (const nlohmann::json& c : manifest["resource_images"]) {
        resources.push_back(TestSupport::readFileBytes(dir / c["file"].get<std::string>()));
    }
    const nlohmann::json& array = manifest["resource_image_arrays"][0];
    resources.push_back(TestSupport::readFileBytes(dir / array["file"].get<std::string>()));
    resources.push_back({ 1, 2, 3 });
    const auto dataDir = tmp / "data";
    writeRezDir(dataDir, 10, resources);

    const RunResult rez = runTool({ "rez", dataDir.string() });
    ASSERT_EQ(rez.status, 0) << rez.out;
    std::istringstream lines(rez.out);
    std::string line;
    // The first line of the listing is read and discarded; the resources start on the second.
    std::getline(lines, line);
    // Repeats the layout sum of writeRezDir, then advances by each listed size, so a wrong size
    // also shows up as a wrong offset on the next line.
    uint32_t expectedOffset = 24 + 12 * (uint32_t) resources.size();
    for (size_t i = 0; i < resources.size(); ++i) {
        ASSERT_TRUE(std::getline(lines, line));
        std::istringstream fields(line);
        uint32_t num, offset, size;
        std::string type, typeChars;
        fields >> num >> type >> typeChars >> offset >> size;
        EXPECT_EQ(num, 10 + i);
        EXPECT_EQ(type, "0x43454c53");
        EXPECT_EQ(typeChars, "'CELS'");
        EXPECT_EQ(offset, expectedOffset);
        EXPECT_EQ(size, resources[i].size());
        expectedOffset += size;
    }

    for (size_t i = 0; i < manifest["resource_images"].size(); ++i) {
        const nlohmann::json& c = manifest["resource_images"][i];
        SCOPED_TRACE(c["file"].get<std::string>());
        const uint32_t flags = c["load_flags"].get<uint32_t>();
        std::vector<std::string> args = {
            "cel2png", dataDir.string(), (tmp / "r.png").string(), "--resource", std::to_string(10 + i)
        };
        // Bit 0 of the flags maps to --masked and bit 1 to --offsets, so a value of 3 passes both
        // and 0 passes neither.
        if (flags & 1)
            args.push_back("--masked");
        if (flags & 2)
            args.push_back("--offsets");
        ASSERT_EQ(runTool(args).status, 0);
        uint32_t w, h;
        EXPECT_EQ(
            pngAs1555((tmp / "r.png").string(), w, h), DiscBytes::readBE16File(dir / c["expected"].get<std::string>()));
    }

    // The array, one PNG per image and as a strip
    const std::string arrayNum = std::to_string(10 + manifest["resource_images"].size());
    const RunResult split = runTool({ "cel2png",
                                      dataDir.string(),
                                      (tmp / "a.png").string(),
                                      "--resource",
                                      arrayNum,
                                      "--offsets",
                                      "--array",
                                      "--split" });
    ASSERT_EQ(split.status, 0) << split.out;
    EXPECT_NE(split.out.find("3 images"), std::string::npos);
    uint32_t stripWidth = 0;
    for (const nlohmann::json& e : array["images"]) {
        uint32_t w, h;
        // Splitting writes one file per image, with the index put before the extension: a.png
        // becomes a_0.png, a_1.png and so on.
        const auto png = (tmp / ("a_" + std::to_string(e["index"].get<int>()) + ".png")).string();
        EXPECT_EQ(pngAs1555(png, w, h), DiscBytes::readBE16File(dir / e["expected"].get<std::string>()));
        stripWidth += w;
    }
    ASSERT_EQ(
        runTool(
            { "cel2png", dataDir.string(), (tmp / "s.png").string(), "--resource", arrayNum, "--offsets", "--array" })
            .status,
        0);
    uint32_t w, h;
    pngAs1555((tmp / "s.png").string(), w, h);
    // The strip must be exactly as wide as the separate images together, so there is no gap
    // between them.
    EXPECT_EQ(w, stripWidth);
    // This height, like the count of 3 above, belongs to the fixture array and has to change with
    // it.
    EXPECT_EQ(h, 17u);

    // One past the array is the three-byte resource, which exists but cannot be decoded, whereas
    // 999 below is a number the directory does not hold.
    const std::string badNum = std::to_string(11 + manifest["resource_images"].size());
    EXPECT_NE(runTool({ "cel2png", dataDir.string(), (tmp / "b.png").string(), "--resource", badNum }).status, 0);
    EXPECT_NE(runTool({ "cel2png", dataDir.string(), (tmp / "b.png").string(), "--resource", "999" }).status, 0);
    EXPECT_NE(runTool({ "rez", (tmp / "nothing").string() }).status, 0);
}
