#pragma once

struct player_t;

// One tick of the player
void P_PlayerThink(player_t& player) noexcept;

// Walking bob, view height recovery and the eye height in the world (viewz)
void PlayerCalcHeight(player_t& player) noexcept;

// The body was on its floor when thrust was last applied
extern bool gbOnGround;
