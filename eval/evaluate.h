// Static evaluation and its two caches.
#pragma once

#include <cstdint>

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
// Direct-mapped by the low 19 bits of the key; a zero key is never stored.
extern EvalCacheEntry eval_cache[EVAL_CACHE_SIZE]; // results by position key (evaluate)
extern EvalCacheEntry pawn_cache[EVAL_CACHE_SIZE]; // pawn terms in tenths (evaluate_pawns)

// The positional score of a key the position cache does not hold, kept under that key unless
// it is zero; out of line, so that a cache hit costs only the probe.
int evaluate_and_keep(uint64_t key, uint64_t pawn_key);
// Positional score, White-positive; zero keys bypass the caches.
inline int evaluate(uint64_t key, uint64_t pawns_key) {
    // 1. A stored result for exactly this position key.
    const EvalCacheEntry &entry = eval_cache[key & EVAL_CACHE_MASK];
    if (key != 0 && entry.holds(key)) return entry.score();
    // 2. Else the sum of the terms, kept for this key.
    return evaluate_and_keep(key, pawns_key);
}
// The positional sum in tenths before the division, without the position cache; the pawn
// term still goes through the pawn cache when pawn_key is not zero.
int evaluate_tenths(uint64_t pawn_key);
// Pawn-structure term in tenths.
int evaluate_pawns(uint64_t pawn_key);

// The pawn terms' tests for a pawn of that colour on the playing square s; they look only at
// the pawns of ranks 2 to 7.
bool white_pawn_isolated(int s);
bool black_pawn_isolated(int s);
bool white_pawn_unsupported(int s);
bool black_pawn_unsupported(int s);
bool white_pawn_passed(int s);
bool black_pawn_passed(int s);

void reset_eval_state();
