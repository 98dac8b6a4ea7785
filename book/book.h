// The opening book: compilation of "book.txt" and lookup in "book.w" / "book.b".
#pragma once

#include <cstdio>

#include "core/board.h"

struct Engine;

// Lines are read with fgets into a buffer of this size: at most 998 characters each.
constexpr int BOOK_LINE_SIZE = 999;
// Most candidates one lookup collects; further matching entries are ignored.
constexpr int BOOK_CANDIDATES_SIZE = 256;

// Room for a compiled book's path, with its terminating zero.
constexpr int BOOK_PATH_SIZE = 4096;

// Compiles "book.txt" of the current directory into the compiled book of computer_colour
// when that is missing. A compiled book that cannot be written whole is removed and the book
// given up for this game (give_up_book).
void compile_book(Engine &pos);
// After a compile that stopped unfinished (error: the errno value of the failed write): puts
// the initial position back on the board with its lists and keys, leaves the book for the
// game, and says so once on standard error, naming the compiled book.
void give_up_book(Engine &pos, const char *name, int error);
// How a replay of a book source ended.
enum class BookReplay {
    Whole,   // every line replayed
    Failed,  // a read or write failed, or a stop was requested: the compiled book is unfinished
    GaveWay, // give_way asked to stop: unfinished, to be compiled again later
};
// Replays a book source into out for computer_colour: a line starting with "!" goes back to
// the initial position, any other line is a move pair (compile_book_line). give_way, when
// given, is asked after every line.
BookReplay compile_book_source(Engine &pos, std::FILE *source, std::FILE *out,
                               bool (*give_way)() = nullptr);
void compile_book_line(Engine &pos, const char *line, std::FILE *out);
// Looks the board's position up in the compiled book: 1 with the chosen move in chosen, 0 when
// the search must compute the move (chosen is then left as it was).
int book_lookup(Engine &pos, Move &chosen);
