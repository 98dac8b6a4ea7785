// The board's squares as sets: rebuilt from the board, and checked against it.
#include "core/board_sets.h"

uint64_t code_squares[PIECE_CODES];
uint64_t white_squares;
uint64_t black_squares;

namespace {

// The sets the board's playing squares give; a code that is no piece's lands in none.
struct Sets {
    uint64_t codes[PIECE_CODES] = {};
    uint64_t white = 0, black = 0;
};
Sets sets_of_board() {
    Sets t;
    for (int i = 0; i < 64; ++i) {
        const int s = SQUARE_BITS.square_of[i];
        const uint64_t bit = uint64_t{1} << i;
        const int code = board[s];
        if (static_cast<unsigned>(code) < unsigned{PIECE_CODES}) t.codes[code] |= bit;
        if (code & WHITE_BIT) t.white |= bit;
        if (code & BLACK_BIT) t.black |= bit;
    }
    return t;
}

} // namespace

void rebuild_board_sets() {
    const Sets t = sets_of_board();
    for (int c = 0; c < PIECE_CODES; ++c) code_squares[c] = t.codes[c];
    white_squares = t.white;
    black_squares = t.black;
}

bool board_sets_consistent() {
    const Sets t = sets_of_board();
    for (int c = 0; c < PIECE_CODES; ++c)
        if (code_squares[c] != t.codes[c]) return false;
    return white_squares == t.white && black_squares == t.black;
}
