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

    // Prints "zorvdisc NAME: message" to standard error and gives exit status 1
    int fail(const char* pCommandName, const std::string& message);
}
