// The search's limits and stop reasons, and stopping a search from inside it or from its front end.
#pragma once

#include <climits>
#include <cstdint>

struct SearchThread;

// A search routine called at a ply beyond this returns its second argument at once, so that
// no node lies deeper than ply 61 (the move stack has 64 rows, the PV table 63).
constexpr int PLY_LIMIT = 60;
// With ply_limit at this, every node returns at once: a stopped search unwinds in a few nodes.
constexpr int PLY_LIMIT_STOPPED = -1;
// node_limit when no node budget is set.
constexpr int NO_NODE_LIMIT = INT_MAX;

// Why the search is to end, set by the poll and the clock: it goes on, it stops and plays the
// best move found so far, or it stops and the moves are taken back.
enum SearchStop : int { SEARCH_GOES_ON = 0, STOP_AND_PLAY = 1, STOP_AND_TAKE_BACK = 2 };

// Stops the search and makes it unwind at once; the root discards the move being searched.
void cut_search_short(SearchThread &pos);
