// SPDX-License-Identifier: GPL-2.0-or-later
#include "SeedCorpus.h"

#include "discwriter/ByteBuffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace TestSupport {
    // Checks a fuzz target's seed folder against the given files, or rewrites it first when the
    // environment variable is set. The checks run in both cases, so a rewrite is verified as well.
    void expectSeedCorpus(const std::string& target, const std::map<std::string, std::vector<uint8_t>>& seeds) {
        const std::filesystem::path dir = std::filesystem::path(ZORV_SOURCE_DIR) / "fuzz" / "corpus" / target;
        const bool bUpdate = (std::getenv("ZORV_UPDATE_FUZZ_SEEDS") != nullptr);

        if (bUpdate) {
            // Emptied first, so that seeds no longer in the map do not linger and upset the count
            // below.
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
        }

        for (const auto& [name, bytes] : seeds) {
            const std::string path = (dir / name).string();

            if (bUpdate) {
                DiscWriter::writeHostFile(path, bytes);
            }

            ASSERT_TRUE(std::filesystem::exists(path))
                << "missing seed " << path << " (make it with ZORV_UPDATE_FUZZ_SEEDS=1)";
            EXPECT_EQ(DiscWriter::readHostFile(path), bytes) << name;
        }

        // Each seed was found above, so an equal count means that the folder holds nothing else.
        EXPECT_EQ(
            (size_t) std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
            seeds.size())
            << "the corpus of " << target << " holds files the writer does not make";
    }
}
