// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <string>

// The demo disc's text sources (maps/map01.map ..., font5x7.txt), built into the program so that an
// installed disc tool makes the same disc as the one in the build tree
namespace DemoSources {
    struct Source {
        const char* name;    // Relative to tools/demo/
        const char* text;
    };

    extern const Source ALL[];
    extern const size_t NUM_SOURCES;

    // The text of the named source; throws DiscWriter::WriterError when there is none
    std::string get(const std::string& name);

    // Whether the named source exists
    bool has(const std::string& name) noexcept;
}
