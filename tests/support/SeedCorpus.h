// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace TestSupport {
    // Expects the seed corpus of a fuzz target (fuzz/corpus/<target>/) to hold these files and no others, byte
    // for byte. With ZORV_UPDATE_FUZZ_SEEDS=1 in the environment the folder is written from them first.
    void expectSeedCorpus(const std::string& target, const std::map<std::string, std::vector<uint8_t>>& seeds);
}
