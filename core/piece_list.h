// The side's piece list as a walk sees it, and the updates that move an entry with its piece.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Bit k set when list[first + k] equals value, for the 16 entries from first (all within the
// list's 32): four compares of four entries, packed into one byte per entry.
inline unsigned equal_bits16(const int *list, int first, int value) {
#if defined(__SSE2__)
    const __m128i *p = reinterpret_cast<const __m128i *>(list + first);
    const __m128i v = _mm_set1_epi32(value);
    const __m128i low = _mm_packs_epi32(_mm_cmpeq_epi32(_mm_loadu_si128(p), v),
                                        _mm_cmpeq_epi32(_mm_loadu_si128(p + 1), v));
    const __m128i high = _mm_packs_epi32(_mm_cmpeq_epi32(_mm_loadu_si128(p + 2), v),
                                         _mm_cmpeq_epi32(_mm_loadu_si128(p + 3), v));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
#else
    unsigned bits = 0;
    for (int k = 0; k < 16; ++k) bits |= static_cast<unsigned>(list[first + k] == value) << k;
    return bits;
#endif
}
static_assert(PIECE_LIST_SIZE == 32, "two groups of 16 entries");

// Index of the first of the n listed entries (n within the list) equal to square, n when none.
inline int first_listed(const int *list, int n, int square) {
    for (int group = 0; group < n; group += 16) {
        const unsigned bits = equal_bits16(list, group, square);
        if (bits == 0) continue;
        const int first = group + __builtin_ctz(bits);
        return first < n ? first : n;
    }
    return n;
}

// Replaces the first entry of the side's list equal to from by to, moving the king square
// with it; a from-square that is not listed changes nothing. The list is compared 16 entries
// at a time; a first equal entry at the list's end or beyond means none before it.
template <Side S> inline void move_piece(BoardState &pos, int from, int to) {
    int *list = pieces<S>(pos);
    const int n = listed_count<S>(pos);
    if (from == king_square<S>(pos)) king_square<S>(pos) = to;
    for (int group = 0; group < n; group += 16) {
        const unsigned bits = equal_bits16(list, group, from);
        if (bits == 0) continue;
        const int first = group + __builtin_ctz(bits);
        if (first < n) list[first] = to;
        return;
    }
}
inline void move_white_piece(BoardState &pos, int from, int to) {
    move_piece<Side::White>(pos, from, to);
}
inline void move_black_piece(BoardState &pos, int from, int to) {
    move_piece<Side::Black>(pos, from, to);
}
