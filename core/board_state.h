// The state of one engine's board: the board with its piece lists, king squares and sets, the
// game's variables, the position history and the material values. Each search thread owns
// one; a fresh one is the start-of-program state.
#pragma once

#include <cstdint>

#include "core/board.h"
#include "core/front_end.h"
#include "core/history.h"

// Size of the text buffers of move_to_text.
constexpr int MOVE_TEXT_SIZE = 16;

struct BoardState {
    int board[BOARD_SIZE] = {}; // piece code per square, 0 empty, 128 off the board
    int white_pieces[PIECE_LIST_SIZE] =
        {}; // White's piece squares, ended by -1 (rebuild and search)
    int black_pieces[PIECE_LIST_SIZE] =
        {};                   // Black's piece squares, ended by -1 (rebuild and search)
    int white_pieces_end = 0; // index of the -1 in white_pieces
    int black_pieces_end = 0; // index of the -1 in black_pieces
    // By square, for each side: bit k set when entry k of its list (before the end) holds the
    // square, stale entries of captured pieces too; the lowest bit is the first such entry.
    // Kept with the lists (core/piece_list.h).
    uint32_t white_entries_on[BOARD_SIZE] = {};
    uint32_t black_entries_on[BOARD_SIZE] = {};
    int white_king_square = 0; // square of White's king (rebuild, piece moves)
    int black_king_square = 0; // square of Black's king (rebuild, piece moves)
    int computer_colour = 1;   // 1 program plays the white pieces, 2 the black (command line)
    int move_number = 0;       // program moves so far; indexes the game record (game loop)
    int castling_allowed = 1;  // 1 while the program may still castle (start-up, game moves)
    // The wings on which the program may castle, CASTLE_SHORT_WING | CASTLE_LONG_WING; both by
    // default, cleared per wing by a front end that knows the rights (the UCI position).
    int castling_wings = BOTH_CASTLING_WINGS;
    int promotion_piece = BLACK_QUEEN; // Black code a human pawn promotes to (move parser)

    // The board's squares as 64-bit sets, kept in step with the board (core/board_sets.h).
    // On the empty board all 64 squares are empty.
    uint64_t code_squares[PIECE_CODES] = {
        ~uint64_t{0}};          // by piece code: its squares; [0] the empty ones
    uint64_t white_squares = 0; // squares holding a White piece
    uint64_t black_squares = 0; // squares holding a Black piece

    int piece_value[PIECE_CODES] =
        {};        // material by piece code, pawn 100 (set-up; root rescales Black)
    int quiet = 0; // 1 while the program thinks on the human's time: diagnostics off (game loop)

    // Snapshots 1..count of the board after each program move (record, take-back).
    char position_history[POSITION_HISTORY_ENTRIES][POSITION_TEXT_SIZE] = {};
    int position_history_count = 0; // index of the newest snapshot (record, take-back)
    // 1 where the snapshot's string was longer than an entry and got cut (record); such an entry
    // never counts as a repetition.
    int position_history_cut[POSITION_HISTORY_ENTRIES] = {};

    char move_text[MOVE_TEXT_SIZE] = {};     // the text move_to_text returns; every call reuses it
    char square_digits[MOVE_TEXT_SIZE] = {}; // the two squares as decimal digits (move_to_text)

    FrontEnd *front_end = &no_front_end; // the front end that runs this engine (installed once)
};
