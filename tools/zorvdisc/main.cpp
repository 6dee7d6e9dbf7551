// SPDX-License-Identifier: GPL-2.0-or-later
// zorvdisc: inspects and builds the game's disc. Each command lives in its own source file.
#include "Command.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace ZorvDisc {
// Picks the command named by the first argument and runs it with the rest. The command list is
// included twice under different definitions of one macro, first to declare each command object
// and then to collect their addresses in a table. Both the help text and the lookup in main walk
// that table, so a list entry is enough to make a defined command visible to both.
#define ZORVDISC_COMMAND(object) extern const Command object;
#include "CommandList.h"
#undef ZORVDISC_COMMAND

    // The order of the list is also the order in which the help text shows the commands.
    static const Command* const COMMANDS[] = {
#define ZORVDISC_COMMAND(object) &object,
#include "CommandList.h"
#undef ZORVDISC_COMMAND
    };

    // Returns the exit status so that a command can report and leave in one statement, "return
    // fail(...)".
    int fail(const char* const pCommandName, const std::string& message) {
        std::fprintf(stderr, "zorvdisc %s: %s\n", pCommandName, message.c_str());
        return DATA_ERROR_STATUS;
    }

    int usageError(const char* const pCommandName, const std::string& message) {
        std::fprintf(
            stderr, "zorvdisc %s: %s\nTry 'zorvdisc %s --help'.\n", pCommandName, message.c_str(), pCommandName);
        return USAGE_ERROR_STATUS;
    }

    static void printOverview(std::FILE* const pOut) {
        std::fprintf(pOut, "Usage: zorvdisc COMMAND [ARGUMENTS...]\n");
        std::fprintf(pOut, "Inspect the disc images of Ostrel Zorv, and build discs and their files.\n\n");
        std::fprintf(pOut, "  -h, --help     show this text and exit\n");
        std::fprintf(pOut, "  -V, --version  show the program version and exit\n\nCommands:\n");
        for (const Command* pCommand : COMMANDS) {
            // Names are padded to 10 columns to line up the summaries: "rez" gets seven extra
            // spaces.
            std::fprintf(pOut, "  %-10s %s\n", pCommand->name, pCommand->summary);
        }
        std::fprintf(pOut, "\n'zorvdisc COMMAND --help' describes a command.\n");
    }
}

int main(int argc, char* argv[]) {
    using namespace ZorvDisc;

    // The game's readers end the program on fatal data errors after printing "[FATAL ERROR] ...", with exit
    // status 1; no message box is set up here, so none is shown.
    if (argc < 2) {
        std::fprintf(stderr, "zorvdisc: a command is needed\nTry 'zorvdisc --help'.\n");
        return USAGE_ERROR_STATUS;
    }

    // Looks at the first argument only; a help option after a command name is handled in the loop
    // below.
    if ((std::strcmp(argv[1], "--help") == 0) || (std::strcmp(argv[1], "-h") == 0)) {
        printOverview(stdout);
        return 0;
    }

    if ((std::strcmp(argv[1], "--version") == 0) || (std::strcmp(argv[1], "-V") == 0)) {
        std::printf("zorvdisc %s\n", ZORV_VERSION);
        return 0;
    }

    for (const Command* pCommand : COMMANDS) {
        if (std::strcmp(argv[1], pCommand->name) != 0)
            continue;

        // Skips the program and command names. With no further arguments both ends are equal and
        // the vector is empty.
        std::vector<std::string> args(argv + 2, argv + argc);

        for (const std::string& arg : args) {
            // Help wins wherever it stands among the arguments, even beside invalid ones, so a
            // command's run function never receives "--help" or "-h".
            if ((arg == "--help") || (arg == "-h")) {
                std::fputs(pCommand->usage, stdout);
                return 0;
            }
        }

        // The command's result becomes the exit status of the program.
        return pCommand->run(args);
    }

    std::fprintf(stderr, "zorvdisc: unknown command '%s'\nTry 'zorvdisc --help'.\n", argv[1]);
    return USAGE_ERROR_STATUS;
}
