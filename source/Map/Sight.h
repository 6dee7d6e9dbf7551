#pragma once

struct mobj_t;

// Can t1 see t2? With bUseRejectMap the level's reject matrix may answer first.
bool CheckSight(const mobj_t& t1, const mobj_t& t2, bool bUseRejectMap) noexcept;
