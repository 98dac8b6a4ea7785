// Start-up and the game loop of both programs.
#pragma once

#include "book/engine.h"

enum class TimeControl { Tournament, SecondsPerMove };

extern int operator_delay;       // tournament build: seconds per move for the operator (dialogue)
extern TimeControl time_control; // the build's time control (game_loop)
// Lines that the programs show under the banner to say what they are for and what they
// ask; set by their entry points (apps), none in tests and fuzzers.
extern const char *first_screen_note;

// Runs the whole program; every end of the game goes through end_game_and_save.
[[noreturn]] void run_program(Engine &pos, int argc, char **argv, TimeControl control);

void show_banner(Engine &pos);
// Start-up: command line, banner, tables, book, set-up, time control.
void start_up(Engine &pos, int argc, char **argv, TimeControl control);
void ask_time_control(Engine &pos, TimeControl control);
// Start-up step 7 and the game loop; the game ends through end_game_and_save, after the
// program's 512th move and the human's reply at the latest.
[[noreturn]] void game_loop(Engine &pos, TimeControl control);
// The tournament build's stage step for the program's move number program_move: from move
// 41 and again from move 71 think_seconds drops; the seconds build keeps its time.
void apply_time_stage(Engine &pos, int program_move);

void reset_game_state();
