// The piece-list updates made by the game moves and the search.
#include "core/piece_list.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Bit k set when list[i + k] equals value, for the four entries from i (all within the list).
inline unsigned equal_bits4(const int *list, int i, int value) {
#if defined(__SSE2__)
    const __m128i entries = _mm_loadu_si128(reinterpret_cast<const __m128i *>(list + i));
    const __m128i equal = _mm_cmpeq_epi32(entries, _mm_set1_epi32(value));
    return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(equal)));
#else
    unsigned bits = 0;
    for (int k = 0; k < 4; ++k) bits |= static_cast<unsigned>(list[i + k] == value) << k;
    return bits;
#endif
}

// The list is compared four entries at a time; the groups end at index 31, inside the list.
static_assert(PIECE_LIST_SIZE % 4 == 0, "whole groups of four entries");

} // namespace

template <Side S> void move_piece(int from, int to) {
    int *list = pieces<S>();
    const int n = listed_count<S>();
    if (from == king_square<S>()) king_square<S>() = to;
    for (int i = 0; i < n; i += 4) {
        const unsigned bits = equal_bits4(list, i, from);
        if (bits == 0) continue;
        // The first equal entry of the group; one at n or beyond means none before n.
        const int first = i + __builtin_ctz(bits);
        if (first < n) list[first] = to;
        return;
    }
}

template void move_piece<Side::White>(int from, int to);
template void move_piece<Side::Black>(int from, int to);
