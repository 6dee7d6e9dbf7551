// SPDX-License-Identifier: GPL-2.0-or-later
#include "discwriter/CdSectorWriter.h"
#include "discwriter/OperaFsWriter.h"
#include "discwriter/RezFileWriter.h"
#include "Data/ResourceMgr.h"
#include "Config/Config.h"
#include "Data/GameDataFS.h"

#include "support/DiscBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using DiscWriter::Bytes;

// Fixes the layout by byte offsets: a 12-byte file header, then for each group a 12-byte header
// followed by 12 bytes per resource, then the data.
TEST(RezFileWriter, HeaderDirectoryAndData) {
    const std::vector<RezFileWriter::Group> groups = {
        { RezFileWriter::makeType("CEL "), 134, { Bytes{ 1, 2, 3 }, Bytes{ 4, 5, 6, 7, 8 } } },
        { RezFileWriter::makeType("TXTR"), 1, { Bytes{ 9 } } },
    };

    const Bytes file = RezFileWriter::build(groups, 0x80000000);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "BRGR");
    EXPECT_EQ(DiscBytes::getBE32(file, 4), 2u);
    // The length at +8 covers the group and resource headers, 60 bytes, without the 12-byte file
    // header. The last resource header, at 60, accordingly ends at 72.
    EXPECT_EQ(DiscBytes::getBE32(file, 8), 12u + 24 + 12 + 12);

    // Group 1 at 12, its two resource headers at 24 and 36; group 2 at 48, its resource header at 60
    EXPECT_EQ(DiscBytes::getBE32(file, 12), 0x43454C20u);
    EXPECT_EQ(DiscBytes::getBE32(file, 16), 134u);
    EXPECT_EQ(DiscBytes::getBE32(file, 20), 2u);
    // A type is its four characters read as one big-endian number: 'T' 0x54, 'X' 0x58, 'T' 0x54,
    // 'R' 0x52.
    EXPECT_EQ(DiscBytes::getBE32(file, 48), 0x54585452u);
    EXPECT_EQ(DiscBytes::getBE32(file, 52), 1u);
    EXPECT_EQ(DiscBytes::getBE32(file, 56), 1u);

    struct Expected {
        size_t headerOffset;
        Bytes data;
    };
    const Expected expected[] = { { 24, { 1, 2, 3 } }, { 36, { 4, 5, 6, 7, 8 } }, { 60, { 9 } } };

    for (const Expected& e : expected) {
        // One word holds two things: the top two bits are flags, here the value passed to build,
        // and the lower 30 bits are the offset of the data from the start of the file.
        const uint32_t offsetField = DiscBytes::getBE32(file, e.headerOffset);
        EXPECT_EQ(offsetField & 0xC0000000u, 0x80000000u);
        const uint32_t offset = offsetField & 0x3FFFFFFFu;
        // Data starts on multiples of four, so a 3-byte resource needs a byte of padding before
        // anything that follows it. The size field checked next stays at the unpadded 3.
        EXPECT_EQ(offset % 4, 0u);
        ASSERT_EQ(DiscBytes::getBE32(file, e.headerOffset + 4), e.data.size());
        EXPECT_EQ(Bytes(file.begin() + offset, file.begin() + offset + e.data.size()), e.data);
    }
}

// Resources are added out of order and come back sorted by number. A new group starts when the
// type changes or a number is skipped: 1-2 are TXTR, 3-5 are CEL, and 9 stands apart although it
// is also CEL, because 6 to 8 are absent.
TEST(RezFileWriter, BuilderGroupsConsecutiveNumbersOfOneType) {
    RezFileWriter::Builder builder;
    const uint32_t cel = RezFileWriter::makeType("CEL ");
    const uint32_t tex = RezFileWriter::makeType("TXTR");
    builder.add(5, cel, Bytes{ 5 });
    builder.add(1, tex, Bytes{ 1 });
    builder.add(2, tex, Bytes{ 2 });
    builder.add(3, cel, Bytes{ 3 });
    builder.add(4, cel, Bytes{ 4 });
    builder.add(9, cel, Bytes{ 9 });
    // A number that is already taken is refused rather than replaced, even when the type is the
    // same.
    EXPECT_THROW(builder.add(9, cel, Bytes{}), DiscWriter::WriterError);

    const std::vector<RezFileWriter::Group> groups = builder.groups();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].firstResourceNum, 1u);
    EXPECT_EQ(groups[0].resources.size(), 2u);
    EXPECT_EQ(groups[1].firstResourceNum, 3u);
    EXPECT_EQ(groups[1].resources.size(), 3u);
    // Resource 5 was added first but sits at index 5 - 3 = 2, since a group stores just its first
    // number and the position supplies the rest.
    EXPECT_EQ(groups[1].resources[2], Bytes{ 5 });
    EXPECT_EQ(groups[2].firstResourceNum, 9u);
}

// A resource file inside a disc image, read by the game's own resource manager
TEST(RezFileWriter, ResourceManagerReadsIt) {
    // The numbers leave gaps and arrive unsorted, so the manager has to find resources by number
    // and not by their place in the file.
    RezFileWriter::Builder builder;
    builder.add(1, RezFileWriter::makeType("TXTR"), Bytes(16, 0x11));
    builder.add(134, RezFileWriter::makeType("CEL "), Bytes{ 1, 2, 3 });
    // 5000 bytes exceed two 2048-byte sectors, so loading this one has to continue across sector
    // boundaries in the image.
    builder.add(135, RezFileWriter::makeType("CEL "), Bytes(5000, 0x35));
    builder.add(40, RezFileWriter::makeType("FLAT"), Bytes{ 40 });

    const Bytes volume = OperaFsWriter::buildVolume(OperaFsWriter::Node::directory(
        "",
        {
            OperaFsWriter::Node::file("REZFILE", builder.build()),
        }));

    TestSupport::TempDir dir;
    const std::string imagePath = (dir / "disc.img").string();
    DiscWriter::writeHostFile(imagePath, CdSectorWriter::makeImage(volume, CdSectorWriter::SectorMode::MODE1));

    // The source of the game data is chosen through these globals, so they are set before init
    // opens it.
    Config::gbUseGameDataDirectory = false;
    Config::gGameDataCDImagePath = imagePath;
    GameDataFS::init();

    {
        // The inner scope ends the manager's life before the file system it reads from is shut
        // down.
        ResourceMgr mgr;
        mgr.init("REZFILE");
        // The end number is one past the highest resource, 135, and not the count, which is 4.
        EXPECT_EQ(mgr.getEndResourceNum(), 136u);

        struct Expected {
            uint32_t number;
            uint32_t type;
            Bytes data;
        };
        const Expected expected[] = {
            { 1, RezFileWriter::makeType("TXTR"), Bytes(16, 0x11) },
            { 40, RezFileWriter::makeType("FLAT"), Bytes{ 40 } },
            { 134, RezFileWriter::makeType("CEL "), Bytes{ 1, 2, 3 } },
            { 135, RezFileWriter::makeType("CEL "), Bytes(5000, 0x35) },
        };

        for (const Expected& e : expected) {
            const Resource* const pResource = mgr.loadResource(e.number);
            ASSERT_NE(pResource, nullptr);
            EXPECT_EQ(pResource->type, e.type);
            ASSERT_EQ(pResource->size, e.data.size());
            const uint8_t* const pData = reinterpret_cast<const uint8_t*>(pResource->pData);
            EXPECT_EQ(Bytes(pData, pData + pResource->size), e.data) << e.number;
        }

        // Number 2 lies inside the range 1 to 135 but belongs to no group, so the lookup has to
        // give null and not a neighbouring resource.
        EXPECT_EQ(mgr.getResource(2), nullptr);
        mgr.destroy();
    }

    GameDataFS::shutdown();
}
