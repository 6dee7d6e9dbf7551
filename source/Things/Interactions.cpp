// SPDX-License-Identifier: GPL-2.0-or-later
#include "Things/Interactions.h"

#include "Things/Info.h"
#include "Things/MapObj.h"
#include "Things/Messages.h"
#include "Things/Pickups.h"
#include "Things/States.h"
#include "Things/StatusBarRequests.h"
#include "Things/Weapons.h"
#include "Audio/Sound.h"
#include "Base/Random.h"
#include "Base/Tables.h"
#include "World/Game.h"
#include "Base/ZorvRez.h"
#include "Map/MapUtil.h"

#include <algorithm>

// Hands items to players and applies hits to map objects. A touch runs from TouchSpecialThing
// through giveItem, which picks the gift by the item's sprite, to small helpers whose false result
// leaves the item lying. A hit runs through DamageMObj: push, armor and health first, then either
// KillMobj or the pain state and a change of target. Both paths work on player_t, whose health is
// mirrored in the map object's MObjHealth. A state change can free the target, so its result is
// checked before the target is used again.
const uint32_t gMaxAmmo[NUMAMMO] = { 200, 50, 300, 50 };
// GiveAmmo multiplies these for weapons and backpacks; loose ammunition passes its own amounts to
// giveAmmoAmount.
const uint32_t CLIP_AMMO[NUMAMMO] = { 10, 4, 20, 1 };

// The largest push one hit gives, in units per tick: above what any weapon does to the lightest
// monster, far below what a telefrag's damage would give
static constexpr int64_t MAX_THRUST = 400;

// Gives 'num' units of ammunition (doubled on the easiest skill); false if none could be given. A player
// who had none of it switches to the weapon that uses it, if he holds a weaker one.
static bool giveAmmoAmount(player_t& player, const uint32_t ammo, uint32_t num) noexcept {
    if (ammo >= NUMAMMO)
        return false;

    const uint32_t oldCount = player.ammo[ammo];

    // A full player gets false, which is what leaves the item on the floor.
    if (oldCount >= player.maxammo[ammo])
        return false;

    if (gGameSkill == sk_baby) {
        num <<= 1;
    }

    // The cut at the limit still counts as given: 195 of 200 bullets plus 10 makes 200 and uses up
    // the item.
    const uint32_t newCount = std::min(oldCount + num, player.maxammo[ammo]);
    player.ammo[ammo] = newCount;

    // Without a cut at the limit, the new count equals 'num' just when the old count was zero: 0 +
    // 4 = 4 goes on to the weapon choice, 3 + 4 = 7 stops here.
    if (newCount != num)
        return true;

    const weapontype_e ready = player.readyweapon;

    // Stronger weapons in hand are left alone. A pistol holder who owns the shotgun and picks up
    // his first 4 shells gets it as the pending weapon; rockets replace nothing but the fist.
    switch (ammo) {
        case am_clip:
            if (ready == wp_fist) {
                player.pendingweapon = player.weaponowned[wp_chaingun] ? wp_chaingun : wp_pistol;
            }
            break;

        case am_shell:
            if (((ready == wp_fist) || (ready == wp_pistol)) && player.weaponowned[wp_shotgun]) {
                player.pendingweapon = wp_shotgun;
            }
            break;

        case am_cell:
            if (((ready == wp_fist) || (ready == wp_pistol)) && player.weaponowned[wp_plasma]) {
                player.pendingweapon = wp_plasma;
            }
            break;

        case am_misl:
            if ((ready == wp_fist) && player.weaponowned[wp_missile]) {
                player.pendingweapon = wp_missile;
            }
            break;
    }

    return true;
}

// Counts in clips: 2 clips of shells are 2 * 4 = 8, which giveAmmoAmount doubles to 16 on the
// easiest skill.
static bool GiveAmmo(player_t& player, const uint32_t ammo, const uint32_t numofclips) noexcept {
    if (ammo >= NUMAMMO)
        return false;

    return giveAmmoAmount(player, ammo, numofclips * CLIP_AMMO[ammo]);
}

// Returns true if either the weapon or its ammunition was of use. An owned weapon is therefore
// taken for its ammunition alone, and stays on the floor if that is full or the weapon uses none.
// A dropped weapon holds one clip instead of two.
static bool GiveWeapon(player_t& player, const weapontype_e weapon, const bool bDropped) noexcept {
    const ammotype_e ammo = gWeaponAmmos[weapon];
    const bool bGaveAmmo = (ammo != am_noammo) && GiveAmmo(player, ammo, bDropped ? 1 : 2);

    if (player.weaponowned[weapon])
        return bGaveAmmo;

    player.weaponowned[weapon] = true;
    // Set after GiveAmmo, so the new weapon overrides whatever switch the ammunition asked for.
    player.pendingweapon = weapon;
    gStBar.specialFace = f_gotgat;
    return true;
}

// Writes both copies of the health. The pickups read the player's, while DamageMObj decides on
// death by the map object's, so changing one alone would let them disagree. 'mo' is null once the
// player's map object has been removed.
static void setHealth(player_t& player, const uint32_t health) noexcept {
    player.health = health;

    if (player.mo) {
        player.mo->MObjHealth = health;
    }
}

// Health up to 'limit'; false if the player already has that much
static bool giveHealth(player_t& player, const uint32_t amount, const uint32_t limit) noexcept {
    if (player.health >= limit)
        return false;

    setHealth(player, std::min(player.health + amount, limit));
    return true;
}

// The type also sets the strength: type 1 gives 100 points, type 2 gives 200. The comparison is by
// points alone, so 90 points of type 2 are replaced by 100 points of type 1, which absorb a
// smaller share of each hit.
static bool giveArmor(player_t& player, const uint32_t armortype) noexcept {
    const uint32_t points = armortype * 100;

    if (player.armorpoints >= points)
        return false;

    player.armorpoints = points;
    player.armortype = armortype;
    return true;
}

// A key already held gives no message, yet giveItem still reports it as taken. For a new key the
// tint is set to BONUSADD here and TouchSpecialThing adds the same again, making 32.
static void giveCard(player_t& player, const card_e card, const char* const message) noexcept {
    if (player.cards[card])
        return;

    player.cards[card] = true;
    Messages::post(player, message);
    player.bonuscount = BONUSADD;
}

// Timed powers are set, not added to, so a second item restarts the full time. Of the powers
// handled here, the map alone is refused when already held; an unknown power returns 0 before it
// can index the array.
uint32_t GivePower(player_t& player, const uint32_t power) noexcept {
    switch (power) {
        case pw_invulnerability:
            player.powers[power] = INVULNTICS;
            return 1;

        case pw_strength:
            // Raises low health but never lowers health that is already above MAXHEALTH.
            if (player.health < MAXHEALTH) {
                setHealth(player, MAXHEALTH);
            }

            player.powers[power] = 1;
            return 1;

        case pw_ironfeet:
            player.powers[power] = IRONTICS;
            return 1;

        case pw_allmap:
            if (player.powers[power])
                return 0;

            player.powers[power] = 1;
            return 1;

        case pw_invisibility:
            player.powers[power] = INVISTICS;

            if (player.mo) {
                // P_SpawnMissile reads this flag on its target and scatters the shot.
                player.mo->flags |= MF_SHADOW;
            }

            return 1;
    }

    return 0;
}

void givePlayerABackpack(player_t& player) noexcept {
    // The limits are doubled before the ammunition is handed out, so a player with 200 of 200
    // bullets still gains a clip: the limit becomes 400 and the count 210. A later backpack skips
    // the doubling and just gives the clips.
    if (!player.backpack) {
        for (uint32_t& max : player.maxammo) {
            max *= 2;
        }

        player.backpack = true;
    }

    for (uint32_t ammo : { am_clip, am_shell, am_cell, am_misl }) {
        GiveAmmo(player, ammo, 1);
    }
}

// Gives what the item holds; false leaves the item where it is
static bool giveItem(player_t& player, mobj_t& special, bool& bWeapon) noexcept {
    const bool bDropped = ((special.flags & MF_DROPPED) != 0);
    // The item is recognized by the sprite it shows at this moment, held above the frame bits, and
    // not by its mobjtype_t. A new item needs a case for its sprite below, or it can't be picked
    // up.
    const uint32_t sprite = special.state->SpriteFrame >> FF_SPRITESHIFT;

    const auto weapon = [&](const weapontype_e weapon, const char* const message) noexcept {
        // Set even if the weapon is then refused; the caller reads it after a successful pickup,
        // to choose the sound.
        bWeapon = true;

        if (!GiveWeapon(player, weapon, bDropped))
            return false;

        Messages::post(player, message);
        return true;
    };

    const auto ammo = [&](const ammotype_e type, const uint32_t amount, const char* const message) noexcept {
        if (!giveAmmoAmount(player, type, amount))
            return false;

        Messages::post(player, message);
        return true;
    };

    const auto conditional = [&](const bool bGiven, const char* const message) noexcept {
        if (bGiven) {
            Messages::post(player, message);
        }

        return bGiven;
    };

    const auto always = [&](const char* const message) noexcept {
        Messages::post(player, message);
        return true;
    };

    switch (sprite) {
        case rSPR_SHOTGUN:
            return weapon(wp_shotgun, "You got the shotgun!");
        case rSPR_CHAINGUN:
            return weapon(wp_chaingun, "You got the chaingun!");
        case rSPR_ROCKETLAUNCHER:
            return weapon(wp_missile, "You got the rocket launcher!");
        case rSPR_CHAINSAW:
            return weapon(wp_chainsaw, "A chainsaw!  Find some meat!");
        case rSPR_PLASMARIFLE:
            return weapon(wp_plasma, "You got the plasma gun!");
        case rSPR_BFG9000:
            return weapon(wp_bfg, "You got the BFG9000!  Oh, yes.");

        case rSPR_CLIP:
            return ammo(am_clip, bDropped ? 5 : 10, "Picked up a clip.");
        case rSPR_SHELLS:
            return ammo(am_shell, 4, "Picked up 4 shotgun shells.");
        case rSPR_ROCKET:
            return ammo(am_misl, 1, "Picked up a rocket.");
        case rSPR_BOXROCKETS:
            return ammo(am_misl, 5, "Picked up a box of rockets.");
        case rSPR_BOXAMMO:
            return ammo(am_clip, 50, "Picked up a box of bullets.");
        case rSPR_BOXSHELLS:
            return ammo(am_shell, 20, "Picked up a box of shotgun shells.");
        case rSPR_CELL:
            return ammo(am_cell, 20, "Picked up an energy cell.");
        case rSPR_CELLPACK:
            return ammo(am_cell, 100, "Picked up an energy cell pack.");

        case rSPR_BACKPACK:
            givePlayerABackpack(player);
            return always("Picked up a backpack full of ammo!");

        case rSPR_STIMPACK:
            return conditional(giveHealth(player, 10, MAXHEALTH), "You pick up a stimpack.");

        case rSPR_MEDIKIT: {
            // Read before giveHealth raises the health, or the message would be chosen by the
            // healed value.
            const bool bNeeded = (player.health < 25);

            return conditional(
                giveHealth(player, 25, MAXHEALTH),
                bNeeded ? "You pick up a medikit that you REALLY need!" : "You pick up a medikit.");
        }

        case rSPR_HEALTHBONUS:
            // Taken even at the limit, unlike the stimpack and medikit, and may go up to twice
            // MAXHEALTH.
            setHealth(player, std::min(player.health + 2, 2 * MAXHEALTH));
            return always("You pick up a health bonus.");

        case rSPR_SOULSPHERE:
            setHealth(player, std::min(player.health + 100, 2 * MAXHEALTH));
            return always("Supercharge!");

        case rSPR_GREENARMOR:
            return conditional(giveArmor(player, 1), "You pick up the armor.");
        case rSPR_BLUEARMOR:
            return conditional(giveArmor(player, 2), "You got the MegaArmor!");

        case rSPR_ARMORBONUS:
            player.armorpoints = std::min(player.armorpoints + 2, 200u);

            // Points without a type would absorb nothing, since DamageMObj tests the type first.
            // Armor already worn keeps its type.
            if (player.armortype == 0) {
                player.armortype = 1;
            }

            return always("You pick up an armor bonus.");

        case rSPR_BLUEKEYCARD:
            giveCard(player, it_bluecard, "You pick up a blue keycard.");
            return true;
        case rSPR_YELLOWKEYCARD:
            giveCard(player, it_yellowcard, "You pick up a yellow keycard.");
            return true;
        case rSPR_REDKEYCARD:
            giveCard(player, it_redcard, "You pick up a red keycard.");
            return true;
        case rSPR_BLUESKULLKEY:
            giveCard(player, it_blueskull, "You pick up a blue skull key.");
            return true;
        case rSPR_REDSKULLKEY:
            giveCard(player, it_redskull, "You pick up a red skull key.");
            return true;
        case rSPR_YELLOWSKULLKEY:
            giveCard(player, it_yellowskull, "You pick up a yellow skull key.");
            return true;

        case rSPR_RADIATIONSUIT:
            GivePower(player, pw_ironfeet);
            return always("Radiation Shielding Suit");

        case rSPR_COMPUTERMAP:
            return conditional(GivePower(player, pw_allmap) != 0, "Computer Area Map");

        case rSPR_INVISIBILITY:
            GivePower(player, pw_invisibility);
            return always("Invisibility!");

        case rSPR_BERZERKER:
            GivePower(player, pw_strength);

            if (player.readyweapon != wp_fist) {
                player.pendingweapon = wp_fist;
            }

            return always("Berserk!");

        case rSPR_INVULNERABILITY:
            GivePower(player, pw_invulnerability);
            return always("Invulnerability!");
    }

    return false;
}

void TouchSpecialThing(mobj_t& special, mobj_t& toucher) noexcept {
    // Measured in 64 bits so that distant heights can't overflow. The item is in reach from 8
    // units below the toucher's feet up to his full height above them, both ends included.
    const int64_t delta = (int64_t) special.z - toucher.z;

    if ((delta > toucher.height) || (delta < -8 * FRACUNIT))
        return;

    if ((toucher.MObjHealth == 0) || (!toucher.player))
        return;

    player_t& player = *toucher.player;
    bool bWeapon = false;
    const bool bGiven = giveItem(player, special, bWeapon);

    // An item that gives nothing stays where it is, counted or not (a second computer map, the light
    // amplification visor)
    if (!bGiven)
        return;

    if (special.flags & MF_COUNTITEM) {
        player.itemcount += 1;
    }

    // Frees the item, so its flags are read before this and the sound is played at the toucher.
    P_RemoveMobj(special);
    player.bonuscount += BONUSADD;
    S_StartSound(&toucher.x, bWeapon ? sfx_wpnup : sfx_itemup);
}

// 'overkill' is the damage beyond the remaining health. The target may no longer exist on return,
// so callers must not touch it afterwards.
static void KillMobj(mobj_t& target, const uint32_t overkill) noexcept {
    const mobjinfo_t& info = *target.InfoPtr;
    const mobjtype_t type = getMObjType(info);
    // Health and MF_SHOOTABLE are cleared before the death state's action runs, so damage dealt by
    // that action can't kill the same target twice: DamageMObj turns it away.
    target.MObjHealth = 0;
    target.height >>= 2;
    target.flags &= ~(MF_SHOOTABLE | MF_FLOAT | MF_SKULLFLY);

    if (type != MT_SKULL) {
        target.flags &= ~MF_NOGRAVITY;
    }

    target.flags |= MF_CORPSE | MF_DROPOFF;

    if (target.player) {
        target.flags &= ~MF_SOLID;
    }

    if (target.flags & MF_COUNTKILL) {
        gPlayer.killcount += 1;
    }

    if (target.player) {
        player_t& player = *target.player;
        player.playerstate = PST_DEAD;
        LowerPlayerWeapon(player);
        gStBar.gotgibbed = true;
        S_StartSound(&target.x, (overkill < 50) ? sfx_pldeth : sfx_slop);
    }

    // Gibbing needs overkill of at least the full starting health. With a spawnhealth of 60 and 20
    // left, a hit of 80 leaves 60 over and gibs; a hit of 79 does not.
    const state_t* const pDeathState = ((overkill >= info.spawnhealth) && info.xdeathstate) ? info.xdeathstate
                                                                                            : info.deathstate;
    // Copied because SetMObjState frees the target when the death state is null, and the drop
    // below still needs the position.
    const Fixed x = target.x;
    const Fixed y = target.y;

    if (SetMObjState(target, pDeathState)) {
        Sub1RandomTick(target);
    }

    mobjtype_t dropType = NUMMOBJTYPES;

    // The drop lands on the floor where the victim died. MF_DROPPED halves what it holds: 5
    // bullets instead of 10, or one clip with the shotgun instead of two.
    if (type == MT_POSSESSED) {
        dropType = MT_CLIP;
    } else if (type == MT_SHOTGUY) {
        dropType = MT_SHOTGUN;
    }

    if (dropType != NUMMOBJTYPES) {
        mobj_t& drop = SpawnMObj(x, y, ONFLOORZ, gMObjInfo[dropType]);
        drop.flags |= MF_DROPPED;
    }
}

// Pushes the target away from the inflictor; the angle of the push
static angle_t pushTarget(mobj_t& target, const mobj_t& inflictor, const uint32_t damage) noexcept {
    angle_t angle = PointToAngle(inflictor.x, inflictor.y, target.x, target.y);
    // At least 1, to avoid dividing by zero. The product is taken in 64 bits because damage above
    // 1310 would overflow 32: 20 damage on a mass of 100 gives 20 * 25 / 100 = 5 units.
    const int64_t mass = std::max<uint32_t>(target.InfoPtr->mass, 1);
    int64_t thrust = ((int64_t) damage * (25 * FRACUNIT)) / mass;

    // A killing blow from below throws the victim toward the attacker
    const bool bWillKill = (target.MObjHealth <= damage);

    // Applies to weak hits on a victim more than 64 units above the inflictor. The random draw
    // comes last, so it is made just when the other conditions hold.
    if ((damage < 40) && bWillKill && ((int64_t) target.z - inflictor.z > 64 * FRACUNIT) && Random::nextBool()) {
        angle += ANG180;
        thrust *= 4;
    }

    // Reduced to whole units first, so that the product with a 16.16 sine is again 16.16. The sums
    // are unsigned so that they wrap instead of overflowing.
    thrust = std::clamp<int64_t>(thrust >> FRACBITS, -MAX_THRUST, MAX_THRUST);
    const uint32_t fineAngle = angle >> ANGLETOFINESHIFT;
    target.momx = (Fixed) ((uint32_t) target.momx + (uint32_t) (thrust * gFineCosine[fineAngle]));
    target.momy = (Fixed) ((uint32_t) target.momy + (uint32_t) (thrust * gFineSine[fineAngle]));
    return angle;
}

void DamageMObj(mobj_t& target, mobj_t* const pInflictor, mobj_t* const pSource, uint32_t damage) noexcept {
    if ((!(target.flags & MF_SHOOTABLE)) || (target.MObjHealth == 0))
        return;

    // Stops a charge before the push is added, so the push alone decides the new motion. The flag
    // stays set and suppresses the pain state below.
    if (target.flags & MF_SKULLFLY) {
        target.momx = 0;
        target.momy = 0;
        target.momz = 0;
    }

    player_t* const pPlayer = target.player;

    if (pPlayer) {
        if (gGameSkill == sk_baby) {
            // Halved ahead of everything else, so push and armor loss shrink too; a hit of 1
            // becomes 0.
            damage >>= 1;
        }

        if ((pPlayer == &gPlayer) && (damage > 30)) {
            gStBar.specialFace = f_hurtbad;
        }
    }

    // Judged by the weapon the source holds now: a player with the chainsaw ready doesn't push his
    // victim away.
    const bool bChainsaw = pSource && pSource->player && (pSource->player->readyweapon == wp_chainsaw);
    angle_t angle = target.angle;

    if (pInflictor && (!bChainsaw)) {
        angle = pushTarget(target, *pInflictor, damage);
    }

    if (pPlayer) {
        player_t& player = *pPlayer;

        // Comes after the push, so an invulnerable player is still thrown about but loses no armor
        // or health.
        if ((player.AutomapFlags & AF_GODMODE) || player.powers[pw_invulnerability])
            return;

        if (pPlayer == &gPlayer) {
            // The turn from the view direction to the push, as a signed angle; 0x30000000 is 67.5
            // degrees. A push closer than that to the view direction leaves the face as it is, and
            // without a push the difference is 0.
            const int32_t delta = (int32_t) (angle - target.angle);

            if (delta > 0x2FFFFFFF) {
                gStBar.specialFace = f_faceright;
            } else if (delta <= -0x30000001) {
                gStBar.specialFace = f_faceleft;
            }
        }

        if (player.armortype) {
            // Type 1 absorbs a third, any other type half. A hit of 30 on 100 points of type 1
            // costs 10 points and 20 health; with 6 points left it costs those 6 and 24 health,
            // and the armor is gone.
            uint32_t saved = (player.armortype == 1) ? damage / 3 : damage / 2;

            if (saved >= player.armorpoints) {
                saved = player.armorpoints;
                player.armorpoints = 0;
                player.armortype = 0;
            } else {
                player.armorpoints -= saved;
            }

            damage -= saved;
        }

        S_StartSound(&target.x, sfx_plpain);
        player.attacker = pSource;
        // Capped per hit, so that huge damage can't overflow the counter when doubled.
        player.damagecount += 2 * std::min<uint32_t>(damage, 0x10000);
        player.health = (damage >= player.health) ? 0 : player.health - damage;
    }

    // Damage that reaches the remaining health kills
    if (damage >= target.MObjHealth) {
        KillMobj(target, damage - target.MObjHealth);
        return;
    }

    target.MObjHealth -= damage;

    if ((Random::nextU32(255) < target.InfoPtr->painchance) && (!(target.flags & MF_SKULLFLY))) {
        target.flags |= MF_JUSTHIT;

        // A null pain state removes the target, and nothing below may touch it then.
        if (!SetMObjState(target, target.InfoPtr->painstate))
            return;
    }

    target.reactiontime = 0;

    // A monster turns on whoever hurt it, but never on itself
    if ((target.threshold == 0) && pSource && (pSource != &target)) {
        target.target = pSource;
        target.threshold = BASETHRESHOLD;

        const mobjinfo_t& info = *target.InfoPtr;

        // Wakes a monster that is still idle; one already past its spawn state just changes
        // target.
        if ((target.state == info.spawnstate) && info.seestate) {
            SetMObjState(target, info.seestate);
        }
    }
}
