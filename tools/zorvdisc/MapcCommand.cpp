// SPDX-License-Identifier: GPL-2.0-or-later
// zorvdisc mapc SOURCE OUT-DIR: compiles a text map source into the ten level resources
#include "Command.h"

#include "demo/DemoTextureNames.h"
#include "discwriter/MapCompiler.h"

#include <cstdio>

namespace ZorvDisc {
    // Runs the two steps of the map compiler: the source is compiled into a map in memory, using
    // the demo disc's texture names, and the map is then written out as resource files. Writing
    // starts only after the whole compilation has succeeded, so a source with errors produces no
    // output from this command.
    static int runMapc(const std::vector<std::string>& args) {
        if (args.size() != 2)
            return usageError("mapc", "expected two arguments, a map source and an output folder");

        MapCompiler::CompiledMap map;
        std::string error;

        if (!MapCompiler::compileFile(args[0], DemoTextureNames::get(), map, error))
            return fail("mapc", error);

        // The error string is shared by both steps; at most one of them fails in a run, because
        // the first failure returns.
        if (!MapCompiler::writeResourceFiles(map, args[1], error))
            return fail("mapc", error);

        return 0;
    }

    extern const Command gMapcCommand = {
        "mapc",
        "compile a text map source into the ten level resources",
        "Usage: zorvdisc mapc SOURCE OUT-DIR\n"
        "\n"
        "Compiles a map written as text (the format of the demo maps in tools/demo/maps)\n"
        "into the ten level resources of the game: things.bin, lines.bin, sides.bin,\n"
        "vertexes.bin, segs.bin, subsectors.bin, sectors.bin, nodes.bin, reject.bin and\n"
        "blockmap.bin in OUT-DIR (created if needed). Texture names are those of the demo\n"
        "disc unless the source names its own with 'wall-texture NAME NUMBER' and\n"
        "'flat NAME NUMBER'. Errors name the source file, the line and the problem.\n",
        runMapc
    };
}
