// SPDX-License-Identifier: GPL-2.0-or-later
#include "Command.h"

#include "discwriter/CdSectorWriter.h"
#include "discwriter/OperaFsWriter.h"

#include <cstdio>

namespace ZorvDisc {
    namespace {
        // Turns a host directory into a CD image in three stages held in memory: the directory is
        // read and laid out as an Opera volume, the volume is wrapped in raw sectors of the chosen
        // mode, and the image is written to the host. Options and paths may be mixed in any order,
        // the first path being the directory and the second the image. A WriterError from any
        // stage ends the command with the data error status.
        int runPack(const std::vector<std::string>& args) {
            std::vector<std::string> paths;
            CdSectorWriter::SectorMode mode = CdSectorWriter::SectorMode::MODE1;

            // If several mode options are given, the last one wins, since each simply overwrites
            // the mode.
            for (const std::string& arg : args) {
                if (arg == "--mode1") {
                    mode = CdSectorWriter::SectorMode::MODE1;
                } else if (arg == "--mode2") {
                    mode = CdSectorWriter::SectorMode::MODE2_FORMLESS;
                } else if (arg == "--mode2-form1") {
                    // The known options are compared before the general '-' test, which would
                    // otherwise refuse them as unknown.
                    mode = CdSectorWriter::SectorMode::MODE2_FORM1;
                } else if ((!arg.empty()) && (arg[0] == '-')) {
                    return usageError("pack", "unknown option '" + arg + "'");
                } else {
                    paths.push_back(arg);
                }
            }

            if (paths.size() != 2)
                return usageError("pack", "needs a directory and an image path");

            try {
                // The volume holds only file system data; sector framing is added by makeImage, so
                // the sector mode plays no part here.
                const DiscWriter::Bytes volume = OperaFsWriter::buildVolume(OperaFsWriter::readHostDirectory(paths[0]));
                const DiscWriter::Bytes image = CdSectorWriter::makeImage(volume, mode);
                DiscWriter::writeHostFile(paths[1], image);
                // The two counts come from different buffers: blocks from the bare volume, sectors
                // from the finished image with its framing.
                std::printf(
                    "%s: %zu blocks of 2048 bytes in %zu sectors\n",
                    paths[1].c_str(),
                    volume.size() / 2048,
                    image.size() / CdSectorWriter::RAW_SECTOR_SIZE);
                return 0;
            } catch (const DiscWriter::WriterError& error) {
                return fail("pack", error.what());
            }
        }
    }

    extern const Command gPackCommand = {
        "pack",
        "build a CD image from a directory",
        "Usage: zorvdisc pack DIR IMAGE [--mode1 | --mode2 | --mode2-form1]\n"
        "\n"
        "Builds a 3DO CD image (raw 2352-byte sectors) whose Opera file system holds the\n"
        "files and folders of DIR, sorted by name. Names may have up to 32 bytes.\n"
        "\n"
        "  --mode1          Mode 1 sectors: 2048 bytes of data, EDC and ECC (the default)\n"
        "  --mode2          formless Mode 2 sectors: 2336 bytes of data each\n"
        "  --mode2-form1    Mode 2 Form 1 sectors: subheader, 2048 bytes of data, EDC\n"
        "                   and ECC\n",
        runPack
    };
}
