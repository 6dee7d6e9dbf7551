#include "Interactions.h"

// Damage and pickups do nothing yet: nothing is hurt and no item is taken.
void DamageMObj(mobj_t&, mobj_t*, mobj_t*, uint32_t) noexcept {}
void TouchSpecialThing(mobj_t&, mobj_t&) noexcept {}
