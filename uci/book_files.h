// The book as the front end uses it: the source named by BookFile, taken from the program's
// own directory when the path is relative, compiled into private temporary files for both
// colours. The source is only read; nothing is written beside it.
#pragma once

#include "book/engine.h"

// Largest book source compiled; a larger file is refused.
constexpr long MAX_BOOK_SOURCE_BYTES = 16L * 1024 * 1024;

// Makes sure the book of book_file is compiled (once per BookFile value) and that the
// engine's lookups read it; false, after one info string, when it cannot be read. The
// compilation gives up as soon as the main thread is wanted elsewhere (a go came): the book
// stays unready, one info string says so, and the next call starts it again. Changes the
// engine's board and computer_colour: never call it between loading a position and its
// search. The front end calls it when BookFile or OwnBook is set, at ucinewgame and at
// isready, never inside go.
bool prepare_book(Engine &pos);
// prepare_book when OwnBook is on.
void prepare_wanted_book(Engine &pos);
// For a go: true, with the engine's lookups pointed at the compiled files, when the book of
// the current BookFile is compiled; false (a search without the book) otherwise.
bool use_ready_book(Engine &pos);

// The full path of a book file: an absolute path as it is, a relative one below the
// directory of the running program (the working directory if that cannot be found). False
// when the result does not fit.
bool book_source_path(const char *name, char *path, int size);

// Closes the compiled files and forgets them.
void reset_book_file_state();
