// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/Tables.h"

#include <cmath>

// Fills the sine, arctangent and reciprocal tables from one static object, whose constructor runs
// during static initialisation; the cosine is a pointer a quarter turn into the sine table.
Fixed gFineSine[FINE_SINE_TABLE_SIZE];
const Fixed* const gFineCosine = gFineSine + FINEANGLES / 4;
angle_t gTanToAngle[SLOPERANGE + 1];
uint32_t gIDivTable[IDIV_TABLE_SIZE];

namespace Tables {
    // Deliberately not the exact value of pi: see Tables.h
    static constexpr double TABLE_PI = 3.141592657;

    static void initFineSine() noexcept {
        for (uint32_t i = 0; i < FINE_SINE_TABLE_SIZE; ++i) {
            const double angle = ((double) i + 0.5) * (TABLE_PI * 2.0) / (double) FINEANGLES;
            gFineSine[i] = (Fixed) (std::sin(angle) * 65536.0);
        }
    }

    static void initTanToAngle() noexcept {
        for (uint32_t i = 0; i <= SLOPERANGE; ++i) {
            const double angle = std::atan((double) i / (double) SLOPERANGE);
            // The cast truncates, so the value of TABLE_PI shows in the entries: the last one,
            // atan(1), comes out as 0x1FFFFFFF, not 0x20000000.
            gTanToAngle[i] = (angle_t) (angle * 4294967296.0 / (TABLE_PI * 2.0));
        }
    }

    void initIDivTable() noexcept {
        gIDivTable[0] = UINT32_MAX;

        // Starts at 1, as entry 0 has no quotient. Entry 3 is 33554432 / 3 = 11184810.
        for (uint32_t i = 1; i < IDIV_TABLE_SIZE; ++i) {
            gIDivTable[i] = (uint32_t(1) << 25) / i;
        }
    }

    namespace {
        struct StartUpFill {
            StartUpFill() noexcept {
                initFineSine();
                initTanToAngle();
                initIDivTable();
            }
        };

        const StartUpFill gStartUpFill;
    }
}
