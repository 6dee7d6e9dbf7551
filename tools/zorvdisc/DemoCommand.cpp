// SPDX-License-Identifier: GPL-2.0-or-later
#include "Command.h"

#include "demo/DemoDisc.h"

#include <cstdio>

namespace ZorvDisc {
    namespace {
        int runDemo(const std::vector<std::string>& args) {
            if ((args.size() != 1) || args[0].empty() || (args[0][0] == '-'))
                return usageError("demo", "needs the path of the image to write");

            try {
                const DiscWriter::Bytes image = DemoDisc::buildImage();
                DiscWriter::writeHostFile(args[0], image);
                std::printf("%s: demo disc, %zu bytes\n", args[0].c_str(), image.size());
                return 0;
            } catch (const DiscWriter::WriterError& error) {
                return fail("demo", error.what());
            }
        }
    }

    extern const Command gDemoCommand = {
        "demo",
        "build the free demo disc",
        "Usage: zorvdisc demo OUT.img\n"
        "\n"
        "Writes the free demo disc: a Mode 1 CD image in the game's formats whose content\n"
        "is drawn by code from the text sources in tools/demo. The same sources always\n"
        "give the same image, byte for byte.\n",
        runDemo
    };
}
