// Static evaluation and its two caches.
#pragma once

#include <cstdint>

#include "eval/eval_state.h"

// The positional score of a key the position cache does not hold, kept under that key unless
// it is zero; out of line, so that a cache hit costs only the probe.
int evaluate_and_keep(EvalState &pos, uint64_t key, uint64_t pawn_key);
// Positional score, White-positive; zero keys bypass the caches.
inline int evaluate(EvalState &pos, uint64_t key, uint64_t pawns_key) {
    // 1. A stored result for exactly this position key.
    const EvalCacheEntry &entry = pos.eval_cache[key & EVAL_CACHE_MASK];
    if (key != 0 && entry.holds(key)) return entry.score();
    // 2. Else the sum of the terms, kept for this key.
    return evaluate_and_keep(pos, key, pawns_key);
}
// The positional sum in tenths before the division, without the position cache; the pawn
// term still goes through the pawn cache when pawn_key is not zero.
int evaluate_tenths(EvalState &pos, uint64_t pawn_key);
// Pawn-structure term in tenths.
int evaluate_pawns(EvalState &pos, uint64_t pawn_key);

// The pawn terms' tests for a pawn of that colour on the playing square s; they look only at
// the pawns of ranks 2 to 7.
bool white_pawn_isolated(EvalState &pos, int s);
bool black_pawn_isolated(EvalState &pos, int s);
bool white_pawn_unsupported(EvalState &pos, int s);
bool black_pawn_unsupported(EvalState &pos, int s);
bool white_pawn_passed(EvalState &pos, int s);
bool black_pawn_passed(EvalState &pos, int s);

// Empties both caches (a search on the turned board).
void clear_eval_caches(EvalState &pos);
