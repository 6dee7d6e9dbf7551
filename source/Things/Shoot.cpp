#include "Shoot.h"

#include "MapObj.h"

Fixed   gAttackRange;
mobj_t* gpLineTarget;

// Shots do not trace yet: nothing is ever in the line of fire.
Fixed AimLineAttack(mobj_t&, angle_t, const Fixed range) noexcept {
    gAttackRange = range;
    gpLineTarget = nullptr;
    return 0;
}
