// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoInterfaceData.h"

#include "demo/DemoDisc.h"
#include "Base/ZorvRez.h"
#include "GFX/CelImages.h"
#include "UI/UIUtils.h"

#include <algorithm>

// Opens the demo disc's resources for a test and finds the bounding boxes that tell where
// something was drawn. The mData member is built before the constructor body, so the image cache
// is up when the font is loaded from it. Both searches widen an inside-out box, which stays empty
// when no pixel matches.
DemoInterfaceData::DemoInterfaceData() : mData(rezFile()) {
    gpBigNumFont = &CelImages::loadImages(rBIGNUMB, CelLoadFlagBits::MASKED);
}

DemoInterfaceData::~DemoInterfaceData() {
    // Runs before mData's destructor shuts the image cache down, so the pointer never outlives the
    // cache.
    gpBigNumFont = nullptr;
}

const std::vector<uint8_t>& DemoInterfaceData::rezFile() {
    static const std::vector<uint8_t> gRezFile = DemoDisc::buildContent().rez.build();
    return gRezFile;
}

PixelBox findChangedPixels(
    const std::vector<uint32_t>& frame,
    const std::vector<uint32_t>& reference,
    const uint32_t width) {
    PixelBox box;

    // The reference must have at least as many pixels as the frame.
    for (size_t i = 0; i < frame.size(); ++i) {
        if (frame[i] != reference[i]) {
            const int32_t x = (int32_t) (i % width);
            const int32_t y = (int32_t) (i / width);
            box = { std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y) };
        }
    }

    return box;
}

PixelBox findOpaquePixels(const CelImage& image) {
    PixelBox box;

    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            if (image.pPixels[y * image.width + x] & 0x8000) {
                box = { std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y) };
            }
        }
    }

    return box;
}
