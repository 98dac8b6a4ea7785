// Definitions of the search's global state.
#include "search/search_state.h"

#include <cstring>

int node_count;
int in_check[64];
int null_move_made[64];
uint64_t key_history[64];
int pv_from[63][65];
int pv_to[63][65];
int pv_limit;
SearchStop search_stop;
int ply_limit = PLY_LIMIT;
int node_limit = NO_NODE_LIMIT;
int sel_depth;

void reset_search_state() {
    node_count = 0;
    std::memset(in_check, 0, sizeof in_check);
    std::memset(null_move_made, 0, sizeof null_move_made);
    std::memset(key_history, 0, sizeof key_history);
    std::memset(pv_from, 0, sizeof pv_from);
    std::memset(pv_to, 0, sizeof pv_to);
    pv_limit = 0;
    search_stop = SEARCH_GOES_ON;
    ply_limit = PLY_LIMIT;
    node_limit = NO_NODE_LIMIT;
    sel_depth = 0;
}

void cut_search_short() {
    search_stop = STOP_AND_PLAY;
    ply_limit = PLY_LIMIT_STOPPED;
}
