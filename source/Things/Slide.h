// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/Fixed.h"

#include <vector>

struct line_t;
struct mobj_t;

// The player's wall-sliding collision: where the body ends up when its momentum carries it into
// walls and solid decorations. Single-precision geometry on the float vertices of lines and segs.
namespace Slide {
    static constexpr float CLIP_RADIUS_WALLS = 24.0f;     // The body's centre stays this far from walls
    static constexpr float CLIP_RADIUS_THINGS = 28.0f;    // Added to a solid thing's radius
    static constexpr float MIN_PENETRATION = 0.125f;      // Smaller overlaps are ignored
    static constexpr float BSP_RADIUS = 64.0f;            // Both sides of a partition this near are searched
    static constexpr uint32_t MAX_PASSES = 8;

    // A push out of one wall or thing, in map units
    struct CollisionResponse {
        float moveX;
        float moveY;
    };

    extern Fixed gSlideX;    // The slide target
    extern Fixed gSlideY;
    extern mobj_t* gpSlideThing;    // The body being slid
    extern std::vector<CollisionResponse> gCollisionResponses;
    extern line_t* gpSpecialLine;    // A special line the slide crosses, or null

    void init() noexcept;
    void shutdown() noexcept;

    // Computes gSlideX and gSlideY from the body's position and momentum, corrects the momentum to
    // the slide, and finds gpSpecialLine (null when no special line lies between position and target)
    void doSliding(mobj_t& mo) noexcept;

    // Side of the point relative to the directed segment a -> b: true for the negative side
    bool isOnNegativeSide(Fixed px, Fixed py, Fixed ax, Fixed ay, Fixed bx, Fixed by) noexcept;
}
