// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/Processors.h"

#include <algorithm>
#include <cstdio>
#include <sched.h>
#include <unistd.h>

namespace Processors {
    // A small text file whole (the files of /proc and /sys report no size, so it is read to its end)
    static bool readSmallTextFile(const std::string& path, std::string& text) noexcept {
        text.clear();
        FILE* const pFile = std::fopen(path.c_str(), "r");

        if (!pFile)
            return false;

        try {
            char buffer[256];

            while ((text.size() < 65536) && std::fgets(buffer, sizeof(buffer), pFile)) {
                text += buffer;
            }
        } catch (...) {
            text.clear();
        }

        std::fclose(pFile);
        return !text.empty();
    }

    // A whole number of at most 18 digits, then the end or white space; false otherwise
    static bool parseCount(const char*& pText, int64_t& value) noexcept {
        const char* p = pText;
        value = 0;
        uint32_t numDigits = 0;

        for (; (*p >= '0') && (*p <= '9') && (numDigits < 18); ++p, ++numDigits) {
            value = value * 10 + (*p - '0');
        }

        if ((numDigits == 0) || ((*p >= '0') && (*p <= '9')))
            return false;

        pText = p;
        return true;
    }

    static void skipBlanks(const char*& pText) noexcept {
        while ((*pText == ' ') || (*pText == '\t')) {
            ++pText;
        }
    }

    // Processors a quota of 'quota' in every 'period' allows, rounded up; 0 for none or nonsense
    static uint32_t quotaToProcessors(const int64_t quota, const int64_t period) noexcept {
        if ((quota <= 0) || (period <= 0))
            return 0;

        return (uint32_t) std::min<int64_t>((quota + period - 1) / period, UINT32_MAX);
    }

    // cgroup v2: "max 100000" (no quota) or "QUOTA PERIOD"
    static uint32_t readCpuMax(const std::string& dir) noexcept {
        std::string text;

        if (!readSmallTextFile(dir + "/cpu.max", text))
            return 0;

        const char* p = text.c_str();
        int64_t quota = 0;
        int64_t period = 0;

        if (!parseCount(p, quota))
            return 0;

        skipBlanks(p);
        return parseCount(p, period) ? quotaToProcessors(quota, period) : 0;
    }

    // cgroup v1: a quota of -1 is none
    static uint32_t readCfsQuota(const std::string& dir) noexcept {
        std::string quotaText;
        std::string periodText;

        if (!readSmallTextFile(dir + "/cpu.cfs_quota_us", quotaText) ||
            !readSmallTextFile(dir + "/cpu.cfs_period_us", periodText))
            return 0;

        const char* pQuota = quotaText.c_str();
        const char* pPeriod = periodText.c_str();
        int64_t quota = 0;
        int64_t period = 0;

        if (!parseCount(pQuota, quota) || !parseCount(pPeriod, period))
            return 0;

        return quotaToProcessors(quota, period);
    }

    // The smallest limit of the group 'groupPath' under 'hierarchyDir' and of the groups above it. In a
    // container the path names the group as the host sees it while the container sees its own group at
    // the root: the folders that are not there are skipped on the way up.
    template <class ReadLimitFunc>
    static uint32_t
        getLimitUpFrom(const std::string& hierarchyDir, std::string groupPath, const ReadLimitFunc& readLimit) {
        uint32_t limit = 0;

        while (true) {
            while ((!groupPath.empty()) && (groupPath.back() == '/')) {
                groupPath.pop_back();
            }

            const uint32_t groupLimit = readLimit(hierarchyDir + groupPath);

            if ((groupLimit != 0) && ((limit == 0) || (groupLimit < limit))) {
                limit = groupLimit;
            }

            const size_t slash = groupPath.rfind('/');

            if (groupPath.empty() || (slash == std::string::npos))
                break;

            groupPath.resize(slash);
        }

        return limit;
    }

    // Whether a comma-separated list of cgroup v1 controllers holds 'name'
    static bool listsController(const std::string& controllers, const std::string& name) noexcept {
        size_t begin = 0;

        while (begin <= controllers.size()) {
            size_t end = controllers.find(',', begin);

            if (end == std::string::npos) {
                end = controllers.size();
            }

            if (controllers.compare(begin, end - begin, name) == 0)
                return true;

            begin = end + 1;
        }

        return false;
    }

    uint32_t getCgroupCpuLimit(const std::string& procSelfCgroup, const std::string& cgroupRoot) noexcept {
        try {
            uint32_t limit = 0;
            size_t lineBegin = 0;

            // Lines "HIERARCHY-ID:CONTROLLERS:PATH"; cgroup v2's has ID 0 and no controllers
            while (lineBegin < procSelfCgroup.size()) {
                size_t lineEnd = procSelfCgroup.find('\n', lineBegin);

                if (lineEnd == std::string::npos) {
                    lineEnd = procSelfCgroup.size();
                }

                const std::string line = procSelfCgroup.substr(lineBegin, lineEnd - lineBegin);
                lineBegin = lineEnd + 1;
                const size_t colon1 = line.find(':');
                const size_t colon2 = (colon1 == std::string::npos) ? colon1 : line.find(':', colon1 + 1);

                if ((colon2 == std::string::npos) || (line.size() <= colon2 + 1) || (line[colon2 + 1] != '/'))
                    continue;

                const std::string id = line.substr(0, colon1);
                const std::string controllers = line.substr(colon1 + 1, colon2 - colon1 - 1);
                const std::string groupPath = line.substr(colon2 + 1);

                // A path that climbs out of the hierarchy is no group of it
                if (groupPath.find("/..") != std::string::npos)
                    continue;

                uint32_t lineLimit = 0;

                if ((id == "0") && controllers.empty()) {
                    lineLimit = getLimitUpFrom(cgroupRoot, groupPath, readCpuMax);
                } else if (listsController(controllers, "cpu")) {
                    lineLimit = getLimitUpFrom(cgroupRoot + "/cpu", groupPath, readCfsQuota);
                }

                if ((lineLimit != 0) && ((limit == 0) || (lineLimit < limit))) {
                    limit = lineLimit;
                }
            }

            return limit;
        } catch (...) {
            return 0;
        }
    }

    // The processors of the calling thread's affinity mask; 0 when it cannot be read
    static uint32_t getAffinityCount() noexcept {
        // Machines with more than the fixed set's 1024 processors need a bigger mask
        for (size_t numCpus = 1024; numCpus <= 1024 * 64; numCpus *= 2) {
            cpu_set_t* const pSet = CPU_ALLOC(numCpus);

            if (!pSet)
                return 0;

            const size_t setSize = CPU_ALLOC_SIZE(numCpus);
            CPU_ZERO_S(setSize, pSet);

            if (sched_getaffinity(0, setSize, pSet) == 0) {
                const int count = CPU_COUNT_S(setSize, pSet);
                CPU_FREE(pSet);
                return (count > 0) ? (uint32_t) count : 0;
            }

            CPU_FREE(pSet);
        }

        return 0;
    }

    uint32_t getUsableCount() noexcept {
        uint32_t count = getAffinityCount();

        if (count == 0) {
            const long online = sysconf(_SC_NPROCESSORS_ONLN);
            count = (online > 0) ? (uint32_t) online : 1;
        }

        std::string procSelfCgroup;

        if (readSmallTextFile("/proc/self/cgroup", procSelfCgroup)) {
            const uint32_t limit = getCgroupCpuLimit(procSelfCgroup, "/sys/fs/cgroup");

            if (limit != 0) {
                count = std::min(count, limit);
            }
        }

        return std::max(count, 1u);
    }
}
