// The opening book: compilation of "book.txt" and lookup in "book.w" / "book.b".
#pragma once

#include <cstdio>

extern int book_misses_left; // lookups that may still fail before the book is left (lookup)

void compile_book();
void compile_book_line(const char *line, std::FILE *out);
// 1 when a book move was chosen into best_move.
int book_lookup();

void reset_book_state();
