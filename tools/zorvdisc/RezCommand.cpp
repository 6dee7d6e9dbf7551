// SPDX-License-Identifier: GPL-2.0-or-later
// zorvdisc rez IMAGE-or-DIR: the directory of the disc's resource file
#include "Command.h"
#include "DiscSource.h"

#include "Data/Resources.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>

namespace ZorvDisc {
    // A type code as its four characters when they are printable, else in hex
    static std::string describeType(const uint32_t type) {
        char chars[5] = { (char) (type >> 24), (char) (type >> 16), (char) (type >> 8), (char) type, 0 };

        for (int i = 0; i < 4; ++i) {
            if (!std::isprint((unsigned char) chars[i]))
                return "-";
        }

        return std::string("'") + chars + "'";
    }

    static int runRez(const std::vector<std::string>& args) {
        if (args.size() != 1)
            return usageError("rez", "expected one argument, a CD image or a data directory");

        std::string error;

        if (!openGameData(args[0], error))
            return fail("rez", error);

        // A missing or damaged resource file ends the program here with the game's own message
        Resources::init();

        std::printf("%8s  %10s %6s  %10s  %10s\n", "number", "type", "", "offset", "size");

        for (const Resource& resource : Resources::gResourceMgr.getResources()) {
            std::printf(
                "%8" PRIu32 "  0x%08" PRIx32 " %6s  %10" PRIu32 "  %10" PRIu32 "\n",
                resource.number,
                resource.type,
                describeType(resource.type).c_str(),
                resource.offset,
                resource.size);
        }

        Resources::shutdown();
        closeGameData();
        return 0;
    }

    extern const Command gRezCommand = {
        "rez",
        "list the resources of the disc's resource file",
        "Usage: zorvdisc rez IMAGE-or-DIR\n"
        "\n"
        "Lists the directory of the resource file \"REZFILE\" of a 3DO CD image, or of a\n"
        "data directory holding the disc's extracted files: one line per resource, in\n"
        "number order, with its number, type code (hex, and its characters when\n"
        "printable), data offset in the file and size in bytes.\n",
        runRez
    };
}
