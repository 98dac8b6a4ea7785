// The options a GUI can set: the table's size, the book and its file, pondering, the time
// kept back from the clock.
#pragma once

#include "book/book.h"
#include "uci/tokens.h"

constexpr const char *DEFAULT_BOOK_FILE = "book.txt";
// Move Overhead: milliseconds of the clock kept back on every move for the GUI's, the
// network's and the system's delays.
constexpr int DEFAULT_MOVE_OVERHEAD_MS = 100;
constexpr int MOST_MOVE_OVERHEAD_MS = 5000;

extern int hash_megabytes;             // size of the transposition table (Hash)
extern bool own_book;                  // play from the book while it knows the position
extern bool ponder_enabled;            // the GUI lets the program ponder (Ponder)
extern char book_file[BOOK_PATH_SIZE]; // the book source as given; "" for none (BookFile)
extern int book_file_generation;       // raised on every change of book_file (setoption)
// Analysis: lines each iteration reports (MultiPV), and the GUI's analysis mode, in which
// the book is not asked (UCI_AnalyseMode).
constexpr int MAX_MULTI_PV = 16;
extern int multi_pv;
extern bool analyse_mode;
extern int move_overhead_ms; // Move Overhead
extern int search_threads;   // threads of a search, the main one included (Threads)

// The option lines of the answer to uci.
void send_option_lines();
// The words of a setoption command after "setoption": name <name> [value <value>]. A name
// that is no option, or a value that does not fit it, is reported in one info string.
// True when OwnBook or BookFile was set (the caller then prepares the book).
bool set_option(Tokens &words);

// The defaults; the table keeps its size (the caller resizes it).
void reset_option_state();
