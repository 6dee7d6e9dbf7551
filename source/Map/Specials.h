#pragma once

#include <cstdint>

// An animated flat: the sectors that use LastPicNum show the frames BasePic..LastPicNum in turn
struct anim_t {
    uint32_t    LastPicNum;
    uint32_t    BasePic;
    uint32_t    CurrentPic;
};

static constexpr uint32_t MAXANIMS = 3;
extern anim_t gFlatAnims[MAXANIMS];
extern uint32_t gNumFlatAnims;

void P_InitPicAnims() noexcept;
