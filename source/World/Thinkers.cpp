// SPDX-License-Identifier: GPL-2.0-or-later
#include "World/Thinkers.h"

#include "Base/FatalErrors.h"
#include "World/Ceiling.h"
#include "World/Plats.h"
#include "Things/MapObj.h"

#include <cstdlib>

// Keeps the ring of per-tick work that doors, lights and buttons hang on. AddThinker links a block
// before the anchor, RunThinkers calls each function with its payload, and RemoveThinker merely
// swaps that function, so unlinking and freeing wait for the block's next turn. The anchor starts
// zeroed, and AddThinker links it to itself on first use.
thinker_t gThinkerCap;

static bool isRingEmpty() noexcept {
    return (!gThinkerCap.next) || (gThinkerCap.next == &gThinkerCap);
}

static void makeRingEmpty() noexcept {
    gThinkerCap.next = &gThinkerCap;
    gThinkerCap.prev = &gThinkerCap;
}

void InitThinkers() noexcept {
    ResetPlats();
    ResetCeilings();
    P_FreeAllMobjs();

    if (!isRingEmpty()) {
        for (thinker_t* pThinker = gThinkerCap.next; pThinker != &gThinkerCap;) {
            // Read before the block is freed, as its links are gone afterwards.
            thinker_t* const pNext = pThinker->next;
            std::free(pThinker);
            pThinker = pNext;
        }
    }

    makeRingEmpty();
}

void* AddThinker(const ThinkerFunc funcProc, const uint32_t memSize) noexcept {
    thinker_t* const pThinker = (thinker_t*) std::calloc(1, sizeof(thinker_t) + memSize);

    if (!pThinker) {
        FatalErrors::outOfMemory();
    }

    if (!gThinkerCap.next) {
        makeRingEmpty();
    }

    pThinker->function = funcProc;
    pThinker->next = &gThinkerCap;
    // The old tail has to be read before the anchor's prev is overwritten. In an empty ring that
    // tail is the anchor itself, so its next gets set too.
    pThinker->prev = gThinkerCap.prev;
    gThinkerCap.prev->next = pThinker;
    gThinkerCap.prev = pThinker;
    return getThinkerPayload(*pThinker);
}

void RemoveThinker(const void* const pThinker) noexcept {
    // The payload stays readable until that turn, so a thinker can retire itself and still finish
    // its call.
    getThinkerHeader(pThinker).function = RemoveMeThink;
}

void RemoveMeThink(void* const pThinker) noexcept {
    thinker_t& thinker = getThinkerHeader(pThinker);
    thinker.next->prev = thinker.prev;
    thinker.prev->next = thinker.next;
    std::free(&thinker);
}

void ChangeThinkCode(const void* const pThinker, const ThinkerFunc funcProc) noexcept {
    // Used on a thinker already marked by RemoveThinker, this would cancel its removal.
    getThinkerHeader(pThinker).function = funcProc;
}

void RunThinkers() noexcept {
    if (isRingEmpty())
        return;

    for (thinker_t* pThinker = gThinkerCap.next; pThinker != &gThinkerCap;) {
        // Taken before the call because RemoveMeThink frees the current block.
        thinker_t* const pNext = pThinker->next;

        if (pThinker->function) {
            pThinker->function(getThinkerPayload(*pThinker));
        }

        pThinker = pNext;
    }
}
