// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/FileUtils.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace FileUtils {
    // Storing the text may allocate and so throw, which the noexcept callers cannot let out. The
    // reason is then left empty and the caller's own result still stands.
    static void setReason(std::string* const pReasonOut, const char* const pReason) noexcept {
        if (!pReasonOut)
            return;

        try {
            *pReasonOut = pReason;
        } catch (...) {
            pReasonOut->clear();
        }
    }

    // The reason from text that is put together: a reason is lost rather than an exception thrown
    template <class MakeText>
    static void setReasonText(std::string* const pReasonOut, MakeText&& makeText) noexcept {
        if (!pReasonOut)
            return;

        // The text is built inside the try block, so a failed allocation while joining strings is
        // caught as well.
        try {
            *pReasonOut = makeText();
        } catch (...) {
            pReasonOut->clear();
        }
    }

    static void setReasonFromErrno(std::string* const pReasonOut, const int error) noexcept {
        setReason(pReasonOut, std::strerror(error));
    }

    static const char* describeFileType(const mode_t mode) noexcept {
        if (S_ISDIR(mode))
            return "it is a folder, not a file";

        if (S_ISFIFO(mode))
            return "it is a FIFO (a named pipe), not a regular file";

        if (S_ISCHR(mode) || S_ISBLK(mode))
            return "it is a device, not a regular file";

        if (S_ISSOCK(mode))
            return "it is a socket, not a regular file";

        return "it is not a regular file";
    }

    // Opens first and then checks the type through the descriptor, so the file checked is the very
    // one that will be read, even if the path is changed in between.
    std::FILE* openRegularFileForReading(const char* const pFilePath, std::string* const pReasonOut) noexcept {
        if (!pFilePath) {
            setReason(pReasonOut, "no path was given");
            return nullptr;
        }

        // Non-blocking, so that a FIFO is found out by its type instead of waiting for a writer
        const int fd = ::open(pFilePath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);

        if (fd < 0) {
            setReasonFromErrno(pReasonOut, errno);
            return nullptr;
        }

        struct stat info = {};

        if (fstat(fd, &info) != 0) {
            // The reason is taken before the close, which may change errno.
            setReasonFromErrno(pReasonOut, errno);
            ::close(fd);
            return nullptr;
        }

        if (!S_ISREG(info.st_mode)) {
            setReason(pReasonOut, describeFileType(info.st_mode));
            ::close(fd);
            return nullptr;
        }

        // Non-blocking mode was wanted only for the open; the other status flags are kept as they
        // are.
        const int flags = fcntl(fd, F_GETFL);

        if ((flags == -1) || (fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)) {
            setReasonFromErrno(pReasonOut, errno);
            ::close(fd);
            return nullptr;
        }

        // On success the stream owns the descriptor and fclose closes it. On failure it still has
        // to be closed here.
        std::FILE* const pFile = fdopen(fd, "rb");

        if (!pFile) {
            setReasonFromErrno(pReasonOut, errno);
            ::close(fd);
        }

        return pFile;
    }

    std::string whyNotReadable(const char* const pFilePath) noexcept {
        std::string reason;
        std::FILE* const pFile = openRegularFileForReading(pFilePath, &reason);

        if (pFile) {
            std::fclose(pFile);
            reason.clear();
        }

        return reason;
    }

    bool getContentsOfFile(
        const char* const pFilePath,
        std::byte*& pOutputMem,
        size_t& outputSize,
        const size_t numExtraBytes,
        const std::byte extraBytesValue,
        std::string* const pReasonOut) noexcept {
        // Set before anything can fail, so each failure leaves null and 0 without further work.
        pOutputMem = nullptr;
        outputSize = 0;

        std::FILE* const pFile = openRegularFileForReading(pFilePath, pReasonOut);

        if (!pFile)
            return false;

        bool bOk = false;
        std::byte* pMem = nullptr;
        size_t size = 0;

        // Runs once; break takes any failure to the single fclose below.
        do {
            if (fseeko(pFile, 0, SEEK_END) != 0) {
                setReasonFromErrno(pReasonOut, errno);
                break;
            }

            const off_t endPos = ftello(pFile);

            // Catches both an empty file (0) and a failed ftello (-1), which then get different
            // reasons.
            if (endPos < 1) {
                setReason(pReasonOut, (endPos == 0) ? "the file is empty" : "its size cannot be read");
                break;
            }

            if (endPos > 2147483646) {
                setReason(pReasonOut, "the file is larger than 2 GiB");
                break;
            }

            size = (size_t) endPos;

            // The second test keeps size + numExtraBytes from wrapping, which would allocate less
            // than is written below.
            if ((fseeko(pFile, 0, SEEK_SET) != 0) || (numExtraBytes > SIZE_MAX - size)) {
                setReason(pReasonOut, "the file cannot be read from its start");
                break;
            }

            pMem = new (std::nothrow) std::byte[size + numExtraBytes];

            if (!pMem) {
                setReason(pReasonOut, "there is not enough memory for it");
                break;
            }

            // Reads the file as one item, so anything short of the full size returns 0. ferror
            // then tells a read error from a file that shrank after it was measured.
            if (std::fread(pMem, size, 1, pFile) != 1) {
                setReason(
                    pReasonOut,
                    std::ferror(pFile) ? std::strerror(errno) : "the file ended before its size said it would");
                delete[] pMem;
                pMem = nullptr;
                break;
            }

            if (numExtraBytes > 0) {
                std::memset(pMem + size, (int) extraBytesValue, numExtraBytes);
            }

            bOk = true;
        } while (false);

        std::fclose(pFile);

        if (bOk) {
            pOutputMem = pMem;
            // The extra bytes are not counted: a 100-byte file with 1 extra byte gives a 101-byte
            // array and size 100.
            outputSize = size;
        }

        return bOk;
    }

    bool writeDataToFile(
        const char* const pFilePath,
        const std::byte* const pData,
        const size_t dataSize,
        const bool bAppend) noexcept {
        if (!pFilePath)
            return false;

        std::FILE* const pFile = std::fopen(pFilePath, bAppend ? "ab" : "wb");

        if (!pFile)
            return false;

        const bool bWritten = (dataSize > 0) && pData && (std::fwrite(pData, dataSize, 1, pFile) == 1);
        // fclose writes out what is still buffered, so a full disk may show up only here. It runs
        // whether or not the write succeeded, so the handle is not leaked.
        const bool bClosed = (std::fclose(pFile) == 0);
        return (bWritten && bClosed);
    }

    // Writes all of a block to a file descriptor; false with errno set
    static bool writeAll(const int fd, const std::byte* pData, size_t size) noexcept {
        // write may take fewer bytes than asked: if 4096 of 10000 are taken, the next turn offers
        // the remaining 5904.
        while (size > 0) {
            const ssize_t written = ::write(fd, pData, size);

            if (written < 0) {
                // Interrupted by a signal before anything was written, so the same bytes are tried
                // again.
                if (errno == EINTR)
                    continue;

                return false;
            }

            pData += written;
            size -= (size_t) written;
        }

        return true;
    }

    bool replaceFileContents(
        const char* const pFilePath,
        const std::byte* const pData,
        const size_t dataSize,
        std::string* const pReasonOut) noexcept {
        // Null data is accepted with size 0, which replaces the file with an empty one.
        if ((!pFilePath) || ((!pData) && (dataSize > 0))) {
            setReason(pReasonOut, "no path or no data was given");
            return false;
        }

        std::string path;
        std::string tempPath;

        try {
            path = pFilePath;

            // Through a symbolic link to the file it names, so that the link stays
            std::error_code error;
            // Fails when the file does not exist yet; the path is then used as given.
            const std::filesystem::path target = std::filesystem::canonical(path, error);

            if ((!error) && std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
                path = target.string();
            }

            // Built from the resolved path, so the temporary file lies in the target's own folder.
            // rename cannot move a file between file systems.
            tempPath = path + ".tmp";
        } catch (...) {
            setReason(pReasonOut, "there is not enough memory for it");
            return false;
        }

        // A temporary file left by an earlier run goes first; a new one is made, never one found there
        // (which might be a link to another file)
        int fd = -1;

        // ENOENT is the usual case: nothing was left over. Any other failure skips the open, and
        // fd stays -1 with errno telling why.
        if ((::unlink(tempPath.c_str()) == 0) || (errno == ENOENT)) {
            fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        }

        if (fd < 0) {
            // Saved first, because building the text may change errno.
            const int error = errno;
            setReasonText(pReasonOut, [&]() {
                return "its temporary file '" + tempPath + "' cannot be made (" + std::strerror(error) + ")";
            });
            return false;
        }

        // The data must reach the disk before the rename does, or a power loss could leave the new
        // name on an incomplete file.
        bool bOk = writeAll(fd, pData, dataSize) && (fsync(fd) == 0);
        // Kept before close can overwrite it; it has a meaning only when bOk is false.
        int error = errno;

        if (::close(fd) != 0) {
            // A failed close also counts as a failed write, but an earlier error keeps its place
            // as the reason.
            if (bOk) {
                error = errno;
            }

            bOk = false;
        }

        if (!bOk) {
            setReasonFromErrno(pReasonOut, error);
            ::unlink(tempPath.c_str());
            return false;
        }

        // Replaces the old file in one step: another program opening the path finds either the old
        // contents or the new. If it fails, the old file is untouched and the temporary one is
        // removed.
        if (std::rename(tempPath.c_str(), path.c_str()) != 0) {
            error = errno;
            setReasonText(pReasonOut, [&]() {
                return std::string("it cannot be replaced (") + std::strerror(error) + ")";
            });
            ::unlink(tempPath.c_str());
            return false;
        }

        return true;
    }
}
