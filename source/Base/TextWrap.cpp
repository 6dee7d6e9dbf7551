// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/TextWrap.h"

#include <algorithm>

namespace TextWrap {
    // Where to break a line that is too long: after the last blank or '/' that keeps it within 'maxColumns'
    static size_t findBreak(const std::string& line, const size_t maxColumns) noexcept {
        // A blank at index maxColumns itself still fits, since it is dropped: "ab cd ef" at 5
        // columns breaks at index 5 into "ab cd" and "ef".
        const size_t blank = line.rfind(' ', maxColumns);

        if ((blank != std::string::npos) && (blank > 0))
            return blank;

        // The slash stays on the line, so its index may be maxColumns - 1 at most.
        const size_t slash = line.rfind('/', maxColumns - 1);

        if ((slash != std::string::npos) && (slash > 0))
            return slash + 1;

        return maxColumns;
    }

    std::string wrap(const std::string& text, const size_t maxColumns) {
        // A width of 0 would let findBreak return 0, and the loop below would never shorten the
        // line.
        if (maxColumns == 0)
            return text;

        std::string out;
        size_t lineStart = 0;

        while (lineStart <= text.size()) {
            const size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
            std::string line = text.substr(lineStart, lineEnd - lineStart);

            // findBreak returns at least 1 here, so each pass removes text and the loop ends.
            while (line.size() > maxColumns) {
                const size_t breakAt = findBreak(line, maxColumns);
                out.append(line, 0, breakAt);
                out += '\n';
                line.erase(0, ((breakAt < line.size()) && (line[breakAt] == ' ')) ? breakAt + 1 : breakAt);
            }

            out += line;

            if (lineEnd == text.size())
                break;

            out += '\n';
            lineStart = lineEnd + 1;
        }

        return out;
    }
}
