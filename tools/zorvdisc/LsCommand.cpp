// SPDX-License-Identifier: GPL-2.0-or-later
// zorvdisc ls IMAGE: the Opera tree, one line per entry in list order
#include "Command.h"
#include "DiscSource.h"

#include <cinttypes>
#include <cstdio>

namespace ZorvDisc {
    // Prints the Opera tree of one image to standard output, taking the entries from readOperaTree
    // and the full paths from getOperaEntryPaths. Both lists have the same order and length, so
    // one index serves for both. A wrong argument count gives the usage status and an unreadable
    // image the data status, in each case before any line is printed.
    static int runLs(const std::vector<std::string>& args) {
        if (args.size() != 1)
            return usageError("ls", "expected one argument, the CD image");

        std::vector<OperaFS::FSEntry> entries;
        std::string error;

        if (!readOperaTree(args[0], entries, error))
            return fail("ls", error);

        const std::vector<std::string> paths = getOperaEntryPaths(entries);

        // The root (entry 0) has no name and is not listed
        for (size_t i = 1; i < entries.size(); ++i) {
            const OperaFS::FSEntry& entry = entries[i];

            if (entry.type == OperaFS::FSEntry::TYPE_DIR) {
                // The dash is padded to the same ten columns as a file's size, so the paths line
                // up.
                std::printf("dir  %10s  %s\n", "-", paths[i].c_str());
            } else {
                // PRIu32 supplies the printf conversion that matches a 32-bit unsigned size on
                // every platform.
                std::printf("file %10" PRIu32 "  %s\n", entry.file.size, paths[i].c_str());
            }
        }

        return 0;
    }

    extern const Command gLsCommand = { "ls",
                                        "list the files and directories of a CD image",
                                        "Usage: zorvdisc ls IMAGE\n"
                                        "\n"
                                        "Lists the Opera file system of a 3DO CD image (raw 2352-byte sectors, Mode 1\n"
                                        "or Mode 2), one line per entry in the file system's breadth-first order:\n"
                                        "type ('file' or 'dir'), size in bytes ('-' for a directory), path.\n",
                                        runLs };
}
