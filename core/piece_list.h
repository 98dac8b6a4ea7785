// The side's piece list as a walk sees it, and the updates that move an entry with its piece.
#pragma once

#include "core/side.h"

// Number of entries before the list's -1, kept within the list's 31 squares.
template <Side S> inline int listed_count() {
    const int n = pieces_end<S>();
    if (n < 0) return 0;
    return n < PIECE_LIST_SIZE - 1 ? n : PIECE_LIST_SIZE - 1;
}

// True for a list entry that can stand for a piece (a square from 21 to 98).
constexpr bool is_list_square(int s) { return s >= 21 && s <= 98; }

// Replaces the first entry of the side's list equal to from by to, moving the king square
// with it; a from-square that is not listed changes nothing.
template <Side S> void move_piece(int from, int to);
inline void move_white_piece(int from, int to) { move_piece<Side::White>(from, to); }
inline void move_black_piece(int from, int to) { move_piece<Side::Black>(from, to); }
