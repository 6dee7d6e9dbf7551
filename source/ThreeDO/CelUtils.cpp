// SPDX-License-Identifier: GPL-2.0-or-later
#include "ThreeDO/CelUtils.h"

#include "Base/BitInputStream.h"
#include "Base/Endian.h"
#include "Base/FourCID.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {
    // Bits per pixel for modes 1-6 of PRE0; modes 0 and 7 are not valid
    constexpr uint8_t BITS_PER_PIXEL_FOR_MODE[8] = { 0, 1, 2, 4, 6, 8, 16, 0 };

    // A resource image's PLUT starts inside the control block, at its 'width' word
    constexpr uint32_t REZ_IMAGE_PLUT_OFFSET = 60;

    // What is wrong with an image that does not decode, when the caller wants to know
    void setProblem(std::string* const pProblemOut, const char* const pProblem) noexcept {
        // Callers that don't want the reason pass null.
        if (!pProblemOut)
            return;

        try {
            *pProblemOut = pProblem;
        } catch (...) {
            // The copy may run out of memory; an empty text is left then, as nothing may be thrown
            // from here.
            pProblemOut->clear();
        }
    }

    // How the pixels of one image are read as colours
    struct PixelReader {
        // Zero marks an invalid format, which decodeCelImage refuses before any pixel is read.
        uint8_t bpp;
        bool bColorIndexed;
        bool bPacked;
        const std::byte* pPLUT;    // Big-endian 16-bit entries; alignment unknown
        // The bound for each index read from the pixels; 0 when there is no table.
        uint32_t numPLUTEntries;

        // Takes one pixel from the stream: an index of bpp bits looked up in the table, or a
        // 16-bit colour as it stands.
        uint16_t readColor(BitInputStream& in) const {
            if (bColorIndexed) {
                // One byte is enough, since indexed pixels have at most 8 bits.
                const uint32_t index = in.readBitsAsUInt<uint8_t>(bpp);

                if (index >= numPLUTEntries)
                    throw CelUtils::CelDecodeException();

                // Entry 3 is read from bytes 6 and 7. The opaque bits keep a black entry apart
                // from the zero that stands for a transparent pixel.
                return Endian::loadBig16(pPLUT + index * 2) | CelUtils::OPAQUE_PIXEL_BITS;
            }

            const uint16_t color = in.readBitsAsUInt<uint16_t>(16);
            // Packed images mark transparency by packets, so each colour they store is opaque;
            // unpacked ones keep their bits as stored.
            return (bPacked) ? (uint16_t) (color | CelUtils::OPAQUE_PIXEL_BITS) : color;
        }
    };

    // Each row has a header giving its length, then packets of a 2-bit mode and a 6-bit count.
    // Rows are found through their headers, so how a row's packets end doesn't affect the next
    // one.
    void decodePackedRows(
        const PixelReader& reader,
        const std::byte* const pImageData,
        const uint32_t imageDataSize,
        const uint16_t imageW,
        const uint16_t imageH,
        uint16_t* const pPixels) {
        uint64_t rowStart = 0;

        for (uint32_t y = 0; y < imageH; ++y) {
            // The header of this row would lie past the data; decodeCelImage reports this as data
            // that ends too early.
            if (rowStart >= imageDataSize)
                throw BitInputStream::StreamException();

            // The stream runs to the end of all pixel data: a row's last packet may run on past the next row's start
            BitInputStream in(pImageData + rowStart, imageDataSize - (uint32_t) rowStart);
            // Pixels of 8 bits or more use a 16-bit header with the length in its low 10 bits;
            // smaller ones use a single byte.
            const uint32_t rowHeader = (reader.bpp >= 8) ? (in.readBitsAsUInt<uint16_t>(16) & 0x3FFu)
                                                         : in.readBitsAsUInt<uint8_t>(8);
            // The length is in 4-byte words, less two: a header of 3 puts the next row 20 bytes
            // after this one.
            const uint32_t nextRowOffset = rowHeader * 4 + 8;

            uint16_t* const pRow = pPixels + (size_t) y * imageW;
            // Transparent packets write nothing and a row may end early, so all that isn't written
            // must already be zero.
            std::fill(pRow, pRow + imageW, (uint16_t) 0);
            uint32_t x = 0;

            while ((in.getCurByteIndex() < nextRowOffset) && (x < imageW)) {
                const CelUtils::CelPackMode packMode = (CelUtils::CelPackMode) in.readBitsAsUInt<uint8_t>(2);

                if (packMode == CelUtils::CelPackMode::END)
                    break;

                // Stored less one, so 0 to 63 stand for 1 to 64 pixels.
                const uint32_t count = (uint32_t) in.readBitsAsUInt<uint8_t>(6) + 1;

                // A packet longer than a whole row is taken as damage, while one that merely runs
                // over the edge is clipped below.
                if (count > imageW)
                    throw CelUtils::CelDecodeException();

                // At x = 60 in a row of 64, a packet of 10 pixels writes only 4.
                const uint32_t numInRow = std::min<uint32_t>(count, imageW - x);

                switch (packMode) {
                    case CelUtils::CelPackMode::LITERAL:
                        for (uint32_t i = 0; i < count; ++i) {
                            // Pixels past the edge are still read, and so still checked against
                            // the colour table, but not stored.
                            const uint16_t color = reader.readColor(in);

                            if (i < numInRow) {
                                pRow[x + i] = color;
                            }
                        }
                        break;

                    case CelUtils::CelPackMode::TRANSPARENT:
                        break;    // Already zero

                    case CelUtils::CelPackMode::REPEAT: {
                        // The packet holds one colour for the whole run.
                        const uint16_t color = reader.readColor(in);
                        std::fill(pRow + x, pRow + x + numInRow, color);
                    } break;

                    default:
                        throw CelUtils::CelDecodeException();
                }

                x += count;
            }

            // Counted from this row's start, not from where the reading stopped.
            rowStart += nextRowOffset;
        }
    }

    // Rows are either padded to 8 bytes or follow each other bit by bit. Nothing in the parameters
    // says which, so the amount of data decides.
    void decodeUnpackedRows(
        const PixelReader& reader,
        const std::byte* const pImageData,
        const uint32_t imageDataSize,
        const uint16_t imageW,
        const uint16_t imageH,
        uint16_t* const pPixels) {
        const uint32_t rowSizeInBits = (uint32_t) imageW * reader.bpp;
        // Rounds up to whole 64-bit units: 20 pixels of 4 bits are 80 bits, which take 16 bytes
        // instead of 10.
        const uint32_t alignedRowSizeInBytes = (rowSizeInBits + 63) / 64 * 8;
        const uint32_t totalImageSizeWithAlignment = alignedRowSizeInBytes * imageH;
        // Five such rows need 80 bytes when padded and 50 when not, so 80 or more bytes are read
        // as padded.
        const bool bAlignedRows = (imageDataSize >= totalImageSizeWithAlignment);

        BitInputStream in(pImageData, imageDataSize);
        uint16_t* pDst = pPixels;

        for (uint32_t y = 0; y < imageH; ++y) {
            if (bAlignedRows) {
                in.align64();
            }

            for (uint32_t x = 0; x < imageW; ++x) {
                *pDst++ = reader.readColor(in);
            }
        }
    }

    // Finds the pixels and the colour table within one image of a resource, then has
    // decodeCelImage do the decoding. All positions count from the control block, which follows
    // the optional 4 bytes of drawing offsets.
    bool loadRezImage(
        const std::byte* pData,
        uint32_t dataSize,
        const CelLoadFlags loadFlags,
        CelImage& imageOut,
        std::string* const pProblemOut) noexcept {
        imageOut.free();

        if (loadFlags & CelLoadFlagBits::HAS_OFFSETS) {
            if (dataSize < 5) {
                setProblem(pProblemOut, "it is too short to hold its drawing offsets");
                return false;
            }

            imageOut.offsetX = (int16_t) Endian::loadBig16(pData);
            imageOut.offsetY = (int16_t) Endian::loadBig16(pData + 2);
            // From here on pData points to the control block, whether or not there were offsets.
            pData += 4;
            dataSize -= 4;
        } else {
            imageOut.offsetX = 0;
            imageOut.offsetY = 0;
        }

        if (dataSize <= sizeof(CelControlBlock)) {
            setProblem(pProblemOut, "it is too short to hold a CEL control block and pixels");
            return false;
        }

        CelControlBlock ccb;
        // Copied, because the data need not be aligned for the struct.
        std::memcpy(&ccb, pData, sizeof(ccb));
        // The stored position counts from byte 12 of the control block. The sum is made in 64
        // bits, so a huge value fails the check below instead of wrapping to a small one.
        const uint64_t imageDataOffset = (uint64_t) Endian::bigToHost(ccb.sourcePtr) + 12;

        if (imageDataOffset >= dataSize) {
            setProblem(pProblemOut, "its control block places the pixels past its end");
            return false;
        }

        // The PLUT is what lies between byte 60 and the pixel data
        const uint32_t numPLUTEntries = (imageDataOffset > REZ_IMAGE_PLUT_OFFSET)
            ? (uint32_t) (imageDataOffset - REZ_IMAGE_PLUT_OFFSET) / 2
            : 0;

        // With a stored position of 80 the pixels start at byte 92, and the 32 bytes from 60 on
        // make 16 colours. The cast doesn't require alignment, as readColor loads the table
        // through a byte pointer.
        const bool bDecoded = CelUtils::decodeCelImage(
            ccb,
            pData + imageDataOffset,
            dataSize - (uint32_t) imageDataOffset,
            reinterpret_cast<const uint16_t*>(pData + REZ_IMAGE_PLUT_OFFSET),
            numPLUTEntries,
            imageOut,
            pProblemOut);

        if (!bDecoded) {
            imageOut.free();
            return false;
        }

        if (loadFlags & CelLoadFlagBits::MASKED) {
            // Done once on the decoded pixels, whatever their format was.
            CelUtils::transformMaskedImageToImageWithAlpha(imageOut);
        }

        return true;
    }
}

uint16_t CelUtils::getCCBWidth(const CelControlBlock& ccb) noexcept {
    // The low 11 bits hold the width less one, so it ranges from 1 to 2048.
    return (uint16_t) ((Endian::bigToHost(ccb.pre1) & 0x7FF) + 1);
}

uint16_t CelUtils::getCCBHeight(const CelControlBlock& ccb) noexcept {
    // Bits 6 to 15 hold the height less one, so it ranges from 1 to 1024; a field of 63 means 64
    // rows.
    return (uint16_t) (((Endian::bigToHost(ccb.pre0) >> 6) & 0x3FF) + 1);
}

// Returns 0 for the two invalid modes, which callers must check for.
uint8_t CelUtils::getCCBBitsPerPixel(const CelControlBlock& ccb) noexcept {
    return BITS_PER_PIXEL_FOR_MODE[Endian::bigToHost(ccb.pre0) & 0x7];
}

bool CelUtils::isCCBPacked(const CelControlBlock& ccb) noexcept {
    return ((Endian::bigToHost(ccb.flags) & CCB_FLAG_PACKED) != 0);
}

// Decodes into a buffer of its own and hands it to imageOut only when all rows are done, so a
// failure never gives out a partly filled image.
bool CelUtils::decodeCelImage(
    const CelControlBlock& ccb,
    const std::byte* const pImageData,
    const uint32_t imageDataSize,
    const uint16_t* const pPLUT,
    const uint32_t numPLUTEntries,
    CelImage& imageOut,
    std::string* const pProblemOut) noexcept {
    imageOut.free();

    const uint32_t flags = Endian::bigToHost(ccb.flags);
    const uint16_t imageW = getCCBWidth(ccb);
    const uint16_t imageH = getCCBHeight(ccb);

    PixelReader reader;
    reader.bpp = getCCBBitsPerPixel(ccb);
    reader.bPacked = ((flags & CCB_FLAG_PACKED) != 0);
    reader.pPLUT = reinterpret_cast<const std::byte*>(pPLUT);
    // Without a table no index can pass the check in readColor.
    reader.numPLUTEntries = (pPLUT) ? numPLUTEntries : 0;

    if (reader.bpp == 0) {
        setProblem(pProblemOut, "its pixel format (bits per pixel) is not one CEL images use");
        return false;
    }

    if (reader.bpp == 16) {
        // 16-bit pixels are colours themselves, so a missing table doesn't matter to them.
        reader.bColorIndexed = false;
    } else {
        // 8-bit direct colour is not supported
        if ((reader.bpp == 8) && (flags & CCB_FLAG_LINEAR)) {
            setProblem(pProblemOut, "its pixels are 8-bit direct colour, which is not supported");
            return false;
        }

        reader.bColorIndexed = true;

        if (!pPLUT) {
            setProblem(pProblemOut, "its pixels index a colour table that it lacks");
            return false;
        }
    }

    // At most 2048 * 1024 pixels, or 4 MB. Failure is returned as null because this method may not
    // throw, and the pointer frees the buffer on each early return.
    std::unique_ptr<uint16_t[]> pPixels(new (std::nothrow) uint16_t[(size_t) imageW * imageH]);

    if (!pPixels) {
        setProblem(pProblemOut, "there is not enough memory for its pixels");
        return false;
    }

    try {
        if (reader.bPacked) {
            decodePackedRows(reader, pImageData, imageDataSize, imageW, imageH, pPixels.get());
        } else {
            decodeUnpackedRows(reader, pImageData, imageDataSize, imageW, imageH, pPixels.get());
        }
    } catch (const BitInputStream::StreamException&) {
        // The stream ran out of data, so the image is cut short; the handler below takes the other
        // errors, such as a bad packet or index.
        setProblem(pProblemOut, "its pixel data ends before its last row");
        return false;
    } catch (...) {
        setProblem(pProblemOut, "its pixel data is damaged (a bad packet or a colour past its colour table)");
        return false;
    }

    // From here on imageOut owns the buffer.
    imageOut.pPixels = pPixels.release();
    imageOut.width = imageW;
    imageOut.height = imageH;
    return true;
}

// Black in the low 15 bits becomes fully zero, and any other colour becomes opaque. So 0x8000
// turns into 0, which makes masked black transparent.
void CelUtils::transformMaskedImageToImageWithAlpha(CelImage& image) noexcept {
    if (!image.pPixels)
        return;

    const size_t numPixels = (size_t) image.width * image.height;
    uint16_t* const pPixels = image.pPixels;

    for (size_t i = 0; i < numPixels; ++i) {
        const uint16_t p = pPixels[i];
        pPixels[i] = ((p & 0x7FFF) == 0) ? (uint16_t) 0 : (uint16_t) (p | OPAQUE_PIXEL_BITS);
    }
}

bool CelUtils::loadRezFileCelImage(
    const std::byte* const pData,
    const uint32_t dataSize,
    const CelLoadFlags loadFlags,
    CelImage& imageOut,
    std::string* const pProblemOut) noexcept {
    return loadRezImage(pData, dataSize, loadFlags, imageOut, pProblemOut);
}

// The data starts with a table of big-endian offsets, one for each image, counted from the start
// of the array. The images load all together or not at all.
bool CelUtils::loadRezFileCelImages(
    const std::byte* const pData,
    const uint32_t dataSize,
    const CelLoadFlags loadFlags,
    CelImageArray& imagesOut,
    std::string* const pProblemOut) noexcept {
    imagesOut.free();

    if (dataSize <= 4) {
        setProblem(pProblemOut, "it is too short to hold an image array");
        return false;
    }

    // The first image follows the table directly, so its offset is also the table's size: 12 means
    // three images.
    const uint32_t firstOffset = Endian::loadBig32(pData);

    // Rounded down as in the division below, so that every table entry read later lies within the
    // data.
    if ((firstOffset & ~3u) >= dataSize) {
        setProblem(pProblemOut, "its table of images runs past its end");
        return false;
    }

    const uint32_t numImages = firstOffset / 4;
    CelImage* const pImages = new (std::nothrow) CelImage[numImages];

    if (!pImages) {
        setProblem(pProblemOut, "there is not enough memory for its images");
        return false;
    }

    // Handed over before the loop, so that free() on a failure also releases the images loaded so
    // far.
    imagesOut.numImages = numImages;
    imagesOut.pImages = pImages;

    for (uint32_t i = 0; i < numImages; ++i) {
        const uint32_t start = Endian::loadBig32(pData + (size_t) i * 4);
        // An image has no size of its own: it ends where the next one starts, and the last ends
        // with the data.
        const uint32_t end = (i + 1 < numImages) ? Endian::loadBig32(pData + (size_t) (i + 1) * 4) : dataSize;
        std::string problem;
        // Equal start and end pass here, but loadRezImage then refuses the image as too short.
        const bool bInside = (start < dataSize) && (end <= dataSize) && (end >= start);

        if (!bInside) {
            setProblem(&problem, "its table places it outside the array");
        }

        // The bounds are tested first, so loadRezImage never gets a range outside the data.
        if ((!bInside) || (!loadRezImage(pData + start, end - start, loadFlags, pImages[i], &problem))) {
            imagesOut.free();

            if (pProblemOut) {
                // Building the text can run out of memory; the caller then gets an empty one along
                // with the false result.
                try {
                    *pProblemOut = "image " + std::to_string(i + 1) + " of " + std::to_string(numImages) + ": " +
                        problem;
                } catch (...) {
                    pProblemOut->clear();
                }
            }

            return false;
        }
    }

    imagesOut.loadFlags = loadFlags;
    return true;
}

// Walks the chunks from first to last and notes the ones needed; of several with the same id, the
// last counts. The parts point into pData, which must outlive them.
bool CelUtils::getCelFileParts(const std::byte* const pData, const uint32_t dataSize, CelFileParts& partsOut) noexcept {
    if ((!pData) || (dataSize == 0))
        return false;

    const std::byte* pCCBChunk = nullptr;
    const std::byte* pPDATChunk = nullptr;
    const std::byte* pPLUTChunk = nullptr;
    uint32_t pdatChunkSize = 0;
    uint32_t plutChunkSize = 0;
    uint32_t offset = 0;

    // Chunks must fill the data exactly. A size is never more than what is left, so the offset
    // can't jump past the end.
    while (offset != dataSize) {
        const uint32_t bytesLeft = dataSize - offset;

        // A chunk starts with a 4-byte id and a 4-byte size.
        if (bytesLeft < 8)
            return false;

        const std::byte* const pChunk = pData + offset;
        FourCID chunkId;
        std::memcpy(&chunkId, pChunk, sizeof(chunkId));
        const uint32_t chunkSize = Endian::loadBig32(pChunk + 4);

        // The size includes the chunk's own header. A size of zero would keep the loop on the same
        // chunk forever.
        if ((chunkSize == 0) || (chunkSize > bytesLeft))
            return false;

        if (chunkId == FourCID::make("CCB ")) {
            // Version word, then the control block
            if (chunkSize < 80)
                return false;

            pCCBChunk = pChunk;
        } else if ((chunkId == FourCID::make("PDAT")) && (chunkSize >= 9)) {
            // Reached only with at least one byte after the 8-byte header; an empty chunk is
            // passed over as if it weren't there.
            pPDATChunk = pChunk;
            pdatChunkSize = chunkSize;
        } else if ((chunkId == FourCID::make("PLUT")) && (chunkSize >= 9)) {
            // Entry count (not read), then the entries
            pPLUTChunk = pChunk;
            plutChunkSize = chunkSize;
        }

        offset += chunkSize;
    }

    // The colour table may be missing, as 16-bit images don't use one.
    if ((!pCCBChunk) || (!pPDATChunk))
        return false;

    // Skips the 8-byte chunk header and the version word.
    std::memcpy(&partsOut.ccb, pCCBChunk + 12, sizeof(partsOut.ccb));
    partsOut.pImageData = pPDATChunk + 8;
    partsOut.imageDataSize = pdatChunkSize - 8;
    partsOut.pPLUT = (pPLUTChunk) ? reinterpret_cast<const uint16_t*>(pPLUTChunk + 12) : nullptr;
    // The number of entries comes from the chunk's size: 44 bytes leave 32 after the header and
    // count, so 16 entries. No table, or one of 12 bytes or less, gives 0.
    partsOut.numPLUTEntries = (plutChunkSize > 12) ? (plutChunkSize - 12) / 2 : 0;
    return true;
}

// The decoded image has its own pixels, so pData may be released after the return. No reason for a
// failure is passed on, only false.
bool CelUtils::loadCelFileCelImage(const std::byte* const pData, const uint32_t dataSize, CelImage& imageOut) noexcept {
    imageOut.free();
    CelFileParts parts;

    if (!getCelFileParts(pData, dataSize, parts))
        return false;

    return decodeCelImage(
        parts.ccb, parts.pImageData, parts.imageDataSize, parts.pPLUT, parts.numPLUTEntries, imageOut);
}
