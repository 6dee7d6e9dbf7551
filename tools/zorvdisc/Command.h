// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <vector>

// One sub-command of the disc tool. To add one: a source file defining its
// Command object, and one line in CommandList.h.
namespace ZorvDisc {
    struct Command {
        const char* name;
        const char* summary;                                 // One line for the command overview
        const char* usage;                                   // Full text for 'zorvdisc NAME --help'
        int (*run)(const std::vector<std::string>& args);    // Arguments after the name; returns the exit status
    };

    // Exit statuses: 1 for data that cannot be read or written, 2 for a command line that is wrong
    constexpr int DATA_ERROR_STATUS = 1;
    constexpr int USAGE_ERROR_STATUS = 2;

    // Prints "zorvdisc NAME: message" to standard error and gives the data error's exit status
    int fail(const char* pCommandName, const std::string& message);

    // Prints "zorvdisc NAME: message" and the pointer to the command's --help to standard error and gives
    // the usage error's exit status
    int usageError(const char* pCommandName, const std::string& message);
}
