// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/IniUtils.h"

#include "Base/ParseUtils.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace IniUtils {
    // The text is bounded by pointers, so no terminating zero is needed. The single curEntry lasts
    // for the whole parse, which is how a section name carries over to the key lines below it.
    struct ParserState {
        const char* pCurChar;
        const char* pEndChar;
        Entry curEntry;
        EntryHandler entryHandler;
    };

    // Codes 10 to 13 are line feed, vertical tab, form feed and carriage return. A CR LF pair is
    // thus two line ends, and the main loop skips both as blank space.
    static bool isNewline(const char c) noexcept {
        return ((c >= 10) && (c <= 13));
    }

    static bool isSpace(const char c) noexcept {
        return ((c == '\t') || (c == ' '));
    }

    static bool isSpaceOrNewline(const char c) noexcept {
        return (isSpace(c) || isNewline(c));
    }

    static bool isCommentStart(const char c) noexcept {
        return ((c == ';') || (c == '#'));
    }

    static bool isEscapable(const char c) noexcept {
        return ((c == '[') || (c == ']') || (c == '=') || (c == ';') || (c == '#'));
    }

    // A backslash followed, within the range, by one of the escapable characters
    static bool isEscape(const char* const pChar, const char* const pEnd) noexcept {
        return ((pChar[0] == '\\') && (pChar + 1 < pEnd) && isEscapable(pChar[1]));
    }

    // Trims the raw range first (pEnd is exclusive), then copies it while resolving escapes. The
    // text a\=b becomes a=b, but C:\dir keeps its backslash because 'd' is not escapable. A range
    // of blanks gives an empty string.
    static void trimUnescapeAndAssignStr(const char* pStart, const char* pEnd, std::string& output) noexcept {
        while ((pStart < pEnd) && isSpaceOrNewline(*pStart)) {
            ++pStart;
        }

        while ((pEnd > pStart) && isSpaceOrNewline(pEnd[-1])) {
            --pEnd;
        }

        output.clear();

        while (pStart < pEnd) {
            if (isEscape(pStart, pEnd)) {
                output.push_back(pStart[1]);
                pStart += 2;
            } else {
                output.push_back(*pStart);
                ++pStart;
            }
        }
    }

    static void skipToNewlineOrEnd(ParserState& state) noexcept {
        while ((state.pCurChar < state.pEndChar) && (!isNewline(*state.pCurChar))) {
            ++state.pCurChar;
        }
    }

    // The section changes only once an unescaped ']' is found. A header cut short by a line end or
    // the end of the text leaves the former section in force for the keys that follow. Text after
    // the bracket is skipped.
    static void parseSectionHeader(ParserState& state) noexcept {
        const char* const pNameStart = ++state.pCurChar;    // Step over '['

        while (state.pCurChar < state.pEndChar) {
            const char c = *state.pCurChar;

            if (isEscape(state.pCurChar, state.pEndChar)) {
                // isEscape has checked that the second character is within the range, so the step
                // cannot pass the end. Taking both at once keeps an escaped bracket from closing
                // the name.
                state.pCurChar += 2;
            } else if (c == ']') {
                trimUnescapeAndAssignStr(pNameStart, state.pCurChar, state.curEntry.section);
                skipToNewlineOrEnd(state);
                return;
            } else if (isNewline(c)) {
                return;    // No closing bracket on this line: the header is dropped
            } else {
                ++state.pCurChar;
            }
        }
    }

    // The first unescaped '=' splits the line. Later ones belong to the value, and so do ';' and
    // '#': the line x=4 ; y gives the value "4 ; y".
    static void parseKeyValuePair(ParserState& state) noexcept {
        const char* const pKeyStart = state.pCurChar;

        while (state.pCurChar < state.pEndChar) {
            const char c = *state.pCurChar;

            if (isEscape(state.pCurChar, state.pEndChar)) {
                state.pCurChar += 2;
            } else if (isNewline(c)) {
                return;    // No '=' on this line: dropped
            } else if (c == '=') {
                trimUnescapeAndAssignStr(pKeyStart, state.pCurChar, state.curEntry.key);
                ++state.pCurChar;

                if (state.curEntry.key.empty()) {
                    skipToNewlineOrEnd(state);
                    return;
                }

                const char* const pValueStart = state.pCurChar;
                skipToNewlineOrEnd(state);
                trimUnescapeAndAssignStr(pValueStart, state.pCurChar, state.curEntry.value);
                state.entryHandler(state.curEntry);
                return;
            } else {
                ++state.pCurChar;
            }
        }
    }

    void parseIniFromString(const char* const pStr, const size_t len, const EntryHandler entryHandler) noexcept {
        ParserState state;
        state.pCurChar = pStr;
        state.pEndChar = pStr + len;
        state.entryHandler = entryHandler;

        // Reserving up front spares most short lines an allocation. If it fails, the parse ends
        // before any handler call.
        try {
            state.curEntry.section.reserve(64);
            state.curEntry.key.reserve(64);
            state.curEntry.value.reserve(128);
        } catch (...) {
            return;
        }

        // Each branch moves the cursor on by at least one character, so the loop ends. A comment
        // mark or '[' has its special meaning only here, at the first non-blank character of a
        // line.
        while (state.pCurChar < state.pEndChar) {
            const char c = *state.pCurChar;

            if (isSpaceOrNewline(c)) {
                while ((state.pCurChar < state.pEndChar) && isSpaceOrNewline(*state.pCurChar)) {
                    ++state.pCurChar;
                }
            } else if (isCommentStart(c)) {
                skipToNewlineOrEnd(state);
            } else if (c == '[') {
                parseSectionHeader(state);
            } else {
                parseKeyValuePair(state);
            }
        }
    }

    // Only A to Z in str are folded, so pLowerPrefix must already be lower case. Text after the
    // prefix is accepted: "TRUE ; on" matches "true".
    static bool hasPrefixIgnoringCase(const std::string& str, const char* pLowerPrefix) noexcept {
        size_t i = 0;

        for (; pLowerPrefix[i] != 0; ++i) {
            if (i >= str.size())
                return false;

            char c = str[i];

            if ((c >= 'A') && (c <= 'Z')) {
                c = (char) (c - 'A' + 'a');
            }

            if (c != pLowerPrefix[i])
                return false;
        }

        return true;
    }

    static bool isLiteralTrue(const std::string& str) noexcept {
        return hasPrefixIgnoringCase(str, "true");
    }

    static bool isLiteralFalse(const std::string& str) noexcept {
        return hasPrefixIgnoringCase(str, "false");
    }

    bool Entry::getBoolValue(const bool bDefaultValue) const noexcept {
        if (isLiteralTrue(value))
            return true;

        if (isLiteralFalse(value))
            return false;

        // For unreadable text getIntValue hands back the 1 or 0 passed in, and the comparison
        // turns that into the default again. "2" is true; "0" and "-1" are false.
        return (getIntValue(bDefaultValue ? 1 : 0) > 0);
    }

    int32_t Entry::getIntValue(const int32_t defaultValue) const noexcept {
        const char* const pStr = value.c_str();
        char* pEnd = nullptr;
        // strtol sets errno on a range error but does not clear it on success, so a stale ERANGE
        // would reject a good number.
        errno = 0;
        const long parsed = std::strtol(pStr, &pEnd, 10);

        if ((pEnd == pStr) || (errno == ERANGE))
            return defaultValue;

        // Matters where long has 64 bits: 3000000000 parses there without ERANGE but does not fit
        // an int32_t.
        if ((parsed < std::numeric_limits<int32_t>::min()) || (parsed > std::numeric_limits<int32_t>::max()))
            return defaultValue;

        return (int32_t) parsed;
    }

    bool Entry::tryGetUintValue(uint32_t& valueOut) const noexcept {
        uint64_t parsed = 0;

        // The UINT32_MAX limit keeps the cast below from losing bits.
        if (!ParseUtils::parseUnsigned(value.c_str(), UINT32_MAX, ParseUtils::AfterDigits::IGNORED, parsed))
            return false;

        valueOut = (uint32_t) parsed;
        return true;
    }

    uint32_t Entry::getUintValue(const uint32_t defaultValue) const noexcept {
        uint32_t parsed = 0;
        return tryGetUintValue(parsed) ? parsed : defaultValue;
    }

    bool Entry::tryGetFloatValue(float& valueOut) const noexcept {
        const char* const pStr = value.c_str();
        char* pEnd = nullptr;
        errno = 0;
        const float parsed = std::strtof(pStr, &pEnd);

        // strtof accepts "nan" and "inf", hence the isfinite test. Text after the number is
        // ignored, so "1.5x" reads as 1.5.
        if ((pEnd == pStr) || (errno == ERANGE) || (!std::isfinite(parsed)))
            return false;

        valueOut = parsed;
        return true;
    }

    float Entry::getFloatValue(const float defaultValue) const noexcept {
        float parsed = 0.0f;
        return tryGetFloatValue(parsed) ? parsed : defaultValue;
    }
}
