// SPDX-License-Identifier: GPL-2.0-or-later
#include "Command.h"

#include "demo/DemoDisc.h"

#include <cstdio>

namespace ZorvDisc {
    namespace {
        // Takes an optional leading --arena and one output path, builds the whole image in memory
        // and only then writes it to the host. A wrong command line returns the usage status
        // before any work starts, and a WriterError from either step becomes the data error
        // status. The command object at the end of the file exposes this function through its run
        // pointer.
        int runDemo(const std::vector<std::string>& args) {
            const bool bArena = !args.empty() && (args[0] == "--arena");
            const size_t pathArg = bArena ? 1 : 0;

            // The size test comes first, so args[pathArg] is never read out of range. --arena
            // counts only in first place: "OUT.img --arena" has two arguments where one is
            // expected and is refused.
            if ((args.size() != pathArg + 1) || args[pathArg].empty() || (args[pathArg][0] == '-'))
                return usageError("demo", "needs the path of the image to write");

            try {
                const DiscWriter::Bytes image = DemoDisc::buildImage(
                    bArena ? DemoDisc::Variant::ARENA : DemoDisc::Variant::DEMO);
                DiscWriter::writeHostFile(args[pathArg], image);
                std::printf("%s: %s disc, %zu bytes\n", args[pathArg].c_str(), bArena ? "arena" : "demo", image.size());
                return 0;
            } catch (const DiscWriter::WriterError& error) {
                return fail("demo", error.what());
            }
        }
    }

    extern const Command gDemoCommand = {
        "demo",
        "build the free demo disc",
        "Usage: zorvdisc demo [--arena] OUT.img\n"
        "\n"
        "Writes the free demo disc: a Mode 1 CD image in the game's formats whose content\n"
        "is drawn by code from the text sources in tools/demo. The same sources always\n"
        "give the same image, byte for byte.\n"
        "\n"
        "  --arena   write the arena disc instead: the demo disc with the test arena\n"
        "            (every monster, weapon and pick-up in one hall) in the place of\n"
        "            map 15, for the arena's recordings and benchmarks\n",
        runDemo
    };
}
