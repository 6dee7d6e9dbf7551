#pragma once

#include <cstdint>

struct mobj_t;

// Damage and pickups between map objects

// Hurts 'target' by 'damage'; 'inflictor' (may be null) gives the push direction, 'source' (may be
// null) is who is to blame
void DamageMObj(mobj_t& target, mobj_t* pInflictor, mobj_t* pSource, uint32_t damage) noexcept;

// 'toucher' walked onto the item 'special'
void TouchSpecialThing(mobj_t& special, mobj_t& toucher) noexcept;
