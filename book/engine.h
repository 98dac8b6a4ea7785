// The engine as a whole, for the front ends: its state, its reset, its start-up tables and
// its book.
#pragma once

#include "book/book.h"
#include "core/board.h"
#include "search/search_thread.h"

// One whole engine: a search thread with the book's state. A front end owns one (and a UCI
// search one more per helper thread); a fresh one is the start-of-program state.
struct Engine : SearchThread {
    // The compiled books that lookups read, by colour: [0] the program playing White, [1] Black.
    // "book.w" and "book.b" in the current directory unless a front end compiled its book
    // elsewhere.
    char compiled_book_path[2][BOOK_PATH_SIZE] = {"book.w", "book.b"};
    int book_misses_left = 2; // lookups that may still fail before the book is left (lookup)
    Move book_candidates[BOOK_CANDIDATES_SIZE] = {}; // moves of the matching entries (lookup)
    int book_candidate_count = 0;                    // entries in book_candidates (lookup)
};

// Makes the engine a fresh one in place, with no front end.
void renew_engine(Engine &pos);
// A fresh engine and an empty shared table: the start-of-program state.
void reset_engine_state(Engine &pos);
// The tables start-up builds before the book, in their order, and the initial position for
// computer_colour: distances, capture scores, history increments, board, attacks, keys.
void build_start_up_tables(Engine &pos);
// The root's book probe (book_probe) for a front end that plays from the book: the compiled
// book's choice, while book_misses_left is not 0.
int probe_book(Engine &pos, Move &chosen);
