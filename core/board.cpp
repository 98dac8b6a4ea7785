// Position state: the board, the piece lists and the game-state variables.
#include "core/board.h"

#include "core/board_sets.h"

#include "core/material.h"
#include "core/side.h"

int board[BOARD_SIZE];
int white_pieces[PIECE_LIST_SIZE];
int black_pieces[PIECE_LIST_SIZE];
int white_pieces_end;
int black_pieces_end;
int white_king_square;
int black_king_square;
int computer_colour = 1;
int move_number = 0;
int castling_allowed = 1;
int castling_wings = BOTH_CASTLING_WINGS;
int promotion_piece = BLACK_QUEEN;

void reset_board_state() {
    for (int &e : board) e = 0;
    for (int i = 0; i < PIECE_LIST_SIZE; ++i) white_pieces[i] = black_pieces[i] = 0;
    white_pieces_end = black_pieces_end = 0;
    white_king_square = black_king_square = 0;
    computer_colour = 1;
    move_number = 0;
    castling_allowed = 1;
    castling_wings = BOTH_CASTLING_WINGS;
    promotion_piece = BLACK_QUEEN;
    rebuild_board_sets();
}

void set_up_initial_position() {
    for (int &e : board) e = OFF_BOARD;
    static constexpr int back_rank[8] = {WHITE_ROOK, WHITE_KNIGHT, WHITE_BISHOP, WHITE_QUEEN,
                                         WHITE_KING, WHITE_BISHOP, WHITE_KNIGHT, WHITE_ROOK};
    for (int c = 0; c < 8; ++c) {
        board[21 + c] = back_rank[c];
        board[91 + c] = back_rank[c] + (BLACK_ROOK - WHITE_ROOK);
    }
    if (computer_colour == 2) {
        board[24] = WHITE_KING;
        board[25] = WHITE_QUEEN;
        board[94] = BLACK_KING;
        board[95] = BLACK_QUEEN;
    }
    for (int c = 1; c <= 8; ++c) {
        board[30 + c] = WHITE_PAWN;
        board[80 + c] = BLACK_PAWN;
        board[40 + c] = board[50 + c] = board[60 + c] = board[70 + c] = 0;
    }
    rebuild_board_sets();
    set_piece_values();
}

namespace {

// Lists the side's pieces and finds its king: White from the top down, Black from the bottom
// up, so that each list starts nearest the opponent. A side with more than 31 pieces keeps
// only its first 31 in the list.
template <Side S> void rebuild_pieces() {
    constexpr int first = S == Side::White ? 98 : 21;
    constexpr int step = S == Side::White ? -1 : 1;
    int *list = pieces<S>();
    int n = 0;
    for (int s = first; s >= 21 && s <= 98; s += step) {
        if (board[s] & own_bit<S>) {
            if (board[s] == king_code<S>) king_square<S>() = s;
            if (n < PIECE_LIST_SIZE - 1) list[n++] = s;
        }
    }
    list[n] = -1;
    pieces_end<S>() = n;
}

} // namespace

void rebuild_piece_lists() {
    rebuild_pieces<Side::White>();
    rebuild_pieces<Side::Black>();
    rebuild_board_sets();
}
