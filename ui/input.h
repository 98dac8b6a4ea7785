// Reading the user's lines and keys; the end of input ends the program as quit does.
#pragma once

constexpr int LINE_BUFFER_SIZE = 48;

// Flushes the output and reads a line; at the end of input writes the record and ends.
void read_input_line(char *buffer, int size);
// Flushes the output and reads one key; at the end of input writes the record and ends.
int read_input_key();
