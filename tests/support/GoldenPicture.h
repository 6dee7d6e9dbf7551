// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Pictures compared pixel for pixel with golden pictures kept in the repo, so that any change to what is drawn
// is noticed. After an intended change, regenerate them with ZORV_UPDATE_GOLDEN=1 (exactly) in the environment
// and look at the new pictures before committing. A picture that differs leaves NAME.actual.png and
// NAME.diff.png (differing pixels white, the rest a dim copy) in golden-failures/ of the build folder.
namespace TestSupport {
    // True when the environment asks for the golden pictures to be rewritten
    bool goldenUpdateRequested();

    // The folder of golden pictures of a test folder: tests/<testFolder>/golden in the source tree
    std::filesystem::path goldenDir(const std::string& testFolder);

    // Compares 0x00RRGGBB pixels (rows of 'width') with goldenDir/NAME.png, failing the current test with the
    // number of differing pixels and the first of them, or writes the picture when regenerating. A pixel with
    // any of its top 8 bits set (one never drawn over a fill such as 0xDEADBEEF) matches no golden pixel.
    void checkGolden(
        const std::filesystem::path& goldenDir,
        const std::string& name,
        const std::vector<uint32_t>& pixels,
        uint32_t width,
        uint32_t height);
}
