// Per-piece expansion into the move stack, shared by the whole-side generators and the
// single-move tests. Each routine expands the side's piece on gen_from into row ply.
#pragma once

#include <utility>

#include "core/side.h"
#include "movegen/generator_state.h"
#include "movegen/history_table.h"
#include "movegen/movestack.h"

// What a routine lists: every move, captures with last-rank pushes, or the other moves.
enum class Family { Full, Captures, Quiet };

// Score of a pawn push to the last rank in a capture list.
constexpr int PROMOTION_PUSH_SCORE = 26900;

// Piece steps in the order the lists come out; the queen takes the rook's, then the bishop's.
inline constexpr int rook_steps[4] = {10, 1, -1, -10};
inline constexpr int bishop_steps[4] = {11, -9, -11, 9};
inline constexpr int queen_steps[8] = {10, 1, -1, -10, 11, -9, -11, 9};
inline constexpr int knight_steps[8] = {8, -8, 12, -12, 19, -19, 21, -21};
inline constexpr int king_steps[8] = {9, 10, 11, 1, -9, -10, -11, -1};

// Pawn ranks by square: the rank before promotion, the start rank and the ranks whose
// single push is quiet (White pushes from 79 down, Black from 41 up).
template <Side S> constexpr bool before_last_rank(int s) {
    if constexpr (S == Side::White)
        return s > 80;
    else
        return s < 40;
}
template <Side S> constexpr bool on_start_rank(int s) {
    if constexpr (S == Side::White)
        return s <= 38;
    else
        return s > 80;
}
template <Side S> constexpr bool quiet_push_rank(int s) {
    if constexpr (S == Side::White)
        return s <= 79;
    else
        return s > 40;
}

// Writes one entry at the side's cursor; a row that holds 128 entries takes no more.
template <Side S> inline void append_move(GeneratorState &pos, int from, int to, int score) {
    int &end = move_end<S>(pos);
    if (end >= (pos.ply + 1) * MOVE_ROW_SIZE) return;
    pos.move_from[end] = from;
    pos.move_to[end] = to;
    pos.move_score[end] = score;
    ++end;
}

// An enemy piece on to: the king's recorded square raises the flag, anything else is listed.
template <Side S> inline void capture_on(GeneratorState &pos, int from, int to) {
    if (to == king_square<other<S>>(pos))
        captures_king<S>(pos) = 1;
    else
        append_move<S>(pos, from, to, capture_score[pos.board[from]][pos.board[to] & 31]);
}

// Handles one target square; returns true when a slide goes on past it (an empty square).
template <Side S, Family F> inline bool visit(GeneratorState &pos, int from, int to) {
    const int code = pos.board[to];
    if (code == 0) {
        if constexpr (F != Family::Captures)
            append_move<S>(pos, from, to, pos.history_table[from][to]);
        return true;
    }
    if constexpr (F != Family::Quiet)
        if (code & enemy_bit<S>) capture_on<S>(pos, from, to);
    return false;
}

// One ray of a slider from from, square by square up to the first occupied one.
template <Side S, Family F> inline void expand_ray(GeneratorState &pos, int from, int step) {
    for (int to = from + step; visit<S, F>(pos, from, to); to += step) {}
}

// The rays in the order of steps, written out so that each step is a constant.
template <Side S, Family F, int N, int... I>
inline void expand_rays(GeneratorState &pos, const int (&steps)[N],
                        std::integer_sequence<int, I...>) {
    const int from = pos.gen_from;
    (expand_ray<S, F>(pos, from, steps[I]), ...);
}

template <Side S, Family F, int N>
inline void expand_slider(GeneratorState &pos, const int (&steps)[N]) {
    expand_rays<S, F>(pos, steps, std::make_integer_sequence<int, N>{});
}

template <Side S, Family F> inline void expand_stepper(GeneratorState &pos, const int (&steps)[8]) {
    const int from = pos.gen_from;
    for (int step : steps) visit<S, F>(pos, from, from + step);
}

// White pushes next to a Black pawn never double-step; Black's double steps are free.
template <Side S> inline bool double_push_allowed(GeneratorState &pos, int s) {
    if constexpr (S == Side::White)
        return pos.board[s + 19] != BLACK_PAWN && pos.board[s + 21] != BLACK_PAWN;
    else
        return true;
}

template <Side S, Family F> inline void expand_pawn(GeneratorState &pos) {
    constexpr int fwd = forward<S>;
    const int s = pos.gen_from;
    if constexpr (F != Family::Quiet) {
        if (pos.board[s + fwd + 1] & enemy_bit<S>) capture_on<S>(pos, s, s + fwd + 1);
        if (pos.board[s + fwd - 1] & enemy_bit<S>) capture_on<S>(pos, s, s + fwd - 1);
    }
    if constexpr (F == Family::Captures) {
        if (before_last_rank<S>(s) && pos.board[s + fwd] == 0)
            append_move<S>(pos, s, s + fwd, PROMOTION_PUSH_SCORE);
    } else {
        if constexpr (F == Family::Quiet)
            if (!quiet_push_rank<S>(s)) return;
        if (pos.board[s + fwd] != 0) return;
        append_move<S>(pos, s, s + fwd, pos.history_table[s][s + fwd]);
        if (on_start_rank<S>(s) && pos.board[s + 2 * fwd] == 0 && double_push_allowed<S>(pos, s))
            append_move<S>(pos, s, s + 2 * fwd, pos.history_table[s][s + 2 * fwd]);
    }
}

// Expands the side's piece with this code on gen_from; false for a code of no own piece.
template <Side S, Family F> inline bool expand_piece(GeneratorState &pos, int code) {
    switch (code) {
    case rook_code<S>: expand_slider<S, F>(pos, rook_steps); return true;
    case knight_code<S>: expand_stepper<S, F>(pos, knight_steps); return true;
    case bishop_code<S>: expand_slider<S, F>(pos, bishop_steps); return true;
    case queen_code<S>: expand_slider<S, F>(pos, queen_steps); return true;
    case king_code<S>: expand_stepper<S, F>(pos, king_steps); return true;
    case pawn_code<S>: expand_pawn<S, F>(pos); return true;
    default: return false;
    }
}
