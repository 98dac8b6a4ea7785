// Scores as the searches compare them: the widest window, the margins, and the comparisons
// from the point of view of the side to move.
#pragma once

#include "core/side.h"

// Bounds every window: no score the search produces lies beyond -32000 or 32000.
constexpr int SCORE_INFINITY = 32000;

// How far the positional evaluation is taken to move a score away from the material: material
// this far beyond the window decides alone, and this far short of it skips the evaluation.
constexpr int EVALUATION_MARGIN = 150;

// The score of a node whose side to move can take the other king, less 7 per ply from the
// root (kings taken sooner score more): Black's king 10000, White's -20000, as the kings'
// values in piece_value differ.
constexpr int BLACK_KING_TAKEN = 10000;
constexpr int WHITE_KING_TAKEN = -20000;
constexpr int KING_TAKEN_PER_PLY = 7;
// Scores beyond this either way stand for a king taken: a mate, or a bound near one.
constexpr int MATE_THRESHOLD = 8000;

// The ply from the root at which a mate score takes a king: odd for Black's king, even for
// White's; 0 when the score is no king capture (no mate, or a bound between two plies).
constexpr int king_taken_ply(int score) {
    int gap = -1;
    if (score > MATE_THRESHOLD) gap = BLACK_KING_TAKEN - score;
    if (score < -MATE_THRESHOLD) gap = score - WHITE_KING_TAKEN;
    if (gap <= 0 || gap % KING_TAKEN_PER_PLY != 0) return 0;
    const int taken = gap / KING_TAKEN_PER_PLY;
    return (taken % 2 == 1) == (score > 0) ? taken : 0;
}

// +1 when a higher score is better for the side to move (White), -1 for Black.
template <Side S> constexpr int sign = S == Side::White ? 1 : -1;

// True when a is better than b for the side.
template <Side S> constexpr bool better(int a, int b) {
    if constexpr (S == Side::White)
        return a > b;
    else
        return a < b;
}
// True when a is at least as good as b for the side.
template <Side S> constexpr bool at_least(int a, int b) {
    if constexpr (S == Side::White)
        return a >= b;
    else
        return a <= b;
}
