// The board, the piece codes, the piece lists, the king squares and the game-state variables.
#pragma once

#include <cstdint>

struct BoardState;

// Board entry outside the playing squares.
constexpr int OFF_BOARD = 128;

// Piece codes. White is always the program's side, Black the human's.
constexpr int WHITE_ROOK = 9, WHITE_KNIGHT = 10, WHITE_BISHOP = 11, WHITE_QUEEN = 12,
              WHITE_KING = 13, WHITE_PAWN = 14;
constexpr int BLACK_PAWN = 17, BLACK_ROOK = 18, BLACK_KNIGHT = 19, BLACK_BISHOP = 20,
              BLACK_QUEEN = 21, BLACK_KING = 22;
constexpr int WHITE_BIT = 8, BLACK_BIT = 16;

// Board entries 0..127: the 10 x 12 board with its frame (0..119), and the rest of the range
// that the piece-list and attack-hint guards let through (an entry below 128 is read).
constexpr int BOARD_SIZE = 128;
constexpr int PIECE_CODES = 23; // piece codes 0..22

// The program's castling wings, as bits of castling_wings: short (the king's rook) and long.
constexpr int CASTLE_SHORT_WING = 1, CASTLE_LONG_WING = 2;
constexpr int BOTH_CASTLING_WINGS = CASTLE_SHORT_WING | CASTLE_LONG_WING;
constexpr int PIECE_LIST_SIZE = 32; // at most 31 squares and the -1

// A move: two squares, or one castling code in both halves; 0/0 is no move.
struct Move {
    int from;
    int to;
};
inline bool operator==(Move a, Move b) { return a.from == b.from && a.to == b.to; }

// Sets the board to the initial position for computer_colour and fills piece_value.
void set_up_initial_position(BoardState &pos);
// Rebuilds both piece lists, their ends, the king squares and the board's sets from the board.
void rebuild_piece_lists(BoardState &pos);

// True for the 64 squares of the playing area (21..98 without the frame columns).
constexpr bool is_playing_square(int s) { return s >= 21 && s <= 98 && s % 10 != 0 && s % 10 != 9; }
