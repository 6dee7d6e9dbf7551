// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

// Runs the project's own programs (and outside tools) through the shell, for the tests that drive a binary
namespace TestSupport {
    struct CommandResult {
        int status;         // The exit status; 128 + the signal when killed; -1 when it could not start
        std::string out;    // Standard output and standard error, interleaved
    };

    // One shell word holding the text as it stands, whatever characters it has
    std::string shellQuote(const std::string& text);

    // Runs a shell command line and waits for it, capturing what it writes on both streams
    CommandResult runCapturingOutput(const std::string& commandLine);
}
