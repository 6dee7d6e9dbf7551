// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace TestSupport {
    // A fresh, empty folder below the system's temporary folder, removed again on destruction
    class TempDir {
    public:
        TempDir();
        ~TempDir();
        TempDir(const TempDir&) = delete;
        TempDir& operator=(const TempDir&) = delete;

        const std::filesystem::path& path() const noexcept {
            return mPath;
        }
        std::filesystem::path operator/(const std::string& name) const {
            return mPath / name;
        }

    private:
        std::filesystem::path mPath;
    };

    // The third-party conformance fixtures (may be absent: tests then skip, unless the environment sets
    // ZORV_REQUIRE_FIXTURES=1, as CI does, when a missing fixture folder fails the test)
    std::filesystem::path fixturesDir();
    bool haveFixtures(const std::string& subfolder);
    bool fixturesRequired();

    // Runs func on a thread of its own allowed only the first processor of this thread's affinity, and
    // returns when it is done
    void runOnOneProcessor(const std::function<void()>& func);

    std::string readFileText(const std::filesystem::path& path);
    std::vector<uint8_t> readFileBytes(const std::filesystem::path& path);
    void writeFileText(const std::filesystem::path& path, const std::string& text);

    // While it lives, no file of the process grows past 'maxBytes': a write beyond fails (EFBIG), as on a
    // disk that fills up
    class FileSizeLimit {
    public:
        explicit FileSizeLimit(unsigned long maxBytes);
        ~FileSizeLimit();
        FileSizeLimit(const FileSizeLimit&) = delete;
        FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    private:
        unsigned long mSavedLimit;
        void (*mpSavedHandler)(int);
    };
}

// Skips the current test with a clear message when a fixture folder is missing (fails it when they are required)
#define ZORV_REQUIRE_FIXTURES(subfolder)                                                                               \
    do {                                                                                                               \
        if (!TestSupport::haveFixtures(subfolder)) {                                                                   \
            if (TestSupport::fixturesRequired()) {                                                                     \
                FAIL() << "conformance fixtures required but not found at "                                            \
                       << (TestSupport::fixturesDir() / (subfolder)).string();                                         \
            }                                                                                                          \
            GTEST_SKIP() << "conformance fixtures not found at "                                                       \
                         << (TestSupport::fixturesDir() / (subfolder)).string();                                       \
        }                                                                                                              \
    } while (0)
