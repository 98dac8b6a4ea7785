// The root search with iterative deepening.
#pragma once

#include "core/board.h"

extern int root_material; // material of the root, White minus Black, kings excluded (root)
extern int root_score;    // score of the last completed iteration (root)
extern Move best_move;    // the move chosen; 0/0 when none (root, book)

// First index of the root list: row 1 of the move stack.
constexpr int ROOT_FIRST = 128;

extern int root_last;        // index of the root list's last entry, 127 when empty (compute_move)
extern int max_search_depth; // deepening ends after this printed depth; 0 no limit (bench, tests)
// Called after every completed iteration, before the next window is set; null for none.
extern void (*iteration_done)();

// Finds the program's move into best_move.
void compute_move();
int search_root_static(int alpha);
int search_root(int alpha, int beta);
void sort_root_moves(int left, int right);
void bring_best_to_front(int last);
int prepare_material();

// Lists White's legal root moves (castling included) into row 1, sorted; returns root_last.
int build_root_moves();

// Time management between iterations and around the shortcuts.
// 1 when a completed iteration has used more than the soft limit.
int soft_time_limit_reached();
// Prints the stop and moves the difference to think_seconds into or out of time_pot.
void settle_time_after_soft_stop();
// Prints the stop and takes the overrun (negative: the saving) out of time_pot.
void settle_time_after_interrupt();

void reset_root_state();
