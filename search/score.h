// Scores as the searches compare them: the widest window, the margins, and the comparisons
// from the point of view of the side to move.
#pragma once

#include "core/side.h"

// Bounds every window: no score the search produces lies beyond -32000 or 32000.
constexpr int SCORE_INFINITY = 32000;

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
