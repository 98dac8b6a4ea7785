// Where the console programs find their opening book: the current directory first, then
// beside the program.
#pragma once

#include "book/engine.h"

// Set by the programs' entry points: a start in a directory without a book may use the
// book.txt beside the program. Off in tests and fuzzers, which use the current directory
// only.
extern bool book_beside_program;

// The start-up's book step. With "book.txt" or the compiled book of the program's colour in
// the current directory, compile_book as always. With neither of them there (and
// book_beside_program set), the book.txt beside the program is compiled into a private
// file that vanishes with the program: nothing is written beside the program, which may be
// shared or read-only, and no compiled book there can grow stale.
void prepare_console_book(Engine &pos);

void reset_console_book_state();
