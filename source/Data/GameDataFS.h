// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/FileInputStream.h"
#include "ThreeDO/CDImageFileInputStream.h"
#include "ThreeDO/OperaFS.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// The one door to the game's files: either inside the CD image's Opera file
// system, or plain host files below a data directory holding the disc's files
// as extracted. Paths are disc-relative ("REZFILE", "Sounds/Sound01.AIFF").
namespace GameDataFS {
    // An open game file
    class InputStream {
    public:
        virtual uint32_t size() const = 0;
        virtual uint32_t tell() const = 0;
        virtual void seek(uint32_t offset) = 0;
        virtual void skip(uint32_t numBytes) = 0;
        virtual void readBytes(std::byte* pBytes, uint32_t numBytes) = 0;
        virtual ~InputStream() noexcept = default;

        template <class T>
        void read(T& out) {
            static_assert(std::is_trivially_copyable_v<T>);
            readBytes(reinterpret_cast<std::byte*>(&out), (uint32_t) sizeof(T));
        }
    };

    // A host file in directory mode
    class GameFileInputStream_Real final : public InputStream {
    public:
        void open(const char* pFilePath) {
            mInput.open(pFilePath);
        }
        uint32_t size() const override {
            return mInput.size();
        }
        uint32_t tell() const override {
            return mInput.tell();
        }
        void seek(uint32_t offset) override {
            mInput.seek(offset);
        }
        void skip(uint32_t numBytes) override {
            mInput.skip(numBytes);
        }
        void readBytes(std::byte* pBytes, uint32_t numBytes) override {
            mInput.readBytes(pBytes, numBytes);
        }

    private:
        FileInputStream mInput;
    };

    // One file inside the CD image, through its own handle on the image
    class GameFileInputStream_CDImage final : public InputStream {
    public:
        class StreamException {};

        GameFileInputStream_CDImage() noexcept;
        void open(const char* pCDImageFile, uint32_t fileOffset, uint32_t fileSize);
        uint32_t size() const override {
            return mFileSize;
        }
        uint32_t tell() const override {
            return mCurOffsetWithinFile;
        }
        void seek(uint32_t offset) override;
        void skip(uint32_t numBytes) override;
        void readBytes(std::byte* pBytes, uint32_t numBytes) override;

    private:
        CDImageFileInputStream mInput;
        uint32_t mFileOffset;
        uint32_t mFileSize;
        uint32_t mCurOffsetWithinFile;
    };

    extern std::string gGameDataDir;
    extern std::string gTempFilePath;
    extern std::vector<OperaFS::FSEntry> gOperaFSEntries;

    // Sets up the mode chosen by Config; an unusable CD image is a fatal error
    void init() noexcept;
    void shutdown() noexcept;

    // The configured data source (the CD image, or the folder of extracted files) as an absolute path
    std::string getSourcePath() noexcept;

    // Ends the program with a fatal error about the game data that a player can act on: 'pProblem' says
    // what is wrong; the message adds the data source's absolute path, what is expected there, and how to
    // choose other data (the command-line options and the keys of config.ini, with its path).
    [[noreturn]] void fatalDataError(const char* pProblem) noexcept;

    // The free demo discs looked for, in vain, when the configured data was missing: the message names them
    void setDemoDiscPathsTried(const std::vector<std::string>& paths) noexcept;

    // The whole file in a new array (array delete), followed by 'numExtraBytes'
    // bytes of 'extraBytesValue' not counted in 'outputSize'. False, a null
    // pointer and size 0 if the file is missing, empty or unreadable; for a file
    // that is there but cannot be read, 'pProblemOut' (when given) says why. It
    // stays empty for a missing file.
    bool getContentsOfFile(
        const char* pFilePath,
        std::byte*& pOutputMem,
        size_t& outputSize,
        size_t numExtraBytes = 0,
        std::byte extraBytesValue = std::byte(0),
        std::string* pProblemOut = nullptr) noexcept;

    // A stream at the file's first byte, or empty if missing or unopenable
    std::unique_ptr<InputStream> openFile(const char* pFilePath) noexcept;

    // CD-image mode: the file entry for a path ('/' or '\\' separators, exact
    // case), or null for a directory or a missing path
    const OperaFS::FSEntry* findOperaFSEntry(const char* pFilePath) noexcept;
}
