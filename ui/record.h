// The game record: the move texts of both sides and the file "chess.txt".
#pragma once

constexpr int RECORD_TEXT_SIZE = 8;
extern char computer_move_text[513][RECORD_TEXT_SIZE]; // program's move n (game loop)
extern char human_move_text[514][RECORD_TEXT_SIZE];    // human's move of move n (game loop, poll)

// Stores a text as entry n; entries outside the arrays are ignored.
void store_computer_move_text(int n, const char *text);
void store_human_move_text(int n, const char *text);
// Writes "chess.txt" and ends the program with status 0.
[[noreturn]] void write_game_record();

void reset_record_state();
