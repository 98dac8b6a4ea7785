// The protocol loop: the main thread takes the GUI's lines in order and answers them.
#pragma once

#include "book/engine.h"

// The program's author as the uci answer names it.
constexpr const char *PROGRAM_AUTHOR = "the Corvida developers";

// Puts the front end and the engine into their start-up state: options at their defaults,
// the table at its default size, the start position, the default book compiled.
void start_front_end(Engine &pos);
// Takes the next line (waiting for one) and handles it; false once the program is to end
// (quit, the end of the input, or an output that is gone).
bool serve_next_line(Engine &pos);
// Serves lines until the program is to end.
void run_protocol(Engine &pos);
