// Start-up and the game loop of both programs.
#pragma once

enum class TimeControl { Tournament, SecondsPerMove };

extern int operator_delay; // tournament build: seconds per move for the operator (dialogue)

// Runs the whole program; returns the exit status when the game ends after move 512.
int run_program(int argc, char **argv, TimeControl control);

void show_banner();
// Start-up: command line, banner, tables, book, set-up, time control.
void start_up(int argc, char **argv, TimeControl control);
void ask_time_control(TimeControl control);
void game_loop(TimeControl control);

void reset_game_state();
