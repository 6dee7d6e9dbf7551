// SPDX-License-Identifier: GPL-2.0-or-later
// zorvtest_jsondiff ACTUAL EXPECTED: prints where two JSON files first differ and exits with status 1, exits
// with 0 when they are the same to the byte, with 2 when a file cannot be read. For the checks
// that run the game from a script and compare its state dump with a kept one.
#include "support/JsonDiff.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

static std::optional<std::string> readText(const char* const pPath) {
    std::ifstream in(pPath, std::ios::binary);

    if (!in)
        return std::nullopt;

    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int main(const int argc, const char* const* const argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zorvtest_jsondiff ACTUAL EXPECTED\n");
        return 2;
    }

    const std::optional<std::string> actual = readText(argv[1]);
    const std::optional<std::string> expected = readText(argv[2]);

    if (!actual || !expected) {
        std::fprintf(stderr, "zorvtest_jsondiff: cannot read '%s'\n", actual ? argv[2] : argv[1]);
        return 2;
    }

    const std::string difference = TestSupport::firstJsonDifference(*actual, *expected);

    if (difference.empty())
        return 0;

    std::printf("%s\n", difference.c_str());
    return 1;
}
