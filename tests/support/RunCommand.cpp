// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/RunCommand.h"

#include <cstdio>
#include <sys/wait.h>

namespace TestSupport {
    // Runs a command line through the shell and folds the ways it can end into one status number;
    // shellQuote makes single arguments fit for such a line.
    std::string shellQuote(const std::string& text) {
        std::string quoted = "'";

        for (const char c : text) {
            if (c == '\'') {
                // Nothing can be escaped inside single quotes, so close them, add an escaped quote
                // and open them again: it's becomes 'it'\''s'.
                quoted += "'\\''";
            } else {
                quoted += c;
            }
        }

        return quoted + "'";
    }

    CommandResult runCapturingOutput(const std::string& commandLine) {
        CommandResult result = { -1, "" };
        std::FILE* const pPipe = popen((commandLine + " 2>&1").c_str(), "r");

        if (!pPipe)
            return result;

        char buffer[4096];

        for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), pPipe)) > 0;) {
            result.out.append(buffer, n);
        }

        const int status = pclose(pPipe);

        if (status == -1) {
            result.status = -1;
        } else if (WIFEXITED(status)) {
            result.status = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            // The shell's own convention: a command killed by signal 9 gives 137.
            result.status = 128 + WTERMSIG(status);
        } else {
            result.status = 128;
        }

        return result;
    }
}
