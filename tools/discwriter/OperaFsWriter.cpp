// SPDX-License-Identifier: GPL-2.0-or-later
#include "OperaFsWriter.h"

#include <algorithm>
#include <cstring>
#include <deque>

namespace OperaFsWriter {
    using namespace DiscWriter;

    namespace {
        constexpr uint32_t VOLUME_HEADER_SIZE = 132;    // The 104-byte header and room for 7 more root avatars
        constexpr uint32_t MAX_EXTRA_ROOT_AVATARS = 7;
        constexpr uint32_t DIR_BLOCK_HEADER_SIZE = 20;
        constexpr uint32_t DIR_ENTRY_SIZE = 72;    // Including the first avatar's block number
        // Ends the chain of a directory's blocks in both directions. Zero could not do this, as it
        // is the relative number of the first block.
        constexpr uint32_t NO_BLOCK = 0xFFFFFFFF;
        constexpr uint32_t FLAG_LAST_IN_BLOCK = 0x40000000;
        constexpr uint32_t FLAG_LAST_IN_DIRECTORY = 0x80000000;

        // Rounds up: one byte more than a full block takes two blocks, and no bytes take none.
        uint32_t blocksFor(const size_t numBytes) noexcept {
            return (uint32_t) ((numBytes + BLOCK_SIZE - 1) / BLOCK_SIZE);
        }

        // Must match what writeDirectoryBlocks appends for an entry, because splitIntoBlocks plans
        // the blocks with it. A node with 2 extra avatars takes 72 + 8 = 80 bytes.
        uint32_t entrySize(const Node& node) noexcept {
            return DIR_ENTRY_SIZE + 4 * node.numExtraAvatars;
        }

        // Where everything goes: one record per node, in breadth-first order (the root first)
        struct Placement {
            const Node* pNode = nullptr;
            // Equals the record's index in the placement list, which makes it unique in the
            // volume; the root has 0.
            uint32_t id = 0;
            // Blocks of a single copy; each avatar takes this many again.
            uint32_t numBlocks = 0;
            std::vector<uint32_t> avatarBlocks;                 // First block of each copy; [0] is the primary one
            std::vector<uint32_t> childIndexes;                 // Directories: the placements of the children
            std::vector<std::vector<uint32_t>> blockEntries;    // Directories: the children in each block
        };

        void checkName(const std::string& name, const char* const pWhat) {
            if (name.size() > MAX_NAME_LEN)
                throw DiscWriter::WriterError(std::string(pWhat) + " '" + name + "' is longer than 32 bytes");

            // Names are padded with zero bytes to a fixed length, so a NUL inside one could not be
            // told from the padding.
            if (name.find('\0') != std::string::npos)
                throw DiscWriter::WriterError(std::string(pWhat) + " '" + name + "' contains a NUL byte");
        }

        // The name must have passed checkName: for a longer one the subtraction would wrap around
        // to a huge count.
        void appendName(Bytes& out, const std::string& name) {
            out.insert(out.end(), name.begin(), name.end());
            appendZeros(out, MAX_NAME_LEN - name.size());
        }

        // Splits a directory's entries over blocks: each block holds as many whole entries as fit after its header
        std::vector<std::vector<uint32_t>> splitIntoBlocks(
            const std::vector<uint32_t>& childIndexes,
            const std::vector<Placement>& placements) {
            // Starting with one block gives an empty directory a block of its own, holding just
            // the header.
            std::vector<std::vector<uint32_t>> blocks(1);
            uint32_t used = DIR_BLOCK_HEADER_SIZE;

            for (const uint32_t childIdx : childIndexes) {
                const uint32_t size = entrySize(*placements[childIdx].pNode);

                // Such an entry would not fit even in a fresh block, so opening another one below
                // could not help.
                if (size > BLOCK_SIZE - DIR_BLOCK_HEADER_SIZE)
                    throw DiscWriter::WriterError(
                        "'" + placements[childIdx].pNode->name + "' has too many avatars for a directory block");

                // Entries are never cut in two and keep their order. With plain 72-byte entries
                // 'used' runs 20, 92, 164 and so on, and the rest of a block stays empty when the
                // next entry would cross its end.
                if (used + size > BLOCK_SIZE) {
                    blocks.emplace_back();
                    used = DIR_BLOCK_HEADER_SIZE;
                }

                blocks.back().push_back(childIdx);
                used += size;
            }

            return blocks;
        }

        // Writes one copy of a directory at firstBlock; buildVolume calls it once per avatar. The
        // links between blocks are relative to the directory's start, so all copies get the same
        // bytes. Block numbers of the children are read from their placements, so allocation must
        // be finished before the first call.
        void writeDirectoryBlocks(
            Bytes& volume,
            const Placement& dir,
            const std::vector<Placement>& placements,
            const uint32_t firstBlock) {
            const uint32_t numBlocks = (uint32_t) dir.blockEntries.size();

            for (uint32_t b = 0; b < numBlocks; ++b) {
                Bytes block;
                appendU32(
                    block, (b + 1 < numBlocks) ? b + 1 : NO_BLOCK);    // Next block, relative to the directory's first
                appendU32(block, (b > 0) ? b - 1 : NO_BLOCK);          // Previous block
                appendU32(block, 0);                                   // Flags
                appendU32(block, 0);                                   // First free byte, patched below
                appendU32(block, DIR_BLOCK_HEADER_SIZE);               // First entry

                const std::vector<uint32_t>& entries = dir.blockEntries[b];

                for (size_t e = 0; e < entries.size(); ++e) {
                    const Placement& child = placements[entries[e]];
                    const Node& node = *child.pNode;
                    uint32_t flags = node.bIsDirectory ? KIND_DIRECTORY : node.fileKind;

                    // Marks where a reader has to stop. In a directory of two blocks, the last
                    // entry of block 0 gets the block flag alone, and the last entry of block 1
                    // gets both flags.
                    if (e + 1 == entries.size()) {
                        flags |= (b + 1 == numBlocks) ? (FLAG_LAST_IN_DIRECTORY | FLAG_LAST_IN_BLOCK)
                                                      : FLAG_LAST_IN_BLOCK;
                    }

                    // A directory counts its blocks in full, while a file gives its exact length,
                    // so the padding in its last block is not taken for contents.
                    const uint32_t byteCount = node.bIsDirectory ? child.numBlocks * BLOCK_SIZE
                                                                 : (uint32_t) node.contents.size();

                    appendU32(block, flags);
                    appendU32(block, child.id);
                    appendU32(block, node.bIsDirectory ? 0x2A646972 : 0x20202020);    // Type: "*dir" or blanks
                    appendU32(block, BLOCK_SIZE);
                    appendU32(block, byteCount);
                    appendU32(block, child.numBlocks);
                    appendU32(block, 1);    // Burst
                    appendU32(block, 0);    // Gap
                    appendName(block, node.name);
                    // Holds the index of the last avatar, not the number of avatars: a node with
                    // just its primary copy gets 0.
                    appendU32(block, (uint32_t) child.avatarBlocks.size() - 1);

                    for (const uint32_t avatarBlock : child.avatarBlocks) {
                        appendU32(block, avatarBlock);
                    }
                }

                // Has to come before the padding, while the block's size is still the end of its
                // last entry.
                putU32(block, 12, (uint32_t) block.size());
                block.resize(BLOCK_SIZE, 0);
                std::copy(block.begin(), block.end(), volume.begin() + (size_t) (firstBlock + b) * BLOCK_SIZE);
            }
        }
    }

    Node Node::file(const std::string& name, Bytes contents) {
        Node node;
        node.name = name;
        node.contents = std::move(contents);
        return node;
    }

    Node Node::directory(const std::string& name, std::vector<Node> children) {
        Node node;
        node.name = name;
        node.bIsDirectory = true;
        node.children = std::move(children);
        return node;
    }

    // Lays out the whole volume in memory in three passes: list the nodes, give them sizes and
    // block numbers, then write. The placements point into the caller's tree, which must stay
    // unchanged meanwhile. The root's own name and numExtraAvatars are not used: the options
    // supply the label and the number of root copies.
    Bytes buildVolume(const Node& root, const VolumeOptions& options) {
        if (!root.bIsDirectory)
            throw DiscWriter::WriterError("the root of a volume must be a directory");

        checkName(options.label, "volume label");

        if (options.numExtraRootAvatars > MAX_EXTRA_ROOT_AVATARS)
            throw DiscWriter::WriterError("the root directory can have at most 7 extra avatars");

        // Breadth-first list of every node; a directory's children are placed when it is taken from the queue
        std::vector<Placement> placements;
        placements.push_back(Placement{ &root, 0, 0, {}, {}, {} });

        // The list grows while it is walked, so it is read by index and its size is checked anew
        // each time. For a root with directory A (holding f) and file g, the order becomes root 0,
        // A 1, g 2, f 3.
        for (size_t i = 0; i < placements.size(); ++i) {
            // Refers to the caller's node, not to the placement, so it stays valid when push_back
            // below moves the list.
            const Node& node = *placements[i].pNode;

            if (!node.bIsDirectory)
                continue;

            for (const Node& child : node.children) {
                checkName(child.name, child.bIsDirectory ? "directory name" : "file name");

                if ((!child.bIsDirectory) && (child.fileKind != KIND_FILE) && (child.fileKind != KIND_SPECIAL_FILE))
                    throw DiscWriter::WriterError("file '" + child.name + "' has an unknown kind");

                // Keeps the length within its 32-bit field and leaves room for the rounding up in
                // blocksFor.
                if (child.contents.size() > 0xFFFFFFFFu - BLOCK_SIZE)
                    throw DiscWriter::WriterError("file '" + child.name + "' is too big");

                // Records the index the child is about to get, so it must come before the
                // push_back.
                placements[i].childIndexes.push_back((uint32_t) placements.size());
                placements.push_back(Placement{ &child, (uint32_t) placements.size(), 0, {}, {}, {} });
            }
        }

        // Sizes, then block numbers: primary copies of directories, then of files, then all extra avatars
        for (Placement& p : placements) {
            if (p.pNode->bIsDirectory) {
                p.blockEntries = splitIntoBlocks(p.childIndexes, placements);
                p.numBlocks = (uint32_t) p.blockEntries.size();
            } else {
                p.numBlocks = blocksFor(p.pNode->contents.size());
            }
        }

        // Block 0 belongs to the volume header. The counter has 64 bits so that a huge tree cannot
        // wrap it and slip under the size check below.
        uint64_t nextBlock = 1;
        const auto allocate = [&](const uint32_t numBlocks) -> uint32_t {
            if (numBlocks == 0)
                return 0;    // An empty file occupies no block

            const uint32_t first = (uint32_t) nextBlock;
            nextBlock += numBlocks;
            return first;
        };

        // Directories come first, next to each other after the header. In the example of root, A,
        // g and f with one block each, root gets block 1 and A block 2, then the files follow with
        // g in 3 and f in 4.
        for (Placement& p : placements) {
            if (p.pNode->bIsDirectory) {
                p.avatarBlocks.push_back(allocate(p.numBlocks));
            }
        }

        for (Placement& p : placements) {
            if (!p.pNode->bIsDirectory) {
                p.avatarBlocks.push_back(allocate(p.numBlocks));
            }
        }

        // Runs after both passes above, so that avatarBlocks[0] is the primary copy everywhere.
        // With one extra root avatar, the example's second root copy lands in block 5.
        for (Placement& p : placements) {
            const uint32_t numExtra = (&p == &placements[0]) ? options.numExtraRootAvatars : p.pNode->numExtraAvatars;

            for (uint32_t a = 0; a < numExtra; ++a) {
                p.avatarBlocks.push_back(allocate(p.numBlocks));
            }
        }

        // Checked before the volume's memory is reserved and before the block numbers, cut to 32
        // bits in allocate, are used. The count includes the header's block.
        if (nextBlock > 445500)
            throw DiscWriter::WriterError("the volume does not fit on a CD");

        const uint32_t numBlocks = (uint32_t) nextBlock;
        Bytes volume((size_t) numBlocks * BLOCK_SIZE, 0);

        // Volume header
        {
            Bytes header;
            appendU8(header, 1);    // Record type
            for (int i = 0; i < 5; ++i) {
                appendU8(header, 0x5A);
            }
            appendU8(header, 1);        // Version
            appendU8(header, 0);        // Flags
            appendZeros(header, 32);    // Comments
            appendName(header, options.label);
            // A fixed value, so the same tree and options give the same bytes on every run.
            appendU32(header, 0x0B5E7A11);    // Disc id
            appendU32(header, BLOCK_SIZE);
            appendU32(header, numBlocks);
            appendU32(header, placements[0].id);    // Root directory id
            appendU32(header, placements[0].numBlocks);
            appendU32(header, BLOCK_SIZE);
            appendU32(header, (uint32_t) placements[0].avatarBlocks.size() - 1);

            for (const uint32_t avatarBlock : placements[0].avatarBlocks) {
                appendU32(header, avatarBlock);
            }

            // The fields take 104 bytes with one root avatar and 4 more for each extra one. The
            // limit of 7 checked at the start keeps them within 132, so this pads and never cuts.
            header.resize(VOLUME_HEADER_SIZE, 0);
            std::copy(header.begin(), header.end(), volume.begin());
        }

        for (const Placement& p : placements) {
            for (const uint32_t firstBlock : p.avatarBlocks) {
                if (p.pNode->bIsDirectory) {
                    writeDirectoryBlocks(volume, p, placements, firstBlock);
                } else {
                    // The volume was filled with zeros, so the rest of a file's last block needs
                    // no padding here. An empty file has block number 0, but copies nothing and
                    // leaves the header intact.
                    std::copy(
                        p.pNode->contents.begin(),
                        p.pNode->contents.end(),
                        volume.begin() + (size_t) firstBlock * BLOCK_SIZE);
                }
            }
        }

        return volume;
    }

    // Reads a host directory and everything below it into a tree for buildVolume, file contents
    // included. The nodes keep default options apart from name, contents and children.
    Node readHostDirectory(const std::filesystem::path& dirPath) {
        namespace fs = std::filesystem;
        std::error_code error;

        if (!fs::is_directory(dirPath, error))
            throw DiscWriter::WriterError("'" + dirPath.string() + "' is not a directory");

        Node dir = Node::directory(dirPath.filename().string());
        std::vector<fs::path> paths;

        for (const fs::directory_entry& entry : fs::directory_iterator(dirPath, error)) {
            paths.push_back(entry.path());
        }

        // A directory that cannot be opened yields an iterator already at its end, so the loop
        // runs zero times and only this check tells it from an empty one.
        if (error)
            throw DiscWriter::WriterError("cannot list '" + dirPath.string() + "': " + error.message());

        // The order in which a host lists its files is unspecified; sorting makes the layout
        // repeatable. Names compare byte by byte, so "B" comes before "a".
        std::sort(paths.begin(), paths.end(), [](const fs::path& a, const fs::path& b) {
            return a.filename().string() < b.filename().string();
        });

        for (const fs::path& path : paths) {
            if (fs::is_directory(path, error)) {
                dir.children.push_back(readHostDirectory(path));
            } else if (fs::is_regular_file(path, error)) {
                dir.children.push_back(Node::file(path.filename().string(), DiscWriter::readHostFile(path.string())));
            } else {
                // Stops the whole read instead of leaving the entry out, for example for a link
                // whose target does not exist.
                throw DiscWriter::WriterError("'" + path.string() + "' is neither a file nor a directory");
            }
        }

        return dir;
    }
}
