// Side-dispatch helpers shared by the full-width search and the capture search: each picks
// the White or Black routine at compile time, so one template body serves both colours.
#pragma once

#include "core/side.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"
#include "movegen/movestack.h"
#include "search/search.h"
#include "search/search_state.h"
#include "search/tt.h"

// +1 when a higher score is better for the side to move (White), -1 for Black.
template <Side S> constexpr int sign = S == Side::White ? 1 : -1;
// The side code of the transposition table: 1 White to move, 2 Black to move.
template <Side S> constexpr int tt_side = S == Side::White ? 1 : 2;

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

// The score of a node whose side to move can take the other king: 10000 - 7*ply when Black's
// king falls, 7*ply - 20000 when White's does.
template <Side S> inline int king_capture_score() {
    if constexpr (S == Side::White)
        return 10000 - 7 * ply;
    else
        return 7 * ply - 20000;
}
// 1 when the side to move attacks the other king.
template <Side S> inline int attacks_enemy_king() {
    if constexpr (S == Side::White)
        return white_attacks(black_king_square);
    else
        return black_attacks(white_king_square);
}
// 1 when the side's own king is attacked.
template <Side S> inline int own_king_attacked() {
    if constexpr (S == Side::White)
        return black_attacks(white_king_square);
    else
        return white_attacks(black_king_square);
}

template <Side S> inline void generate_all() {
    if constexpr (S == Side::White)
        generate_white_moves();
    else
        generate_black_moves();
}
template <Side S> inline void generate_captures() {
    if constexpr (S == Side::White)
        generate_white_captures();
    else
        generate_black_captures();
}
template <Side S> inline void generate_quiet() {
    if constexpr (S == Side::White)
        generate_white_quiet();
    else
        generate_black_quiet();
}
template <Side S> inline int move_is_valid(int from, int to) {
    if constexpr (S == Side::White)
        return white_move_is_valid(from, to);
    else
        return black_move_is_valid(from, to);
}
template <Side S> inline int quiet_move_is_valid(int from, int to) {
    if constexpr (S == Side::White)
        return white_quiet_move_is_valid(from, to);
    else
        return black_quiet_move_is_valid(from, to);
}

// Applies a probe's bound to the window, in White-positive terms: a lower bound (3) cuts at
// beta or raises alpha, an upper bound (2) cuts at alpha or lowers beta, an exact score (1)
// answers at once. True when the stored score is the node's result.
inline bool probe_answers(int bound, int score, int &alpha, int &beta) {
    if (bound == 3) {
        if (score >= beta) return true;
        if (score > alpha) alpha = score;
    } else if (bound == 2) {
        if (score <= alpha) return true;
        if (score < beta) beta = score;
    }
    return bound == 1;
}

template <Side S> inline int tt_probe(uint64_t key, int &score, int &from, int &to) {
    if constexpr (S == Side::White)
        return tt_probe_white(key, score, from, to);
    else
        return tt_probe_black(key, score, from, to);
}
// Stores with the side's own bound as received at entry and the node's current other bound.
template <Side S>
inline void tt_store(uint64_t key, int from, int to, int own_at_entry, int other_bound, int score) {
    if constexpr (S == Side::White)
        tt_store_white(key, from, to, own_at_entry, other_bound, score);
    else
        tt_store_black(key, from, to, own_at_entry, other_bound, score);
}

template <Side S> inline int make_search_move(int from, int to, int material, MoveUndo &undo) {
    if constexpr (S == Side::White)
        return make_search_move_white(from, to, material, undo);
    else
        return make_search_move_black(from, to, material, undo);
}
template <Side S> inline void unmake_search_move(const MoveUndo &undo) {
    if constexpr (S == Side::White)
        unmake_search_move_white(undo);
    else
        unmake_search_move_black(undo);
}

// The routines of the side to move, called with its own bound first.
template <Side S> inline int search_node(int own_bound, int other_bound, int material) {
    if constexpr (S == Side::White)
        return search_white(own_bound, other_bound, material);
    else
        return search_black(own_bound, other_bound, material);
}
template <Side S> inline int quiesce_node(int own_bound, int other_bound, int material) {
    if constexpr (S == Side::White)
        return quiesce_white(own_bound, other_bound, material);
    else
        return quiesce_black(own_bound, other_bound, material);
}
template <Side S> inline int lookahead_node(int own_bound, int other_bound) {
    if constexpr (S == Side::White)
        return lookahead_white(own_bound, other_bound);
    else
        return lookahead_black(own_bound, other_bound);
}
