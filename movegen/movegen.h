// Move generators: full, captures, quiet, for each side, and the move tests and counts.
#pragma once

// Whole-side generators into row ply of the move stack; the list ends at the side's cursor.
void generate_white_moves();
void generate_black_moves();
void generate_white_captures();
void generate_black_captures();
void generate_white_quiet(); // ends with the search poll
void generate_black_quiet();

// The front end's search poll, called at the end of every generate_white_quiet: the console
// reads the clock and the keyboard there and may set search_stop. Null: no poll.
extern void (*search_poll_hook)(); // installed by the front end

// Single-move tests: 1 when the side's piece on from generates the move.
int white_move_is_valid(int from, int to);
int black_move_is_valid(int from, int to);
int white_quiet_move_is_valid(int from, int to);
int black_quiet_move_is_valid(int from, int to);

// Mobility counts from gen_from: advance the side's cursor by the squares reached.
void count_white_rook_mobility();
void count_black_rook_mobility();
void count_white_bishop_mobility();
void count_black_bishop_mobility();

// Removes the poll hook.
void reset_generator_state();
