// Static evaluation and its two caches.
#pragma once

#include <cstdint>

constexpr int EVAL_CACHE_SIZE = 524288;

struct EvalCacheEntry {
    uint64_t key;
    int16_t score;
};
// Direct-mapped by the low 19 bits of the key; a zero key is never stored.
extern EvalCacheEntry eval_cache[EVAL_CACHE_SIZE]; // results by position key (evaluate)
extern EvalCacheEntry pawn_cache[EVAL_CACHE_SIZE]; // pawn terms in tenths (evaluate_pawns)

// Positional score, White-positive; zero keys bypass the caches.
int evaluate(uint64_t key, uint64_t pawn_key);
// The positional sum in tenths before the division, without the position cache; the pawn
// term still goes through the pawn cache when pawn_key is not zero.
int evaluate_tenths(uint64_t pawn_key);
// Pawn-structure term in tenths.
int evaluate_pawns(uint64_t pawn_key);

// Pawn tests for a pawn of that colour on s: 1 or 0. They look only at squares 31..88.
int white_pawn_isolated(int s);
int black_pawn_isolated(int s);
int white_pawn_unsupported(int s);
int black_pawn_unsupported(int s);
int white_pawn_passed(int s);
int black_pawn_passed(int s);

void reset_eval_state();
