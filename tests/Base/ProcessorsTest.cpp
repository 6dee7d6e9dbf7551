// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/Processors.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

using TestSupport::TempDir;

namespace {
    // A control group file system: file path below the root, then its text
    using CgroupFiles = std::map<std::string, std::string>;

    // Lays the given files out in a temporary folder and asks for the limit with that folder as
    // the root of the hierarchy, so the result does not hang on the groups of the machine that
    // runs the test.
    uint32_t limitOf(const std::string& procSelfCgroup, const CgroupFiles& files) {
        TempDir root;

        for (const auto& [path, text] : files) {
            // The files lie several folders deep and may share a parent; create_directories
            // accepts folders that are already there.
            std::filesystem::create_directories((root.path() / path).parent_path());
            TestSupport::writeFileText(root.path() / path, text);
        }

        return Processors::getCgroupCpuLimit(procSelfCgroup, root.path().string());
    }
}

// The control group's CPU quota in whole processors, rounded up: the group's own or a tighter one above it
TEST(Processors, CgroupQuotaLimitsTheCount) {
    struct Case {
        const char* name;
        std::string procSelfCgroup;
        CgroupFiles files;
        // 0 stands for no limit. Quota divided by period is rounded up: 150000 / 100000 = 1.5
        // gives 2, and 5000 / 100000 gives 1, so a small quota is not mistaken for none.
        uint32_t expected;
    };

    const std::string v2Game = "0::/user.slice/game.scope\n";
    // The tightest group on the way to the root wins: 4 processors in game.scope and 3 in
    // user.slice give 3. If the group's own folder does not exist, the root's cpu.max still
    // counts.
    const Case cases[] = {
        { "v2 no quota", v2Game, { { "user.slice/game.scope/cpu.max", "max 100000\n" } }, 0 },
        { "v2 two processors", v2Game, { { "user.slice/game.scope/cpu.max", "200000 100000\n" } }, 2 },
        { "v2 one and a half", v2Game, { { "user.slice/game.scope/cpu.max", "150000 100000\n" } }, 2 },
        { "v2 a fraction", v2Game, { { "user.slice/game.scope/cpu.max", "5000 100000\n" } }, 1 },
        { "v2 tighter above",
          v2Game,
          { { "user.slice/game.scope/cpu.max", "400000 100000\n" }, { "user.slice/cpu.max", "300000 100000\n" } },
          3 },
        { "v2 the root of a container", "0::/\n", { { "cpu.max", "100000 100000\n" } }, 1 },
        { "v2 a host path in a container", v2Game, { { "cpu.max", "300000 100000\n" } }, 3 },
        { "v2 no files", v2Game, {}, 0 },
        { "v2 nonsense", v2Game, { { "user.slice/game.scope/cpu.max", "lots\n" } }, 0 },
        { "v2 no period", v2Game, { { "user.slice/game.scope/cpu.max", "200000\n" } }, 0 },
        { "v2 zero period", v2Game, { { "user.slice/game.scope/cpu.max", "200000 0\n" } }, 0 },
        { "v1 quota",
          "4:memory:/x\n1:cpu,cpuacct:/docker/abc\n",
          { { "cpu/docker/abc/cpu.cfs_quota_us", "250000\n" }, { "cpu/docker/abc/cpu.cfs_period_us", "100000\n" } },
          3 },
        { "v1 no quota",
          "1:cpu:/\n",
          { { "cpu/cpu.cfs_quota_us", "-1\n" }, { "cpu/cpu.cfs_period_us", "100000\n" } },
          0 },
        { "v1 the cpuacct controller alone", "2:cpuacct:/\n", { { "cpu/cpu.cfs_quota_us", "100000\n" } }, 0 },
        { "a path out of the hierarchy", "0::/../../elsewhere\n", { { "cpu.max", "100000 100000\n" } }, 0 },
        { "no lines", "", { { "cpu.max", "100000 100000\n" } }, 0 },
    };

    for (const Case& c : cases) {
        // EXPECT and not ASSERT, so the rows after a failed one still run.
        EXPECT_EQ(limitOf(c.procSelfCgroup, c.files), c.expected) << c.name;
    }
}

// A thread allowed one processor counts one; the count is never 0
TEST(Processors, AffinityLimitsTheCount) {
    // The true count depends on the machine, so only the lower bound can be checked.
    EXPECT_GE(Processors::getUsableCount(), 1u);

    // Starts at a count that is never returned, so the check also fails if the callback does not
    // run.
    uint32_t countOnOne = 0;
    // The count has to be taken inside the callback, where the restriction to one processor
    // applies.
    TestSupport::runOnOneProcessor([&countOnOne] { countOnOne = Processors::getUsableCount(); });
    EXPECT_EQ(countOnOne, 1u);
}
