// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/PngWriter.h"

#include <cstdio>
#include <csetjmp>
#include <png.h>
#include <vector>

namespace PngWriter {
    static bool writePng(
        const char* const pFilePath,
        const uint32_t width,
        const uint32_t height,
        const uint32_t* const pPixels,
        const uint32_t stride,
        const bool bWithAlpha) noexcept {
        // A stride below the width would make rows overlap. This test comes before fopen, so
        // refused arguments leave an existing file untouched.
        if ((!pFilePath) || (!pPixels) || (width == 0) || (height == 0) || (stride < width))
            return false;

        std::FILE* const pFile = std::fopen(pFilePath, "wb");

        if (!pFile)
            return false;

        png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop pInfo = pPng ? png_create_info_struct(pPng) : nullptr;
        bool bOk = false;

        // Allocated before setjmp so that a longjmp out of libpng cannot skip its destructor
        std::vector<png_byte> row((size_t) width * (bWithAlpha ? 4 : 3));

        // On an error libpng jumps back here with a non-zero result, which skips the block and
        // goes on to the clean-up. bOk is set only after the last libpng call in the block, so it
        // is still false then.
        if (pPng && pInfo && (setjmp(png_jmpbuf(pPng)) == 0)) {
            png_init_io(pPng, pFile);
            png_set_IHDR(
                pPng,
                pInfo,
                width,
                height,
                8,
                bWithAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                PNG_INTERLACE_NONE,
                PNG_COMPRESSION_TYPE_DEFAULT,
                PNG_FILTER_TYPE_DEFAULT);
            png_write_info(pPng, pInfo);

            for (uint32_t y = 0; y < height; ++y) {
                // The stride counts pixels, not bytes, and is widened before the multiplication so
                // that a large image cannot overflow 32 bits.
                const uint32_t* const pSrcRow = pPixels + (size_t) y * stride;
                png_byte* pDst = row.data();

                for (uint32_t x = 0; x < width; ++x) {
                    // Shifting puts the bytes in PNG order whatever the machine's byte order:
                    // 0x80FF4020 is written as FF 40 20, followed by 80 when alpha is wanted.
                    const uint32_t color = pSrcRow[x];
                    *pDst++ = (png_byte) (color >> 16);
                    *pDst++ = (png_byte) (color >> 8);
                    *pDst++ = (png_byte) (color);

                    if (bWithAlpha) {
                        *pDst++ = (png_byte) (color >> 24);
                    }
                }

                png_write_row(pPng, row.data());
            }

            png_write_end(pPng, nullptr);
            bOk = true;
        }

        // Reached on success and failure alike, also when one of the structures could not be
        // created.
        png_destroy_write_struct(&pPng, &pInfo);
        // fclose stands first so that the && cannot skip it. It flushes buffered data, so a full
        // disk may show up only here. After a failure the incomplete file stays on disk.
        bOk = (std::fclose(pFile) == 0) && bOk;
        return bOk;
    }

    bool writeRgb(
        const char* pFilePath,
        uint32_t width,
        uint32_t height,
        const uint32_t* pPixels,
        uint32_t stride) noexcept {
        // Without alpha the top byte of each pixel is ignored, so it may hold anything.
        return writePng(pFilePath, width, height, pPixels, stride, false);
    }

    bool writeRgba(
        const char* pFilePath,
        uint32_t width,
        uint32_t height,
        const uint32_t* pPixels,
        uint32_t stride) noexcept {
        return writePng(pFilePath, width, height, pPixels, stride, true);
    }
}
