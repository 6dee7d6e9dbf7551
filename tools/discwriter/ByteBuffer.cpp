#include "ByteBuffer.h"

#include <cstdio>
#include <memory>

namespace DiscWriter {
    namespace {
        struct FileCloser {
            void operator()(std::FILE* const pFile) const noexcept { std::fclose(pFile); }
        };

        using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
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

        const bool bWritten = bytes.empty() || (std::fwrite(bytes.data(), 1, bytes.size(), pFile.get()) == bytes.size());
        const bool bClosed = (std::fclose(pFile.release()) == 0);

        if ((!bWritten) || (!bClosed))
            throw WriterError("cannot write '" + path + "'");
    }
}
