// SPDX-License-Identifier: GPL-2.0-or-later
// zorvdisc mapc through the real binary
#include "support/RunCommand.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>


namespace {
    using MapcResult = TestSupport::CommandResult;

    // The arguments are joined on as they are, without quoting, so callers pass paths that contain
    // no spaces.
    MapcResult runMapc(const std::string& arguments) {
        return TestSupport::runCapturingOutput(std::string(ZORV_BINARY_DIR) + "/zorvdisc mapc " + arguments);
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
    // The source has a single thing line, which fixes the size of this file.
    EXPECT_EQ(std::filesystem::file_size(dir / "out" / "things.bin"), 24u);

    const std::string bad = (dir / "bad.map").string();
    // The unknown texture stands on the third line of the source, which is where the 3 in the
    // expected message comes from. The sector is not closed either, yet the texture is what gets
    // reported.
    TestSupport::writeFileText(bad, "sector floorpic=FLOOR1 ceilingpic=SKY wall=BRICK1\n  0 0\n  0 64 wall=NOSUCH\n");
    const MapcResult failed = runMapc(bad + " " + (dir / "out2").string());
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "zorvdisc mapc: " + bad + ":3: unknown wall texture 'NOSUCH'\n");
    // A rejected source leaves no output directory behind, so a failed run cannot be mistaken for
    // a finished map.
    EXPECT_FALSE(std::filesystem::exists(dir / "out2"));

    // The added letter turns the path into good.mapx, which does not exist. An unreadable source
    // gives status 1 like a faulty one, while wrong usage gives 2.
    const MapcResult unclosed = runMapc(good + "x " + (dir / "out3").string());
    EXPECT_EQ(unclosed.status, 1);
    EXPECT_NE(unclosed.out.find("cannot open the map source"), std::string::npos);

    EXPECT_EQ(runMapc(good).status, 2);    // A usage error
    const MapcResult help = runMapc("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: zorvdisc mapc SOURCE OUT-DIR"), std::string::npos);
}
