// SPDX-License-Identifier: GPL-2.0-or-later
#include "ByteBuffer.h"

#include <cstdio>
#include <memory>

namespace DiscWriter {
    namespace {
        // unique_ptr skips its deleter for a null pointer, so fclose never sees the null of a
        // failed fopen.
        struct FileCloser {
            void operator()(std::FILE* const pFile) const noexcept {
                std::fclose(pFile);
            }
        };

        using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
    }

    // Keeps the low 8 bits of the value; higher bits are dropped without an error.
    void appendU8(Bytes& out, const uint32_t value) {
        out.push_back((uint8_t) value);
    }

    void appendU16(Bytes& out, const uint32_t value) {
        out.push_back((uint8_t) (value >> 8));
        out.push_back((uint8_t) value);
    }

    void appendU32(Bytes& out, const uint32_t value) {
        out.push_back((uint8_t) (value >> 24));
        out.push_back((uint8_t) (value >> 16));
        out.push_back((uint8_t) (value >> 8));
        out.push_back((uint8_t) value);
    }

    void appendFourCC(Bytes& out, const char (&id)[5]) {
        out.insert(out.end(), id, id + 4);
    }

    // The two arguments must be different buffers, because a vector cannot insert a range of its
    // own elements.
    void appendBytes(Bytes& out, const Bytes& bytes) {
        out.insert(out.end(), bytes.begin(), bytes.end());
    }

    void appendZeros(Bytes& out, const size_t count) {
        out.insert(out.end(), count, 0);
    }

    // The multiple must not be zero. A size already on the boundary gets no padding; 5 bytes with
    // a multiple of 4 become 8.
    void padToMultiple(Bytes& out, const size_t multiple) {
        while (out.size() % multiple != 0) {
            out.push_back(0);
        }
    }

    void putU16(Bytes& out, const size_t offset, const uint32_t value) {
        // at() is called just for its range check: it throws std::out_of_range for the field's
        // last byte before anything is written.
        out.at(offset + 1);
        out[offset] = (uint8_t) (value >> 8);
        out[offset + 1] = (uint8_t) value;
    }

    void putU32(Bytes& out, const size_t offset, const uint32_t value) {
        out.at(offset + 3);
        out[offset] = (uint8_t) (value >> 24);
        out[offset + 1] = (uint8_t) (value >> 16);
        out[offset + 2] = (uint8_t) (value >> 8);
        out[offset + 3] = (uint8_t) value;
    }

    Bytes readHostFile(const std::string& path) {
        FilePtr pFile(std::fopen(path.c_str(), "rb"));

        if (!pFile)
            throw WriterError("cannot open '" + path + "' for reading");

        Bytes bytes;
        uint8_t chunk[65536];

        while (true) {
            const size_t numRead = std::fread(chunk, 1, sizeof(chunk), pFile.get());
            bytes.insert(bytes.end(), chunk, chunk + numRead);

            // A short count means either end of file or an error, which ferror tells apart after
            // the loop.
            if (numRead < sizeof(chunk))
                break;
        }

        if (std::ferror(pFile.get()))
            throw WriterError("cannot read '" + path + "'");

        return bytes;
    }

    void writeHostFile(const std::string& path, const Bytes& bytes) {
        FilePtr pFile(std::fopen(path.c_str(), "wb"));

        if (!pFile)
            throw WriterError("cannot create '" + path + "'");

        const bool bWritten = bytes.empty() ||
            (std::fwrite(bytes.data(), 1, bytes.size(), pFile.get()) == bytes.size());
        // Closing flushes buffered data and can fail, so its result counts too. release() gives up
        // ownership first, otherwise the deleter would close the file twice.
        const bool bClosed = (std::fclose(pFile.release()) == 0);

        if ((!bWritten) || (!bClosed))
            throw WriterError("cannot write '" + path + "'");
    }
}
