// SPDX-License-Identifier: GPL-2.0-or-later
#include "Data/GameDataFS.h"

#include "Config/Config.h"
#include "Data/Resources.h"
#include "Base/FatalErrors.h"
#include "Base/FileUtils.h"
#include "Platform/PrefsFolder.h"

#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

namespace GameDataFS {
    // Set by init() in folder mode, with a separator at its end unless the path is empty, so
    // getHostPath() can append a disc-relative path directly.
    std::string gGameDataDir;
    // Holds the text behind the pointer that getHostPath() returns. The next call overwrites it,
    // so such a pointer must not be kept across calls.
    std::string gTempFilePath;
    // The flat entry table of the CD image, filled by init() in CD-image mode. Entry 0 is where
    // every lookup starts, and a directory names its children as a run of indices into this same
    // table. findOperaFSEntry() returns pointers into it, which shutdown() invalidates.
    std::vector<OperaFS::FSEntry> gOperaFSEntries;

    static bool isSeparator(const char c) noexcept {
        return ((c == '/') || (c == '\\'));
    }

    // Joins by plain concatenation: "data/" and "Sounds/Sound01.AIFF" give
    // "data/Sounds/Sound01.AIFF".
    static const char* getHostPath(const char* const pFilePath) noexcept {
        gTempFilePath = gGameDataDir;
        gTempFilePath += pFilePath;
        return gTempFilePath.c_str();
    }
}

GameDataFS::GameFileInputStream_CDImage::GameFileInputStream_CDImage() noexcept
    : mInput()
    , mFileOffset(0)
    , mFileSize(0)
    , mCurOffsetWithinFile(0) {}

void GameDataFS::GameFileInputStream_CDImage::open(
    const char* const pCDImageFile,
    const uint32_t fileOffset,
    const uint32_t fileSize) {
    mInput.open(pCDImageFile);
    mInput.seek(fileOffset);
    mFileOffset = fileOffset;
    mFileSize = fileSize;
    mCurOffsetWithinFile = 0;
}

// Offsets count from the start of the game file, not of the image. The end itself (offset equal to
// the size) is allowed. The sum is made in 64 bits, as 0xFFFFFF00 + 0x200 would wrap to 0x100 and
// land elsewhere in the image.
void GameDataFS::GameFileInputStream_CDImage::seek(const uint32_t offset) {
    if ((offset > mFileSize) || ((uint64_t) mFileOffset + offset > UINT32_MAX))
        throw StreamException();

    mInput.seek(mFileOffset + offset);
    mCurOffsetWithinFile = offset;
}

void GameDataFS::GameFileInputStream_CDImage::skip(const uint32_t numBytes) {
    // In 32 bits, skipping 0xFFFFFFFF bytes from offset 100 would wrap to 99 and pass as a step
    // back. seek() then checks the sum against the file's size.
    const uint64_t newOffset = (uint64_t) mCurOffsetWithinFile + numBytes;

    if (newOffset > UINT32_MAX)
        throw StreamException();

    seek((uint32_t) newOffset);
}

void GameDataFS::GameFileInputStream_CDImage::readBytes(std::byte* const pBytes, const uint32_t numBytes) {
    // The offset never exceeds the size, so this subtraction cannot wrap, while adding numBytes to
    // the offset could. At offset 990 of 1000, 10 bytes are read and 11 throw. Without this check
    // a read would run on into whatever follows the file in the image.
    if (numBytes > mFileSize - mCurOffsetWithinFile)
        throw StreamException();

    mInput.readBytes(pBytes, numBytes);
    // Moved only after the read has returned, so tell() keeps the old offset when the read throws.
    mCurOffsetWithinFile += numBytes;
}

std::string GameDataFS::getSourcePath() noexcept {
    try {
        const std::string& path = Config::gbUseGameDataDirectory ? Config::gGameDataDirectoryPath
                                                                 : Config::gGameDataCDImagePath;
        std::error_code error;
        // An empty path stands for the current directory. The configured text is returned as it is
        // if no absolute path can be formed. Normalizing works on the text alone:
        // "/games/./a/../disc" becomes "/games/disc".
        const std::filesystem::path absolutePath = std::filesystem::absolute(path.empty() ? "." : path, error);
        return error ? path : absolutePath.lexically_normal().string();
    } catch (...) {
        return {};
    }
}

static std::vector<std::string> gDemoDiscPathsTried;

void GameDataFS::setDemoDiscPathsTried(const std::vector<std::string>& paths) noexcept {
    try {
        gDemoDiscPathsTried = paths;
    } catch (...) {
        // A failed copy may leave part of the list behind, so the message then names no paths
        // rather than some of them.
        gDemoDiscPathsTried.clear();
    }
}

// The demo discs looked for, and how to make one
static std::string describeDemoDiscs() {
    std::string text;

    // Each pass leaves the quote open for the next piece to close. Paths a and b give "No free
    // demo disc either at 'a' or at 'b'; one is made by ...", and an empty list gives "A free demo
    // disc is made by ...".
    for (size_t i = 0; i < gDemoDiscPathsTried.size(); ++i) {
        text += (i == 0) ? "No free demo disc either at '" : "' or at '";
        text += gDemoDiscPathsTried[i];
    }

    text += gDemoDiscPathsTried.empty() ? "A free demo disc" : "'; one";
    text += " is made by 'zorvdisc demo PATH'.\n";
    return text;
}

void GameDataFS::fatalDataError(const char* const pProblem) noexcept {
    std::string configPath;

    // Without a preferences path the message falls back to the bare file name.
    if (!PrefsFolder::getFilePath(Config::CONFIG_FILE_NAME, configPath)) {
        configPath = Config::CONFIG_FILE_NAME;
    }

    const std::string sourcePath = getSourcePath();
    std::string demoDiscs;

    // The hint is optional: if building it runs out of memory, the fatal error is still reported
    // without it. Otherwise it ends in a newline, which is why its %s stands directly before the
    // next sentence in both formats.
    try {
        demoDiscs = describeDemoDiscs();
    } catch (...) {
        demoDiscs.clear();
    }

    // There is no else because errorWithFormat() is relied on not to return, as this function's
    // own [[noreturn]] requires.
    if (Config::gbUseGameDataDirectory) {
        FatalErrors::errorWithFormat(
            "The game data in the folder '%s' cannot be used: %s.\n"
            "Expected there: the files of the game's 3DO disc as extracted, '%s' among them.\n%s"
            "To play other data, start the game with --cdimage PATH (a CD image) or --datadir PATH (a folder), "
            "or set DataDirectoryPath (or UseDataDirectory = 0 and CDImagePath) in '%s'.",
            sourcePath.c_str(),
            pProblem,
            Resources::RESOURCE_FILE_PATH,
            demoDiscs.c_str(),
            configPath.c_str());
    }

    FatalErrors::errorWithFormat(
        "The game data in the CD image '%s' cannot be used: %s.\n"
        "Expected there: an image of the game's 3DO CD in raw 2352-byte sectors, Mode 1 or Mode 2.\n%s"
        "To play other data, start the game with --cdimage PATH (a CD image) or --datadir PATH (a folder), "
        "or set CDImagePath (or UseDataDirectory = 1 and DataDirectoryPath) in '%s'.",
        sourcePath.c_str(),
        pProblem,
        demoDiscs.c_str(),
        configPath.c_str());
}

void GameDataFS::init() noexcept {
    // A folder is not checked here: the resource file, the first file read, says what is missing
    if (Config::gbUseGameDataDirectory) {
        gGameDataDir = Config::gGameDataDirectoryPath;

        // An empty path must stay empty: a lone '/' would turn "REZFILE" into a path at the root
        // of the host's file system.
        if ((!gGameDataDir.empty()) && (!isSeparator(gGameDataDir.back()))) {
            gGameDataDir += '/';
        }
    } else {
        const char* const pImagePath = Config::gGameDataCDImagePath.c_str();
        std::error_code fsError;

        // The checks run from the most specific cause to the most general, so that the player
        // reads the most useful one. fatalDataError() does not return, so each step can rely on
        // those before it.
        if (!std::filesystem::exists(pImagePath, fsError)) {
            fatalDataError("the file does not exist");
        }

        const std::string whyNot = FileUtils::whyNotReadable(pImagePath);

        if (!whyNot.empty()) {
            fatalDataError(whyNot.c_str());
        }

        std::string error;

        if (!OperaFS::getFSEntriesFromDiscImage(pImagePath, gOperaFSEntries, error)) {
            fatalDataError(("it is not a readable 3DO disc: " + error).c_str());
        }
    }
}

void GameDataFS::shutdown() noexcept {
    gOperaFSEntries.clear();
    // clear() alone keeps the capacity, so this asks for the table's memory to be given back.
    gOperaFSEntries.shrink_to_fit();
    gGameDataDir.clear();
    gTempFilePath.clear();
}

// Walks down one path component at a time. For "Sounds/Sound01.AIFF" it looks for the 6-character
// name among the children of entry 0, then for the 12-character name among the children of that
// directory.
const OperaFS::FSEntry* GameDataFS::findOperaFSEntry(const char* pFilePath) noexcept {
    if ((!pFilePath) || gOperaFSEntries.empty())
        return nullptr;

    while (isSeparator(*pFilePath)) {
        ++pFilePath;
    }

    // A path of separators alone would name the root, which is a directory and not a file.
    if (*pFilePath == 0)
        return nullptr;

    const OperaFS::FSEntry* pCurEntry = &gOperaFSEntries[0];

    while (*pFilePath != 0) {
        const char* pCompEnd = pFilePath;

        while ((*pCompEnd != 0) && (!isSeparator(*pCompEnd))) {
            ++pCompEnd;
        }

        const size_t compLen = (size_t) (pCompEnd - pFilePath);

        // Part of the path is still unresolved here, so the current entry has to be a directory.
        // "REZFILE/x" ends here when REZFILE is a file.
        if ((pCurEntry->type != OperaFS::FSEntry::TYPE_DIR) || (pCurEntry->dir.numChildren == 0))
            return nullptr;

        const OperaFS::FSEntry* pFound = nullptr;
        // Summed in 64 bits so that a damaged entry cannot wrap around and pass the check against
        // the table's size below.
        const uint64_t childrenEnd = (uint64_t) pCurEntry->dir.firstChildIdx + pCurEntry->dir.numChildren;

        if (childrenEnd > gOperaFSEntries.size())
            return nullptr;

        for (uint32_t i = pCurEntry->dir.firstChildIdx; i < childrenEnd; ++i) {
            const OperaFS::FSEntry& child = gOperaFSEntries[i];

            // The length test comes first, as it keeps the index into child.name within
            // MAX_NAME_LEN. The test for the terminator rejects mere prefixes: "Sound" equals the
            // first 5 characters of "Sounds", but name[5] is 's'.
            if ((compLen <= OperaFS::MAX_NAME_LEN) && (std::strncmp(child.name, pFilePath, compLen) == 0) &&
                (child.name[compLen] == 0)) {
                pFound = &child;
                break;
            }
        }

        if (!pFound)
            return nullptr;

        pCurEntry = pFound;
        pFilePath = pCompEnd;

        // Doubled and trailing separators are skipped too, so "Sounds//Sound01.AIFF" works and
        // "REZFILE/" still finds the file.
        while (isSeparator(*pFilePath)) {
            ++pFilePath;
        }
    }

    return (pCurEntry->type == OperaFS::FSEntry::TYPE_FILE) ? pCurEntry : nullptr;
}

bool GameDataFS::getContentsOfFile(
    const char* const pFilePath,
    std::byte*& pOutputMem,
    size_t& outputSize,
    const size_t numExtraBytes,
    const std::byte extraBytesValue,
    std::string* const pProblemOut) noexcept {
    // Reset before anything can fail, so that every early return leaves a null pointer and size 0.
    pOutputMem = nullptr;
    outputSize = 0;

    const auto setProblem = [pProblemOut](const char* const pProblem) noexcept {
        if (pProblemOut) {
            try {
                *pProblemOut = pProblem;
            } catch (...) {
                pProblemOut->clear();
            }
        }
    };

    // Drops any text left from an earlier call, since an empty string is how the caller tells a
    // missing file from an unreadable one.
    setProblem("");

    if (!pFilePath)
        return false;

    if (Config::gbUseGameDataDirectory) {
        const char* const pHostPath = getHostPath(pFilePath);
        std::string reason;

        if (FileUtils::getContentsOfFile(pHostPath, pOutputMem, outputSize, numExtraBytes, extraBytesValue, &reason))
            return true;

        std::error_code error;

        // symlink_status() does not follow links, so a link to a missing target counts as there
        // and gets the reason. So does a path whose status cannot be queried, as its type is then
        // not not_found.
        if (std::filesystem::symlink_status(pHostPath, error).type() != std::filesystem::file_type::not_found) {
            setProblem(reason.c_str());
        }

        return false;
    }

    const OperaFS::FSEntry* const pEntry = findOperaFSEntry(pFilePath);

    if (!pEntry)
        return false;

    if (pEntry->file.size == 0) {
        setProblem("the file is empty");
        return false;
    }

    const size_t fileSize = pEntry->file.size;
    std::byte* const pMem = new (std::nothrow) std::byte[fileSize + numExtraBytes];

    if (!pMem) {
        setProblem("there is not enough memory for it");
        return false;
    }

    try {
        CDImageFileInputStream input;
        input.open(Config::gGameDataCDImagePath.c_str());
        input.seek(pEntry->file.offset);
        input.readBytes(pMem, pEntry->file.size);
    } catch (...) {
        // pMem is a raw pointer, so it has to be freed by hand on the one path that fails after
        // the allocation.
        delete[] pMem;
        setProblem("it cannot be read from the CD image, which is truncated or unreadable there");
        return false;
    }

    if (numExtraBytes > 0) {
        // For a 1000-byte file and 1 extra byte, the array has 1001 bytes, the fill goes to index
        // 1000 and outputSize stays 1000.
        std::memset(pMem + fileSize, (int) extraBytesValue, numExtraBytes);
    }

    // From here on the caller owns the array.
    pOutputMem = pMem;
    outputSize = fileSize;
    return true;
}

// Exceptions from opening or seeking become an empty pointer, so callers cannot tell a missing
// file from one that failed to open. The stream returned can still throw from its own methods.
std::unique_ptr<GameDataFS::InputStream> GameDataFS::openFile(const char* const pFilePath) noexcept {
    if (!pFilePath)
        return {};

    try {
        if (Config::gbUseGameDataDirectory) {
            auto pStream = std::make_unique<GameFileInputStream_Real>();
            pStream->open(getHostPath(pFilePath));
            return pStream;
        }

        const OperaFS::FSEntry* const pEntry = findOperaFSEntry(pFilePath);

        if (!pEntry)
            return {};

        auto pStream = std::make_unique<GameFileInputStream_CDImage>();
        pStream->open(Config::gGameDataCDImagePath.c_str(), pEntry->file.offset, pEntry->file.size);
        return pStream;
    } catch (...) {
        return {};
    }
}
