// The move stack, the side cursors, the generator flags, the capture scores and the
// piece-list updates made by the search.
#include "movegen/movestack.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "movegen/piece_walk.h"

int move_from[MOVE_STACK_SIZE + 1];
int move_to[MOVE_STACK_SIZE + 1];
int move_score[MOVE_STACK_SIZE + 1];
int white_move_end;
int black_move_end;
int gen_from;
int white_captures_king;
int black_captures_king;
int capture_score[32][32];

namespace {

// Kind of piece by code, in the victim order pawn, knight, bishop, rook, queen, king;
// -1 for codes of no piece.
constexpr int kind_of_code[23] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, 3, 1, 2,
                                  4,  5,  0,  -1, -1, 0,  3,  1,  2,  4, 5};
constexpr int KING_KIND = 5;
// Penalty of the attacker by kind (pawn, knight, bishop, rook, queen, king).
constexpr int attacker_penalty[6] = {0, 200, 400, 600, 800, 900};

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

// Fills the entries for attackers carrying attacker_bit and victims carrying victim_bit.
void fill_capture_scores_for(int attacker_bit, int victim_bit) {
    for (int a = 0; a < 23; ++a) {
        if (!(a & attacker_bit) || kind_of_code[a] < 0) continue;
        for (int v = 0; v < 23; ++v) {
            if (!(v & victim_bit) || kind_of_code[v] < 0) continue;
            capture_score[a][v] =
                kind_of_code[v] == KING_KIND
                    ? 29000
                    : 23000 + 1200 * kind_of_code[v] - attacker_penalty[kind_of_code[a]];
        }
    }
}

} // namespace

void fill_capture_scores() {
    fill_capture_scores_for(WHITE_BIT, BLACK_BIT);
    fill_capture_scores_for(BLACK_BIT, WHITE_BIT);
}

void move_white_piece(int from, int to) { move_piece<Side::White>(from, to); }
void move_black_piece(int from, int to) { move_piece<Side::Black>(from, to); }

void reset_movestack_state() {
    std::memset(move_from, 0, sizeof move_from);
    std::memset(move_to, 0, sizeof move_to);
    std::memset(move_score, 0, sizeof move_score);
    white_move_end = black_move_end = 0;
    gen_from = 0;
    white_captures_king = black_captures_king = 0;
    std::memset(capture_score, 0, sizeof capture_score);
}
