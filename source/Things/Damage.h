#pragma once

#include <cstdint>

struct mobj_t;

// Applies damage to a map object: the inflictor (missile, blast, crusher: null) sets the push direction, the
// source (who is to blame, or null) becomes the target's enemy
void DamageMObj(mobj_t& target, mobj_t* pInflictor, mobj_t* pSource, uint32_t damage) noexcept;
