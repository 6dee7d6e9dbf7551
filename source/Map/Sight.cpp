#include "Sight.h"

// Sight lines are not traced yet: nothing sees anything.
bool CheckSight(const mobj_t&, const mobj_t&, bool) noexcept {
    return false;
}
