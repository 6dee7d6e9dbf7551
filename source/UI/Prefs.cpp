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

namespace Prefs {
    // Keeps the player's progress and settings in a small text file of "key = value" lines. load()
    // sets the defaults, then passes each parsed entry to handlePrefsFileEntry(), which brings
    // values into range before they reach the game, renderer and audio. save() writes the current
    // values back under the same keys, so a key added to one must be added to the other. load()
    // also decides whether save() may write at all.
    static constexpr uint32_t MAX_MAP = 24;
    static constexpr uint32_t MAX_SCREEN_SIZE = 5;

    // Zero until keepMaxLevelAtLeast() is called, so until then save() writes gMaxLevel unchanged.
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

        // These are the blanks strtoull() would skip by itself; skipping them first lets the test
        // below find a minus sign behind them.
        while ((*pStr == ' ') || ((*pStr >= '\t') && (*pStr <= '\r'))) {
            ++pStr;
        }

        if (*pStr == '-')
            return false;

        char* pEnd = nullptr;
        // strtoull() sets errno on overflow but does not clear it on success, so an older ERANGE
        // would make a good number look out of range.
        errno = 0;
        const unsigned long long value = std::strtoull(pStr, &pEnd, 10);

        if ((pEnd == pStr) || (errno == ERANGE))
            return false;

        valueOut = value;
        return true;
    }

    static uint32_t clampMap(const uint64_t map) noexcept {
        // The comparison is made in 64 bits before narrowing: 4294967297 gives 24 here, while a
        // cast first would turn it into 1.
        return (map == 0) ? 1 : (map > MAX_MAP) ? MAX_MAP : (uint32_t) map;
    }

    // Only entries outside any section count. Unknown keys are passed over silently, while a known
    // key with an unreadable number gets a notice.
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
            // A skill out of range is dropped and the earlier value stays, unlike the other
            // settings, which are clamped to their nearest limit.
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

    // A file that was there but could not be read holds progress this run knows nothing of
    static bool gbKeepFileAsItIs = false;

    void load() noexcept {
        setDefaults();
        // Cleared before the missing-file case below, where save() would otherwise refuse to
        // create the file.
        gbKeepFileAsItIs = false;
        const std::string path = getPrefsFilePath();

        std::error_code error;
        // The link itself is examined, not its target: a link to a missing file counts as present,
        // so it goes on to the read, fails there and is left alone instead of being saved over.
        const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);

        if (status.type() == std::filesystem::file_type::not_found) {
            save();
            return;
        }

        // An emptied file holds nothing to keep
        if (std::filesystem::is_regular_file(path, error) && (std::filesystem::file_size(path, error) == 0) && (!error))
            return;

        std::byte* pFileData = nullptr;
        size_t fileSize = 0;
        std::string reason;

        if (!FileUtils::getContentsOfFile(path.c_str(), pFileData, fileSize, 0, std::byte(0), &reason)) {
            gbKeepFileAsItIs = true;
            std::printf(
                "The saved progress in '%s' cannot be read (%s): the game starts from the defaults and will not "
                "save over it\n",
                path.c_str(),
                reason.c_str());
            return;
        }

        // Frees the buffer when load() returns, so it outlives the parse that reads from it.
        auto freeFileData = finally([&]() noexcept { delete[] pFileData; });
        IniUtils::parseIniFromString(reinterpret_cast<const char*>(pFileData), fileSize, handlePrefsFileEntry);

        // This waits until the whole file is parsed because the keys may come in any order. A
        // StartMap of 10 with a MaxLevel of 6 starts at 6.
        if (gStartMap > gMaxLevel) {
            gStartMap = gMaxLevel;
        }
    }

    void keepMaxLevelAtLeast(const uint32_t maxLevel) noexcept {
        // Only the floor is stored, and a later call replaces it; gMaxLevel itself stays as the
        // running game needs it.
        gMaxLevelKept = maxLevel;
    }

    bool save() noexcept {
        // No message here, as load() has already told the player that nothing will be saved.
        if (gbKeepFileAsItIs)
            return false;

        std::string text;
        std::string path;

        try {
            text = "# Save file generated by Ostrel Zorv!\n";
            text += "StartSkill = " + std::to_string((uint32_t) gStartSkill) + "\n";
            text += "StartMap = " + std::to_string(gStartMap) + "\n";
            // With gMaxLevel at 3 and a kept level of 9, the file gets 9.
            text += "MaxLevel = " + std::to_string(std::max(gMaxLevel, gMaxLevelKept)) + "\n";
            text += "ScreenSize = " + std::to_string(Renderer::gScreenSize) + "\n";
            text += "SoundVolume = " + std::to_string(Audio::getSoundVolume()) + "\n";
            text += "MusicVolume = " + std::to_string(Audio::getMusicVolume());
            path = getPrefsFilePath();
        } catch (...) {
            std::printf("Failed to save the progress: there is not enough memory\n");
            return false;
        }

        std::string reason;

        if (FileUtils::replaceFileContents(
                path.c_str(), reinterpret_cast<const std::byte*>(text.data()), text.size(), &reason))
            return true;

        std::printf("Failed to save the progress to '%s': %s\n", path.c_str(), reason.c_str());
        return false;
    }
}
