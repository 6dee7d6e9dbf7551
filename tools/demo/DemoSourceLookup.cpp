// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoSources.h"

#include "discwriter/ByteBuffer.h"

#include <cstring>

namespace DemoSources {
    // Serves the built-in texts by name: a linear search compares the whole name, case included,
    // with each entry of ALL, and its null result becomes an exception in get or false in has.
    static const Source* find(const std::string& name) noexcept {
        for (size_t i = 0; i < NUM_SOURCES; ++i) {
            if (name == ALL[i].name)
                return &ALL[i];
        }

        return nullptr;
    }

    std::string get(const std::string& name) {
        const Source* const pSource = find(name);

        if (!pSource)
            throw DiscWriter::WriterError("the demo disc has no text source '" + name + "'");

        return pSource->text;
    }

    bool has(const std::string& name) noexcept {
        return (find(name) != nullptr);
    }
}
