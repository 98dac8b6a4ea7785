// Compile-time helpers for the routines that White and Black share as one template.
#pragma once

#include "core/board.h"
#include "core/board_state.h"

enum class Side { White, Black };

template <Side S> constexpr Side other = S == Side::White ? Side::Black : Side::White;

template <Side S> constexpr int own_bit = S == Side::White ? WHITE_BIT : BLACK_BIT;
template <Side S> constexpr int enemy_bit = S == Side::White ? BLACK_BIT : WHITE_BIT;
// One rank towards the side's promotion rank: +10 for White, -10 for Black.
template <Side S> constexpr int forward = S == Side::White ? 10 : -10;

template <Side S> constexpr int pawn_code = S == Side::White ? WHITE_PAWN : BLACK_PAWN;
template <Side S> constexpr int rook_code = S == Side::White ? WHITE_ROOK : BLACK_ROOK;
template <Side S> constexpr int knight_code = S == Side::White ? WHITE_KNIGHT : BLACK_KNIGHT;
template <Side S> constexpr int bishop_code = S == Side::White ? WHITE_BISHOP : BLACK_BISHOP;
template <Side S> constexpr int queen_code = S == Side::White ? WHITE_QUEEN : BLACK_QUEEN;
template <Side S> constexpr int king_code = S == Side::White ? WHITE_KING : BLACK_KING;

// The side's piece list, its end and its king square.
template <Side S> constexpr int *pieces(BoardState &pos) {
    if constexpr (S == Side::White)
        return pos.white_pieces;
    else
        return pos.black_pieces;
}
template <Side S> constexpr int &pieces_end(BoardState &pos) {
    if constexpr (S == Side::White)
        return pos.white_pieces_end;
    else
        return pos.black_pieces_end;
}
template <Side S> constexpr uint32_t *entries_on(BoardState &pos) {
    if constexpr (S == Side::White)
        return pos.white_entries_on;
    else
        return pos.black_entries_on;
}
template <Side S> constexpr int &king_square(BoardState &pos) {
    if constexpr (S == Side::White)
        return pos.white_king_square;
    else
        return pos.black_king_square;
}
