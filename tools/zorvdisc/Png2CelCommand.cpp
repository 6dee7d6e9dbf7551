// SPDX-License-Identifier: GPL-2.0-or-later
#include "Command.h"

#include "discwriter/CelEncoder.h"
#include "discwriter/PngReader.h"

#include <cstdio>
#include <set>

namespace ZorvDisc {
    namespace {
        // The smallest coded depth whose PLUT holds every colour, or 16 (uncoded) when none does
        uint32_t chooseBitsPerPixel(const CelEncoder::RgbaImage& image, const bool bPacked) {
            // Colours are counted after their reduction to 16-bit values, so two shades that
            // become the same value take one palette entry.
            std::set<uint16_t> colors;
            bool bTransparent = false;

            for (const uint32_t argb : image.pixels) {
                // The top byte is alpha. At 128 and above a pixel is opaque and its colour counts;
                // below that its colour is ignored.
                if ((argb >> 24) >= 128) {
                    colors.insert(CelEncoder::toRgb555(argb));
                } else {
                    bTransparent = true;
                }
            }

            // An unpacked cel shows its transparent pixels as black, so black needs a palette
            // entry too. With four opaque colours, none of them black, plus transparency, a packed
            // cel fits 2 bits, but an unpacked one has five colours and needs 4. If black is
            // already among the four, the set does not grow.
            if (bTransparent && !bPacked) {
                colors.insert(0);
            }

            // The depths rise, so the first that fits is the smallest: 17 colours give 6 bits. A
            // depth of 8 is not tried because its palette has the same 32 entries as that of 6,
            // and 33 colours fall through to 16.
            for (const uint32_t bpp : { 1u, 2u, 4u, 6u }) {
                if (colors.size() <= CelEncoder::maxPlutColors(bpp))
                    return bpp;
            }

            return 16;
        }

        // Parses the options, settles the depth, then encodes the picture and writes the CEL file.
        // The depth is settled only after the picture is loaded, since the automatic choice has to
        // count its colours.
        int runPng2Cel(const std::vector<std::string>& args) {
            std::vector<std::string> paths;
            // Zero stands for no --bpp given and leads to the automatic choice below.
            uint32_t bitsPerPixel = 0;
            bool bUncoded = false;
            bool bUnpacked = false;

            for (size_t i = 0; i < args.size(); ++i) {
                const std::string& arg = args[i];

                if (arg == "--bpp") {
                    const std::string value = (i + 1 < args.size()) ? args[++i] : "";

                    if ((value != "1") && (value != "2") && (value != "4") && (value != "6") && (value != "8") &&
                        (value != "16"))
                        return usageError("png2cel", "--bpp takes 1, 2, 4, 6, 8 or 16");

                    // The list above admits only plain numbers, so stoul cannot throw here.
                    bitsPerPixel = (uint32_t) std::stoul(value);
                } else if (arg == "--uncoded") {
                    bUncoded = true;
                } else if (arg == "--unpacked") {
                    bUnpacked = true;
                } else if ((!arg.empty()) && (arg[0] == '-')) {
                    return usageError("png2cel", "unknown option '" + arg + "'");
                } else {
                    paths.push_back(arg);
                }
            }

            if (paths.size() != 2)
                return usageError("png2cel", "needs an input PNG and an output CEL path");

            // This is checked after the loop so that the order of the options does not matter:
            // --uncoded with --bpp 16 is accepted, with --bpp 4 it is refused.
            if (bUncoded && (bitsPerPixel != 0) && (bitsPerPixel != 16))
                return usageError("png2cel", "uncoded cels have 16 bits per pixel");

            try {
                const CelEncoder::RgbaImage image = PngReader::readRgba(paths[0]);

                if (bUncoded) {
                    bitsPerPixel = 16;
                } else if (bitsPerPixel == 0) {
                    // The packing flag is passed on because it decides whether transparency costs
                    // a palette entry.
                    bitsPerPixel = chooseBitsPerPixel(image, !bUnpacked);
                }

                // Coding follows from the depth alone. A depth of 16 means uncoded whether it came
                // from --uncoded, from --bpp 16 or from a picture with too many colours.
                const CelEncoder::Options options{ bitsPerPixel, bitsPerPixel != 16, !bUnpacked };
                const CelEncoder::EncodedCel cel = CelEncoder::encode(image, options);
                const DiscWriter::Bytes file = CelEncoder::makeCelFile(cel);
                DiscWriter::writeHostFile(paths[1], file);
                // The figures are taken from the encoded cel, not from the options, so the line
                // describes what was written.
                std::printf(
                    "%s: %u x %u, %u bpp %s, %s, %zu PLUT colours, %zu bytes\n",
                    paths[1].c_str(),
                    cel.width,
                    cel.height,
                    cel.bitsPerPixel,
                    cel.bCoded ? "coded" : "uncoded",
                    cel.bPacked ? "packed" : "unpacked",
                    cel.plut.size(),
                    file.size());
                return 0;
            } catch (const DiscWriter::WriterError& error) {
                return fail("png2cel", error.what());
            }
        }
    }

    // A const object at namespace scope is private to its source file by default; extern makes it
    // visible to the others.
    extern const Command gPng2CelCommand = {
        "png2cel",
        "convert a PNG image to a CEL file",
        "Usage: zorvdisc png2cel IN.png OUT.cel [--bpp N] [--uncoded] [--unpacked]\n"
        "\n"
        "Writes a standalone CEL file (chunks 'CCB ', 'PLUT', 'PDAT'). Pixels with alpha\n"
        "below 128 are transparent. Without options the cel is packed and coded with the\n"
        "smallest depth whose palette (PLUT) holds every colour, or uncoded 16-bit colour\n"
        "when more than 32 colours are used.\n"
        "\n"
        "  --bpp N       bits per pixel: 1, 2, 4, 6 or 8 (coded; colours beyond the\n"
        "                PLUT's 2, 4, 16, 32 or 32 entries are reduced) or 16 (uncoded)\n"
        "  --uncoded     direct 16-bit 1-5-5-5 colour, no PLUT\n"
        "  --unpacked    fixed-length rows instead of packets; a coded unpacked cel\n"
        "                shows transparent pixels as black, which the game masks out\n"
        "                only where it loads the image with black as the mask colour\n",
        runPng2Cel
    };
}
