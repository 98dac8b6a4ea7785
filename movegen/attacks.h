// Attack tables, attack tests, attacker counts and the castling test.
#pragma once

#include <cstdint>
#include <utility>

#include "core/side.h"

extern uint32_t reach_bits[128][128]; // [from][to]: bit code set when code on from reaches to on an
                                      // empty board (start-up)
extern uint32_t box_bits[128][128]; // [from][centre]: reach_bits of the 3x3 box around centre, ORed
extern int direction_table[155];    // unit step by (to - from) + 77, 0 off a line
extern int last_attacker[64];       // square of the last attacker found, by ply

// Fills reach_bits, box_bits and direction_table; needs the board frame set up.
void build_attack_tables();
// 1 when a piece of the side attacks the square.
template <Side S> int attacks(int square);
// Number of the side's pieces attacking the square.
template <Side S> int count_attackers(int square);
// Sum of count_attackers over the n squares of targets; five squares within one step of
// centre (a king zone) take one walk of the piece list.
template <Side S> int count_attackers_around(int centre, const int *targets, int n);

// The entry points of the attack tests for callers that are not templates on the side.
inline int white_attacks(int square) { return attacks<Side::White>(square); }
inline int black_attacks(int square) { return attacks<Side::Black>(square); }
inline int count_white_attackers(int square) { return count_attackers<Side::White>(square); }
inline int count_black_attackers(int square) { return count_attackers<Side::Black>(square); }
inline int count_white_attackers_around(int centre, const int *targets, int n) {
    return count_attackers_around<Side::White>(centre, targets, n);
}
inline int count_black_attackers_around(int centre, const int *targets, int n) {
    return count_attackers_around<Side::Black>(centre, targets, n);
}
// True when White may castle with the code (129..132) in the current position: the code's wing
// is in castling_wings, king and rook at home, the squares between empty and not attacked.
bool castling_is_legal(int code);

void reset_attack_state();

// Helpers of the attack tests and attacker counts, inline for the evaluation's piece walks.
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
inline bool line_is_clear(int a, int target) {
    const int d = direction_table[target - a + DIRECTION_OFFSET];
    for (int t = a + d; t != target; t += d)
        if (board[t] != 0) return false;
    return true;
}

// Bit I set when row (reach_bits of a square) holds code_bit for target t[I]; unrolled.
template <int... I>
inline unsigned reach_hits(const uint32_t *row, uint32_t code_bit, const int *t,
                           std::integer_sequence<int, I...>) {
    return ((static_cast<unsigned>((row[t[I]] & code_bit) != 0) << I) | ...);
}

// Attacks on the N targets by the side's piece on s (a list square): bit i when it reaches
// t[i]. With a centre of 0 or more, all targets lie in the 3x3 box of the centre.
template <Side S, int N> inline unsigned piece_hits(int s, const int *t, int centre) {
    const int p = board[s];
    if (!is_own_piece_code<S>(p)) return 0;
    if (centre >= 0 && !((box_bits[s][centre] >> p) & 1u)) return 0;
    return reach_hits(reach_bits[s], 1u << p, t, std::make_integer_sequence<int, N>{});
}

// How many of the targets with a bit in hits the piece on s attacks through clear lines.
template <Side S, int N> inline int count_hits(int s, unsigned hits, const int *t) {
    const bool slider = is_slider_code<S>(board[s]);
    int count = 0;
    for (int i = 0; i < N; ++i) {
        if (!((hits >> i) & 1u)) continue;
        if (slider && !line_is_clear(s, t[i])) continue;
        ++count;
    }
    return count;
}

} // namespace attack_detail

// The king-zone count of count_*_attackers_around for one distinct list square s of the
// side: what it adds for the five targets around centre (a box centre). A walk that passes
// every distinct list square once, in list order, sums to the same count; found takes s
// when it adds something, as the attack tests' hint.
template <Side S> inline int zone_attackers_at(int s, int centre, const int *targets, int &found) {
    const unsigned hits = attack_detail::piece_hits<S, 5>(s, targets, centre);
    if (hits == 0) return 0;
    const int n = attack_detail::count_hits<S, 5>(s, hits, targets);
    if (n > 0) found = s;
    return n;
}
