// SPDX-License-Identifier: GPL-2.0-or-later
// zorvdisc mapc through the real binary
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

namespace {
    struct MapcResult {
        int status;
        std::string out;    // Standard output and standard error
    };

    MapcResult runMapc(const std::string& arguments) {
        const std::string cmd = std::string(ZORV_BINARY_DIR) + "/zorvdisc mapc " + arguments + " 2>&1";
        MapcResult result = { -1, "" };
        std::FILE* const pPipe = popen(cmd.c_str(), "r");

        if (!pPipe)
            return result;

        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof(buf), pPipe)) > 0;) {
            result.out.append(buf, n);
        }

        const int status = pclose(pPipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        return result;
    }
}

TEST(MapcCommandTest, CompilesASourceOrNamesTheProblem) {
    TestSupport::TempDir dir;
    const std::string good = (dir / "good.map").string();
    TestSupport::writeFileText(
        good,
        "sector floorpic=FLOOR1 ceilingpic=SKY wall=BRICK1\n  0 0\n  0 64\n  64 64\n  64 0\n  0 0\nend\nthing 32 32 0 "
        "1\n");

    const MapcResult ok = runMapc(good + " " + (dir / "out").string());
    EXPECT_EQ(ok.status, 0) << ok.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / "nodes.bin"));
    EXPECT_EQ(std::filesystem::file_size(dir / "out" / "things.bin"), 24u);

    const std::string bad = (dir / "bad.map").string();
    TestSupport::writeFileText(bad, "sector floorpic=FLOOR1 ceilingpic=SKY wall=BRICK1\n  0 0\n  0 64 wall=NOSUCH\n");
    const MapcResult failed = runMapc(bad + " " + (dir / "out2").string());
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "zorvdisc mapc: " + bad + ":3: unknown wall texture 'NOSUCH'\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "out2"));

    const MapcResult unclosed = runMapc(good + "x " + (dir / "out3").string());
    EXPECT_EQ(unclosed.status, 1);
    EXPECT_NE(unclosed.out.find("cannot open the map source"), std::string::npos);

    EXPECT_EQ(runMapc(good).status, 2);    // A usage error
    const MapcResult help = runMapc("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: zorvdisc mapc SOURCE OUT-DIR"), std::string::npos);
}
