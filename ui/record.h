// The game record: the move texts of both sides and the file "chess.txt".
#pragma once

#include "book/engine.h"

// The game ends after the program's 512th move (and the human's reply to it): the record
// holds that many program moves.
constexpr int LAST_GAME_MOVE = 512;

constexpr int RECORD_TEXT_SIZE = 8;
// The program's move n, 1..512 (game loop).
extern char computer_move_text[LAST_GAME_MOVE + 1][RECORD_TEXT_SIZE];
// The human's move of move n (game loop, poll); playing Black he has one more, 1..513.
extern char human_move_text[LAST_GAME_MOVE + 2][RECORD_TEXT_SIZE];

// Stores a text as entry n; entries outside the arrays are ignored.
void store_computer_move_text(int n, const char *text);
void store_human_move_text(int n, const char *text);
// Writes "chess.txt" (end_game_and_save calls it); a file that cannot be opened, or is no
// regular file, or fails a write, is reported on standard error.
void write_record_file(Engine &pos);

void reset_record_state();
