// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "ByteBuffer.h"

#include <filesystem>
#include <string>

// Builds an Opera file system volume (a sequence of 2048-byte blocks) from a tree of files.
//
// Layout: block 0 holds the volume header; the directories follow, breadth-first from the root, each in
// one run of consecutive blocks; then the files' data in the same order; then the extra avatars (copies)
// of the directories and files that ask for them.
namespace OperaFsWriter {
    using DiscWriter::Bytes;

    constexpr uint32_t BLOCK_SIZE = 2048;
    constexpr uint32_t MAX_NAME_LEN = 32;

    // On-disc entry kinds (low 3 bits of an entry's flags)
    constexpr uint32_t KIND_FILE = 2;
    constexpr uint32_t KIND_SPECIAL_FILE = 6;
    constexpr uint32_t KIND_DIRECTORY = 7;

    struct Node {
        std::string name;    // At most 32 bytes; empty only for the root
        bool bIsDirectory = false;
        uint32_t fileKind = KIND_FILE;    // For files: KIND_FILE or KIND_SPECIAL_FILE
        Bytes contents;                   // For files
        std::vector<Node> children;       // For directories, in the order they are listed on disc
        uint32_t numExtraAvatars = 0;     // Further copies of the data, listed after the entry

        static Node file(const std::string& name, Bytes contents);
        static Node directory(const std::string& name, std::vector<Node> children = {});
    };

    struct VolumeOptions {
        std::string label = "CD-ROM";        // At most 32 bytes
        uint32_t numExtraRootAvatars = 0;    // Further copies of the root directory (at most 7)
    };

    // The volume's user data, a multiple of 2048 bytes. Throws WriterError for names that do not fit.
    Bytes buildVolume(const Node& root, const VolumeOptions& options = {});

    // A host directory as a tree (sorted by name, byte order); symbolic links are followed,
    // other special files are an error
    Node readHostDirectory(const std::filesystem::path& dirPath);
}
