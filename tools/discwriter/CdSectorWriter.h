// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "ByteBuffer.h"

// Raw 2352-byte CD-ROM sectors: sync pattern, BCD address, mode byte, user data and,
// for the formed modes, the EDC checksum and the Reed-Solomon P and Q parity.
namespace CdSectorWriter {
    using DiscWriter::Bytes;

    enum class SectorMode {
        MODE1,             // 2048 user bytes, EDC and ECC
        MODE2_FORMLESS,    // 2336 user bytes from byte 16, no error correction
        MODE2_FORM1,       // 8-byte subheader, 2048 user bytes, EDC and ECC
    };

    constexpr uint32_t RAW_SECTOR_SIZE = 2352;

    // The first sector of a data track sits 2 seconds (150 sectors) into the disc
    constexpr uint32_t FIRST_SECTOR_ADDRESS = 150;

    uint32_t userBytesPerSector(SectorMode mode) noexcept;

    // CRC over 'size' bytes with the CD-ROM EDC polynomial (x^32 + x^31 + x^16 + x^15 + x^4 + x^3 + x + 1,
    // bit-reversed, no inversion); the sector stores it little-endian
    uint32_t computeEdc(const uint8_t* pBytes, size_t size) noexcept;

    // Fills the 2352 bytes of sector 'sectorIndex' (0 = the first sector of the image) from
    // userBytesPerSector(mode) bytes of user data
    void makeSector(SectorMode mode, uint32_t sectorIndex, const uint8_t* pUserData, uint8_t* pSectorOut) noexcept;

    // The whole image: the user data laid end to end over as many sectors as it needs,
    // the last one padded with zeros
    Bytes makeImage(const Bytes& userData, SectorMode mode);
}
