// SPDX-License-Identifier: GPL-2.0-or-later
#include "CelEncoder.h"

#include <algorithm>
#include <map>
#include <string>

namespace CelEncoder {
    using namespace DiscWriter;

    namespace {
        // Each packet of a packed row opens with one of these 2-bit types. Type 0 ends the row, so
        // the zero bits that pad a row read as an end packet too.
        constexpr uint32_t PACKET_END = 0;
        constexpr uint32_t PACKET_LITERAL = 1;
        constexpr uint32_t PACKET_TRANSPARENT = 2;
        constexpr uint32_t PACKET_REPEAT = 3;
        constexpr uint32_t MAX_PACKET_PIXELS = 64;
        constexpr uint32_t PACKET_HEADER_BITS = 8;    // 2-bit type and 6-bit count - 1
        // An end packet is the bare type, without the 6-bit count the other packets carry.
        constexpr uint32_t END_PACKET_BITS = 2;

        // Pixel value meaning 'transparent' while encoding (real values are 16-bit)
        constexpr uint32_t TRANSPARENT = 0xFFFFFFFF;

        // Appends bit fields to the buffer, highest bit first. Writing 1 in 2 bits and then 2 in 6
        // bits gives the byte 0x42. The writer starts on a fresh byte and sets bits in the
        // buffer's last byte, so nothing else may append to the buffer until the row is finished.
        class BitWriter {
        public:
            explicit BitWriter(Bytes& out) noexcept : mOut(out) {}

            void write(const uint32_t value, const uint32_t numBits) {
                for (uint32_t i = numBits; i-- > 0;) {
                    if (mNumBits % 8 == 0) {
                        mOut.push_back(0);
                    }

                    if ((value >> i) & 1) {
                        mOut.back() |= (uint8_t) (0x80 >> (mNumBits % 8));
                    }

                    ++mNumBits;
                }
            }

        private:
            Bytes& mOut;
            uint64_t mNumBits = 0;
        };

        // Gives the depth code that goes into the pre0 word. encode() also calls it first, just to
        // reject unsupported depths.
        uint32_t bppMode(const uint32_t bitsPerPixel) {
            switch (bitsPerPixel) {
                case 1:
                    return 1;
                case 2:
                    return 2;
                case 4:
                    return 3;
                case 6:
                    return 4;
                case 8:
                    return 5;
                case 16:
                    return 6;
            }

            throw DiscWriter::WriterError("unsupported bits per pixel: " + std::to_string(bitsPerPixel));
        }

        bool isOpaque(const uint32_t argb) noexcept {
            return (argb >> 24) >= 128;
        }

        uint32_t channel(const uint16_t rgb555, const int shift) noexcept {
            return (rgb555 >> shift) & 0x1F;
        }

        // Squared distance over the three 5-bit channels, from 0 for equal colours to 3 * 31 * 31
        // = 2883.
        uint32_t colorDistance(const uint16_t a, const uint16_t b) noexcept {
            uint32_t sum = 0;

            for (const int shift : { 10, 5, 0 }) {
                const int d = (int) channel(a, shift) - (int) channel(b, shift);
                sum += (uint32_t) (d * d);
            }

            return sum;
        }

        // Median cut over the distinct colours (weighted by pixel count) down to 'maxColors' boxes
        std::vector<uint16_t> reduceColors(const std::map<uint16_t, uint32_t>& histogram, const uint32_t maxColors) {
            using Box = std::vector<std::pair<uint16_t, uint32_t>>;
            // All colours start in one box. The histogram must not be empty and its counts not all
            // zero, since the averages below divide by each box's total.
            std::vector<Box> boxes(1, Box(histogram.begin(), histogram.end()));

            while (boxes.size() < maxColors) {
                // Split the box with the widest channel range
                int bestBox = -1;
                int bestShift = 0;
                uint32_t bestRange = 0;

                for (size_t b = 0; b < boxes.size(); ++b) {
                    for (const int shift : { 10, 5, 0 }) {
                        uint32_t lo = 31;
                        uint32_t hi = 0;

                        for (const auto& [color, count] : boxes[b]) {
                            lo = std::min(lo, channel(color, shift));
                            hi = std::max(hi, channel(color, shift));
                        }

                        // Only a box with two or more colours can be split. As its colours are
                        // distinct, at least one channel has a range above 0. On a tie the earlier
                        // box and the higher channel win, which keeps the result reproducible.
                        if ((boxes[b].size() > 1) && (hi - lo > bestRange)) {
                            bestBox = (int) b;
                            bestShift = shift;
                            bestRange = hi - lo;
                        }
                    }
                }

                // Every box is down to a single colour, so there is nothing left to split.
                if (bestBox < 0)
                    break;

                Box& box = boxes[(size_t) bestBox];
                // The stable sort leaves colours with equal channel values in their previous
                // order, so the split does not depend on the library's sorting method.
                std::stable_sort(box.begin(), box.end(), [&](const auto& a, const auto& b) {
                    return channel(a.first, bestShift) < channel(b.first, bestShift);
                });

                uint64_t total = 0;
                for (const auto& entry : box) {
                    total += entry.second;
                }

                // The cut goes where the lower part reaches half of the pixels, with at least one
                // colour left on each side. Counts 5, 1, 1, 1 split after the first colour (5 * 2
                // >= 8); counts 1, 1, 1, 5 split after the third.
                size_t split = 1;
                uint64_t running = box[0].second;

                while ((split + 1 < box.size()) && (running * 2 < total)) {
                    running += box[split++].second;
                }

                Box upper(box.begin() + (ptrdiff_t) split, box.end());
                box.resize(split);
                // This must stay the last step: growing the vector may move the boxes and leave
                // the 'box' reference dangling.
                boxes.push_back(std::move(upper));
            }

            std::vector<uint16_t> palette;

            for (const Box& box : boxes) {
                // Each box becomes its pixel-weighted average colour, and adding total / 2 rounds
                // to nearest. Three pixels of level 10 and one of level 13 give (43 + 2) / 4 = 11.
                uint64_t sums[3] = {};
                uint64_t total = 0;

                for (const auto& [color, count] : box) {
                    sums[0] += (uint64_t) channel(color, 10) * count;
                    sums[1] += (uint64_t) channel(color, 5) * count;
                    sums[2] += (uint64_t) channel(color, 0) * count;
                    total += count;
                }

                palette.push_back((
                    uint16_t) ((((sums[0] + total / 2) / total) << 10) | (((sums[1] + total / 2) / total) << 5) | ((sums[2] + total / 2) / total)));
            }

            return palette;
        }

        // Turns the image into per-pixel values: PLUT indexes (coded) or 1-5-5-5 colours with bit 15 set
        // (uncoded), TRANSPARENT where the pixel is transparent. Fills the PLUT of a coded cel.
        std::vector<uint32_t> toPixelValues(const RgbaImage& image, const Options& options, EncodedCel& cel) {
            // Every pixel starts out transparent, so the loops below only have to write the
            // others.
            std::vector<uint32_t> values(image.pixels.size(), TRANSPARENT);
            bool bHasTransparency = false;

            for (const uint32_t argb : image.pixels) {
                bHasTransparency |= !isOpaque(argb);
            }

            if (!options.bCoded) {
                for (size_t i = 0; i < values.size(); ++i) {
                    if (isOpaque(image.pixels[i])) {
                        // Bit 15 keeps opaque black (0x8000) apart from the 0 that an unpacked row
                        // stores for a transparent pixel.
                        values[i] = 0x8000u | toRgb555(image.pixels[i]);
                    }
                }

                return values;
            }

            // Distinct colours in order of first appearance, so that the PLUT is deterministic and readable
            std::map<uint16_t, uint32_t> histogram;
            // The map iterates in colour order, so the order of first appearance needs its own
            // list.
            std::vector<uint16_t> colorsInOrder;

            // Coded and unpacked: transparency can only be drawn as the mask colour black
            const bool bTransparentAsBlack = bHasTransparency && (!options.bPacked);

            // Black is entered before any pixel is looked at, which fixes it at index 0. Its count
            // stays 0 unless the image also has opaque black pixels, which share the entry.
            if (bTransparentAsBlack) {
                histogram[0] = 0;
                colorsInOrder.push_back(0);
            }

            for (const uint32_t argb : image.pixels) {
                if (!isOpaque(argb))
                    continue;

                const uint16_t color = toRgb555(argb);

                if (histogram.emplace(color, 0).second) {
                    colorsInOrder.push_back(color);
                }

                histogram[color] += 1;
            }

            const uint32_t maxColors = maxPlutColors(options.bitsPerPixel);
            std::vector<uint16_t> palette = colorsInOrder;

            // With too many colours the palette is built anew by median cut, and the order of
            // first appearance is lost.
            if (palette.size() > maxColors) {
                if (bTransparentAsBlack) {
                    // Black is taken out of the reduction and put back at the front, so averaging
                    // cannot shift it. At 4 bits per pixel that leaves 15 entries for the other
                    // colours.
                    histogram.erase(0);
                    palette = reduceColors(histogram, maxColors - 1);
                    palette.insert(palette.begin(), 0);
                } else {
                    palette = reduceColors(histogram, maxColors);
                }
            }

            // A packed image without a single opaque pixel has no colours; it still gets a
            // one-entry PLUT.
            if (palette.empty()) {
                palette.push_back(0);
            }

            std::map<uint16_t, uint32_t> indexOfColor;

            // Maps each distinct colour once instead of searching for every pixel. An unreduced
            // palette contains the colour itself at distance 0, so the match is exact; on a tie
            // the lowest index stays.
            for (const auto& [color, count] : histogram) {
                uint32_t best = 0;

                for (uint32_t i = 1; i < palette.size(); ++i) {
                    if (colorDistance(color, palette[i]) < colorDistance(color, palette[best])) {
                        best = i;
                    }
                }

                indexOfColor[color] = best;
            }

            for (size_t i = 0; i < values.size(); ++i) {
                if (isOpaque(image.pixels[i])) {
                    // Black erased before a reduction has no entry in the map, and operator[] then
                    // creates one with the value 0, which is black's index.
                    values[i] = indexOfColor[toRgb555(image.pixels[i])];
                } else if (bTransparentAsBlack) {
                    values[i] = 0;    // Black is palette entry 0 in this case
                }
            }

            cel.plut = palette;
            return values;
        }

        // One packed row: the shortest packet sequence, found by dynamic programming over the row
        void encodePackedRow(const uint32_t* const pRow, const uint32_t width, const uint32_t bpp, Bytes& out) {
            // 'cost' is the number of bits from this pixel to the end of the row if this packet
            // comes next; 'count' is the pixels it covers.
            struct Choice {
                uint32_t cost;
                uint32_t type;
                uint32_t count;
            };
            // The extra element past the last pixel costs 0 bits and is the base on which the
            // costs build.
            std::vector<Choice> best(width + 1, Choice{ 0, PACKET_END, 0 });

            // Runs from right to left because the cost at x needs the finished costs of the pixels
            // after it.
            for (uint32_t x = width; x-- > 0;) {
                Choice choice{ UINT32_MAX, PACKET_END, 0 };
                const auto consider = [&](const uint32_t type, const uint32_t count, const uint32_t bits) {
                    const uint32_t cost = bits + best[x + count].cost;

                    if (cost < choice.cost) {
                        choice = Choice{ cost, type, count };
                    }
                };

                if (pRow[x] == TRANSPARENT) {
                    // The run is not capped at 64 here, since the test below must know whether it
                    // reaches the end of the row.
                    uint32_t run = 1;
                    while ((x + run < width) && (pRow[x + run] == TRANSPARENT)) {
                        ++run;
                    }

                    if (x + run == width) {
                        // An end packet covers a transparent tail of any length in 2 bits.
                        // Transparent packets cost at least 8, so the loop below cannot replace
                        // it.
                        choice = Choice{ END_PACKET_BITS, PACKET_END, run };
                    }

                    // All lengths are tried, longest first, as a shorter packet may not be beaten
                    // by more than a tie.
                    for (uint32_t n = std::min(run, MAX_PACKET_PIXELS); n >= 1; --n) {
                        consider(PACKET_TRANSPARENT, n, PACKET_HEADER_BITS);
                    }
                } else {
                    uint32_t sameRun = 1;
                    while ((x + sameRun < width) && (sameRun < MAX_PACKET_PIXELS) && (pRow[x + sameRun] == pRow[x])) {
                        ++sameRun;
                    }

                    uint32_t opaqueRun = 1;
                    while ((x + opaqueRun < width) && (opaqueRun < MAX_PACKET_PIXELS) &&
                           (pRow[x + opaqueRun] != TRANSPARENT)) {
                        ++opaqueRun;
                    }

                    // On equal cost the first candidate stays: longer packets, and LITERAL before REPEAT
                    for (uint32_t n = opaqueRun; n >= 1; --n) {
                        consider(PACKET_LITERAL, n, PACKET_HEADER_BITS + n * bpp);
                    }

                    // At 8 bits per pixel, three equal pixels cost 8 + 24 = 32 bits as a literal
                    // but 8 + 8 = 16 as a repeat. A single pixel costs 16 either way and stays a
                    // literal.
                    for (uint32_t n = sameRun; n >= 1; --n) {
                        consider(PACKET_REPEAT, n, PACKET_HEADER_BITS + bpp);
                    }
                }

                best[x] = choice;
            }

            const uint32_t rowHeaderBits = (bpp >= 8) ? 16 : 8;
            const uint32_t totalBits = rowHeaderBits + best[0].cost;
            // Rows take whole 32-bit words, at least two of them, because the header stores the
            // word count minus 2 and must not go below zero. At 4 bits per pixel, packets of 70
            // bits make 78 with the header: 3 words, 12 bytes, header value 1.
            const uint32_t rowBytes = std::max<uint32_t>(8, (totalBits + 31) / 32 * 4);
            const uint32_t rowHeader = rowBytes / 4 - 2;
            // The 16-bit header is limited to 10 bits of value, the 8-bit one can use its full
            // range.
            const uint32_t maxRowHeader = (bpp >= 8) ? 1023 : 255;

            if (rowHeader > maxRowHeader)
                throw DiscWriter::WriterError(
                    "a packed row needs " + std::to_string(rowBytes) + " bytes, more than the format can skip");

            const size_t rowStart = out.size();
            BitWriter bits(out);
            bits.write(rowHeader, rowHeaderBits);

            // Follows the choices from the left, jumping from packet to packet. A row whose last
            // pixel is opaque stops at the width and gets no end packet of its own.
            for (uint32_t x = 0; x < width;) {
                const Choice& c = best[x];
                bits.write(c.type, 2);

                if (c.type == PACKET_END)
                    break;

                // Counts of 1 to 64 are stored as 0 to 63 to fit 6 bits.
                bits.write(c.count - 1, 6);

                if (c.type == PACKET_LITERAL) {
                    for (uint32_t i = 0; i < c.count; ++i) {
                        bits.write(pRow[x + i], bpp);
                    }
                } else if (c.type == PACKET_REPEAT) {
                    bits.write(pRow[x], bpp);
                }

                x += c.count;
            }

            // Fills the row up to the length its header announces. The bits written never exceed
            // it, as the same costs determined rowBytes.
            out.resize(rowStart + rowBytes, 0);
        }

        // Unpacked rows have no header and are padded to a multiple of 8 bytes: 5 pixels of 16
        // bits are 80 bits and take 16 bytes.
        void encodeUnpackedRow(const uint32_t* const pRow, const uint32_t width, const uint32_t bpp, Bytes& out) {
            const size_t rowStart = out.size();
            const size_t rowBytes = ((size_t) width * bpp + 63) / 64 * 8;
            BitWriter bits(out);

            for (uint32_t x = 0; x < width; ++x) {
                // Only uncoded cels still hold TRANSPARENT here; for coded ones toPixelValues()
                // has already put in index 0.
                bits.write((pRow[x] == TRANSPARENT) ? 0 : pRow[x], bpp);
            }

            out.resize(rowStart + rowBytes, 0);
        }
    }

    // Gives 2, 4 and 16 entries for 1, 2 and 4 bits; 6 and 8 bits both stop at 32, so their
    // indexes leave the upper bits zero.
    uint32_t maxPlutColors(const uint32_t bitsPerPixel) noexcept {
        return (bitsPerPixel >= 6) ? 32 : (1u << bitsPerPixel);
    }

    // Scales each channel from 0..255 to 0..31, rounding to nearest: 4 becomes 0, 5 becomes 1, 128
    // becomes 16 and 255 becomes 31. Alpha is ignored and bit 15 stays clear.
    uint16_t toRgb555(const uint32_t argb) noexcept {
        const auto to5 = [](const uint32_t c8) { return (c8 * 31 + 127) / 255; };
        return (uint16_t) ((to5((argb >> 16) & 0xFF) << 10) | (to5((argb >> 8) & 0xFF) << 5) | to5(argb & 0xFF));
    }

    // Checks everything before encoding, then converts the whole image to pixel values, since the
    // palette depends on all pixels, and finally appends the rows from top to bottom.
    EncodedCel encode(const RgbaImage& image, const Options& options) {
        // Called for its exception; the returned code is not needed yet.
        bppMode(options.bitsPerPixel);

        // True for both bad pairings: coded with 16 bits, and uncoded with fewer.
        if (options.bCoded == (options.bitsPerPixel == 16))
            throw DiscWriter::WriterError("16 bits per pixel is for uncoded cels; coded cels use 1, 2, 4, 6 or 8");

        // The upper limits keep height - 1 within 10 bits and width - 1 within 11 bits for the
        // control block's pre0 and pre1 words.
        if ((image.width == 0) || (image.height == 0) || (image.width > 2048) || (image.height > 1024))
            throw DiscWriter::WriterError(
                "a cel is 1 to 2048 pixels wide and 1 to 1024 high, not " + std::to_string(image.width) + " x " +
                std::to_string(image.height));

        // The row pointers below index the pixels by width and height without further checks, so
        // the count must match exactly.
        if (image.pixels.size() != (size_t) image.width * image.height)
            throw DiscWriter::WriterError("the image has the wrong number of pixels");

        EncodedCel cel;
        cel.width = image.width;
        cel.height = image.height;
        cel.bitsPerPixel = options.bitsPerPixel;
        cel.bCoded = options.bCoded;
        cel.bPacked = options.bPacked;

        const std::vector<uint32_t> values = toPixelValues(image, options, cel);

        for (uint32_t y = 0; y < image.height; ++y) {
            const uint32_t* const pRow = values.data() + (size_t) y * image.width;

            if (options.bPacked) {
                encodePackedRow(pRow, image.width, options.bitsPerPixel, cel.pixelData);
            } else {
                encodeUnpackedRow(pRow, image.width, options.bitsPerPixel, cel.pixelData);
            }
        }

        return cel;
    }

    // Appends 17 big-endian words whose order is the block's layout, so no line may be moved. The
    // caller supplies both pointers because their values depend on where the block is placed.
    Bytes makeControlBlock(const EncodedCel& cel, const uint32_t sourcePtr, const uint32_t plutPtr) {
        Bytes ccb;
        appendU32(ccb, cel.bPacked ? CCB_FLAG_PACKED : 0);    // flags
        appendU32(ccb, 0);                                    // nextPtr
        appendU32(ccb, sourcePtr);
        appendU32(ccb, plutPtr);
        appendU32(ccb, 0);                                                      // xPos
        appendU32(ccb, 0);                                                      // yPos
        appendU32(ccb, 0x00100000);                                             // hdx: one pixel per column (12.20)
        appendU32(ccb, 0);                                                      // hdy
        appendU32(ccb, 0);                                                      // vdx
        appendU32(ccb, 0x00010000);                                             // vdy: one pixel per row (16.16)
        appendU32(ccb, 0);                                                      // hddx
        appendU32(ccb, 0);                                                      // hddy
        appendU32(ccb, 0x1F001F00);                                             // pixc: plain source colour
        // The height is stored minus one above the 6 lowest bits: 8 bits per pixel and 64 rows
        // give 5 | (63 << 6) = 0xFC5.
        appendU32(ccb, bppMode(cel.bitsPerPixel) | ((cel.height - 1) << 6));    // pre0
        appendU32(ccb, cel.width - 1);                                          // pre1
        appendU32(ccb, cel.width);
        appendU32(ccb, cel.height);
        return ccb;
    }

    // Each chunk's size counts its own 8-byte header of identifier and size. The block's pointers
    // are left 0, as the PLUT and the pixels have chunks of their own.
    Bytes makeCelFile(const EncodedCel& cel) {
        Bytes out;
        appendFourCC(out, "CCB ");
        appendU32(out, 8 + 4 + CCB_SIZE);
        appendU32(out, 0);    // Version
        appendBytes(out, makeControlBlock(cel, 0, 0));

        if (cel.bCoded) {
            // Rounds up to an even number so that the chunk stays a multiple of 4 bytes: 5 colours
            // become 6 entries, the last one 0, and a chunk of 24 bytes.
            const uint32_t numEntries = (uint32_t) (cel.plut.size() + 1) / 2 * 2;
            appendFourCC(out, "PLUT");
            appendU32(out, 12 + 2 * numEntries);
            appendU32(out, numEntries);

            for (uint32_t i = 0; i < numEntries; ++i) {
                appendU16(out, (i < cel.plut.size()) ? cel.plut[i] : 0);
            }
        }

        appendFourCC(out, "PDAT");
        // No padding is needed after the pixels, since encoded rows are multiples of 4 bytes when
        // packed and of 8 when unpacked.
        appendU32(out, 8 + (uint32_t) cel.pixelData.size());
        appendBytes(out, cel.pixelData);
        return out;
    }

    Bytes makeResourceImage(const EncodedCel& cel) {
        // The PLUT starts at byte 60, over the block's last two words; the pixels follow on a 4-byte
        // boundary, never before the end of the 68-byte block
        const uint32_t plutBytes = (uint32_t) cel.plut.size() * 2;
        // With 2 colours the PLUT ends at byte 64 and the block's end at 68 decides; 5 colours end
        // at 70 and round up to 72; 16 colours end at 92 exactly.
        const uint32_t pixelOffset = std::max<uint32_t>(CCB_SIZE, (RESOURCE_PLUT_OFFSET + plutBytes + 3) / 4 * 4);

        // Block pointers are relative: sourcePtr counts from byte 12, plutPtr from byte 16
        Bytes out = makeControlBlock(cel, pixelOffset - 12, cel.bCoded ? RESOURCE_PLUT_OFFSET - 16 : 0);
        // Cuts off the width and height words to make room for the PLUT. The size can still be
        // derived from pre0 and pre1, which hold height - 1 and width - 1.
        out.resize(RESOURCE_PLUT_OFFSET);

        for (const uint16_t color : cel.plut) {
            appendU16(out, color);
        }

        // Fills the gap up to the offset already stored in the block, so the pixels start where
        // sourcePtr says.
        out.resize(pixelOffset, 0);
        appendBytes(out, cel.pixelData);
        return out;
    }

    // Negative offsets are stored in two's complement, so -1 becomes 0xFFFF. The header is 4 bytes
    // long, which keeps the image's 4-byte alignment, and the image's relative pointers stay
    // valid.
    Bytes withOffsetHeader(const int16_t offsetX, const int16_t offsetY, const Bytes& resourceImage) {
        Bytes out;
        appendU16(out, (uint16_t) offsetX);
        appendU16(out, (uint16_t) offsetY);
        appendBytes(out, resourceImage);
        return out;
    }

    Bytes makeImageArray(const std::vector<Bytes>& images) {
        if (images.empty())
            throw DiscWriter::WriterError("an image array needs at least one image");

        // Reserves the whole offset table first, so that the first image's offset already counts
        // it.
        Bytes out(images.size() * 4, 0);

        for (size_t i = 0; i < images.size(); ++i) {
            // The offset is taken before the image is appended, when the buffer's size is the
            // image's start. Two images of 70 and 40 bytes get offsets 8 and 80, because the first
            // ends at 78 and is padded.
            putU32(out, i * 4, (uint32_t) out.size());
            appendBytes(out, images[i]);
            padToMultiple(out, 4);
        }

        return out;
    }
}
