// Global state of the search, shared with the root, the poll and the time control.
#pragma once

#include <climits>
#include <cstdint>

#include "movegen/ply_state.h" // ply and DMAX, which the generators read too

// A search routine called at a ply beyond this returns its second argument at once, so that
// no node lies deeper than ply 61 (the move stack has 64 rows, the PV table 63).
constexpr int PLY_LIMIT = 60;
// With ply_limit at this, every node returns at once: a stopped search unwinds in a few nodes.
constexpr int PLY_LIMIT_STOPPED = -1;
// node_limit when no node budget is set.
constexpr int NO_NODE_LIMIT = INT_MAX;

extern int node_count;           // nodes entered in the current search (search routines)
extern int in_check[64];         // 1 if the side to move at that ply is in check (search)
extern int null_move_made[64];   // 1 while the node at that ply searches its null move (search)
extern uint64_t key_history[64]; // position key at entry of the node at that ply (search)
extern int pv_from[63][65];      // principal variation from-squares, one row per ply (update_pv)
extern int pv_to[63][65];        // principal variation to-squares, one row per ply (update_pv)
extern int pv_limit;             // bound of the PV copy, DMAX + 1 per iteration (root)
// Why the search is to end, set by the poll and the clock: it goes on, it stops and plays the
// best move found so far, or it stops and the moves are taken back.
enum SearchStop : int { SEARCH_GOES_ON = 0, STOP_AND_PLAY = 1, STOP_AND_TAKE_BACK = 2 };
extern SearchStop search_stop;
extern int ply_limit;  // full-width nodes beyond this ply return at once: PLY_LIMIT,
                       // or PLY_LIMIT_STOPPED (compute_move, cut_search_short)
extern int node_limit; // a full-width node that brings node_count to this stops the
                       // search: NO_NODE_LIMIT, or a front end's node budget
extern int sel_depth;  // deepest capture-search ply of the iteration (capture search)

void reset_search_state();
// Stops the search and makes it unwind at once; the root discards the move being searched.
void cut_search_short();
