// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/FatalErrors.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {
    // Turns variadic arguments into the va_list that formatMessage takes. A failed format is
    // reported as a test failure here, so callers compare only the text.
    std::string format(const char* pFormat, ...) {
        std::string out;
        va_list args;
        va_start(args, pFormat);
        const bool bOk = FatalErrors::formatMessage(out, pFormat, args);
        va_end(args);
        EXPECT_TRUE(bOk);
        return out;
    }
}

// The 9-character format expands to 5 + 500 + 2 = 507 characters, so a buffer sized from the
// format alone would cut it.
TEST(FatalErrors, FormattedMessageLongerThanTwiceTheFormatIsWhole) {
    const std::string longPath(500, 'x');
    const std::string msg = format("Bad '%s'!", longPath.c_str());
    EXPECT_EQ(msg, "Bad '" + longPath + "'!");
}

TEST(FatalErrors, ShortMessagesAndEmptyFormat) {
    EXPECT_EQ(format("%d-%d", 1, 2), "1-2");
    // An empty result still counts as success, since the helper expects true.
    EXPECT_EQ(format(""), "");
}

// Death-test children send standard output to standard error, where the matcher looks
TEST(FatalErrorsDeathTest, PrintsTheLineAndExitsWithStatus1) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";

    // The statement runs in a child process, so neither the redirected output nor the exit touches
    // this one. A null message selects the generic text.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            FatalErrors::error(nullptr);
        },
        ::testing::ExitedWithCode(1),
        "\\[FATAL ERROR\\] An unspecified/unknown error has occurred!");
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            FatalErrors::errorWithFormat("Missing file '%s'", "x.dat");
        },
        ::testing::ExitedWithCode(1),
        "\\[FATAL ERROR\\] Missing file 'x.dat'");
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            FatalErrors::outOfMemory();
        },
        ::testing::ExitedWithCode(1),
        "\\[FATAL ERROR\\] A memory allocation has failed - out of memory!");
}
