// Reading the user's lines and keys; the end of input and a stop request end the game as
// quit does.
#pragma once

#include "book/engine.h"

constexpr int LINE_BUFFER_SIZE = 48;

// Flushes the output and reads a line; at the end of input or on a stop request ends the
// game (end_game_and_save).
void read_input_line(Engine &pos, char *buffer, int size);
// Flushes the output and reads one key; ends the game as read_input_line does.
int read_input_key(Engine &pos);
