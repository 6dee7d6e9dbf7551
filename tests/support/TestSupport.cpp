// SPDX-License-Identifier: GPL-2.0-or-later
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sched.h>
#include <sstream>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace TestSupport {
    // Helpers for tests that touch the system: processor affinity, temporary folders, fixture
    // lookup, whole-file reads and writes, and a cap on file size. TempDir and FileSizeLimit undo
    // their work when destroyed. Here the pinning happens on a new thread, which inherits the
    // caller's affinity, so the caller's own stays as it was.
    void runOnOneProcessor(const std::function<void()>& func) {
        std::thread pinned([&func] {
            cpu_set_t set;
            CPU_ZERO(&set);
            // Process id 0 means the calling thread. A failed ASSERT leaves just this lambda, so
            // func is then not run.
            ASSERT_EQ(sched_getaffinity(0, sizeof(set), &set), 0);
            int first = 0;

            // With processors 2 and 5 allowed, this stops at 2.
            while ((first < CPU_SETSIZE) && !CPU_ISSET(first, &set)) {
                ++first;
            }

            CPU_ZERO(&set);
            CPU_SET(first, &set);
            ASSERT_EQ(sched_setaffinity(0, sizeof(set), &set), 0);
            func();
        });
        pinned.join();
    }

    TempDir::TempDir() {
        static std::atomic<unsigned> gCounter{ 0 };
        std::random_device rd;
        // The process id separates test programs running at once, the counter separates folders
        // within one program, and the random part covers a process id used again.
        const std::string name = "ostrelzorv-test-" + std::to_string(getpid()) + "-" + std::to_string(gCounter++) +
            "-" + std::to_string(rd());
        mPath = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(mPath);
    }

    TempDir::~TempDir() {
        // The error_code overload is used because an exception must not leave a destructor.
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }

    std::filesystem::path fixturesDir() {
        return std::filesystem::path(ZORV_FIXTURES_DIR);
    }

    bool haveFixtures(const std::string& subfolder) {
        return std::filesystem::is_directory(fixturesDir() / subfolder);
    }

    bool fixturesRequired() {
        const char* const pValue = std::getenv("ZORV_REQUIRE_FIXTURES");
        return pValue && (std::string(pValue) == "1");
    }

    std::string readFileText(const std::filesystem::path& path) {
        // A file that cannot be opened reads as empty text; nothing is reported.
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::vector<uint8_t> readFileBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    void writeFileText(const std::filesystem::path& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    FileSizeLimit::FileSizeLimit(const unsigned long maxBytes) {
        struct rlimit limit = {};
        getrlimit(RLIMIT_FSIZE, &limit);
        mSavedLimit = limit.rlim_cur;
        mpSavedHandler = std::signal(SIGXFSZ, SIG_IGN);    // The write fails instead of ending the process
        // Just the soft limit is lowered. The hard limit keeps its value, so the destructor can
        // raise the soft one again without privileges.
        limit.rlim_cur = maxBytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }

    FileSizeLimit::~FileSizeLimit() {
        struct rlimit limit = {};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = mSavedLimit;
        // The limit goes back before the signal handler, so no write can hit the lowered limit
        // with SIGXFSZ active again.
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, mpSavedHandler);
    }
}
