// The root search with iterative deepening.
#pragma once

#include "core/board.h"

extern int root_material; // material of the root, White minus Black, kings excluded (root)
extern int root_score;    // score of the last completed iteration (root)
extern Move best_move;    // the move chosen; 0/0 when none (root, book)

// Finds the program's move into best_move.
void compute_move();
int search_root_static(int alpha);
int search_root(int alpha, int beta);
void sort_root_moves(int left, int right);
void bring_best_to_front(int last);
int prepare_material();

void reset_root_state();
