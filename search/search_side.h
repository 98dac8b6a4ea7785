// Helpers shared by the full-width search and the capture search, written once for both
// sides: the scores of a king that can be taken, the king tests, and the table's bounds.
#pragma once

#include "core/side.h"
#include "movegen/attacks.h"
#include "search/score.h"
#include "search/search_thread.h"
#include "search/tt.h"

// The score of a node whose side to move can take the other king: 10000 - 7*ply when Black's
// king falls, 7*ply - 20000 when White's does.
template <Side S> inline int king_capture_score(SearchThread &pos) {
    if constexpr (S == Side::White)
        return BLACK_KING_TAKEN - KING_TAKEN_PER_PLY * pos.ply;
    else
        return KING_TAKEN_PER_PLY * pos.ply + WHITE_KING_TAKEN;
}
// 1 when the side to move attacks the other king.
template <Side S> inline int attacks_enemy_king(SearchThread &pos) {
    return attacks<S>(pos, king_square<other<S>>(pos));
}
// 1 when the side's own king is attacked.
template <Side S> inline int own_king_attacked(SearchThread &pos) {
    return attacks<other<S>>(pos, king_square<S>(pos));
}

// Applies a probe's bound to the window, in White-positive terms: a lower bound cuts at beta
// or raises alpha, an upper bound cuts at alpha or lowers beta, an exact score answers at
// once. True when the stored score is the node's result.
inline bool probe_answers(Bound bound, int score, int &alpha, int &beta) {
    if (bound == Bound::Lower) {
        if (score >= beta) return true;
        if (score > alpha) alpha = score;
    } else if (bound == Bound::Upper) {
        if (score <= alpha) return true;
        if (score < beta) beta = score;
    }
    return bound == Bound::Exact;
}
