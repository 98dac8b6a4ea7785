// The engine as a whole, for the front ends: its reset, its start-up tables and its book.
#pragma once

#include "core/board.h"

// Puts every engine subsystem back to its start-of-program state, each by its own reset; the
// front end's hooks (the book probe among them) are removed.
void reset_engine_state();
// The tables start-up builds before the book, in their order, and the initial position for
// computer_colour: distances, capture scores, history increments, board, attacks, keys.
void build_start_up_tables();
// The root's book probe (book_probe) for a front end that plays from the book: the compiled
// book's choice, while book_misses_left is not 0.
int probe_book(Move &chosen);
