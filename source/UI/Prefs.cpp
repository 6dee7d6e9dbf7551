// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/Prefs.h"

#include "World/Game.h"
#include "Audio/Audio.h"
#include "Base/FatalErrors.h"
#include "Base/FileUtils.h"
#include "Base/Finally.h"
#include "Base/IniUtils.h"
#include "Platform/PrefsFolder.h"
#include "Renderer/Renderer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace Prefs {
    static constexpr uint32_t MAX_MAP = 24;
    static constexpr uint32_t MAX_SCREEN_SIZE = 5;
    static constexpr const char* TEMP_FILE_SUFFIX = ".tmp";

    static uint32_t gMaxLevelKept;

    static std::string getPrefsFilePath() noexcept {
        std::string path;

        if (!PrefsFolder::getFilePath(PREFS_FILE_NAME, path)) {
            FatalErrors::
                errorWithFormat("%s\n", "Unable to create or determine the path to the configuration for the game!");
        }

        return path;
    }

    static void setDefaults() noexcept {
        gStartSkill = sk_medium;
        gStartMap = 1;
        gMaxLevel = 1;
        Renderer::gScreenSize = 0;
        Audio::setSoundVolume(12);
        Audio::setMusicVolume(Audio::MAX_VOLUME);
    }

    // An unsigned decimal number; false for text without digits, a negative number (which the standard
    // parse would wrap round to a huge one) or a number out of range
    static bool parseUnsigned(const std::string& str, uint64_t& valueOut) noexcept {
        const char* pStr = str.c_str();

        while ((*pStr == ' ') || ((*pStr >= '\t') && (*pStr <= '\r'))) {
            ++pStr;
        }

        if (*pStr == '-')
            return false;

        char* pEnd = nullptr;
        errno = 0;
        const unsigned long long value = std::strtoull(pStr, &pEnd, 10);

        if ((pEnd == pStr) || (errno == ERANGE))
            return false;

        valueOut = value;
        return true;
    }

    static uint32_t clampMap(const uint64_t map) noexcept {
        return (map == 0) ? 1 : (map > MAX_MAP) ? MAX_MAP : (uint32_t) map;
    }

    void handlePrefsFileEntry(const IniUtils::Entry& entry) noexcept {
        if (!entry.section.empty())
            return;

        uint64_t value = 0;
        const std::string& key = entry.key;
        const bool bKnownKey = (key == "StartSkill") || (key == "StartMap") || (key == "MaxLevel") ||
            (key == "ScreenSize") || (key == "SoundVolume") || (key == "MusicVolume");

        if (!parseUnsigned(entry.value, value)) {
            if (bKnownKey) {
                std::printf(
                    "%s: %s = '%s' is not a whole number of 0 or more: the setting keeps its default\n",
                    PREFS_FILE_NAME,
                    key.c_str(),
                    entry.value.c_str());
            }

            return;
        }

        if (key == "StartSkill") {
            if (value <= sk_nightmare) {
                gStartSkill = (skill_e) value;
            }
        } else if (key == "StartMap") {
            gStartMap = clampMap(value);
        } else if (key == "MaxLevel") {
            gMaxLevel = clampMap(value);
        } else if (key == "ScreenSize") {
            Renderer::gScreenSize = (value > MAX_SCREEN_SIZE) ? MAX_SCREEN_SIZE : (uint32_t) value;
        } else if (key == "SoundVolume") {
            Audio::setSoundVolume((value > Audio::MAX_VOLUME) ? Audio::MAX_VOLUME : (uint32_t) value);
        } else if (key == "MusicVolume") {
            Audio::setMusicVolume((value > Audio::MAX_VOLUME) ? Audio::MAX_VOLUME : (uint32_t) value);
        }
    }

    void load() noexcept {
        setDefaults();
        const std::string path = getPrefsFilePath();

        std::error_code error;

        if (!std::filesystem::exists(path, error)) {
            save();
            return;
        }

        std::byte* pFileData = nullptr;
        size_t fileSize = 0;

        if (!FileUtils::getContentsOfFile(path.c_str(), pFileData, fileSize))
            return;

        auto freeFileData = finally([&]() noexcept { delete[] pFileData; });
        IniUtils::parseIniFromString(reinterpret_cast<const char*>(pFileData), fileSize, handlePrefsFileEntry);

        if (gStartMap > gMaxLevel) {
            gStartMap = gMaxLevel;
        }
    }

    static bool writeWholeFile(const std::string& path, const std::string& text) noexcept {
        std::FILE* const pFile = std::fopen(path.c_str(), "w");

        if (!pFile)
            return false;

        bool bOk = (std::fwrite(text.data(), text.size(), 1, pFile) == 1);
        bOk = bOk && (std::fflush(pFile) == 0);
        bOk = bOk && (fsync(fileno(pFile)) == 0);
        bOk = (std::fclose(pFile) == 0) && bOk;
        return bOk;
    }

    void keepMaxLevelAtLeast(const uint32_t maxLevel) noexcept {
        gMaxLevelKept = maxLevel;
    }

    bool save() noexcept {
        std::string text;
        std::string path;
        std::string tempPath;

        try {
            text = "# Save file generated by Ostrel Zorv!\n";
            text += "StartSkill = " + std::to_string((uint32_t) gStartSkill) + "\n";
            text += "StartMap = " + std::to_string(gStartMap) + "\n";
            text += "MaxLevel = " + std::to_string(std::max(gMaxLevel, gMaxLevelKept)) + "\n";
            text += "ScreenSize = " + std::to_string(Renderer::gScreenSize) + "\n";
            text += "SoundVolume = " + std::to_string(Audio::getSoundVolume()) + "\n";
            text += "MusicVolume = " + std::to_string(Audio::getMusicVolume());

            path = getPrefsFilePath();
            tempPath = path + TEMP_FILE_SUFFIX;
        } catch (...) {
            return false;
        }

        // Written beside the old file, then renamed over it: the rename replaces it whole or not at all
        if (writeWholeFile(tempPath, text) && (std::rename(tempPath.c_str(), path.c_str()) == 0))
            return true;

        std::remove(tempPath.c_str());
        return false;
    }
}
