// Attack tables, attack tests and the castling test.
#pragma once

#include <cstdint>

#include "core/side.h"
#include "movegen/generator_state.h"

extern uint32_t reach_bits[128][128]; // [from][to]: bit code set when code on from reaches to on an
                                      // empty board (start-up)
extern int direction_table[155];      // unit step by (to - from) + 77, 0 off a line

// Fills reach_bits and direction_table; needs the board frame set up.
void build_attack_tables(GeneratorState &pos);
// 1 when a piece of the side attacks the square.
template <Side S> int attacks(GeneratorState &pos, int square);
// The entry points of the attack tests for callers that are not templates on the side.
inline int white_attacks(GeneratorState &pos, int square) {
    return attacks<Side::White>(pos, square);
}
inline int black_attacks(GeneratorState &pos, int square) {
    return attacks<Side::Black>(pos, square);
}
// True when White may castle with the code (129..132) in the current position: the code's wing
// is in castling_wings, king and rook at home, the squares between empty and not attacked.
bool castling_is_legal(GeneratorState &pos, int code);

// Helpers of the attack tests.
namespace attack_detail {

constexpr int DIRECTION_OFFSET = 77; // direction_table index of the difference 0

template <Side S> constexpr bool is_own_piece_code(int p) {
    if constexpr (S == Side::White)
        return p >= WHITE_ROOK && p <= WHITE_PAWN;
    else
        return p >= BLACK_PAWN && p <= BLACK_KING;
}
template <Side S> constexpr bool is_slider_code(int p) {
    return p == rook_code<S> || p == bishop_code<S> || p == queen_code<S>;
}

// True when the squares between a and target, on one line, are all empty.
inline bool line_is_clear(GeneratorState &pos, int a, int target) {
    const int d = direction_table[target - a + DIRECTION_OFFSET];
    for (int t = a + d; t != target; t += d)
        if (pos.board[t] != 0) return false;
    return true;
}

} // namespace attack_detail
