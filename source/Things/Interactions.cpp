#include "Interactions.h"

#include "Info.h"
#include "MapObj.h"
#include "Player.h"

// Damage only takes health yet (no push, armour, pain or retaliation): a thing whose health runs out falls
// dead in its death state and stops blocking. Pickups do nothing yet.
void DamageMObj(mobj_t& target, mobj_t*, mobj_t*, const uint32_t damage) noexcept {
    if ((!(target.flags & MF_SHOOTABLE)) || (target.MObjHealth == 0))
        return;

    target.MObjHealth = (damage >= target.MObjHealth) ? 0 : target.MObjHealth - damage;

    if (target.player) {
        target.player->health = target.MObjHealth;
    }

    if (target.MObjHealth != 0)
        return;

    target.flags &= ~(MF_SHOOTABLE | MF_FLOAT | MF_SKULLFLY | MF_SOLID);
    target.flags |= MF_CORPSE | MF_DROPOFF;
    target.height >>= 2;

    if (target.player) {
        target.player->playerstate = PST_DEAD;
    }

    SetMObjState(target, target.InfoPtr->deathstate);
}

void TouchSpecialThing(mobj_t&, mobj_t&) noexcept {}
