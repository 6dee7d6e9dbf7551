// SPDX-License-Identifier: GPL-2.0-or-later
#include "CdSectorWriter.h"

#include <array>
#include <cstring>

namespace CdSectorWriter {
    namespace {
        constexpr uint8_t SYNC_PATTERN[12] = { 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00 };

        // Subheader of a Form 1 data sector (file 0, channel 0, submode 'data', coding 0), stored twice
        constexpr uint8_t FORM1_SUBHEADER[4] = { 0x00, 0x00, 0x08, 0x00 };

        constexpr uint32_t HEADER_OFFSET = 12;
        constexpr uint32_t P_PARITY_OFFSET = 2076;
        constexpr uint32_t Q_PARITY_OFFSET = 2248;

        struct Tables {
            std::array<uint32_t, 256> edc{};
            std::array<uint8_t, 256> gfTimes2{};     // x -> x * alpha in GF(2^8), field polynomial 0x11D
            std::array<uint8_t, 256> gfDivide3{};    // x -> x / (alpha + 1)

            Tables() noexcept {
                for (uint32_t i = 0; i < 256; ++i) {
                    uint32_t crc = i;

                    for (int bit = 0; bit < 8; ++bit) {
                        crc = (crc >> 1) ^ ((crc & 1) ? 0xD8018001u : 0);
                    }

                    edc[i] = crc;
                    const uint32_t times2 = (i << 1) ^ ((i & 0x80) ? 0x11D : 0);
                    gfTimes2[i] = (uint8_t) times2;
                    gfDivide3[i ^ times2] = (uint8_t) i;
                }
            }
        };

        const Tables& tables() noexcept {
            static const Tables gTables;
            return gTables;
        }

        uint8_t toBcd(const uint32_t value) noexcept {
            return (uint8_t) (((value / 10) << 4) | (value % 10));
        }

        // The parity bytes of one family of RS(n, n - 2) codewords over the 2340 bytes from the header on.
        // The bytes are taken as 1170 16-bit words, each codeword using the high or the low byte of its words.
        // P: 43 columns of 24 words (one word column each, stepping a row of 43 words); Q: 26 diagonals of 43
        // words (starting at word 43 * d, stepping 44 words, wrapping at 1118). Each codeword gets two parity
        // bytes a and b with sum(v_i) + a + b = 0 and sum(v_i * alpha^(n-1-i)) + a * alpha + b = 0.
        void computeParity(
            uint8_t* const pSector,
            const uint32_t numCodewords,
            const uint32_t wordsPerCodeword,
            const uint32_t startStepInWords,
            const uint32_t strideInWords,
            const uint32_t parityOffset) noexcept {
            const Tables& t = tables();
            const uint8_t* const pData = pSector + HEADER_OFFSET;
            const uint32_t wrapBytes = numCodewords * wordsPerCodeword;    // Only the Q diagonals reach it

            for (uint32_t codeword = 0; codeword < numCodewords; ++codeword) {
                uint32_t byteIdx = (codeword >> 1) * startStepInWords * 2 + (codeword & 1);
                uint8_t weighted = 0;
                uint8_t sum = 0;

                for (uint32_t i = 0; i < wordsPerCodeword; ++i) {
                    const uint8_t value = pData[byteIdx];
                    byteIdx += strideInWords * 2;

                    if (byteIdx >= wrapBytes) {
                        byteIdx -= wrapBytes;
                    }

                    sum ^= value;
                    weighted = t.gfTimes2[weighted ^ value];    // Horner: weighted = (weighted + v) * alpha
                }

                // Solving the two equations: a = (weighted * alpha + sum) / (alpha + 1), b = a + sum
                const uint8_t a = t.gfDivide3[t.gfTimes2[weighted] ^ sum];
                pSector[parityOffset + codeword] = a;
                pSector[parityOffset + codeword + numCodewords] = a ^ sum;
            }
        }

        void computeEccAndEdcArea(uint8_t* const pSector) noexcept {
            computeParity(pSector, 86, 24, 1, 43, P_PARITY_OFFSET);
            computeParity(pSector, 52, 43, 43, 44, Q_PARITY_OFFSET);
        }

        void writeEdc(uint8_t* const pDest, const uint32_t edc) noexcept {
            pDest[0] = (uint8_t) edc;
            pDest[1] = (uint8_t) (edc >> 8);
            pDest[2] = (uint8_t) (edc >> 16);
            pDest[3] = (uint8_t) (edc >> 24);
        }
    }

    uint32_t userBytesPerSector(const SectorMode mode) noexcept {
        return (mode == SectorMode::MODE2_FORMLESS) ? 2336 : 2048;
    }

    uint32_t computeEdc(const uint8_t* const pBytes, const size_t size) noexcept {
        const Tables& t = tables();
        uint32_t crc = 0;

        for (size_t i = 0; i < size; ++i) {
            crc = (crc >> 8) ^ t.edc[(crc ^ pBytes[i]) & 0xFF];
        }

        return crc;
    }

    void makeSector(
        const SectorMode mode,
        const uint32_t sectorIndex,
        const uint8_t* const pUserData,
        uint8_t* const pSectorOut) noexcept {
        std::memset(pSectorOut, 0, RAW_SECTOR_SIZE);
        std::memcpy(pSectorOut, SYNC_PATTERN, sizeof(SYNC_PATTERN));

        const uint32_t address = sectorIndex + FIRST_SECTOR_ADDRESS;
        pSectorOut[12] = toBcd(address / (60 * 75));
        pSectorOut[13] = toBcd((address / 75) % 60);
        pSectorOut[14] = toBcd(address % 75);
        pSectorOut[15] = (mode == SectorMode::MODE1) ? 1 : 2;

        switch (mode) {
            case SectorMode::MODE1: {
                std::memcpy(pSectorOut + 16, pUserData, 2048);
                writeEdc(pSectorOut + 2064, computeEdc(pSectorOut, 2064));
                // Bytes 2068-2075 stay zero
                computeEccAndEdcArea(pSectorOut);
            } break;

            case SectorMode::MODE2_FORMLESS: {
                std::memcpy(pSectorOut + 16, pUserData, 2336);
            } break;

            case SectorMode::MODE2_FORM1: {
                std::memcpy(pSectorOut + 16, FORM1_SUBHEADER, 4);
                std::memcpy(pSectorOut + 20, FORM1_SUBHEADER, 4);
                std::memcpy(pSectorOut + 24, pUserData, 2048);
                writeEdc(pSectorOut + 2072, computeEdc(pSectorOut + 16, 2056));

                // The parity of a Mode 2 sector is computed as if its address and mode bytes were zero
                uint8_t header[4];
                std::memcpy(header, pSectorOut + 12, 4);
                std::memset(pSectorOut + 12, 0, 4);
                computeEccAndEdcArea(pSectorOut);
                std::memcpy(pSectorOut + 12, header, 4);
            } break;
        }
    }

    Bytes makeImage(const Bytes& userData, const SectorMode mode) {
        const uint32_t userBytes = userBytesPerSector(mode);
        const size_t numSectors = (userData.size() + userBytes - 1) / userBytes;

        if (numSectors > 445500)
            throw DiscWriter::WriterError("the data does not fit on a CD (more than 445500 sectors)");

        Bytes image(numSectors * RAW_SECTOR_SIZE);
        Bytes userSector(userBytes);

        for (size_t s = 0; s < numSectors; ++s) {
            const size_t start = s * userBytes;
            const size_t count = std::min<size_t>(userBytes, userData.size() - start);
            std::fill(userSector.begin(), userSector.end(), 0);
            std::memcpy(userSector.data(), userData.data() + start, count);
            makeSector(mode, (uint32_t) s, userSector.data(), image.data() + s * RAW_SECTOR_SIZE);
        }

        return image;
    }
}
