// Walking a side's piece list: its bounded length and the once-per-square marker protocol.
#pragma once

#include "core/side.h"
#include "movegen/movestack.h"

// Number of entries before the list's -1, kept within the list's 31 squares.
template <Side S> inline int listed_count() {
    const int n = pieces_end<S>();
    if (n < 0) return 0;
    return n < PIECE_LIST_SIZE - 1 ? n : PIECE_LIST_SIZE - 1;
}

// True for a list entry that can stand for a piece (a square from 21 to 98).
constexpr bool is_list_square(int s) { return s >= 21 && s <= 98; }

// Calls handle(square) once for every distinct square of the side's list, in list order,
// until it returns false; then clears the markers of every entry, reached or not.
template <Side S, class Handle> inline void walk_pieces(Handle &&handle) {
    const int *list = pieces<S>();
    const int n = listed_count<S>();
    for (int i = 0; i < n; ++i) {
        const int s = list[i];
        if (!is_list_square(s) || square_done[s]) continue;
        square_done[s] = 1;
        if (!handle(s)) break;
    }
    for (int i = 0; i < n; ++i)
        if (is_list_square(list[i])) square_done[list[i]] = 0;
}
