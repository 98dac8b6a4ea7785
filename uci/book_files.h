// The book as the front end uses it: the source named by BookFile, taken from the program's
// own directory when the path is relative, compiled into private temporary files for both
// colours. The source is only read; nothing is written beside it.
#pragma once

// Largest book source compiled; a larger file is refused.
constexpr long MAX_BOOK_SOURCE_BYTES = 16L * 1024 * 1024;

// Makes sure the book of book_file is compiled (once per BookFile value) and that the
// engine's lookups read it; false, after one info string, when it cannot be read. Changes
// the engine's board and computer_colour: call it before loading the position.
bool prepare_book();

// The full path of a book file: an absolute path as it is, a relative one below the
// directory of the running program (the working directory if that cannot be found). False
// when the result does not fit.
bool book_source_path(const char *name, char *path, int size);

// Closes the compiled files and forgets them.
void reset_book_file_state();
