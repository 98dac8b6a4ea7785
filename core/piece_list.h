// The side's piece list as a walk sees it, and the updates that move an entry with its piece.
#pragma once

#include <cassert>
#include <cstdint>

#include "core/board_state.h"
#include "core/side.h"

// Number of entries before the list's -1, kept within the list's 31 squares.
template <Side S> inline int listed_count(BoardState &pos) {
    const int n = pieces_end<S>(pos);
    if (static_cast<unsigned>(n) < PIECE_LIST_SIZE - 1) return n;
    return n < 0 ? 0 : PIECE_LIST_SIZE - 1;
}

// True for a list entry that can stand for a piece (a square from 21 to 98).
constexpr bool is_list_square(int s) { return s >= 21 && s <= 98; }

// Recomputes both sides' entries_on from their lists: after a rebuild, or after the lists
// were written by hand. Entries outside 0..127 stand for no square and are not indexed.
void index_piece_lists(BoardState &pos);
// True when both sides' entries_on are those of their lists (the debug builds' checks).
bool piece_list_index_consistent(const BoardState &pos);

// Moves the side's list entry whose bit is entry, one of the entries on from, to the square to.
template <Side S> inline void move_entry(BoardState &pos, uint32_t entry, int from, int to) {
    pieces<S>(pos)[__builtin_ctz(entry)] = to;
    uint32_t *on = entries_on<S>(pos);
    on[from] ^= entry;
    on[to] |= entry;
}

// Replaces the first entry of the side's list equal to from by to, moving the king square
// with it; a from-square that is not listed changes nothing. The square index gives the
// first entry, and the entry's bit moves from the one square to the other. Both are board
// squares (0..127).
template <Side S> inline void move_piece(BoardState &pos, int from, int to) {
    assert(from >= 0 && from < BOARD_SIZE && to >= 0 && to < BOARD_SIZE);
    if (from == king_square<S>(pos)) king_square<S>(pos) = to;
    const uint32_t entries = entries_on<S>(pos)[from];
    if (entries != 0) move_entry<S>(pos, entries & (0 - entries), from, to);
}
// What move_piece(from, to) and then move_piece(to, from) leave, without the two updates.
// The second moves the first entry of to, which is the mover's own unless an entry of to
// stands ahead of it: then that one takes from and the mover's keeps to.
template <Side S> inline void move_piece_and_back(BoardState &pos, int from, int to) {
    const uint32_t at_to = entries_on<S>(pos)[to], at_from = entries_on<S>(pos)[from];
    const uint32_t first_to = at_to & (0 - at_to), first_from = at_from & (0 - at_from);
    if (first_to != 0 && (first_from == 0 || first_from > first_to)) {
        move_entry<S>(pos, first_to, to, from);
        if (first_from != 0) move_entry<S>(pos, first_from, from, to);
    }
    // The king square comes back, unless it stood on to: the second update moves it to from.
    if (king_square<S>(pos) == to) king_square<S>(pos) = from;
}
inline void move_white_piece(BoardState &pos, int from, int to) {
    move_piece<Side::White>(pos, from, to);
}
inline void move_black_piece(BoardState &pos, int from, int to) {
    move_piece<Side::Black>(pos, from, to);
}
