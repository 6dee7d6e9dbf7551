// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Byte buffers the writers build, and the big-endian field helpers they fill them with.
namespace DiscWriter {
    using Bytes = std::vector<uint8_t>;

    // Thrown by every writer when its input cannot be expressed in the format; the message says why
    class WriterError : public std::runtime_error {
    public:
        explicit WriterError(const std::string& message) : std::runtime_error(message) {}
    };

    // Big-endian fields appended to or written into a buffer. Kept out of line: inlined into a function that
    // starts from an empty buffer, they trip the compiler's buffer-overflow warnings at -O3.
    void appendU8(Bytes& out, uint32_t value);
    void appendU16(Bytes& out, uint32_t value);
    void appendU32(Bytes& out, uint32_t value);
    void appendFourCC(Bytes& out, const char (&id)[5]);
    void appendBytes(Bytes& out, const Bytes& bytes);
    void appendZeros(Bytes& out, size_t count);
    void padToMultiple(Bytes& out, size_t multiple);
    void putU16(Bytes& out, size_t offset, uint32_t value);
    void putU32(Bytes& out, size_t offset, uint32_t value);

    // Reads and writes whole host files; failures throw WriterError naming the file
    Bytes readHostFile(const std::string& path);
    void writeHostFile(const std::string& path, const Bytes& bytes);
}
