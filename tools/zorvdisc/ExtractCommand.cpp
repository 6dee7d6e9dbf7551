// SPDX-License-Identifier: GPL-2.0-or-later
// zorvdisc extract IMAGE DIR: every file of the disc into a host directory
#include "Command.h"
#include "DiscSource.h"

#include "ThreeDO/CDImageFileInputStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace ZorvDisc {
    // A name that stays inside its directory on every host: no separators, not '.' or '..'
    static bool isSafeName(const char* const pName) {
        // An empty name would make the host path that of the parent directory itself.
        if ((pName[0] == 0) || (std::strcmp(pName, ".") == 0) || (std::strcmp(pName, "..") == 0))
            return false;

        // Both separators are refused on every host, since a backslash is an ordinary character on
        // some systems and splits directories on Windows.
        return ((std::strchr(pName, '/') == nullptr) && (std::strchr(pName, '\\') == nullptr));
    }

    // Replaces any existing file at the path and reports success only if both the write and the
    // close succeed.
    static bool writeHostFile(const std::filesystem::path& path, const std::byte* const pData, const size_t size) {
        std::FILE* const pFile = std::fopen(path.c_str(), "wb");

        if (!pFile)
            return false;

        // fwrite returns 0 for a size of 0, which would look like a failure, so an empty file
        // counts as written without the call.
        const bool bWritten = (size == 0) || (std::fwrite(pData, size, 1, pFile) == 1);
        // fclose stands first in the condition so that the file is closed even after a failed
        // write. Its result matters because buffered data may reach the disk only at this point.
        return ((std::fclose(pFile) == 0) && bWritten);
    }

    // Reads the tree, checks all names, then copies the entries one by one in list order. The
    // first failure ends the run, and files copied before it stay in the output directory.
    static int runExtract(const std::vector<std::string>& args) {
        if (args.size() != 2)
            return usageError("extract", "expected two arguments, the CD image and the output directory");

        std::vector<OperaFS::FSEntry> entries;
        std::string error;

        if (!readOperaTree(args[0], entries, error))
            return fail("extract", error);

        // The paths share their index with the entries, which the loops below rely on.
        const std::vector<std::string> paths = getOperaEntryPaths(entries);

        // Nothing is written unless every name is safe
        for (size_t i = 1; i < entries.size(); ++i) {
            if (!isSafeName(entries[i].name))
                return fail(
                    "extract",
                    "refusing the disc entry '" + paths[i] + "': its name would escape the output directory");
        }

        const std::filesystem::path outDir = args[1];
        std::error_code ec;
        // The result is not looked at here because create_directories also returns false for a
        // directory that already exists; the is_directory test below decides.
        std::filesystem::create_directories(outDir, ec);

        if (!std::filesystem::is_directory(outDir, ec))
            return fail("extract", "cannot create the output directory '" + args[1] + "'");

        // readOperaTree hands back only the entry list, so the image is opened again here for the
        // file contents.
        CDImageFileInputStream image;

        try {
            image.open(args[0].c_str());
        } catch (...) {
            return fail("extract", "cannot open '" + args[0] + "'");
        }

        // A directory comes before its children in the list, so the host directory exists by the
        // time a file inside it is written.
        for (size_t i = 1; i < entries.size(); ++i) {
            const OperaFS::FSEntry& entry = entries[i];
            const std::filesystem::path hostPath = outDir / paths[i];

            if (entry.type == OperaFS::FSEntry::TYPE_DIR) {
                std::filesystem::create_directories(hostPath, ec);

                if (!std::filesystem::is_directory(hostPath, ec))
                    return fail("extract", "cannot create the directory '" + hostPath.string() + "'");

                continue;
            }

            std::unique_ptr<std::byte[]> pData;

            try {
                // The sum is made in 64 bits because a 32-bit one could wrap: 0xFFFFFF00 + 0x200
                // would give 0x100 and pass. Testing before the allocation also keeps a bogus size
                // from asking for a huge buffer. The throw goes to the handler below, so this case
                // gives the same message as a failed read.
                if ((uint64_t) entry.file.offset + entry.file.size > image.size())
                    throw CDImageFileInputStream::StreamException();

                // An empty file gets one byte of storage, while the read and write below still use
                // its real size of 0.
                pData.reset(new std::byte[std::max<uint32_t>(entry.file.size, 1)]);
                image.seek(entry.file.offset);
                image.readBytes(pData.get(), entry.file.size);
            } catch (...) {
                return fail(
                    "extract",
                    "cannot read the disc file '" + paths[i] + "' (" + std::to_string(entry.file.size) +
                        " bytes at offset " + std::to_string(entry.file.offset) + "): the image ends before it");
            }

            if (!writeHostFile(hostPath, pData.get(), entry.file.size))
                return fail("extract", "cannot write '" + hostPath.string() + "'");
        }

        return 0;
    }

    extern const Command gExtractCommand = {
        "extract",
        "copy every file of a CD image into a directory",
        "Usage: zorvdisc extract IMAGE DIR\n"
        "\n"
        "Copies every file and directory of the 3DO CD image's Opera file system into\n"
        "DIR (created if missing), keeping the disc's paths. The game can then read its\n"
        "data from DIR: set UseDataDirectory = 1 and DataDirectoryPath = DIR in\n"
        "config.ini. Disc entries whose names would escape DIR ('..', '.', names with\n"
        "'/' or '\\') are refused and nothing is written.\n",
        runExtract
    };
}
