// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/Angle.h"
#include "Base/Fixed.h"

#include <cmath>

// Float views of binary angles for the renderer and other float code
namespace FMath {
    static constexpr float ANGLE_TO_RADIANS = (float) (2.0 * 3.14159265358979323846 / 4294967296.0);
    static constexpr double RADIANS_TO_ANGLE = 4294967296.0 / (2.0 * 3.14159265358979323846);
}

inline float bamAngleToRadians(const angle_t angle) noexcept {
    return (float) angle * FMath::ANGLE_TO_RADIANS;
}

// Angles outside 0..2pi wrap around
inline angle_t radiansToBamAngle(const float angle) noexcept {
    const double bam = std::fmod((double) angle * FMath::RADIANS_TO_ANGLE, 4294967296.0);
    return (angle_t) (int64_t) ((bam < 0) ? bam + 4294967296.0 : bam);
}
