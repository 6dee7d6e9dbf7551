// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>

// How many processors this process can really use: not the machine's total, but those its CPU affinity
// allows (taskset, a container's cpuset), and fewer when its control group's CPU quota is smaller.
namespace Processors {
    // The processors of the calling thread's CPU affinity, limited by the control group's CPU quota
    // (rounded up to whole processors); at least 1
    uint32_t getUsableCount() noexcept;

    // The CPU quota of the control group that 'procSelfCgroup' (the text of /proc/self/cgroup) names,
    // with the control group file system mounted at 'cgroupRoot', in whole processors rounded up; 0 when
    // no quota is set. The group and every group above it count (the smallest quota wins): cgroup v2's
    // "cpu.max" ("max PERIOD" or "QUOTA PERIOD"), cgroup v1's "cpu.cfs_quota_us" over
    // "cpu.cfs_period_us" in the "cpu" controller's hierarchy. Unreadable or malformed files are no quota.
    uint32_t getCgroupCpuLimit(const std::string& procSelfCgroup, const std::string& cgroupRoot) noexcept;
}
