// The root search with iterative deepening.
#pragma once

#include "core/board.h"

struct SearchThread;

// First index of the root list: row 1 of the move stack.
constexpr int ROOT_FIRST = 128;

// The lines of an iteration: with root_lines_wanted above 1 (a GUI's MultiPV) every
// iteration also finds the best moves among the root moves not yet in a line, each with its
// exact score and line, and sorts the lines best first; with 1 the search is the plain one.
constexpr int MAX_ROOT_LINES = 16;
constexpr int ROOT_LINE_MOVES = 64;
struct RootLine {
    int score;  // White-positive, as root_score
    int length; // moves in the line
    Move moves[ROOT_LINE_MOVES];
};

// Finds the program's move into best_move.
void compute_move(SearchThread &pos);
// What compute_move does to the position before it scores it and lists the root moves:
// material values, piece lists, keys, endgame mode and the root's flags, at ply 1.
void prepare_root(SearchThread &pos);
int search_root_static(SearchThread &pos, int alpha);
int search_root(SearchThread &pos, int alpha, int beta);
void sort_root_moves(SearchThread &pos, int left, int right);
void bring_best_to_front(SearchThread &pos, int last);
int prepare_material(SearchThread &pos);

// Lists White's legal root moves (castling included) into row 1, sorted; returns root_last.
int build_root_moves(SearchThread &pos);

// Time management between iterations and around the shortcuts.
// True when a completed iteration has used more than the soft limit.
bool soft_time_limit_reached(SearchThread &pos);
// Prints the stop and moves the difference to think_seconds into or out of time_pot.
void settle_time_after_soft_stop(SearchThread &pos);
// Prints the stop and takes the overrun (negative: the saving) out of time_pot.
void settle_time_after_interrupt(SearchThread &pos);
