// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoMovies.h"
#include "DemoDisc.h"

#include "discwriter/MovieWriter.h"

#include <algorithm>
#include <cmath>
#include <future>

// The two intro movies "quarn.cine" and "TessanLogo.cine": pictures drawn by code, 12 a second, with sound
// tracks synthesised at 22050 Hz. The first flies low over a landscape at dusk until its maker's name rises over
// the hills; the second spins a ring of lights over a still backdrop and spells its name under it.
namespace DemoDisc {
    namespace {
        using namespace DemoArt;

        // The literal centres 140 and 139.5 further down suit a picture 280 pixels wide and do not
        // follow W.
        constexpr uint32_t W = MovieEncoder::WIDTH;
        constexpr uint32_t H = MovieEncoder::HEIGHT;
        constexpr uint32_t FPS = MovieEncoder::FPS;
        constexpr uint32_t RATE = 22050;
        constexpr double PI = 3.14159265358979323846;

        // Deterministic noise in -1..1
        class Noise {
        public:
            explicit Noise(const uint32_t seed) noexcept : mState(seed) {}

            double next() noexcept {
                // A linear congruential step; the unsigned arithmetic wraps modulo 2^32 by design,
                // so a seed gives the same sequence on every platform.
                mState = mState * 1664525u + 1013904223u;
                // Drops the low 8 bits, which repeat soonest in such a generator, and maps the
                // other 24 to -1 up to just below 1: a state of 0x80000000 gives 2^23 / 2^23 - 1 =
                // 0.
                return (double) (mState >> 8) / (double) (1u << 23) - 1.0;
            }

        private:
            uint32_t mState;
        };

        // Fades the picture towards 'towards' by t in 0..256
        void fadeOver(Image& image, const Image& overlay, const int32_t t) {
            // Both images must have the same size, as one index serves both. Overlay pixels with
            // zero alpha leave the picture as it is.
            for (size_t i = 0; i < image.pixels.size(); ++i) {
                if ((overlay.pixels[i] >> 24) != 0) {
                    image.pixels[i] = mix(image.pixels[i], overlay.pixels[i], t);
                }
            }
        }

        // --- The landscape flight ------------------------------------------------------------------------------

        constexpr uint32_t MAP_SIZE = 256;    // The height field tiles every 256 units
        constexpr int32_t WATER_LEVEL = 40;
        constexpr uint32_t FLIGHT_FRAMES = 60;
        constexpr uint32_t TITLE_FRAME = 30;    // The name starts to rise
        constexpr int32_t HORIZON_Y = 56;

        // A square height field and its colours, stored row by row under the same index.
        // makeLandscape fills both; flightFrame only reads them, through the blended lookups.
        struct Landscape {
            std::vector<int32_t> heights = std::vector<int32_t>(MAP_SIZE * MAP_SIZE);
            std::vector<uint32_t> colors = std::vector<uint32_t>(MAP_SIZE * MAP_SIZE);

            int32_t heightAt(const int32_t x, const int32_t y) const noexcept {
                // The mask wraps coordinates onto the tile, negative ones too: -1 becomes 255 and
                // 256 becomes 0. This works only while MAP_SIZE is a power of two.
                return heights[((uint32_t) y & (MAP_SIZE - 1)) * MAP_SIZE + ((uint32_t) x & (MAP_SIZE - 1))];
            }
            uint32_t colorAt(const int32_t x, const int32_t y) const noexcept {
                return colors[((uint32_t) y & (MAP_SIZE - 1)) * MAP_SIZE + ((uint32_t) x & (MAP_SIZE - 1))];
            }

            // Between the lattice points, heights and colours are blended from the four around
            double smoothHeightAt(const double x, const double y) const noexcept {
                // Rays can reach negative coordinates, hence floor and not a plain cast: -0.25
                // gives cell -1 with fraction 0.75, whereas truncation would give cell 0 and a
                // negative fraction.
                const int32_t ix = (int32_t) std::floor(x), iy = (int32_t) std::floor(y);
                const double fx = x - ix, fy = y - iy;
                const double top = heightAt(ix, iy) + (heightAt(ix + 1, iy) - heightAt(ix, iy)) * fx;
                const double bottom = heightAt(ix, iy + 1) + (heightAt(ix + 1, iy + 1) - heightAt(ix, iy + 1)) * fx;
                return top + (bottom - top) * fy;
            }
            uint32_t smoothColorAt(const double x, const double y) const noexcept {
                const int32_t ix = (int32_t) std::floor(x), iy = (int32_t) std::floor(y);
                // The same blend in whole 256ths, the scale that mix takes: a fraction of 0.5
                // becomes 128.
                const int32_t fx = (int32_t) ((x - ix) * 256), fy = (int32_t) ((y - iy) * 256);
                return mix(
                    mix(colorAt(ix, iy), colorAt(ix + 1, iy), fx),
                    mix(colorAt(ix, iy + 1), colorAt(ix + 1, iy + 1), fx),
                    fy);
            }
        };

        // Rolling hills from four octaves of smooth noise, coloured by height (water, sand, grass, rock, snow) and
        // lit from the setting sun in the west
        Landscape makeLandscape() {
            Landscape land;
            for (int32_t y = 0; y < (int32_t) MAP_SIZE; ++y) {
                for (int32_t x = 0; x < (int32_t) MAP_SIZE; ++x) {
                    // The weights 8, 4, 2 and 1 add up to 15, so the division brings the sum back
                    // to the range of a single noise value. The coarsest noise weighs most and
                    // shapes the hills.
                    const int32_t h = ((int32_t) smoothNoise(x, y, 64, 256, 71) * 8 +
                                       (int32_t) smoothNoise(x, y, 32, 256, 72) * 4 +
                                       (int32_t) smoothNoise(x, y, 16, 256, 73) * 2 +
                                       (int32_t) smoothNoise(x, y, 8, 256, 74)) /
                        15;
                    // Noise of 116 or less ends at the water level, since (116 - 96) * 2 = 40, and
                    // forms flat lakes; 150 gives a height of 108, which is coloured as grass.
                    land.heights[(uint32_t) y * MAP_SIZE + (uint32_t) x] = std::max((h - 96) * 2, WATER_LEVEL);
                }
            }

            // Colouring needs a second pass because the light on a point depends on the heights of
            // both its neighbours, which must be final.
            for (int32_t y = 0; y < (int32_t) MAP_SIZE; ++y) {
                for (int32_t x = 0; x < (int32_t) MAP_SIZE; ++x) {
                    const int32_t h = land.heightAt(x, y);
                    const int32_t grain = (int32_t) hash((uint32_t) x, (uint32_t) y, 75) % 24;
                    uint32_t color;
                    if (h <= WATER_LEVEL) {
                        color = mix(rgb(20, 50, 110), rgb(60, 90, 150), grain * 6);
                    } else if (h < WATER_LEVEL + 6) {
                        color = shade(rgb(190, 170, 110), 220 + grain);
                    } else if (h < 120) {
                        color = shade(mix(rgb(50, 120, 40), rgb(110, 130, 50), (h - 90) * 4), 210 + grain * 2);
                    } else if (h < 165) {
                        color = shade(rgb(120, 105, 90), 200 + grain * 2);
                    } else {
                        color = shade(rgb(235, 235, 245), 230 + grain);
                    }

                    // The sun is low in the west: slopes facing it are lit, the others in shade
                    const int32_t slope = land.heightAt(x - 1, y) - land.heightAt(x + 1, y);
                    // Flat land gets 236. Ground that rises by 5 from west to east has slope -5
                    // and gets 306; falling by 5 it gets 166. The clamp keeps cliffs from turning
                    // black or burning out. Water is level and skips this. At the tile's edges
                    // heightAt wraps, so the light has no seam.
                    const int32_t light = (h <= WATER_LEVEL) ? 256 : std::clamp(236 - slope * 14, 120, 330);
                    land.colors[(uint32_t) y * MAP_SIZE + (uint32_t) x] = shade(color, light);
                }
            }
            return land;
        }

        uint32_t skyColor(const int32_t y) noexcept {
            // Runs from 0 at the top row to 256 at the horizon; rows below the horizon stay at 256
            // and so get its colour.
            const int32_t t = std::clamp(y * 256 / HORIZON_Y, 0, 256);
            // Two gradients that meet at t = 160, which is row 35. Each part is stretched to the
            // full 0 to 256, so the colour has no jump there.
            return (t < 160) ? mix(rgb(20, 14, 56), rgb(120, 50, 110), t * 256 / 160)
                             : mix(rgb(120, 50, 110), rgb(250, 150, 80), (t - 160) * 256 / 96);
        }

        // One frame of the flight: a ray through each column marches away from the camera and draws the land it
        // rises above, front to back, fogged towards the horizon's colour
        Image flightFrame(const Landscape& land, const uint32_t frame) {
            Image image = blankImage(W, H, 0xFF000000);
            const double t = (double) frame / FPS;
            const double heading = 0.25 * std::sin(t * 0.9);
            const double camX = 128.0 + 40.0 * std::sin(t * 0.5);
            const double camY = t * 40.0;
            const double camH = 210.0 + 20.0 * std::sin(t * 1.3);
            // The unit vector of the view direction: heading 0 looks along +y, a positive heading
            // turns towards +x.
            const double fx = std::sin(heading), fy = std::cos(heading);
            // The sun shifts against the camera's turn, as a distant object does: heading 0 puts
            // it at x = 14, heading 0.25 at -56, outside the picture.
            const double sunX = 140.0 + (-0.45 - heading) * 280.0;
            // Fog has the colour of the sky at the horizon, so the farthest land melts into it
            // without an edge.
            const uint32_t fog = skyColor(HORIZON_Y);

            for (int32_t y = 0; y < (int32_t) H; ++y) {
                for (int32_t x = 0; x < (int32_t) W; ++x) {
                    const double dx = x - sunX, dy = y - (HORIZON_Y - 14);
                    const double sun = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy) / 16.0);
                    uint32_t color = skyColor(y);
                    if (sun > 0.0) {
                        // The factor 3 with the cap gives a solid disc out to two thirds of the 16
                        // pixel radius and a soft rim beyond.
                        color = mix(color, rgb(255, 240, 190), (int32_t) (std::min(1.0, sun * 3.0) * 256));
                    }
                    // The sky fills the whole picture first; the land then overwrites it column by
                    // column, and whatever no ray covers stays sky.
                    image.pixels[(uint32_t) y * W + (uint32_t) x] = color;
                }
            }

            for (uint32_t x = 0; x < W; ++x) {
                const double side = ((double) x - 139.5) / 140.0 * 0.6;    // A field of view of about 62 degrees
                // The view direction plus 'side' times the vector to its right. The ray is not
                // normalised on purpose: z then measures depth along the view direction, so the
                // outer columns are not distorted.
                const double rx = fx + fy * side;
                const double ry = fy - fx * side;
                // The topmost row of land painted so far in this column. It starts one past the
                // bottom row, meaning nothing is painted yet.
                int32_t lowestDrawn = (int32_t) H;

                // The step grows with distance, from about 1 unit near the camera to 4.6 at z =
                // 300, where detail would be lost anyway. Starting at 2 keeps the division by z
                // away from zero.
                for (double z = 2.0; z < 360.0; z += 1.0 + z * 0.012) {
                    const double mx = camX + rx * z;
                    const double my = camY + ry * z;
                    // Perspective projection: from a camera height of 210, water at 40 lands on
                    // row 56 + 170 * 110 / 220 = 141 at z = 220 and nears the horizon row as z
                    // grows. Land higher than the camera rises above the horizon.
                    const int32_t top = (int32_t) (HORIZON_Y + (camH - land.smoothHeightAt(mx, my)) * 110.0 / z);
                    // Nearer land already covers this row and those below it, so the point is
                    // hidden. This holds only because the march goes from near to far.
                    if (top >= lowestDrawn)
                        continue;

                    // The power keeps the foreground clear: halfway, at z = 180, the fog's share
                    // is 84 of 256 instead of 128.
                    const uint32_t color =
                        mix(land.smoothColorAt(mx, my), fog, (int32_t) (std::pow(z / 360.0, 1.6) * 256));
                    // Paints only the strip between this point's row and the land already drawn,
                    // so each pixel of the column is written at most once here. A top above the
                    // picture is cut to row 0.
                    for (int32_t y = std::max(top, 0); y < lowestDrawn; ++y) {
                        image.pixels[(uint32_t) y * W + x] = color;
                    }
                    lowestDrawn = std::max(top, 0);
                    // The column is full up to the top row, and nothing farther away can show.
                    if (lowestDrawn == 0)
                        break;
                }
            }

            // The name rises from behind the hills and brightens
            if (frame >= TITLE_FRAME) {
                // Counts 0 to 12 and then holds, so the name climbs 3 rows a frame from row 64 to
                // 28 and rests there from frame 42.
                const int32_t rise = (int32_t) std::min<uint32_t>(frame - TITLE_FRAME, 12);
                // The text goes into a transparent picture of its own so that letters and shadow
                // can be faded in together.
                Image title = blankImage(W, H, TRANSPARENT);
                const Font& font = demoFont();
                font.drawTextCentered(
                    title, 64 - rise * 3, "QUARN", 7, rgb(255, 250, 220), rgb(240, 130, 40), rgb(40, 10, 30));
                // The second line appears two frames after the name has come to rest, when the
                // fade is complete, so it shows at full strength at once.
                if (frame >= TITLE_FRAME + 14) {
                    font.drawTextCentered(
                        title, 120, "PICTURES IN MOTION", 2, rgb(255, 255, 255), rgb(200, 200, 230), rgb(20, 10, 30));
                }
                // Invisible at rise 0, 240 of 256 at rise 10, and capped at full strength from 11
                // on.
                fadeOver(image, title, std::min(256, rise * 24));
            }
            return image;
        }

        // Wind that swells with the flight, a slow chord under it, and a bell when the name has risen
        AiffWriter::Sound flightSound(const double seconds) {
            const uint32_t numFrames = (uint32_t) (seconds * RATE);
            std::vector<double> signal(numFrames);
            Noise noise(7);
            double wind = 0.0, windSlow = 0.0;
            constexpr double CHORD[] = { 110.0, 164.81, 220.0, 277.18 };
            // The moment the name reaches its final row in flightFrame: frame 42, or 3.5 seconds.
            // The 12 here must match the limit of 'rise' there.
            const double bellStart = (TITLE_FRAME + 12.0) / FPS;

            for (uint32_t i = 0; i < numFrames; ++i) {
                const double t = (double) i / RATE;
                // Two low-pass filters in a row; their difference keeps a middle band of the
                // noise, which sounds like wind. Both carry state from sample to sample, so the
                // loop must run in order.
                wind += (noise.next() - wind) * 0.08;
                windSlow += (wind - windSlow) * 0.02;
                // The product of the two sines stays within -1 to 1, so the gust stays within 0 to
                // 1, and their unrelated speeds keep it from sounding regular.
                const double gust = 0.5 + 0.5 * std::sin(t * 1.7) * std::sin(t * 0.6 + 1.0);
                double value = (wind - windSlow) * 2.5 * gust;

                const double chordLevel = std::min(1.0, t / 2.0) * 0.08;
                for (const double hz : CHORD) {
                    // The overtone at 2.003 instead of 2 makes the chord beat slowly: 110 Hz
                    // yields 220.33 Hz, which drifts against the chord's own 220 Hz about once in
                    // three seconds.
                    value += chordLevel * (std::sin(2 * PI * hz * t) + 0.4 * std::sin(2 * PI * hz * 2.003 * t));
                }

                if (t >= bellStart) {
                    const double b = t - bellStart;
                    const double decay = std::exp(-b * 1.6);
                    // The partials are not whole multiples of 880 Hz, which gives the metallic
                    // tone, and the highest dies away fastest. All start at phase zero, so the
                    // bell comes in without a click.
                    value += decay *
                        (0.5 * std::sin(2 * PI * 880.0 * b) + 0.3 * std::sin(2 * PI * 880.0 * 2.76 * b) +
                         0.2 * std::sin(2 * PI * 880.0 * 5.4 * b) * std::exp(-b * 4.0));
                }

                value *= std::min(1.0, (seconds - t) / 0.5);    // Fades out over the last half second
                signal[i] = value;
            }

            AiffWriter::Sound sound;
            sound.sampleRate = RATE;
            // The loudest sample by magnitude, whichever its sign. The signal must not be empty,
            // because the iterator is dereferenced; the floor only covers silence.
            const double peak =
                std::max(1e-9, std::abs(*std::max_element(signal.begin(), signal.end(), [](double a, double b) {
                             return std::abs(a) < std::abs(b);
                         })));
            for (const double v : signal) {
                sound.samples.push_back((int16_t) std::lround(v / peak * 24000.0));
            }
            return sound;
        }

        // --- The ring of lights --------------------------------------------------------------------------------

        constexpr uint32_t LOGO_FRAMES = 48;
        // The letters start at frames 18, 21 and so on to 33, so the last flash is over before the
        // shine at 38. logoSound takes its times from the same constants, which keeps sound and
        // picture together.
        constexpr uint32_t FIRST_LETTER_FRAME = 18;
        constexpr uint32_t FRAMES_PER_LETTER = 3;
        constexpr uint32_t SHINE_FRAME = 38;
        // The name's six letters match the six pitches and the loop over 6 in logoSound; a name of
        // another length needs changes there.
        constexpr char LOGO_NAME[] = "TESSAN";
        constexpr uint32_t NUM_LIGHTS = 20;

        Image logoBackdrop() {
            Image image = blankImage(W, H, 0xFF000000);
            for (int32_t y = 0; y < (int32_t) H; ++y) {
                for (int32_t x = 0; x < (int32_t) W; ++x) {
                    const int32_t dx = x - 140, dy = y - 80;
                    // Doubling dy * dy makes the glow an ellipse wider than it is high. The cast
                    // applies to the root alone: a distance of 85 gives 85 * 256 / 170 = 128, and
                    // from 170 on the darkest colour holds.
                    const int32_t d = std::min(256, (int32_t) std::sqrt((double) (dx * dx + dy * dy * 2)) * 256 / 170);
                    const uint32_t base = mix(rgb(16, 52, 64), rgb(2, 6, 12), d);
                    image.pixels[(uint32_t) y * W + (uint32_t) x] =
                        shade(base, 240 + (int32_t) smoothNoise(x, y, 8, 280, 91) / 8);
                }
            }
            return image;
        }

        // The ring spins about its upright axis, fast at first, and comes to rest facing the viewer
        double ringAngle(const uint32_t frame) noexcept {
            // Falls from 1 to 0 over 22 frames; its square makes the ring slow down gently. It
            // starts two turns away, has half a turn left at frame 11, and stays at 0 from frame
            // 22.
            const double left = std::max(0.0, 1.0 - (double) frame / (FIRST_LETTER_FRAME + 4));
            return left * left * 4.0 * PI;
        }

        void drawLight(Image& image, const double cx, const double cy, const double radius, const uint32_t color) {
            // Visits the light's bounding box with a pixel to spare; the test inside drops what
            // lies outside the disc or the picture, so a light may overlap the border.
            for (int32_t y = (int32_t) (cy - radius) - 1; y <= (int32_t) (cy + radius) + 1; ++y) {
                for (int32_t x = (int32_t) (cx - radius) - 1; x <= (int32_t) (cx + radius) + 1; ++x) {
                    const double dx = x - cx, dy = y - cy;
                    const double d = std::sqrt(dx * dx + dy * dy) / radius;
                    if ((d >= 1.0) || (x < 0) || (y < 0) || (x >= (int32_t) W) || (y >= (int32_t) H))
                        continue;
                    // Lit from the upper left, with a white highlight
                    const double highlight = std::
                        max(0.0,
                            1.0 -
                                std::sqrt(
                                    (dx + radius * 0.35) * (dx + radius * 0.35) +
                                    (dy + radius * 0.35) * (dy + radius * 0.35)) /
                                    (radius * 0.6));
                    uint32_t& pixel = image.pixels[(uint32_t) y * W + (uint32_t) x];
                    // Darkens from a factor of 256 at the centre to about 102 at the rim, for a
                    // round look. The highlight is added after the shading, so the shading does
                    // not dim it.
                    pixel =
                        mix(shade(color, (int32_t) ((1.0 - d * d * 0.6) * 256)),
                            rgb(255, 255, 255),
                            (int32_t) (highlight * 200));
                }
            }
        }

        Image logoFrame(const Image& backdrop, const uint32_t frame) {
            // Works on a copy: the backdrop serves every frame, and the shine below compares
            // against it.
            Image image = backdrop;
            const double angle = ringAngle(frame);

            // Far lights first
            struct Light {
                // Centre on the screen and distance behind the ring's axis; a negative depth is
                // nearer to the viewer.
                double x, y, depth;
                uint32_t color;
            };
            std::vector<Light> lights;
            for (uint32_t i = 0; i < NUM_LIGHTS; ++i) {
                const double phi = 2 * PI * i / NUM_LIGHTS;
                const double rx = 44.0 * std::cos(phi);
                // Turning about the upright axis squeezes x by the cosine and moves the rest into
                // depth, while y stays. At angle 0 the ring is a full circle with every depth 0.
                lights.push_back({ 140.0 + rx * std::cos(angle),
                                   70.0 + 44.0 * std::sin(phi),
                                   rx * std::sin(angle),
                                   mix(rgb(80, 220, 255), rgb(255, 190, 60), (int32_t) (i * 256 / NUM_LIGHTS)) });
            }
            // Near lights must be painted over far ones. The stable sort leaves lights of equal
            // depth in the order they were made, so the picture does not depend on the library's
            // sort.
            std::stable_sort(lights.begin(), lights.end(), [](const Light& a, const Light& b) {
                return a.depth > b.depth;
            });
            for (const Light& light : lights) {
                // Depth runs from 44 to -44, which gives radii from 4 at the back to 8 at the
                // front, and 6 for all once the ring rests.
                drawLight(image, light.x, light.y, 6.0 - light.depth / 22.0, light.color);
            }

            // The letters come one by one, each with a flash; then a shine runs over them
            const Font& font = demoFont();
            constexpr int32_t SCALE = 6;
            const std::string name = LOGO_NAME;
            // Centres the complete name, so letters already shown do not move when another joins
            // them.
            const int32_t left = ((int32_t) W - font.textWidth(name, SCALE)) / 2;
            for (uint32_t k = 0; k < name.size(); ++k) {
                const uint32_t appears = FIRST_LETTER_FRAME + k * FRAMES_PER_LETTER;
                if (frame < appears)
                    continue;
                const bool bFlash = (frame - appears) < 2;
                // The width of the letters before this one plus a gap of one font pixel; the first
                // letter has neither.
                const int32_t x = left + font.textWidth(name.substr(0, k), SCALE) + ((k > 0) ? SCALE : 0);
                font.drawText(
                    image,
                    x,
                    132,
                    name.substr(k, 1),
                    SCALE,
                    bFlash ? rgb(255, 255, 255) : rgb(230, 240, 255),
                    bFlash ? rgb(255, 255, 200) : rgb(90, 150, 220),
                    rgb(0, 10, 20));
            }

            if ((frame >= SHINE_FRAME) && (frame < SHINE_FRAME + 8)) {
                // The band moves 36 pixels a frame, from 20 left of the name to 232 right of its
                // start in the last of its 8 frames.
                const int32_t shineX = left - 20 + (int32_t) (frame - SHINE_FRAME) * 36;
                for (int32_t y = 132; y < 132 + 7 * SCALE; ++y) {
                    // A band 12 pixels wide that leans one pixel to the right every three rows.
                    for (int32_t x = shineX - 6 + (y - 132) / 3; x < shineX + 6 + (y - 132) / 3; ++x) {
                        if ((x >= 0) && (x < (int32_t) W)) {
                            uint32_t& pixel = image.pixels[(uint32_t) y * W + (uint32_t) x];
                            // Only pixels that differ from the backdrop are brightened. The ring
                            // ends above row 132, so these are the letters and their shadows.
                            if (pixel != backdrop.pixels[(uint32_t) y * W + (uint32_t) x]) {
                                pixel = mix(pixel, rgb(255, 255, 255), 150);
                            }
                        }
                    }
                }
            }
            return image;
        }

        // A deep hit as the ring starts, a whoosh while it spins, a pluck for each letter from left to right, and a
        // shimmering chord with the shine; stereo
        AiffWriter::Sound logoSound(const double seconds) {
            const uint32_t numFrames = (uint32_t) (seconds * RATE);
            std::vector<double> left(numFrames), right(numFrames);
            Noise noise(13);
            double band = 0.0, bandSlow = 0.0;
            constexpr double PLUCK_HZ[] = { 392.0, 440.0, 523.25, 587.33, 659.25, 783.99 };
            constexpr double CHORD_HZ[] = { 261.63, 329.63, 392.0, 523.25 };
            const double chordStart = (double) SHINE_FRAME / FPS;

            for (uint32_t i = 0; i < numFrames; ++i) {
                const double t = (double) i / RATE;
                // The sine's argument is the integral of a falling pitch, 50 + 30 * exp(-6t): it
                // drops from 80 Hz towards 50 Hz with no jump in phase.
                const double hit = std::exp(-t * 5.0) *
                    std::sin(2 * PI * (50.0 * t + 30.0 * (1.0 - std::exp(-t * 6.0)) / 6.0));
                band += (noise.next() - band) * 0.3;
                bandSlow += (band - bandSlow) * 0.1;
                // The counterpart of 'left' in ringAngle in seconds: the whoosh fades with the
                // spin and is silent once the ring rests, after 22 / 12 = 1.83 seconds.
                const double spin = std::max(0.0, 1.0 - t * FPS / (FIRST_LETTER_FRAME + 4));
                const double whoosh = (band - bandSlow) * spin * spin * (0.6 + 0.4 * std::sin(t * 2 * PI * 3.0));
                // The left and right shares of the whoosh add up to 1, so it sways between the
                // sides.
                double l = 0.8 * hit + whoosh * (0.5 + 0.5 * std::sin(t * 9.0));
                double r = 0.8 * hit + whoosh * (0.5 - 0.5 * std::sin(t * 9.0));

                for (uint32_t k = 0; k < 6; ++k) {
                    const double start = (double) (FIRST_LETTER_FRAME + k * FRAMES_PER_LETTER) / FPS;
                    if (t < start)
                        continue;
                    const double p = t - start;
                    const double v = std::exp(-p * 6.0) *
                        (std::sin(2 * PI * PLUCK_HZ[k] * p) +
                         0.3 * std::sin(2 * PI * PLUCK_HZ[k] * 2.0 * p) * std::exp(-p * 8.0));
                    // The first letter plays at 1.0 left and 0.2 right, the last at 0.2 and 1.0,
                    // following their places on the screen.
                    const double pan = (double) k / 5.0;
                    l += 0.45 * v * (1.0 - pan * 0.8);
                    r += 0.45 * v * (0.2 + pan * 0.8);
                }

                if (t >= chordStart) {
                    const double c = t - chordStart;
                    // Rises within an eighth of a second and falls to nothing over the last 0.6
                    // seconds, so the track ends without a click.
                    const double envelope = std::min(1.0, c * 8.0) * std::min(1.0, (seconds - t) / 0.6);
                    for (uint32_t k = 0; k < 4; ++k) {
                        // Each note trembles at its own rate, 4 to 7 times a second, between 0.4
                        // and 1.0 of its level.
                        const double tremolo = 0.7 + 0.3 * std::sin(2 * PI * (4.0 + k) * c);
                        l += 0.09 * envelope * tremolo * std::sin(2 * PI * CHORD_HZ[k] * c);
                        // Tuned 0.2 percent higher than on the left, which makes the chord sound
                        // wide.
                        r += 0.09 * envelope * tremolo * std::sin(2 * PI * CHORD_HZ[k] * 1.002 * c);
                    }
                }

                left[i] = l;
                right[i] = r;
            }

            double peak = 1e-9;
            for (uint32_t i = 0; i < numFrames; ++i) {
                // One peak for both channels: scaling each by its own would upset the balance
                // between them.
                peak = std::max({ peak, std::abs(left[i]), std::abs(right[i]) });
            }

            AiffWriter::Sound sound;
            sound.sampleRate = RATE;
            sound.numChannels = 2;
            for (uint32_t i = 0; i < numFrames; ++i) {
                // Samples are interleaved, left before right.
                sound.samples.push_back((int16_t) std::lround(left[i] / peak * 24000.0));
                sound.samples.push_back((int16_t) std::lround(right[i] / peak * 24000.0));
            }
            return sound;
        }
    }

    // Movie 0 is the flight; any other number gives the ring. What the frames share, landscape or
    // backdrop, is made once and only read after that.
    std::vector<Image> demoMovieFrames(const uint32_t movie) {
        std::vector<Image> frames;
        if (movie == 0) {
            const Landscape land = makeLandscape();
            for (uint32_t f = 0; f < FLIGHT_FRAMES; ++f) {
                frames.push_back(flightFrame(land, f));
            }
        } else {
            const Image backdrop = logoBackdrop();
            for (uint32_t f = 0; f < LOGO_FRAMES; ++f) {
                frames.push_back(logoFrame(backdrop, f));
            }
        }
        return frames;
    }

    // The two movies are made at the same time, each on a thread of its own
    std::vector<OperaFsWriter::Node> makeMovies() {
        // The sound's length comes from the frame count, so both end together: 48 frames at 12 a
        // second make 4 seconds, the flight's 60 make 5.
        std::future<Bytes> logo = std::async(std::launch::async, [] {
            return MovieWriter::build(demoMovieFrames(1), logoSound((double) LOGO_FRAMES / FPS));
        });
        // Runs on the calling thread while the logo is made on the other.
        Bytes flight = MovieWriter::build(demoMovieFrames(0), flightSound((double) FLIGHT_FRAMES / FPS));
        std::vector<OperaFsWriter::Node> files;
        files.push_back(OperaFsWriter::Node::file("quarn.cine", std::move(flight)));
        // get() waits for the logo and passes on its exception, if any. The order of the files is
        // fixed, whichever movie is done first.
        files.push_back(OperaFsWriter::Node::file("TessanLogo.cine", logo.get()));
        return files;
    }
}
