// The board's squares as sets: rebuilt from the board, and checked against it.
#include "core/board_sets.h"

namespace {

// The sets the board's playing squares give; a code that is no piece's lands in none.
struct Sets {
    uint64_t codes[PIECE_CODES] = {};
    uint64_t white = 0, black = 0;
};
Sets sets_of_board(BoardState &pos) {
    Sets t;
    for (int i = 0; i < 64; ++i) {
        const int s = SQUARE_BITS.square_of[i];
        const uint64_t bit = uint64_t{1} << i;
        const int code = pos.board[s];
        if (static_cast<unsigned>(code) < unsigned{PIECE_CODES}) t.codes[code] |= bit;
        if (code & WHITE_BIT) t.white |= bit;
        if (code & BLACK_BIT) t.black |= bit;
    }
    return t;
}

} // namespace

void rebuild_board_sets(BoardState &pos) {
    const Sets t = sets_of_board(pos);
    for (int c = 0; c < PIECE_CODES; ++c) pos.code_squares[c] = t.codes[c];
    pos.white_squares = t.white;
    pos.black_squares = t.black;
}

bool board_sets_consistent(BoardState &pos) {
    const Sets t = sets_of_board(pos);
    for (int c = 0; c < PIECE_CODES; ++c)
        if (pos.code_squares[c] != t.codes[c]) return false;
    return pos.white_squares == t.white && pos.black_squares == t.black;
}
