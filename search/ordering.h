// Move ordering: the picker, killer slots, history table and its increments.
#pragma once

#include "movegen/history_table.h" // the counters that raise_history and age_history change

extern int killer_from[64];       // killer move's from-square by ply, 0 none (search, root)
extern int killer_to[64];         // killer move's to-square by ply (search, root)
extern int history_increment[64]; // counter increment by remaining depth (start-up)

// Fills history_increment.
void fill_history_increments();
// Index of the best unused entry of row ply up to last; marks it used.
int pick_next_move(int last);
void raise_history(int from, int to);
void age_history();
void seed_killers(int count);

void reset_ordering_state();
