// SPDX-License-Identifier: GPL-2.0-or-later
#include "Platform/PrefsFolder.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace PrefsFolder {
    static constexpr const char* ORGANIZATION_ID = "org.ostrelzorv";
    static constexpr const char* APPLICATION_NAME = "ostrel_zorv";

    // Empty means no override: getPath tests for just that before it looks further.
    static std::string gOverridePath;

    void setOverride(const std::string& folderPath) noexcept {
        try {
            gOverridePath = folderPath;
        } catch (...) {
            // A failed assignment would leave the earlier path in place; clearing it makes getPath
            // go on to the environment variable instead.
            gOverridePath.clear();
        }
    }

    static bool getExplicitFolder(const std::string& folder, std::string& folderPathOut) noexcept {
        try {
            std::error_code error;
            // The result is not tested here, since create_directories also returns false for a
            // folder that already exists; the directory check below decides.
            std::filesystem::create_directories(folder, error);

            if (!std::filesystem::is_directory(folder, error))
                return false;

            folderPathOut = folder;

            // back() needs a non-empty string, which both calls in getPath ensure. "/tmp/zorv"
            // becomes "/tmp/zorv/", while "/tmp/zorv/" stays as it is.
            if (folderPathOut.back() != '/') {
                folderPathOut.push_back('/');
            }

            return true;
        } catch (...) {
            return false;
        }
    }

    bool getPath(std::string& folderPathOut) noexcept {
        folderPathOut.clear();

        // A folder chosen explicitly is final: if it can't be used, getPath fails rather than
        // trying the next source.
        if (!gOverridePath.empty())
            return getExplicitFolder(gOverridePath, folderPathOut);

        const char* const pEnvPath = std::getenv(ENV_VAR_NAME);

        // A variable that is set but empty counts as unset.
        if (pEnvPath && pEnvPath[0])
            return getExplicitFolder(pEnvPath, folderPathOut);

        char* const pSdlPath = SDL_GetPrefPath(ORGANIZATION_ID, APPLICATION_NAME);

        if (!pSdlPath)
            return false;

        bool bOk = true;

        // Catching here lets SDL's string be freed below even when the copy fails.
        try {
            folderPathOut = pSdlPath;
        } catch (...) {
            bOk = false;
        }

        SDL_free(pSdlPath);
        return bOk;
    }

    bool getInstalledDataFilePath(const char* const pFileName, std::string& filePathOut) noexcept {
        filePathOut.clear();
        char* const pProgramFolder = SDL_GetBasePath();    // Ends in a separator

        if (!pProgramFolder)
            return false;

        bool bOk = true;

        try {
            const std::filesystem::path path = std::filesystem::path(pProgramFolder) / ZORV_DATA_DIR_FROM_PROGRAM /
                pFileName;
            // Resolves ".." in the text alone, so "/a/bin/../share" gives "/a/share"; success
            // doesn't mean the file exists.
            filePathOut = path.lexically_normal().string();
        } catch (...) {
            filePathOut.clear();
            bOk = false;
        }

        SDL_free(pProgramFolder);
        return bOk;
    }

    bool getFilePath(const char* const pFileName, std::string& filePathOut) noexcept {
        if (!getPath(filePathOut))
            return false;

        try {
            // Plain appending works because getPath's result ends in a separator.
            filePathOut += pFileName;
            return true;
        } catch (...) {
            // Otherwise the caller would be left with the bare folder path.
            filePathOut.clear();
            return false;
        }
    }
}
