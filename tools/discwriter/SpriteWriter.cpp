// SPDX-License-Identifier: GPL-2.0-or-later
#include "SpriteWriter.h"

#include <string>

namespace SpriteWriter {
    using namespace DiscWriter;

    namespace {
        // Lays out a sprite resource by reserving the table of frame words, then appending each
        // frame and filling in its word with the offset where the frame begins. Pictures pass
        // through transposed() and the CEL encoder on the way in. An eight-view frame repeats the
        // scheme one level down, with a table of view words relative to the frame.
        constexpr uint32_t HAS_8_VIEWS = 0x40000000;
        constexpr uint32_t MIRRORED = 0x80000000;
        constexpr uint32_t MAX_OFFSET = 0x3FFFFFFF;

        // Rows become columns: CEL row c is column c of the picture, top to bottom
        CelEncoder::RgbaImage transposed(const CelEncoder::RgbaImage& image) {
            CelEncoder::RgbaImage out;
            out.width = image.height;
            out.height = image.width;
            out.pixels.resize(image.pixels.size());

            for (uint32_t y = 0; y < image.height; ++y) {
                for (uint32_t x = 0; x < image.width; ++x) {
                    // For a picture 3 wide and 2 high, the pixel at x 2, y 0 moves from index 2 to
                    // index 2 * 2 + 0 = 4.
                    out.pixels[(size_t) x * out.width + y] = image.pixels[(size_t) y * image.width + x];
                }
            }

            return out;
        }

        Bytes encodeView(const View& view, const CelEncoder::Options& celOptions) {
            const CelEncoder::EncodedCel cel = CelEncoder::encode(transposed(view.image), celOptions);
            Bytes out =
                CelEncoder::withOffsetHeader(view.leftOffset, view.topOffset, CelEncoder::makeResourceImage(cel));
            // Both tables are whole 32-bit words, so padding each view keeps the offset of
            // whatever follows a multiple of 4.
            padToMultiple(out, 4);
            return out;
        }

        uint32_t checkedOffset(const size_t offset) {
            // Bits 30 and 31 of a frame word are flags, so an offset reaching them would be read
            // as a flag.
            if (offset > MAX_OFFSET)
                throw WriterError("a sprite resource cannot be larger than 1 GiB");
            return (uint32_t) offset;
        }
    }

    Bytes buildSprite(const std::vector<Frame>& frames, const CelEncoder::Options& celOptions) {
        if (frames.empty())
            throw WriterError("a sprite needs at least one frame");

        Bytes out(frames.size() * 4, 0);

        for (size_t f = 0; f < frames.size(); ++f) {
            const Frame& frame = frames[f];
            const std::string what = "sprite frame " + std::to_string(f);

            if (frame.views.empty())
                throw WriterError(what + " has no view");

            const uint32_t frameOffset = checkedOffset(out.size());

            if (!frame.bEightViews) {
                if (frame.views.size() != 1)
                    throw WriterError(what + " has one direction but " + std::to_string(frame.views.size()) + " views");

                putU32(out, f * 4, frameOffset | (frame.bMirrored ? MIRRORED : 0));
                appendBytes(out, encodeView(frame.views[0], celOptions));
                continue;
            }

            putU32(out, f * 4, frameOffset | HAS_8_VIEWS);
            const size_t viewWordsAt = out.size();
            appendZeros(out, 8 * 4);

            // Views are stored once and their offsets remembered, since several directions may
            // show the same view, mirrored or not.
            std::vector<uint32_t> viewOffsets;
            for (const View& view : frame.views) {
                viewOffsets.push_back(checkedOffset(out.size()));
                appendBytes(out, encodeView(view, celOptions));
            }

            for (uint32_t d = 0; d < 8; ++d) {
                const uint32_t viewNum = frame.viewOfDirection[d];

                if (viewNum >= frame.views.size())
                    throw WriterError(
                        what + " shows view " + std::to_string(viewNum) + " of " + std::to_string(frame.views.size()));

                // The first view follows the eight view words, so its relative offset is 8 * 4 =
                // 32 wherever the frame lies.
                putU32(
                    out,
                    viewWordsAt + d * 4,
                    (viewOffsets[viewNum] - frameOffset) | (frame.mirrored[d] ? MIRRORED : 0));
            }
        }

        // Offsets are checked before their data is appended, so only this call catches a last view
        // that runs past the limit.
        checkedOffset(out.size());
        return out;
    }
}
