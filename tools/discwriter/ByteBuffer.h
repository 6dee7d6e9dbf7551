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

    inline void appendU8(Bytes& out, const uint32_t value) {
        out.push_back((uint8_t) value);
    }

    inline void appendU16(Bytes& out, const uint32_t value) {
        out.push_back((uint8_t)(value >> 8));
        out.push_back((uint8_t) value);
    }

    inline void appendU32(Bytes& out, const uint32_t value) {
        out.push_back((uint8_t)(value >> 24));
        out.push_back((uint8_t)(value >> 16));
        out.push_back((uint8_t)(value >> 8));
        out.push_back((uint8_t) value);
    }

    inline void appendFourCC(Bytes& out, const char (&id)[5]) {
        out.insert(out.end(), id, id + 4);
    }

    inline void appendBytes(Bytes& out, const Bytes& bytes) {
        out.insert(out.end(), bytes.begin(), bytes.end());
    }

    inline void appendZeros(Bytes& out, const size_t count) {
        out.insert(out.end(), count, 0);
    }

    inline void padToMultiple(Bytes& out, const size_t multiple) {
        while (out.size() % multiple != 0) {
            out.push_back(0);
        }
    }

    inline void putU16(Bytes& out, const size_t offset, const uint32_t value) {
        out.at(offset + 1);
        out[offset] = (uint8_t)(value >> 8);
        out[offset + 1] = (uint8_t) value;
    }

    inline void putU32(Bytes& out, const size_t offset, const uint32_t value) {
        out.at(offset + 3);
        out[offset] = (uint8_t)(value >> 24);
        out[offset + 1] = (uint8_t)(value >> 16);
        out[offset + 2] = (uint8_t)(value >> 8);
        out[offset + 3] = (uint8_t) value;
    }

    // Reads and writes whole host files; failures throw WriterError naming the file
    Bytes readHostFile(const std::string& path);
    void writeHostFile(const std::string& path, const Bytes& bytes);
}
