// The console program as a whole: its reset and the hooks it installs in the engine.
#pragma once

// Puts the whole console program back to its start-of-program state, for the tests, the
// fuzzers and every run: the engine's reset, the console's own, and its hooks installed.
void reset_program_state();
// Installs the console's hooks in the engine: its command words in the move reader, the book
// for the root, its keyboard and clock poll in the search, the board picture and the prompts
// of the root.
void install_console_hooks();
