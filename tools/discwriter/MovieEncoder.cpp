// SPDX-License-Identifier: GPL-2.0-or-later
#include "MovieEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace MovieEncoder {
    using namespace DiscWriter;

    namespace {
        constexpr uint32_t BLOCKS_PER_ROW = WIDTH / 4;
        constexpr uint32_t NUM_SQUARES = NUM_BLOCKS * 4;
        constexpr uint32_t CODEBOOK_SIZE = 256;
        constexpr uint32_t V1 = 0;    // Codebook indexes as the decoder numbers them
        constexpr uint32_t V4 = 1;

        constexpr uint16_t STRIP_TYPE_KEY_FRAME = 0x1000;
        constexpr uint16_t STRIP_TYPE_DELTA_FRAME = 0x1100;
        constexpr uint16_t KF_V4_CODEBOOK = 0x2000;
        constexpr uint16_t DF_V4_CODEBOOK = 0x2100;
        constexpr uint16_t KF_V1_CODEBOOK = 0x2200;
        constexpr uint16_t DF_V1_CODEBOOK = 0x2300;
        constexpr uint16_t KF_VECTORS = 0x3000;
        constexpr uint16_t DF_VECTORS = 0x3100;
        constexpr uint16_t KF_VECTORS_V1_ONLY = 0x3200;

        // Bits each choice of a block costs: its flag bits and index bytes
        constexpr float KEY_V1_BITS = 1 + 8;
        constexpr float KEY_V4_BITS = 1 + 32;
        constexpr float DELTA_SKIP_BITS = 1;
        constexpr float DELTA_V1_BITS = 2 + 8;
        constexpr float DELTA_V4_BITS = 2 + 32;

        // A vector of a 2 x 2 square in the coordinates z of the error metric (below); 6 used, 8 for alignment
        struct alignas(32) Vec {
            float c[8] = {};
        };

        float distance(const Vec& a, const Vec& b) noexcept {
            float sum = 0.0f;
            for (uint32_t i = 0; i < 8; ++i) {
                const float d = a.c[i] - b.c[i];
                sum += d * d;
            }
            return sum;
        }

        // A vector x = (y0, y1, y2, y3, u, v) draws its square's pixel i as P x: red y_i + 2v, green y_i - u/2 - v,
        // blue y_i + 2u. The squared RGB error of drawing x where the source is rgb is (x - x*)' M (x - x*) plus a
        // constant, with M = P'P and x* = M^-1 P' rgb the best vector. With the Cholesky factor M = L L', the
        // coordinates z = L' x turn that error into the plain squared distance |z - z*|^2, and z* = L^-1 P' rgb.
        // Means of z are means of x, so k-means in z minimises the RGB error directly.
        class Metric {
        public:
            Metric() noexcept {
                double m[6][6] = {};
                for (uint32_t i = 0; i < 4; ++i) {
                    m[i][i] = 3.0;
                    m[i][4] = m[4][i] = 1.5;    // Green -1/2, blue +2
                    m[i][5] = m[5][i] = 1.0;    // Red +2, green -1
                }
                m[4][4] = 17.0;    // 4 pixels x (1/4 + 4)
                m[5][5] = 20.0;    // 4 pixels x (4 + 1)
                m[4][5] = m[5][4] = 2.0;

                for (uint32_t j = 0; j < 6; ++j) {
                    double sum = m[j][j];
                    for (uint32_t k = 0; k < j; ++k) {
                        sum -= mL[j][k] * mL[j][k];
                    }
                    mL[j][j] = std::sqrt(sum);

                    for (uint32_t i = j + 1; i < 6; ++i) {
                        double s = m[i][j];
                        for (uint32_t k = 0; k < j; ++k) {
                            s -= mL[i][k] * mL[j][k];
                        }
                        mL[i][j] = s / mL[j][j];
                    }
                }

                // The mean luminance (y0 + y1 + y2 + y3) / 4 as a direction in z: a = L^-1 f, normalised
                const double f[6] = { 0.25, 0.25, 0.25, 0.25, 0.0, 0.0 };
                double a[6];
                forwardSubstitute(f, a);
                double norm = 0.0;
                for (const double v : a) {
                    norm += v * v;
                }
                norm = std::sqrt(norm);
                for (uint32_t i = 0; i < 6; ++i) {
                    mLumaAxis.c[i] = (float) (a[i] / norm);
                }
            }

            // z = L' x
            Vec toZ(const double x[6]) const noexcept {
                Vec z;
                for (uint32_t i = 0; i < 6; ++i) {
                    double sum = 0.0;
                    for (uint32_t k = i; k < 6; ++k) {
                        sum += mL[k][i] * x[k];
                    }
                    z.c[i] = (float) sum;
                }
                return z;
            }

            // x = L'^-1 z
            void toX(const Vec& z, double x[6]) const noexcept {
                for (uint32_t i = 6; i > 0; --i) {
                    const uint32_t r = i - 1;
                    double sum = z.c[r];
                    for (uint32_t k = r + 1; k < 6; ++k) {
                        sum -= mL[k][r] * x[k];
                    }
                    x[r] = sum / mL[r][r];
                }
            }

            // z* of a square of pixels 0xAARRGGBB: top-left, top-right, bottom-left, bottom-right
            Vec sourceZ(const uint32_t pixels[4]) const noexcept {
                double b[6] = {};
                for (uint32_t i = 0; i < 4; ++i) {
                    const double r = (double) ((pixels[i] >> 16) & 0xFF);
                    const double g = (double) ((pixels[i] >> 8) & 0xFF);
                    const double bl = (double) (pixels[i] & 0xFF);
                    b[i] = r + g + bl;
                    b[4] += 2.0 * bl - 0.5 * g;
                    b[5] += 2.0 * r - g;
                }
                double z[6];
                forwardSubstitute(b, z);
                Vec out;
                for (uint32_t i = 0; i < 6; ++i) {
                    out.c[i] = (float) z[i];
                }
                return out;
            }

            const Vec& lumaAxis() const noexcept {
                return mLumaAxis;
            }

        private:
            // out = L^-1 in
            void forwardSubstitute(const double in[6], double out[6]) const noexcept {
                for (uint32_t i = 0; i < 6; ++i) {
                    double sum = in[i];
                    for (uint32_t k = 0; k < i; ++k) {
                        sum -= mL[i][k] * out[k];
                    }
                    out[i] = sum / mL[i][i];
                }
            }

            double mL[6][6] = {};
            Vec mLumaAxis;
        };

        const Metric& metric() {
            static const Metric gMetric;
            return gMetric;
        }

        // Where a vector lies along the luminance axis
        float lumaKey(const Vec& v) noexcept {
            const Vec& axis = metric().lumaAxis();
            float sum = 0.0f;
            for (uint32_t i = 0; i < 6; ++i) {
                sum += axis.c[i] * v.c[i];
            }
            return sum;
        }

        // A codebook entry as the decoder holds it, and where it lies in z
        struct Entry {
            uint8_t bytes[6] = {};    // y0, y1, y2, y3, u, v (u and v signed)
            Vec z;

            bool operator==(const Entry& other) const noexcept {
                return std::memcmp(bytes, other.bytes, sizeof(bytes)) == 0;
            }
        };

        Entry quantize(const Vec& z) noexcept {
            double x[6];
            metric().toX(z, x);
            Entry entry;
            double xq[6];

            for (uint32_t i = 0; i < 6; ++i) {
                const double lo = (i < 4) ? 0.0 : -128.0;
                const double hi = (i < 4) ? 255.0 : 127.0;
                xq[i] = std::clamp(std::nearbyint(x[i]), lo, hi);
                entry.bytes[i] = (uint8_t) (int32_t) xq[i];
            }

            entry.z = metric().toZ(xq);
            return entry;
        }

        using Codebook = std::array<Entry, CODEBOOK_SIZE>;

        Codebook zeroCodebook() {
            Codebook book;
            const double zero[6] = {};
            for (Entry& e : book) {
                e.z = metric().toZ(zero);
            }
            return book;
        }

        // Nearest of a set of vectors, searched outwards from the query's place in the set sorted by luminance:
        // the difference along a unit axis never exceeds the distance, so the search stops on each side as soon as
        // that difference alone is beyond the best distance found
        class NearestSearch {
        public:
            static constexpr uint32_t NO_HINT = 0xFFFFFFFF;

            // Equal vectors are kept once, under the lowest of their indexes
            void build(const Vec* const pVecs, const uint32_t count) {
                std::vector<float> keys(count);
                std::vector<uint32_t> order(count);
                for (uint32_t i = 0; i < count; ++i) {
                    keys[i] = lumaKey(pVecs[i]);
                    order[i] = i;
                }

                std::sort(order.begin(), order.end(), [&](const uint32_t a, const uint32_t b) {
                    if (keys[a] != keys[b])
                        return keys[a] < keys[b];
                    const int cmp = std::memcmp(pVecs[a].c, pVecs[b].c, sizeof(Vec::c));
                    return (cmp != 0) ? (cmp < 0) : (a < b);
                });

                mKeys.clear();
                mSorted.clear();
                mOrder.clear();
                mPosOf.resize(count);
                for (const uint32_t idx : order) {
                    if (mSorted.empty() || (std::memcmp(mSorted.back().c, pVecs[idx].c, sizeof(Vec::c)) != 0)) {
                        mKeys.push_back(keys[idx]);
                        mSorted.push_back(pVecs[idx]);
                        mOrder.push_back(idx);
                    }
                    mPosOf[idx] = (uint32_t) mSorted.size() - 1;
                }

                // A point within half the distance from a vector to its nearest neighbour is nearer to that vector
                // than to any other (by the triangle inequality)
                const uint32_t numUnique = (uint32_t) mSorted.size();
                std::vector<float> quarterGaps(numUnique);
                for (uint32_t p = 0; p < numUnique; ++p) {
                    float gap = std::numeric_limits<float>::max();
                    for (uint32_t q = p + 1; (q < numUnique) && ((mKeys[q] - mKeys[p]) * (mKeys[q] - mKeys[p]) < gap);
                         ++q) {
                        gap = std::min(gap, distance(mSorted[p], mSorted[q]));
                    }
                    for (uint32_t q = p; (q > 0) && ((mKeys[p] - mKeys[q - 1]) * (mKeys[p] - mKeys[q - 1]) < gap);
                         --q) {
                        gap = std::min(gap, distance(mSorted[p], mSorted[q - 1]));
                    }
                    quarterGaps[p] = gap * 0.25f;
                }

                mQuarterGaps.resize(count);
                for (uint32_t i = 0; i < count; ++i) {
                    mQuarterGaps[i] = quarterGaps[mPosOf[i]];
                }
            }

            // Index of the nearest vector, its distance in 'dist'. A good guess ('hint', an index) lets the search
            // stop sooner.
            uint32_t find(const Vec& q, float& dist, const uint32_t hint = NO_HINT) const noexcept {
                const float key = lumaKey(q);
                const int32_t count = (int32_t) mKeys.size();
                int32_t hi = (int32_t) (std::lower_bound(mKeys.begin(), mKeys.end(), key) - mKeys.begin());
                int32_t lo = hi - 1;
                float best = std::numeric_limits<float>::max();
                uint32_t bestIdx = 0;
                if (hint != NO_HINT) {
                    best = distance(q, mSorted[mPosOf[hint]]);
                    bestIdx = hint;
                    if (best <= mQuarterGaps[hint]) {
                        dist = best;
                        return hint;
                    }
                }

                const auto consider = [&](const int32_t pos) {
                    const float d = distance(q, mSorted[(uint32_t) pos]);
                    const uint32_t idx = mOrder[(uint32_t) pos];
                    if ((d < best) || ((d == best) && (idx < bestIdx))) {
                        best = d;
                        bestIdx = idx;
                    }
                };

                while (((lo >= 0) || (hi < count)) && (best > 0.0f)) {
                    if (hi < count) {
                        const float dk = mKeys[(uint32_t) hi] - key;
                        if (dk * dk > best) {
                            hi = count;
                        } else {
                            consider(hi++);
                        }
                    }

                    if (lo >= 0) {
                        const float dk = key - mKeys[(uint32_t) lo];
                        if (dk * dk > best) {
                            lo = -1;
                        } else {
                            consider(lo--);
                        }
                    }
                }

                dist = best;
                return bestIdx;
            }

        private:
            std::vector<float> mKeys;
            std::vector<uint32_t> mOrder;       // Index of the vector at each sorted place
            std::vector<uint32_t> mPosOf;       // Sorted place of each index (of the vector equal to it)
            std::vector<float> mQuarterGaps;    // Of each index: a quarter of the squared distance to its nearest other
            std::vector<Vec> mSorted;
        };

        std::vector<Vec> entryVecs(const Codebook& book) {
            std::vector<Vec> vecs(CODEBOOK_SIZE);
            for (uint32_t i = 0; i < CODEBOOK_SIZE; ++i) {
                vecs[i] = book[i].z;
            }
            return vecs;
        }

        // Lloyd's k-means over 'data' from the given centroids. A centroid left without points moves to one of the
        // points drawn worst (the worst first), so that no entry stays idle while some square is drawn badly.
        void trainCentroids(
            std::vector<Vec>& centroids,
            const std::vector<Vec>& data,
            std::vector<uint32_t>& hints,
            const uint32_t iterations) {
            if (data.empty())
                return;

            NearestSearch search;
            std::vector<double> sums(centroids.size() * 6);
            std::vector<uint32_t> counts(centroids.size());
            std::vector<float> dists(data.size());
            std::vector<uint32_t> worst;

            for (uint32_t it = 0; it < iterations; ++it) {
                search.build(centroids.data(), (uint32_t) centroids.size());
                std::fill(sums.begin(), sums.end(), 0.0);
                std::fill(counts.begin(), counts.end(), 0);

                for (size_t i = 0; i < data.size(); ++i) {
                    const uint32_t idx = search.find(data[i], dists[i], hints[i]);
                    hints[i] = idx;
                    for (uint32_t c = 0; c < 6; ++c) {
                        sums[idx * 6 + c] += data[i].c[c];
                    }
                    ++counts[idx];
                }

                std::vector<uint32_t> empties;
                for (uint32_t k = 0; k < centroids.size(); ++k) {
                    if (counts[k] == 0) {
                        empties.push_back(k);
                        continue;
                    }
                    for (uint32_t c = 0; c < 6; ++c) {
                        centroids[k].c[c] = (float) (sums[k * 6 + c] / counts[k]);
                    }
                }

                if (empties.empty())
                    continue;

                worst.resize(data.size());
                for (uint32_t i = 0; i < data.size(); ++i) {
                    worst[i] = i;
                }
                const size_t numWorst = std::min(empties.size(), data.size());
                std::partial_sort(
                    worst.begin(), worst.begin() + (ptrdiff_t) numWorst, worst.end(), [&](uint32_t a, uint32_t b) {
                        return (dists[a] > dists[b]) || ((dists[a] == dists[b]) && (a < b));
                    });

                for (size_t e = 0; e < numWorst; ++e) {
                    if (dists[worst[e]] <= 0.0f)
                        break;
                    centroids[empties[e]] = data[worst[e]];
                }
            }
        }

        // Centroids to start from: the points at evenly spaced ranks of luminance (every point, when there are fewer
        // points than centroids; the rest start at 0)
        std::vector<Vec> spreadCentroids(const std::vector<Vec>& data) {
            std::vector<Vec> centroids(CODEBOOK_SIZE, zeroCodebook()[0].z);
            if (data.empty())
                return centroids;

            std::vector<uint32_t> order(data.size());
            for (uint32_t i = 0; i < data.size(); ++i) {
                order[i] = i;
            }
            std::vector<float> keys(data.size());
            for (uint32_t i = 0; i < data.size(); ++i) {
                keys[i] = lumaKey(data[i]);
            }
            std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });

            const size_t count = std::min<size_t>(CODEBOOK_SIZE, data.size());
            for (size_t k = 0; k < count; ++k) {
                centroids[k] = data[order[(2 * k + 1) * data.size() / (2 * count)]];
            }
            return centroids;
        }

        // 'hints' holds a guess at each point's nearest entry, and its last nearest centroid afterwards
        Codebook trainCodebook(
            const Codebook& start,
            const std::vector<Vec>& data,
            std::vector<uint32_t>& hints,
            const bool bFromScratch,
            const uint32_t iterations) {
            std::vector<Vec> centroids = bFromScratch ? spreadCentroids(data) : entryVecs(start);
            trainCentroids(centroids, data, hints, iterations);
            Codebook book;
            for (uint32_t k = 0; k < CODEBOOK_SIZE; ++k) {
                book[k] = quantize(centroids[k]);
            }
            return book;
        }

        bool hasBlockChanged(
            const std::vector<uint32_t>& picture,
            const std::vector<uint32_t>& previous,
            const uint32_t block) noexcept {
            const uint32_t first = (block / BLOCKS_PER_ROW) * 4 * WIDTH + (block % BLOCKS_PER_ROW) * 4;
            for (uint32_t y = 0; y < 4; ++y) {
                for (uint32_t x = 0; x < 4; ++x) {
                    // Alpha is not shown
                    if (((picture[first + y * WIDTH + x] ^ previous[first + y * WIDTH + x]) & 0x00FFFFFF) != 0)
                        return true;
                }
            }
            return false;
        }

        enum class BlockMode : uint8_t {
            SKIP,
            V1,
            V4,
        };

        struct BlockChoice {
            BlockMode mode = BlockMode::SKIP;
            uint8_t idx[4] = {};
        };

        void appendChunk(Bytes& out, const uint16_t type, const Bytes& data) {
            appendU16(out, type);
            appendU16(out, 4 + (uint32_t) data.size());
            appendBytes(out, data);
        }

        void appendEntry(Bytes& out, const Entry& entry) {
            out.insert(out.end(), entry.bytes, entry.bytes + 6);
        }

        // Bits written most significant first into 32-bit words, each word placed in the data when its first bit is
        // needed, before the index bytes that follow that bit
        class FlagWriter {
        public:
            explicit FlagWriter(Bytes& out) : mOut(out) {}

            void put(const bool bBit) {
                if (mNumBits == 32) {
                    mWordOffset = mOut.size();
                    appendU32(mOut, 0);
                    mWord = 0;
                    mNumBits = 0;
                }
                if (bBit) {
                    mWord |= 0x80000000u >> mNumBits;
                    putU32(mOut, mWordOffset, mWord);
                }
                ++mNumBits;
            }

        private:
            Bytes& mOut;
            size_t mWordOffset = 0;
            uint32_t mWord = 0;
            uint32_t mNumBits = 32;
        };
    }

    struct VideoEncoder::State {
        Options options;
        uint32_t frameNum = 0;
        Codebook codebooks[2] = { zeroCodebook(), zeroCodebook() };    // As the decoder holds them
        std::vector<Vec> shown = std::vector<Vec>(NUM_SQUARES);        // Each square as the decoder shows it
        std::vector<uint32_t> previousPicture;

        // Of the frame being encoded
        std::vector<Vec> source = std::vector<Vec>(NUM_SQUARES);
        std::vector<Vec> means = std::vector<Vec>(NUM_BLOCKS);
        std::vector<float> spreads = std::vector<float>(NUM_BLOCKS);    // Error of drawing a block's mean everywhere
        std::vector<float> skipErrors = std::vector<float>(NUM_BLOCKS);
        std::vector<BlockChoice> choices = std::vector<BlockChoice>(NUM_BLOCKS);

        // Each block's and each square's last nearest entry: where the next search for it starts
        std::vector<uint32_t> v1Hints = std::vector<uint32_t>(NUM_BLOCKS, NearestSearch::NO_HINT);
        std::vector<uint32_t> v4Hints = std::vector<uint32_t>(NUM_SQUARES, NearestSearch::NO_HINT);

        void readPicture(const RgbaImage& picture);
        Codebook train(
            uint32_t book,
            const Codebook& start,
            const std::vector<bool>& blocks,
            bool bFromScratch,
            uint32_t iterations);
        void chooseModes(bool bKeyFrame, const Codebook (&books)[2], const std::vector<bool>& candidates);
        Bytes codebookChunk(bool bKeyFrame, uint32_t book, Codebook& trained, uint32_t& numSent);
    };

    void VideoEncoder::State::readPicture(const RgbaImage& picture) {
        for (uint32_t b = 0; b < NUM_BLOCKS; ++b) {
            const uint32_t bx = (b % BLOCKS_PER_ROW) * 4;
            const uint32_t by = (b / BLOCKS_PER_ROW) * 4;
            Vec mean;

            for (uint32_t s = 0; s < 4; ++s) {
                const uint32_t x = bx + (s & 1) * 2;
                const uint32_t y = by + (s >> 1) * 2;
                const uint32_t* const pRow = picture.pixels.data() + y * WIDTH + x;
                const uint32_t pixels[4] = { pRow[0], pRow[1], pRow[WIDTH], pRow[WIDTH + 1] };
                source[b * 4 + s] = metric().sourceZ(pixels);
                for (uint32_t c = 0; c < 6; ++c) {
                    mean.c[c] += source[b * 4 + s].c[c] * 0.25f;
                }
            }

            means[b] = mean;
            float spread = 0.0f;
            float skip = 0.0f;
            for (uint32_t s = 0; s < 4; ++s) {
                spread += distance(source[b * 4 + s], mean);
                skip += distance(source[b * 4 + s], shown[b * 4 + s]);
            }
            spreads[b] = spread;
            skipErrors[b] = skip;
        }
    }

    // A codebook trained on the blocks chosen: V1 on their means, V4 on their squares
    Codebook VideoEncoder::State::train(
        const uint32_t book,
        const Codebook& start,
        const std::vector<bool>& blocks,
        const bool bFromScratch,
        const uint32_t iterations) {
        const uint32_t perBlock = (book == V1) ? 1 : 4;
        const std::vector<Vec>& blockVecs = (book == V1) ? means : source;
        std::vector<uint32_t>& blockHints = (book == V1) ? v1Hints : v4Hints;
        std::vector<Vec> data;
        std::vector<uint32_t> hints;
        for (uint32_t b = 0; b < NUM_BLOCKS; ++b) {
            if (blocks[b]) {
                data.insert(data.end(), blockVecs.begin() + b * perBlock, blockVecs.begin() + (b + 1) * perBlock);
                hints.insert(hints.end(), blockHints.begin() + b * perBlock, blockHints.begin() + (b + 1) * perBlock);
            }
        }

        const Codebook trained = trainCodebook(start, data, hints, bFromScratch, iterations);
        for (uint32_t b = 0, i = 0; b < NUM_BLOCKS; ++b) {
            if (blocks[b]) {
                std::copy(hints.begin() + i, hints.begin() + i + perBlock, blockHints.begin() + b * perBlock);
                i += perBlock;
            }
        }
        return trained;
    }

    // The cheapest way to draw each candidate block, error plus lambda times bits; the others are skipped
    void VideoEncoder::State::chooseModes(
        const bool bKeyFrame,
        const Codebook (&books)[2],
        const std::vector<bool>& candidates) {
        NearestSearch search[2];
        const std::vector<Vec> v1 = entryVecs(books[V1]);
        const std::vector<Vec> v4 = entryVecs(books[V4]);
        search[V1].build(v1.data(), CODEBOOK_SIZE);
        search[V4].build(v4.data(), CODEBOOK_SIZE);
        const float lambda = options.lambda;

        for (uint32_t b = 0; b < NUM_BLOCKS; ++b) {
            BlockChoice& choice = choices[b];
            choice = BlockChoice();
            if (!candidates[b])
                continue;

            float meanDist;
            const uint32_t v1Idx = search[V1].find(means[b], meanDist, v1Hints[b]);
            v1Hints[b] = v1Idx;
            const float costV1 = spreads[b] + 4.0f * meanDist + lambda * (bKeyFrame ? KEY_V1_BITS : DELTA_V1_BITS);
            float costV4 = lambda * (bKeyFrame ? KEY_V4_BITS : DELTA_V4_BITS);
            uint8_t v4Idx[4];
            for (uint32_t s = 0; s < 4; ++s) {
                float d;
                v4Hints[b * 4 + s] = search[V4].find(source[b * 4 + s], d, v4Hints[b * 4 + s]);
                v4Idx[s] = (uint8_t) v4Hints[b * 4 + s];
                costV4 += d;
            }
            const float costSkip = bKeyFrame ? std::numeric_limits<float>::max()
                                             : skipErrors[b] + lambda * DELTA_SKIP_BITS;

            if ((costSkip <= costV1) && (costSkip <= costV4))
                continue;

            if (costV1 <= costV4) {
                choice.mode = BlockMode::V1;
                std::fill(choice.idx, choice.idx + 4, (uint8_t) v1Idx);
            } else {
                choice.mode = BlockMode::V4;
                std::copy(v4Idx, v4Idx + 4, choice.idx);
            }
        }
    }

    // What the frame sends of a trained codebook: in a key frame the entries up to the last one used, whole;
    // in a delta frame the entries used that changed, as a partial update or, when smaller, a whole codebook
    // up to the last of them. Entries not sent are put back as the decoder holds them.
    Bytes VideoEncoder::State::codebookChunk(
        const bool bKeyFrame,
        const uint32_t book,
        Codebook& trained,
        uint32_t& numSent) {
        std::array<bool, CODEBOOK_SIZE> used = {};
        const BlockMode mode = (book == V1) ? BlockMode::V1 : BlockMode::V4;
        for (const BlockChoice& choice : choices) {
            if (choice.mode == mode) {
                for (const uint8_t idx : choice.idx) {
                    used[idx] = true;
                }
            }
        }

        Codebook& held = codebooks[book];
        std::array<bool, CODEBOOK_SIZE> send = {};
        uint32_t numToSend = 0;
        uint32_t end = 0;
        for (uint32_t k = 0; k < CODEBOOK_SIZE; ++k) {
            send[k] = used[k] && (bKeyFrame || !(trained[k] == held[k]));
            if (send[k]) {
                ++numToSend;
                end = k + 1;
            }
        }

        Bytes data;
        numSent = 0;
        if (numToSend == 0) {
            if (bKeyFrame) {
                held = zeroCodebook();
            }
            return data;
        }

        const bool bWhole = bKeyFrame || (6 * end <= 32 + 6 * numToSend);
        Bytes chunkData;
        if (bWhole) {
            for (uint32_t k = 0; k < end; ++k) {
                appendEntry(chunkData, trained[k]);
            }
            numSent = end;
        } else {
            for (uint32_t group = 0; group < CODEBOOK_SIZE; group += 32) {
                uint32_t flags = 0;
                for (uint32_t i = 0; i < 32; ++i) {
                    if (send[group + i]) {
                        flags |= 0x80000000u >> i;
                    }
                }
                appendU32(chunkData, flags);
                for (uint32_t i = 0; i < 32; ++i) {
                    if (send[group + i]) {
                        appendEntry(chunkData, trained[group + i]);
                    }
                }
            }
            numSent = numToSend;
        }

        // The decoder's codebook after this chunk
        const Codebook zero = zeroCodebook();
        for (uint32_t k = 0; k < CODEBOOK_SIZE; ++k) {
            if ((bWhole && (k < end)) || send[k]) {
                held[k] = trained[k];
            } else if (bKeyFrame) {
                held[k] = zero[k];
            }
        }

        const uint16_t type = (book == V1) ? (bWhole ? KF_V1_CODEBOOK : DF_V1_CODEBOOK)
                                           : (bWhole ? KF_V4_CODEBOOK : DF_V4_CODEBOOK);
        appendChunk(data, type, chunkData);
        return data;
    }

    Bytes makeVideoStreamHeader(const uint32_t numFrames) {
        Bytes header;
        appendFourCC(header, "cvid");
        appendU32(header, HEIGHT);
        appendU32(header, WIDTH);
        appendU32(header, FPS);
        appendU32(header, numFrames);
        return header;
    }

    VideoEncoder::VideoEncoder(const Options& options) : mpState(std::make_unique<State>()) {
        mpState->options = options;
        mpState->options.keyFrameInterval = std::max<uint32_t>(options.keyFrameInterval, 1);
    }

    VideoEncoder::~VideoEncoder() = default;

    Bytes VideoEncoder::encodeFrame(const RgbaImage& picture, FrameStats* const pStats) {
        if ((picture.width != WIDTH) || (picture.height != HEIGHT) || (picture.pixels.size() != WIDTH * HEIGHT))
            throw WriterError(
                "a movie frame must be 280 x 200 pixels, not " + std::to_string(picture.width) + " x " +
                std::to_string(picture.height));

        State& st = *mpState;
        const Options& options = st.options;
        const bool bKeyFrame = (st.frameNum % options.keyFrameInterval) == 0;
        const bool bFromScratch = (st.frameNum == 0);
        st.readPicture(picture);

        // A delta frame skips the blocks whose pixels are those of the frame before, and those whose change costs
        // less than the cheapest redraw's bits
        std::vector<bool> candidates(NUM_BLOCKS, true);
        if (!bKeyFrame) {
            for (uint32_t b = 0; b < NUM_BLOCKS; ++b) {
                candidates[b] = (st.skipErrors[b] > options.lambda * (DELTA_V1_BITS - DELTA_SKIP_BITS)) &&
                    hasBlockChanged(picture.pixels, st.previousPicture, b);
            }
        }
        st.previousPicture = picture.pixels;

        // First guess: blocks flat enough for V1 train the V1 codebook, the others the V4 codebook; then the
        // codebooks are trained once more on the blocks that chose them
        const float v1Spread = options.lambda * (KEY_V4_BITS - KEY_V1_BITS);
        std::vector<bool> trainsV1(NUM_BLOCKS), trainsV4(NUM_BLOCKS);
        for (uint32_t b = 0; b < NUM_BLOCKS; ++b) {
            trainsV1[b] = candidates[b] && (st.spreads[b] < v1Spread);
            trainsV4[b] = candidates[b] && !trainsV1[b];
        }

        const uint32_t iterations = bFromScratch ? options.keyFrameIterations : options.deltaFrameIterations;
        Codebook trained[2] = { st.train(V1, st.codebooks[V1], trainsV1, bFromScratch, iterations),
                                st.train(V4, st.codebooks[V4], trainsV4, bFromScratch, iterations) };
        st.chooseModes(bKeyFrame, trained, candidates);

        for (uint32_t b = 0; b < NUM_BLOCKS; ++b) {
            trainsV1[b] = (st.choices[b].mode == BlockMode::V1);
            trainsV4[b] = (st.choices[b].mode == BlockMode::V4);
        }
        trained[V1] = st.train(V1, trained[V1], trainsV1, false, 1);
        trained[V4] = st.train(V4, trained[V4], trainsV4, false, 1);
        st.chooseModes(bKeyFrame, trained, candidates);

        FrameStats stats;
        stats.bKeyFrame = bKeyFrame;
        Bytes chunks;
        appendBytes(chunks, st.codebookChunk(bKeyFrame, V4, trained[V4], stats.numV4EntriesSent));
        appendBytes(chunks, st.codebookChunk(bKeyFrame, V1, trained[V1], stats.numV1EntriesSent));

        // The blocks, and what the decoder shows after them
        Bytes vectors;
        bool bAllV1 = true;
        for (uint32_t b = 0; b < NUM_BLOCKS; ++b) {
            const BlockChoice& choice = st.choices[b];
            bAllV1 = bAllV1 && (choice.mode == BlockMode::V1);
            stats.numV1Blocks += (choice.mode == BlockMode::V1);
            stats.numV4Blocks += (choice.mode == BlockMode::V4);
            stats.numSkippedBlocks += (choice.mode == BlockMode::SKIP);

            if (choice.mode != BlockMode::SKIP) {
                const Codebook& book = st.codebooks[(choice.mode == BlockMode::V1) ? V1 : V4];
                for (uint32_t s = 0; s < 4; ++s) {
                    st.shown[b * 4 + s] = book[choice.idx[s]].z;
                }
            }
        }

        if (bKeyFrame && bAllV1) {
            for (const BlockChoice& choice : st.choices) {
                vectors.push_back(choice.idx[0]);
            }
            appendChunk(chunks, KF_VECTORS_V1_ONLY, vectors);
        } else if (bKeyFrame) {
            for (uint32_t group = 0; group < NUM_BLOCKS; group += 32) {
                const uint32_t numBlocks = std::min<uint32_t>(32, NUM_BLOCKS - group);
                uint32_t flags = 0;
                for (uint32_t i = 0; i < numBlocks; ++i) {
                    if (st.choices[group + i].mode == BlockMode::V4) {
                        flags |= 0x80000000u >> i;
                    }
                }
                appendU32(vectors, flags);
                for (uint32_t i = 0; i < numBlocks; ++i) {
                    const BlockChoice& choice = st.choices[group + i];
                    vectors.insert(vectors.end(), choice.idx, choice.idx + ((choice.mode == BlockMode::V4) ? 4 : 1));
                }
            }
            appendChunk(chunks, KF_VECTORS, vectors);
        } else {
            FlagWriter flags(vectors);
            for (const BlockChoice& choice : st.choices) {
                flags.put(choice.mode != BlockMode::SKIP);
                if (choice.mode == BlockMode::SKIP)
                    continue;
                flags.put(choice.mode == BlockMode::V4);
                vectors.insert(vectors.end(), choice.idx, choice.idx + ((choice.mode == BlockMode::V4) ? 4 : 1));
            }
            appendChunk(chunks, DF_VECTORS, vectors);
        }

        // The frame record: frame header, 6 bytes that a reader of plain strips skips as a chunk of its own, the
        // one strip
        const uint32_t stripSize = 12 + (uint32_t) chunks.size();
        if (stripSize > 0xFFFF)
            throw WriterError("a movie frame's strip does not fit its 16-bit size");

        const uint32_t frameSize = 16 + stripSize;
        Bytes record;
        appendU32(record, frameSize);
        appendU32(record, ((bKeyFrame ? 0u : 1u) << 24) | (frameSize - 6));
        appendU16(record, WIDTH);
        appendU16(record, HEIGHT);
        appendU16(record, 1);
        appendU16(record, 0xFE00);
        appendU16(record, 6);
        appendU16(record, 0);
        appendU16(record, bKeyFrame ? STRIP_TYPE_KEY_FRAME : STRIP_TYPE_DELTA_FRAME);
        appendU16(record, stripSize);
        appendU16(record, 0);
        appendU16(record, 0);
        appendU16(record, HEIGHT);
        appendU16(record, WIDTH);
        appendBytes(record, chunks);

        stats.recordSize = (uint32_t) record.size();
        if (pStats) {
            *pStats = stats;
        }
        ++st.frameNum;
        return record;
    }

    Bytes encodeVideo(
        const std::vector<RgbaImage>& frames,
        const Options& options,
        std::vector<FrameStats>* const pStats) {
        Bytes video = makeVideoStreamHeader((uint32_t) frames.size());
        VideoEncoder encoder(options);
        if (pStats) {
            pStats->clear();
        }

        for (const RgbaImage& frame : frames) {
            FrameStats stats;
            appendBytes(video, encoder.encodeFrame(frame, &stats));
            if (pStats) {
                pStats->push_back(stats);
            }
        }

        return video;
    }
}
