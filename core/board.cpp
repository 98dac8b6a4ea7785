// Position state: the board, the piece lists and the game-state variables.
#include "core/board.h"

#include "core/board_sets.h"

#include "core/material.h"
#include "core/piece_list.h"
#include "core/side.h"

void set_up_initial_position(BoardState &pos) {
    for (int &e : pos.board) e = OFF_BOARD;
    static constexpr int back_rank[8] = {WHITE_ROOK, WHITE_KNIGHT, WHITE_BISHOP, WHITE_QUEEN,
                                         WHITE_KING, WHITE_BISHOP, WHITE_KNIGHT, WHITE_ROOK};
    for (int c = 0; c < 8; ++c) {
        pos.board[21 + c] = back_rank[c];
        pos.board[91 + c] = back_rank[c] + (BLACK_ROOK - WHITE_ROOK);
    }
    if (pos.computer_colour == 2) {
        pos.board[24] = WHITE_KING;
        pos.board[25] = WHITE_QUEEN;
        pos.board[94] = BLACK_KING;
        pos.board[95] = BLACK_QUEEN;
    }
    for (int c = 1; c <= 8; ++c) {
        pos.board[30 + c] = WHITE_PAWN;
        pos.board[80 + c] = BLACK_PAWN;
        pos.board[40 + c] = pos.board[50 + c] = pos.board[60 + c] = pos.board[70 + c] = 0;
    }
    rebuild_board_sets(pos);
    set_piece_values(pos);
}

namespace {

// Lists the side's pieces and finds its king: White from the top down, Black from the bottom
// up, so that each list starts nearest the opponent. A side with more than 31 pieces keeps
// only its first 31 in the list.
template <Side S> void rebuild_pieces(BoardState &pos) {
    constexpr int first = S == Side::White ? 98 : 21;
    constexpr int step = S == Side::White ? -1 : 1;
    int *list = pieces<S>(pos);
    int n = 0;
    for (int s = first; s >= 21 && s <= 98; s += step) {
        if (pos.board[s] & own_bit<S>) {
            if (pos.board[s] == king_code<S>) king_square<S>(pos) = s;
            if (n < PIECE_LIST_SIZE - 1) list[n++] = s;
        }
    }
    list[n] = -1;
    pieces_end<S>(pos) = n;
}

} // namespace

void rebuild_piece_lists(BoardState &pos) {
    rebuild_pieces<Side::White>(pos);
    rebuild_pieces<Side::Black>(pos);
    index_piece_lists(pos);
    rebuild_board_sets(pos);
}
