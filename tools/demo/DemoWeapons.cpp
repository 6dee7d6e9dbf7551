// SPDX-License-Identifier: GPL-2.0-or-later
// The player's weapons as seen in his hands (image arrays 385 to 392, one image per frame the weapon
// states name, muzzle flashes as images of their own) and the view borders of the six screen sizes
// (resources 119 to 124).
#include "DemoArt.h"
#include "DemoDisc.h"

#include "Renderer/Renderer.h"
#include "Base/ZorvRez.h"

#include <algorithm>
#include <cstdlib>

namespace DemoDisc {
    namespace {
        using namespace DemoArt;

        // Weapon images are placed in a 320 x 160 space over the view: a raised weapon's image top is at its
        // y offset + 32 - 38. Images reach 110 pixels down from there, so that no bottom edge shows while the
        // weapon bobs (up to 16 pixels up), and start at y offset 80, so that a lowered weapon (128) is
        // entirely below the view.
        constexpr int32_t GUN_HEIGHT = 110;
        constexpr int32_t GUN_OFFSET_Y = 80;
        constexpr int32_t CENTRE_X = 160;

        struct Frame {
            Image image;
            int32_t offsetX;
            int32_t offsetY;
        };

        // A vertical cylinder: lit in the middle, dark at the sides
        void drawCylinder(
            Image& image,
            const int32_t x,
            const int32_t y,
            const int32_t w,
            const int32_t h,
            const uint32_t color) {
            for (int32_t i = 0; i < w; ++i) {
                const int32_t edge = std::abs(2 * i - w + 1) * 150 / std::max(w, 1);
                fillRect(image, x + i, y, 1, h, shade(color, 300 - edge - ((i < w / 3) ? 0 : 30)));
            }
        }

        // A weapon held at the bottom centre: a body, barrels on top, a recoil that pushes it down
        struct GunLook {
            int32_t bodyW;
            int32_t barrelW;
            int32_t barrelH;
            int32_t numBarrels;
            uint32_t body;
            uint32_t barrel;
            uint32_t trim;
        };

        Frame gunFrame(const GunLook& look, const int32_t recoil, const uint32_t variant) {
            const int32_t w = std::max(look.bodyW, look.numBarrels * (look.barrelW + 2)) + 8;
            Image image = blankImage((uint32_t) w, GUN_HEIGHT, TRANSPARENT);
            const int32_t bodyTop = look.barrelH;
            drawCylinder(image, (w - look.bodyW) / 2, bodyTop, look.bodyW, GUN_HEIGHT - bodyTop, look.body);

            // Barrels: a chaingun's turn by one barrel width between frames
            const int32_t barrelsW = look.numBarrels * (look.barrelW + 2) - 2;
            const int32_t turn = (variant % 2) * (look.barrelW / 2);

            for (int32_t b = 0; b < look.numBarrels; ++b) {
                const int32_t bx = (w - barrelsW) / 2 + b * (look.barrelW + 2) + ((look.numBarrels > 1) ? turn : 0);
                drawCylinder(image, std::min(bx, w - look.barrelW), 0, look.barrelW, bodyTop + 8, look.barrel);
                fillRect(image, std::min(bx, w - look.barrelW) + look.barrelW / 2 - 1, 0, 2, 3, rgb(10, 10, 12));
            }

            // A trim band across the body and a grip below it
            fillRect(image, (w - look.bodyW) / 2, bodyTop + 12 + (int32_t) variant * 2, look.bodyW, 4, look.trim);
            drawCylinder(image, w / 2 - 8, bodyTop + 40, 16, GUN_HEIGHT - bodyTop - 40, shade(look.body, 180));
            return Frame{ std::move(image), CENTRE_X - w / 2, GUN_OFFSET_Y + recoil };
        }

        int32_t integerSqrt(const int32_t value) {
            int32_t root = 0;

            while ((root + 1) * (root + 1) <= value) {
                root += 1;
            }

            return root;
        }

        // A muzzle flash: a ragged burst of yellow and white, its bottom just over the barrel's mouth
        Frame flashFrame(const int32_t size, const uint32_t seed, const uint32_t hot, const uint32_t cool) {
            Image image = blankImage((uint32_t) size, (uint32_t) size, TRANSPARENT);
            const int32_t c = size / 2;

            for (int32_t y = 0; y < size; ++y) {
                for (int32_t x = 0; x < size; ++x) {
                    const int32_t dx = x - c;
                    const int32_t dy = y - c;
                    const int32_t d = integerSqrt(dx * dx + dy * dy);
                    const int32_t reach = c - 2 -
                        (int32_t) (hash((uint32_t) (dx + 64) / 3, (uint32_t) (dy + 64) / 3, seed) %
                                   (uint32_t) std::max(2, c / 3));

                    if (d <= reach) {
                        setPixel(image, x, y, mix(hot, cool, d * 256 / std::max(reach, 1)));
                    }
                }
            }

            return Frame{ std::move(image), CENTRE_X - c, GUN_OFFSET_Y - size + 10 };
        }

        // Fists: the right one comes up and forward while punching
        Frame fistFrame(const int32_t punch) {
            const uint32_t skin = rgb(210, 150, 110);
            Image image = blankImage(200, GUN_HEIGHT, TRANSPARENT);

            const auto fist = [&](const int32_t x, const int32_t y, const int32_t size) {
                drawCylinder(image, x, y, size, GUN_HEIGHT - y, skin);

                for (int32_t k = 1; k < 4; ++k) {
                    fillRect(image, x + k * size / 4, y + 2, 1, size / 3, shade(skin, 120));
                }
            };

            fist(4, 50, 44);
            fist(120 - punch * 6, 40 - punch * 10, 44 + punch * 6);
            return Frame{ std::move(image), CENTRE_X - 100, GUN_OFFSET_Y };
        }

        // The chainsaw: a body with a toothed bar whose teeth move between frames
        Frame sawFrame(const uint32_t variant, const int32_t shake) {
            Image image = blankImage(64, GUN_HEIGHT, TRANSPARENT);
            const uint32_t metal = rgb(170, 170, 180);
            fillRect(image, 26, 0, 12, 50, metal);

            for (int32_t y = (int32_t) (variant % 2) * 3; y < 50; y += 6) {
                fillRect(image, 22, y, 4, 3, rgb(90, 90, 100));
                fillRect(image, 38, y + 3, 4, 3, rgb(90, 90, 100));
            }

            drawCylinder(image, 8, 46, 48, GUN_HEIGHT - 46, rgb(220, 110, 30));
            fillRect(image, 8, 60, 48, 4, rgb(40, 40, 40));
            return Frame{ std::move(image), CENTRE_X - 32 + shake, GUN_OFFSET_Y + std::abs(shake) };
        }

        Bytes encodeArray(const std::vector<Frame>& frames) {
            std::vector<Bytes> images;

            for (const Frame& frame : frames) {
                const Bytes picture = CelEncoder::makeResourceImage(
                    CelEncoder::encode(frame.image, { 16, false, true }));
                images.push_back(
                    CelEncoder::withOffsetHeader((int16_t) frame.offsetX, (int16_t) frame.offsetY, picture));
            }

            return CelEncoder::makeImageArray(images);
        }

        const uint32_t FLASH_HOT = rgb(255, 255, 220);
        const uint32_t FLASH_COOL = rgb(255, 150, 20);
        const uint32_t PLASMA_HOT = rgb(230, 255, 255);
        const uint32_t PLASMA_COOL = rgb(40, 120, 255);
        const uint32_t BFG_HOT = rgb(240, 255, 220);
        const uint32_t BFG_COOL = rgb(40, 220, 40);
    }

    void addWeapons(Content& content) {
        const GunLook pistol = { 20, 8, 30, 1, rgb(120, 120, 130), rgb(90, 90, 100), rgb(60, 60, 70) };
        const GunLook shotgun = { 30, 10, 40, 1, rgb(120, 80, 40), rgb(70, 70, 80), rgb(160, 120, 60) };
        const GunLook chaingun = { 44, 8, 36, 4, rgb(80, 80, 90), rgb(120, 120, 130), rgb(200, 160, 40) };
        const GunLook launcher = { 40, 26, 44, 1, rgb(60, 110, 60), rgb(70, 130, 70), rgb(200, 200, 60) };
        const GunLook plasma = { 40, 12, 30, 2, rgb(60, 80, 140), rgb(150, 160, 200), rgb(80, 220, 255) };
        const GunLook bfg = { 64, 20, 30, 2, rgb(70, 90, 70), rgb(110, 130, 110), rgb(60, 255, 60) };

        // Frame lists in the order of the frame numbers the weapon states name
        const std::pair<uint32_t, std::vector<Frame>> ARRAYS[] = {
            { rSPR_BIGFISTS, { fistFrame(0), fistFrame(1), fistFrame(2), fistFrame(3) } },
            { rSPR_BIGPISTOL,
              { gunFrame(pistol, 0, 0),
                gunFrame(pistol, 8, 1),
                gunFrame(pistol, 4, 0),
                flashFrame(28, 1, FLASH_HOT, FLASH_COOL) } },
            { rSPR_BIGSHOTGUN,
              { gunFrame(shotgun, 0, 0),
                gunFrame(shotgun, 10, 1),
                gunFrame(shotgun, 16, 2),
                gunFrame(shotgun, 10, 3),
                flashFrame(40, 2, FLASH_HOT, FLASH_COOL),
                flashFrame(30, 3, FLASH_HOT, FLASH_COOL) } },
            { rSPR_BIGCHAINGUN,
              { gunFrame(chaingun, 0, 0),
                gunFrame(chaingun, 3, 1),
                flashFrame(34, 4, FLASH_HOT, FLASH_COOL),
                flashFrame(30, 5, FLASH_HOT, FLASH_COOL) } },
            { rSPR_BIGROCKET,
              { gunFrame(launcher, 0, 0),
                gunFrame(launcher, 6, 1),
                flashFrame(30, 6, FLASH_HOT, FLASH_COOL),
                flashFrame(40, 7, FLASH_HOT, FLASH_COOL),
                flashFrame(46, 8, FLASH_HOT, FLASH_COOL),
                flashFrame(36, 9, FLASH_HOT, FLASH_COOL) } },
            { rSPR_BIGPLASMA,
              { gunFrame(plasma, 0, 0),
                gunFrame(plasma, 6, 1),
                flashFrame(36, 10, PLASMA_HOT, PLASMA_COOL),
                flashFrame(30, 11, PLASMA_HOT, PLASMA_COOL) } },
            { rSPR_BIGBFG,
              { gunFrame(bfg, 0, 0),
                gunFrame(bfg, 8, 1),
                flashFrame(44, 12, BFG_HOT, BFG_COOL),
                flashFrame(56, 13, BFG_HOT, BFG_COOL) } },
            { rSPR_BIGCHAINSAW, { sawFrame(0, 0), sawFrame(1, 3), sawFrame(0, 0), sawFrame(1, -3) } },
        };

        for (const auto& [resourceNum, frames] : ARRAYS) {
            content.rez.add(resourceNum, TYPE_CEL, encodeArray(frames));
        }
    }

    void addViewBorders(Content& content) {
        for (uint32_t size = 0; size < Renderer::NUM_SCREEN_SIZES; ++size) {
            const Renderer::ScreenSize view = Renderer::REFERENCE_SCREEN_SIZES[size];
            const int32_t viewX = (320 - view.w) / 2;
            const int32_t viewY = (160 - view.h) / 2;
            Image image = blankImage(320, 160, TRANSPARENT);

            for (int32_t y = 0; y < 160; ++y) {
                for (int32_t x = 0; x < 320; ++x) {
                    const bool bInView = (x >= viewX) && (x < viewX + view.w) && (y >= viewY) && (y < viewY + view.h);

                    if (bInView)
                        continue;

                    // Stone blocks, with a bevel where the border meets the view
                    const uint32_t noise = smoothNoise(x, y, 6, 320, 77);
                    uint32_t color = shade(rgb(110, 96, 80), 140 + (int32_t) noise / 3);

                    if (((y % 16) == 0) || ((((x + ((y / 16) % 2) * 16) % 32)) == 0)) {
                        color = shade(color, 150);
                    }

                    const bool bNearView = (x >= viewX - 2) && (x < viewX + view.w + 2) && (y >= viewY - 2) &&
                        (y < viewY + view.h + 2);

                    if (bNearView) {
                        color = ((x < viewX) || (y < viewY)) ? shade(color, 90) : shade(color, 330);
                    }

                    setPixel(image, x, y, color);
                }
            }

            content.rez.add(
                rBACKGROUNDMASK + size,
                TYPE_CEL,
                CelEncoder::makeResourceImage(CelEncoder::encode(image, { 16, false, true })));
        }
    }
}
