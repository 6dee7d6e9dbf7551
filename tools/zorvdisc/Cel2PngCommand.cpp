// SPDX-License-Identifier: GPL-2.0-or-later
// zorvdisc cel2png: a CEL file, or a CEL image resource of the disc, to PNG
#include "Command.h"
#include "DiscSource.h"

#include "Base/Endian.h"
#include "Base/FileUtils.h"
#include "Base/ParseUtils.h"
#include "Base/PngWriter.h"
#include "Data/Resources.h"
#include "ThreeDO/CelUtils.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace ZorvDisc {
    // Decodes CEL pictures and writes them as PNG files. The arguments are parsed first and select
    // one of two paths: a standalone file is read and decoded directly, while a resource needs the
    // game data opened and the resource system started before it can be loaded. Both paths end up
    // with 1-5-5-5 images, describe them on standard output and share writePng() for the
    // conversion. Decoded images are released by explicit free() calls, after the last PNG that
    // uses them is written.
    static const char* const CMD = "cel2png";

    // parseOptions() guarantees that bOffsets and bArray are set only together with bResource, and
    // bSplit only together with bArray. Resource 0 can be asked for, so bResource, not a nonzero
    // resourceNum, tells whether a number was given.
    struct Cel2PngOptions {
        std::string inputPath;
        std::string outputPath;
        bool bResource = false;
        uint32_t resourceNum = 0;
        bool bMasked = false;
        bool bOffsets = false;
        bool bArray = false;
        bool bSplit = false;
    };

    // Accepts options and positional arguments in any order. On failure it returns false with the
    // reason in error, and opts may already be partly filled; the two paths are set only once
    // everything has been accepted.
    static bool parseOptions(const std::vector<std::string>& args, Cel2PngOptions& opts, std::string& error) {
        std::vector<std::string> positional;

        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& arg = args[i];

            if (arg == "--resource") {
                if (i + 1 >= args.size()) {
                    error = "--resource needs a resource number";
                    return false;
                }

                // Advancing i consumes the number, so it is not taken for a positional argument on
                // the next round. If the option is repeated, the last number wins.
                const std::string& num = args[++i];
                uint64_t value = 0;

                if (!ParseUtils::parseUnsigned(num.c_str(), UINT32_MAX, ParseUtils::AfterDigits::REFUSED, value)) {
                    error = "'" + num + "' is not a resource number";
                    return false;
                }

                opts.bResource = true;
                opts.resourceNum = (uint32_t) value;
            } else if (arg == "--masked") {
                opts.bMasked = true;
            } else if (arg == "--offsets") {
                opts.bOffsets = true;
            } else if (arg == "--array") {
                opts.bArray = true;
            } else if (arg == "--split") {
                // A lone "-" is one character long and so falls through to the positional
                // arguments, while something like "-5" is refused as an unknown option.
                opts.bSplit = true;
            } else if ((arg.size() > 1) && (arg[0] == '-')) {
                error = "unknown option '" + arg + "'";
                return false;
            } else {
                positional.push_back(arg);
            }
        }

        if (positional.size() != 2) {
            error = "expected INPUT and OUT.png";
            return false;
        }

        // Combinations are checked after the loop because an option may come before the one it
        // depends on.
        if ((!opts.bResource) && (opts.bOffsets || opts.bArray)) {
            error = "--offsets and --array apply to resources only (give --resource N)";
            return false;
        }

        // The check above has already refused --array without --resource, so --split ends up
        // requiring both.
        if (opts.bSplit && (!opts.bArray)) {
            error = "--split applies to image arrays only (give --array)";
            return false;
        }

        opts.inputPath = positional[0];
        opts.outputPath = positional[1];
        return true;
    }

    // 1-5-5-5 to 0xAARRGGBB: bit 15 gives the alpha, each 5-bit channel is widened exactly
    static uint32_t toArgb(const uint16_t pixel) {
        const uint32_t r = (pixel >> 10) & 0x1F;
        const uint32_t g = (pixel >> 5) & 0x1F;
        const uint32_t b = pixel & 0x1F;
        const uint32_t a = (pixel & 0x8000) ? 0xFF : 0x00;
        // Repeating the top three bits in the low ones maps 0 to 0, 16 to 132 and 31 to 255, so
        // full intensity stays full. Pixel 0xFC00 becomes 0xFFFF0000, and 0x7C00 becomes
        // 0x00FF0000: transparent, but still red.
        return (a << 24) | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
    }

    // Joins the images into one sheet and writes it. Images of 10 x 20 and 6 x 8 make a sheet of
    // 16 x 20. False means either that there was nothing to draw or that the file could not be
    // written; callers report both as a write failure.
    static bool writePng(const std::string& path, const CelImage* const pImages, const uint32_t numImages) {
        uint32_t width = 0;
        uint32_t height = 0;

        for (uint32_t i = 0; i < numImages; ++i) {
            width += pImages[i].width;
            height = std::max<uint32_t>(height, pImages[i].height);
        }

        if ((width == 0) || (height == 0))
            return false;

        // Images side by side, top-aligned; the space below shorter ones is transparent
        std::vector<uint32_t> pixels((size_t) width * height, 0);
        // Column of the sheet where the current image starts; it grows by each image's width, so
        // images touch without a gap.
        uint32_t x0 = 0;

        for (uint32_t i = 0; i < numImages; ++i) {
            const CelImage& image = pImages[i];

            for (uint32_t y = 0; y < image.height; ++y) {
                for (uint32_t x = 0; x < image.width; ++x) {
                    // The two sides use different row lengths: the sheet's width for the target,
                    // the image's own for the source. In the 16-wide sheet, pixel (0, 3) of the
                    // second image lands at 3 * 16 + 10 = 58.
                    pixels[(size_t) y * width + x0 + x] = toArgb(image.pPixels[(size_t) y * image.width + x]);
                }
            }

            x0 += image.width;
        }

        return PngWriter::writeRgba(path.c_str(), width, height, pixels.data(), width);
    }

    // The dimensions come from the decoded image, while depth and packing are read from the
    // control block, which describes the data as it was stored. The label goes in front unchanged,
    // so it must bring its own separator.
    static void printImageInfo(
        const std::string& label,
        const CelImage& image,
        const CelControlBlock& ccb,
        const bool bOffsets) {
        const uint8_t bpp = CelUtils::getCCBBitsPerPixel(ccb);
        std::printf(
            "%s%u x %u, %u bpp, %s, %s",
            label.c_str(),
            image.width,
            image.height,
            bpp,
            CelUtils::isCCBPacked(ccb) ? "packed" : "unpacked",
            (bpp < 16) ? "coded" : "uncoded");

        if (bOffsets) {
            std::printf(", offsets %d, %d", image.offsetX, image.offsetY);
        }

        std::printf("\n");
    }

    // With offsets, the control block starts 4 bytes in, after the two 16-bit drawing offsets. It
    // is copied out because resource bytes need not be aligned for the structure. No size is
    // passed, so callers use this only after the loader has accepted the same data.
    static CelControlBlock getRezImageCCB(const std::byte* const pData, const bool bOffsets) {
        CelControlBlock ccb;
        std::memcpy(&ccb, pData + (bOffsets ? 4 : 0), sizeof(ccb));
        return ccb;
    }

    // Puts the index before the extension: "out.png" with index 2 gives "out_2.png", and so does
    // "out". The comparison is case-sensitive, so "out.PNG" becomes "out.PNG_2.png".
    static std::string getSplitPath(const std::string& outputPath, const uint32_t index) {
        const std::string suffix = ".png";
        std::string base = outputPath;

        if ((base.size() >= suffix.size()) && (base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0)) {
            base.resize(base.size() - suffix.size());
        }

        return base + "_" + std::to_string(index) + suffix;
    }

    static int convertCelFile(const Cel2PngOptions& opts) {
        std::byte* pData = nullptr;
        size_t dataSize = 0;

        if (!FileUtils::getContentsOfFile(opts.inputPath.c_str(), pData, dataSize))
            return fail(CMD, "cannot read '" + opts.inputPath + "' (missing or empty)");

        // Takes ownership as soon as the read has succeeded, so every return below releases the
        // file's bytes.
        std::unique_ptr<std::byte[]> pOwnedData(pData);
        CelUtils::CelFileParts parts;

        // Splitting the file into its parts first separates a file that is not a CEL from one
        // whose pixels cannot be decoded. It also supplies the control block printed later.
        if (!CelUtils::getCelFileParts(pData, (uint32_t) dataSize, parts))
            return fail(
                CMD,
                "'" + opts.inputPath +
                    "' is not a CEL file: its chunks must fill the file exactly and include \"CCB \" and \"PDAT\"");

        CelImage image;

        if (!CelUtils::loadCelFileCelImage(pData, (uint32_t) dataSize, image))
            return fail(
                CMD,
                "cannot decode the CEL image in '" + opts.inputPath + "' (unsupported format or damaged pixel data)");

        // Applied to the decoded pixels here, whereas the resource path asks the loader for it
        // through a flag. It has to come before writePng(), which takes alpha from bit 15.
        if (opts.bMasked) {
            CelUtils::transformMaskedImageToImageWithAlpha(image);
        }

        printImageInfo("", image, parts.ccb, false);
        // The outcome is kept so that the image can be freed before either return.
        const bool bWritten = writePng(opts.outputPath, &image, 1);
        image.free();

        if (!bWritten)
            return fail(CMD, "cannot write '" + opts.outputPath + "'");

        return 0;
    }

    // The steps depend on each other: the game data must be open before Resources::init(), which
    // must run before a resource is looked up or loaded.
    static int convertResource(const Cel2PngOptions& opts) {
        std::string error;

        if (!openGameData(opts.inputPath, error))
            return fail(CMD, error);

        // A missing or damaged resource file ends the program here with the game's own message
        Resources::init();

        // Looked up before load(), so that an unknown number is reported with this message.
        if (!Resources::get(opts.resourceNum))
            return fail(CMD, "the resource file has no resource " + std::to_string(opts.resourceNum));

        const Resource* const pResource = Resources::load(opts.resourceNum);
        // The offsets flag must agree with the bOffsets given to getRezImageCCB(); otherwise the
        // loader and the printed details would disagree by 4 bytes about where the control block
        // starts.
        const CelLoadFlags flags = (opts.bMasked ? CelLoadFlagBits::MASKED : 0) |
            (opts.bOffsets ? CelLoadFlagBits::HAS_OFFSETS : 0);
        const std::string what = "resource " + std::to_string(opts.resourceNum);
        // Once an image is decoded, failures are stored here instead of returned, so that control
        // still reaches the free() and shutdown calls below.
        int result = 0;

        if (opts.bArray) {
            CelImageArray images;

            if (!CelUtils::loadRezFileCelImages(pResource->pData, pResource->size, flags, images))
                return fail(CMD, "cannot decode " + what + " as an array of CEL images");

            std::printf("%u images\n", images.numImages);

            for (uint32_t i = 0; i < images.numImages; ++i) {
                // An array resource begins with one big-endian 32-bit offset per image, counted
                // from the start of the resource. The entry for image 3 is at byte 12.
                const uint32_t start = Endian::loadBig32(pResource->pData + (size_t) i * 4);
                const CelControlBlock ccb = getRezImageCCB(pResource->pData + start, opts.bOffsets);
                printImageInfo("image " + std::to_string(i) + ": ", images.getImage(i), ccb, opts.bOffsets);
            }

            // Handled separately because writePng() would return false for an empty array and the
            // user would be told that the file cannot be written.
            if (images.numImages == 0) {
                result = fail(CMD, what + " holds no images");
            } else if (opts.bSplit) {
                // Stops at the first file that cannot be written; those already written stay on
                // disk.
                for (uint32_t i = 0; (i < images.numImages) && (result == 0); ++i) {
                    const std::string path = getSplitPath(opts.outputPath, i);

                    if (!writePng(path, &images.pImages[i], 1)) {
                        result = fail(CMD, "cannot write '" + path + "'");
                    }
                }
            } else if (!writePng(opts.outputPath, images.pImages, images.numImages)) {
                result = fail(CMD, "cannot write '" + opts.outputPath + "'");
            }

            images.free();
        } else {
            CelImage image;

            // Without --offsets the message points to --array, since a resource that holds an
            // array fails here when read as a single image.
            if (!CelUtils::loadRezFileCelImage(pResource->pData, pResource->size, flags, image))
                return fail(
                    CMD,
                    "cannot decode " + what + " as a CEL image" +
                        (opts.bOffsets ? "" : " (an image array needs --array)"));

            printImageInfo("", image, getRezImageCCB(pResource->pData, opts.bOffsets), opts.bOffsets);

            if (!writePng(opts.outputPath, &image, 1)) {
                result = fail(CMD, "cannot write '" + opts.outputPath + "'");
            }

            image.free();
        }

        // Undone in the reverse of the order in which they were set up.
        Resources::shutdown();
        closeGameData();
        return result;
    }

    // Mistakes in the arguments go to usageError(), while failures during the conversion are
    // reported through fail().
    static int runCel2Png(const std::vector<std::string>& args) {
        Cel2PngOptions opts;
        std::string error;

        if (!parseOptions(args, opts, error))
            return usageError(CMD, error);

        return (opts.bResource) ? convertResource(opts) : convertCelFile(opts);
    }

    // A const object at namespace scope is private to its source file by default; extern makes it
    // visible to the others. The initialisers go by position: name, summary, full usage text, then
    // the function to run.
    extern const Command gCel2PngCommand = {
        "cel2png",
        "decode a CEL file or a CEL image resource to PNG",
        "Usage: zorvdisc cel2png INPUT OUT.png [--resource N] [--masked] [--offsets]\n"
        "                        [--array [--split]]\n"
        "\n"
        "Decodes a CEL image to an RGBA PNG and prints its width, height, bits per\n"
        "pixel, and whether it is packed and coded (colour-indexed). Pixels with the\n"
        "opaque bit clear get alpha 0; their colour is kept.\n"
        "\n"
        "  INPUT          a standalone CEL file, or with --resource a CD image or a\n"
        "                 data directory whose \"REZFILE\" holds the image\n"
        "  --resource N   decode resource number N of \"REZFILE\"\n"
        "  --masked       turn black into transparency (as the game does for most art)\n"
        "  --offsets      each image starts with its drawing offsets (weapon sprites)\n"
        "  --array        the resource is an array of images: written side by side in\n"
        "                 one PNG, or with --split one PNG each (OUT_0.png, OUT_1.png...)\n",
        runCel2Png
    };
}
