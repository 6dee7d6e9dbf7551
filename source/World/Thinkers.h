// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// The thinker ring: heap blocks run once per tick (moving floors and ceilings, doors, platforms,
// lights, switch timers). A block is a thinker_t header followed directly by its owner's payload;
// owners hold only the payload's address, and every operation takes that address.

// Called once per tick with the payload's address
typedef void (*ThinkerFunc)(void* pThinker) noexcept;

// The header of a thinker block. Its size keeps the payload that follows 16-byte aligned.
struct alignas(16) thinker_t {
    thinker_t* next;
    thinker_t* prev;
    ThinkerFunc function;    // Null: listed but not run
};

// Anchor of the ring, never run. Zeroed links count as an empty ring.
extern thinker_t gThinkerCap;

// Empties the world: frees every map object and every thinker and leaves both rings empty
void InitThinkers() noexcept;

// A zero-filled block with 'memSize' bytes of payload, linked at the tail of the ring; returns the payload
void* AddThinker(ThinkerFunc funcProc, uint32_t memSize) noexcept;

// Removal on the thinker's next turn: its function becomes RemoveMeThink
void RemoveThinker(const void* pThinker) noexcept;

// Unlinks the thinker whose payload is given and frees its block
void RemoveMeThink(void* pThinker) noexcept;

// Replaces the thinker's function (null stops it from running while it stays listed)
void ChangeThinkCode(const void* pThinker, ThinkerFunc funcProc) noexcept;

// Runs every thinker once. A thinker may remove itself; thinkers added during the walk run in the same
// walk unless added by the last thinker of the ring.
void RunThinkers() noexcept;

// The header of a payload, and the payload of a header
inline thinker_t& getThinkerHeader(const void* const pThinker) noexcept {
    return *(thinker_t*) ((std::byte*) pThinker - sizeof(thinker_t));
}

inline void* getThinkerPayload(thinker_t& thinker) noexcept {
    return (std::byte*) &thinker + sizeof(thinker_t);
}
