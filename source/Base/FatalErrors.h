// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdarg>
#include <string>

// The one way to report an error the program cannot continue from: a line on
// standard output, an error message box, then the process ends at once with
// exit status 1: no unwinding, nothing saved.
namespace FatalErrors {
    extern const char* const UNSPECIFIED_ERROR_STR;
    extern const char* const OUT_OF_MEMORY_STR;
    extern const char* const MESSAGE_BOX_TITLE;
    constexpr int EXIT_STATUS = 1;

    // Shows the message box (title, message). The program entry sets it at start-up; without it only the
    // line on standard output is written.
    typedef bool (*MessageBoxFunc)(const char* pTitle, const char* pMessage) noexcept;
    void setMessageBoxFunc(MessageBoxFunc pFunc) noexcept;

    [[noreturn]] void error(const char* pStr) noexcept;
    [[noreturn]] void errorWithFormat(const char* pFormatStr, ...) noexcept __attribute__((format(printf, 1, 2)));
    [[noreturn]] void outOfMemory() noexcept;

    // Formats like errorWithFormat does: starts with a buffer of twice the
    // format's length plus 2 and grows it when the text needs more. Returns
    // false when formatting fails.
    bool formatMessage(std::string& out, const char* pFormatStr, va_list args) noexcept;
}
