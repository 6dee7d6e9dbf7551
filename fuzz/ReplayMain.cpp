// SPDX-License-Identifier: GPL-2.0-or-later
// Runs a fuzz target once over every file of the folders (or files) given on
// the command line, so the seed corpus can be checked without libFuzzer. A seed
// must be accepted by the target's reader unless its name starts with "reject_",
// and then it must be refused.
#include "FuzzAccept.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size);

static int runFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    gFuzzInputAccepted = false;
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    const bool bShouldAccept = (path.filename().string().rfind("reject_", 0) != 0);

    if (gFuzzInputAccepted != bShouldAccept) {
        std::fprintf(stderr, "%s: the reader %s it\n", path.c_str(), bShouldAccept ? "refused" : "accepted");
        return 1;
    }

    return 0;
}

int main(int argc, char* argv[]) {
    int numRun = 0;
    int numFailed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg = argv[i];
        if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg)) {
                if (entry.is_regular_file()) {
                    numFailed += runFile(entry.path());
                    ++numRun;
                }
            }
        } else {
            numFailed += runFile(arg);
            ++numRun;
        }
    }
    std::printf("replayed %d inputs\n", numRun);
    return (numFailed == 0 && numRun > 0) ? 0 : 1;
}
