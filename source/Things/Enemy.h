#pragma once

struct mobj_t;

// Monster behaviour: the actions that monster, barrel and death states call
void A_Look(mobj_t& actor) noexcept;
void A_Chase(mobj_t& actor) noexcept;
void A_FaceTarget(mobj_t& actor) noexcept;
void A_PosAttack(mobj_t& actor) noexcept;
void A_SPosAttack(mobj_t& actor) noexcept;
void A_TroopAttack(mobj_t& actor) noexcept;
void A_SargAttack(mobj_t& actor) noexcept;
void A_HeadAttack(mobj_t& actor) noexcept;
void A_SkullAttack(mobj_t& actor) noexcept;
void A_BruisAttack(mobj_t& actor) noexcept;
void A_Pain(mobj_t& actor) noexcept;
void A_Scream(mobj_t& actor) noexcept;
void A_XScream(mobj_t& actor) noexcept;
void A_Fall(mobj_t& actor) noexcept;
void A_Explode(mobj_t& actor) noexcept;
void A_BossDeath(mobj_t& actor) noexcept;
