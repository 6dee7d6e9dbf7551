// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/FatalErrors.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace FatalErrors {
    const char* const UNSPECIFIED_ERROR_STR = "An unspecified/unknown error has occurred!";
    const char* const OUT_OF_MEMORY_STR = "A memory allocation has failed - out of memory!";
    const char* const MESSAGE_BOX_TITLE = "A fatal error has occurred!";

    // Null until setMessageBoxFunc is called, because statics start zeroed.
    static MessageBoxFunc gpMessageBoxFunc;

    void setMessageBoxFunc(const MessageBoxFunc pFunc) noexcept {
        gpMessageBoxFunc = pFunc;
    }

    // Every public error function ends here. The line is printed before the box is shown, so it is
    // out even while the box waits or if showing it fails.
    [[noreturn]] static void fatalError(const char* pMsg) noexcept {
        if (!pMsg) {
            pMsg = UNSPECIFIED_ERROR_STR;
        }

        std::printf("[FATAL ERROR] %s\n", pMsg);
        // std::_Exit need not flush stdio buffers, so without this the line could be lost when
        // output goes to a file or pipe.
        std::fflush(stdout);

        if (gpMessageBoxFunc) {
            gpMessageBoxFunc(MESSAGE_BOX_TITLE, pMsg);
        }

        // A data error is not a crash: no core dump, no crash report, an exit status scripts can test
        std::_Exit(EXIT_STATUS);
    }

    void error(const char* const pStr) noexcept {
        fatalError(pStr);
    }

    bool formatMessage(std::string& out, const char* const pFormatStr, va_list args) noexcept {
        if (!pFormatStr)
            return false;

        // Growing the string can throw, and an exception leaving a noexcept function would end the
        // program through std::terminate before the error is reported.
        try {
            // vsnprintf consumes the argument list: keep a copy for a second attempt
            va_list argsCopy;
            va_copy(argsCopy, args);
            // The format "%s" gets 2 * 2 + 2 = 6 bytes, enough for 5 characters and the
            // terminator.
            out.resize(std::strlen(pFormatStr) * 2 + 2);
            const int count = std::vsnprintf(out.data(), out.size(), pFormatStr, args);

            if (count < 0) {
                va_end(argsCopy);
                return false;
            }

            // The count leaves out the terminator, so a count equal to the size is already a cut
            // text: 6 characters need 7 bytes.
            if ((size_t) count >= out.size()) {
                out.resize((size_t) count + 1);
                const int count2 = std::vsnprintf(out.data(), out.size(), pFormatStr, argsCopy);

                if (count2 < 0) {
                    va_end(argsCopy);
                    return false;
                }
            }

            va_end(argsCopy);
            // Drops the terminator and the spare room, so the string's length is that of the text.
            out.resize((size_t) count);
            return true;
        } catch (...) {
            return false;
        }
    }

    void errorWithFormat(const char* const pFormatStr, ...) noexcept {
        std::string msg;
        va_list args;
        va_start(args, pFormatStr);
        const bool bFormatted = formatMessage(msg, pFormatStr, args);
        va_end(args);
        fatalError(bFormatted ? msg.c_str() : UNSPECIFIED_ERROR_STR);
    }

    void outOfMemory() noexcept {
        // A constant text, so no message has to be built when memory has run out.
        fatalError(OUT_OF_MEMORY_STR);
    }
}
