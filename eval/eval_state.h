// The state of one engine's evaluation: its two caches and the endgame mode. It extends the
// move generation's state.
#pragma once

#include <cstdint>

#include "movegen/generator_state.h"
#include "platform/memory.h"

constexpr int EVAL_CACHE_SIZE = 524288;
constexpr uint64_t EVAL_CACHE_MASK = EVAL_CACHE_SIZE - 1; // the key bits that pick the entry

// One cache entry in 8 bytes. The entry's index supplies the key's low 19 bits, so the word
// keeps only the bits above them (bits 19..63), a used flag (bit 16) and the score (bits 0..15).
struct EvalCacheEntry {
    static constexpr uint64_t USED = uint64_t{1} << 16;
    static constexpr uint64_t SCORE_BITS = 0xFFFF;
    uint64_t word; // 0 for an entry that was never written

    // The entry of key with score (key on the entry's index).
    static constexpr EvalCacheEntry of(uint64_t key, int16_t score) {
        return {(key & ~EVAL_CACHE_MASK) | USED | static_cast<uint16_t>(score)};
    }
    // True when the entry was written for exactly this key (a key on the entry's index).
    bool holds(uint64_t key) const {
        return (word & ~SCORE_BITS) == ((key & ~EVAL_CACHE_MASK) | USED);
    }
    int16_t score() const { return static_cast<int16_t>(word & SCORE_BITS); }
    // The key written at index, or 0 for an entry never written.
    uint64_t key(uint64_t index) const {
        return word & USED ? (word & ~EVAL_CACHE_MASK) | (index & EVAL_CACHE_MASK) : 0;
    }
};

struct EvalState : GeneratorState {
    // Direct-mapped by the low 19 bits of the key; a zero key is never stored. Cleared by the
    // constructor with the table clear, whose count of instructions is the work done.
    alignas(64) EvalCacheEntry eval_cache[EVAL_CACHE_SIZE]; // results by position key (evaluate)
    alignas(64) EvalCacheEntry pawn_cache[EVAL_CACHE_SIZE]; // pawn terms in tenths (evaluate_pawns)
    int endgame_mode = 0; // 1 when few pieces are left (update_endgame_mode)

    EvalState() {
        clear_table(eval_cache, sizeof eval_cache);
        clear_table(pawn_cache, sizeof pawn_cache);
    }
};
