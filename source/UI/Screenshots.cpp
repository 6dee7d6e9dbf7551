// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/Screenshots.h"

#include "GFX/Video.h"
#include "Platform/PrefsFolder.h"
#include "UI/StatusBar.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace Screenshots {
    // Long enough to read, short enough not to stay over the view
    static constexpr uint32_t MESSAGE_TICKS = 2 * 60;

    // The name has 19 characters, which fit the buffer with their terminator. Its fields run from
    // year to second, so sorting by name also sorts by time.
    std::string makeFilePath(const std::string& folder, const std::tm& localTime) {
        char name[32];
        std::strftime(name, sizeof(name), "%Y-%m-%d_%H-%M-%S", &localTime);
        std::string path = folder + name + ".png";
        std::error_code error;

        // The first name tried has no number, so a second shot within the same second gets "-2".
        // The limit ends the search at "-999", and a failed lookup counts as not found and ends it
        // too.
        for (uint32_t number = 2; std::filesystem::exists(path, error) && (number < 1000); ++number) {
            path = folder + name + "-" + std::to_string(number) + ".png";
        }

        return path;
    }

    void request() noexcept {
        try {
            std::string folder;

            if (!PrefsFolder::getPath(folder)) {
                std::printf("No screenshot: the data folder cannot be found or created.\n");
                return;
            }

            folder += FOLDER_NAME;
            folder += '/';
            std::error_code error;
            std::filesystem::create_directories(folder, error);

            // The folder itself is checked because create_directories() also returns false when it
            // already exists.
            if (!std::filesystem::is_directory(folder, error)) {
                std::printf("No screenshot: the folder '%s' cannot be created.\n", folder.c_str());
                return;
            }

            const std::time_t now = std::time(nullptr);
            std::tm localTime = {};
            localtime_r(&now, &localTime);
            // Only the path is settled now; the image is written later, with a presented frame,
            // and reportOutcome() tells how that went.
            Video::requestScreenshot(makeFilePath(folder, localTime));
        } catch (...) {
            std::printf("No screenshot: out of memory.\n");
        }
    }

    void reportOutcome() noexcept {
        std::string path;
        const Video::ScreenshotOutcome outcome = Video::takeScreenshotOutcome(path);

        if (outcome == Video::ScreenshotOutcome::WRITTEN) {
            std::printf("Screenshot written to '%s'\n", path.c_str());
            // Set directly instead of through the player's message field. The status bar keeps
            // only the pointer, which stays valid because MESSAGE is a string literal, and
            // ST_Ticker() counts the time down.
            gpStatusMessage = MESSAGE;    // Shown over the view in play; other screens show no messages
            gStatusMessageTics = MESSAGE_TICKS;
        } else if (outcome == Video::ScreenshotOutcome::FAILED) {
            std::printf("The screenshot could not be written to '%s'!\n", path.c_str());
        }

        std::fflush(stdout);
    }
}
