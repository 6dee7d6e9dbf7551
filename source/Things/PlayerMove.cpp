#include "PlayerMove.h"

#include "MapObj.h"
#include "Player.h"
#include "Weapons.h"
#include "Base/Tables.h"
#include "Game/Game.h"

#include <algorithm>

bool gbOnGround;

static constexpr Fixed MAXBOB = 16 * FRACUNIT;             // Largest walking bob
static constexpr Fixed HEAD_ROOM = 4 * FRACUNIT;           // Least gap between the eye and the ceiling

// The player does not move yet: only the view follows the body and the weapon overlays run.
void P_PlayerThink(player_t& player) noexcept {
    if (!player.mo)
        return;

    gbOnGround = (player.mo->floorz >= player.mo->z);
    PlayerCalcHeight(player);
    MovePSprites(player);
}

void PlayerCalcHeight(player_t& player) noexcept {
    const mobj_t& mo = *player.mo;
    const Fixed speedSquared = fixed16Mul(mo.momx, mo.momx) + fixed16Mul(mo.momy, mo.momy);
    player.bob = (speedSquared > 2446754) ? MAXBOB : fixed16Mul(speedSquared, 28086);
    Fixed bobOffset = 0;

    if (gbOnGround) {
        bobOffset = fixed16Mul(player.bob / 2, gFineSine[(gTotalGameTicks * 204) & 0x1FFC]);

        if (player.playerstate == PST_LIVE) {
            player.viewheight += player.deltaviewheight;

            if (player.viewheight > VIEWHEIGHT) {
                player.viewheight = VIEWHEIGHT;
                player.deltaviewheight = 0;
            }

            if (player.viewheight < VIEWHEIGHT / 2) {
                player.viewheight = VIEWHEIGHT / 2;

                if (player.deltaviewheight <= 0) {
                    player.deltaviewheight = 1;
                }
            }

            if (player.deltaviewheight != 0) {
                player.deltaviewheight += FRACUNIT / 2;

                if (player.deltaviewheight == 0) {
                    player.deltaviewheight = 1;
                }
            }
        }
    }

    player.viewz = std::min(mo.z + player.viewheight + bobOffset, mo.ceilingz - HEAD_ROOM);
}
