// The squares of the board as 64-bit sets, kept with the board: the squares of each piece
// code and of each colour. The capture generation and the evaluation read them instead of
// reading the board square by square.
#pragma once

#include <cstdint>

#include "core/board.h"
#include "core/board_state.h"
#include "core/side.h"

// The playing squares as the bits of a 64-bit set: the square on file f and rank r (both
// 1..8) is bit 8 * (r - 1) + f - 1, so a1 is bit 0, h1 bit 7 and h8 bit 63.
inline constexpr int NO_BIT_INDEX = 64; // bit index of a square off the playing area
struct SquareBits {
    uint64_t of_square[128]; // by square 0..127: the square's bit, 0 off the playing area
    int square_of[64];       // by bit: its playing square
    uint8_t bit_of[128];     // by square 0..127: the square's bit index or NO_BIT_INDEX
};
constexpr SquareBits make_square_bits() {
    SquareBits t{};
    for (int s = 0; s < 128; ++s) t.bit_of[s] = NO_BIT_INDEX;
    for (int i = 0; i < 64; ++i) {
        const int s = 21 + 10 * (i / 8) + i % 8;
        t.square_of[i] = s;
        t.of_square[s] = uint64_t{1} << i;
        t.bit_of[s] = static_cast<uint8_t>(i);
    }
    return t;
}
inline constexpr SquareBits SQUARE_BITS = make_square_bits();

// Sets of playing squares, rebuilt from the board with the piece lists and kept in step by
// every board write: the search's moves, castling, the castling test's extra kings and the
// game's moves go through put_on_square, whole positions are followed by a rebuild.

// The side's colour set.
template <Side S> constexpr uint64_t &side_squares(BoardState &pos) {
    if constexpr (S == Side::White)
        return pos.white_squares;
    else
        return pos.black_squares;
}

// Rebuilds the sets from the playing squares of the board.
void rebuild_board_sets(BoardState &pos);
// Debug builds: true when the sets are those of the board.
bool board_sets_consistent(BoardState &pos);

// Puts the code (0 for none) on square s (0..127) in place of what stood there, on the board
// and in the sets; squares off the playing area and codes of no piece are in no set.
inline void put_on_square(BoardState &pos, int s, int code) {
    const uint64_t bit = SQUARE_BITS.of_square[s];
    const int old = pos.board[s];
    if (static_cast<unsigned>(old) < unsigned{PIECE_CODES}) pos.code_squares[old] ^= bit;
    if (static_cast<unsigned>(code) < unsigned{PIECE_CODES}) pos.code_squares[code] ^= bit;
    pos.white_squares = (pos.white_squares & ~bit) | (code & WHITE_BIT ? bit : 0);
    pos.black_squares = (pos.black_squares & ~bit) | (code & BLACK_BIT ? bit : 0);
    pos.board[s] = code;
}
