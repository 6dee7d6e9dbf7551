#include "Enemy.h"

#include "MapObj.h"

// Monsters do not act yet: every action leaves the map object as it is.
void A_Look(mobj_t&) noexcept {}
void A_Chase(mobj_t&) noexcept {}
void A_FaceTarget(mobj_t&) noexcept {}
void A_PosAttack(mobj_t&) noexcept {}
void A_SPosAttack(mobj_t&) noexcept {}
void A_TroopAttack(mobj_t&) noexcept {}
void A_SargAttack(mobj_t&) noexcept {}
void A_HeadAttack(mobj_t&) noexcept {}
void A_SkullAttack(mobj_t&) noexcept {}
void A_BruisAttack(mobj_t&) noexcept {}
void A_Pain(mobj_t&) noexcept {}
void A_Scream(mobj_t&) noexcept {}
void A_XScream(mobj_t&) noexcept {}
void A_Fall(mobj_t&) noexcept {}
void A_Explode(mobj_t&) noexcept {}
void A_BossDeath(mobj_t&) noexcept {}
