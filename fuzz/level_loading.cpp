// SPDX-License-Identifier: GPL-2.0-or-later
// A map's ten level resources through the loader's checks. The input starts with ten big-endian sizes,
// one per resource in the game's order (things, lines, sides, vertexes, segs, subsectors, sectors, nodes,
// reject, block map); the resources follow one after the other. Sizes past the end are cut to what is left.
#include "FuzzAccept.h"
#include "Base/Endian.h"
#include "Map/MapData.h"
#include "Map/MapRecords.h"

#include <string>
#include <vector>

namespace {
    class FuzzLevelSource final : public LevelResourceSource {
    public:
        LevelResourceData resources[ML_NUM_RESOURCES] = {};

        LevelResourceData get(uint32_t, const uint32_t mapResource) const noexcept override {
            return resources[mapResource];
        }

        void release(uint32_t, uint32_t) const noexcept override {}
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
    constexpr size_t HEADER_SIZE = 4 * ML_NUM_RESOURCES;

    if ((size < HEADER_SIZE) || (size > UINT32_MAX))
        return 0;

    FuzzLevelSource source;
    size_t offset = HEADER_SIZE;

    for (uint32_t i = 0; i < ML_NUM_RESOURCES; ++i) {
        const size_t wanted = Endian::loadBig32(pData + i * 4);
        const size_t taken = (wanted < size - offset) ? wanted : size - offset;
        source.resources[i] = { reinterpret_cast<const std::byte*>(pData + offset), (uint32_t) taken };
        offset += taken;
    }

    std::vector<mapthing_t> things;
    std::string error;
    const LevelResourceData& thingData = source.resources[ML_THINGS];
    const bool bThings = readMapThings(thingData.pData, thingData.size, things, error);

    if (mapDataTryLoad(1, source, error)) {
        gFuzzInputAccepted = bThings;
        mapDataShutdown();
    }

    return 0;
}
