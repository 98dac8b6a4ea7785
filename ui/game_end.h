// The one way a game ends: exit, quit, the end of input, a stop signal, a broken standard
// output and the end after move 512 all come here.
#pragma once

#include "book/engine.h"

// Writes the files of the game and ends the program with status 0 (the terminal restored).
[[noreturn]] void end_game_and_save(Engine &pos);

// Ends the game as above when a stop signal or a broken standard output was noted; returns
// otherwise. Called where the program waits for input and between the game loop's steps.
void end_game_if_stop_requested(Engine &pos);

// Tells on standard error that a file of the game could not be written whole.
void report_write_error(const char *file_name, int error);
