// The state of one search thread: the board, the generators' and the evaluation's state it
// extends, and the search's own: keys, killers, the principal variation, the per-ply flags,
// the counters and limits, the root's lists and results and the clock of the move. A fresh
// one is the start-of-program state; each thread of a search owns one.
#pragma once

#include <cstdint>

#include "eval/eval_state.h"
#include "search/root.h"
#include "search/search_state.h"

// Capture nodes of one capture search between two polls, by default.
constexpr int CAPTURE_POLL_INTERVAL = 5000;
// The DMAX of the deepening's first iteration, by default: the static one of printed depth 1.
constexpr int FIRST_SEARCH_DEPTH = 2;

// The picker's look-ahead for one row: the next entries in picking order, taken from one scan
// of a long list, which its next picks hand out without scanning again. They stay valid while
// the list is the same one: its last entry is the same, and the entry handed out before is
// still marked, which a new list of that length would have overwritten.
struct PickAhead {
    static constexpr int SIZE = 8; // entries kept from one scan
    int order[SIZE];               // row indices, best first
    int count = 0;                 // entries kept
    int next = 0;                  // the next one to hand out
    int last = -1;                 // the list's last entry when they were kept
    int handed = -1;               // the entry handed out last

    // The next entry of the list first..last in picking order, -1 for none (ordering.h).
    int pick(SearchThread &pos, int first, int last_entry);
    // The same after a new scan of the list, for a pick that finds the kept entries stale.
    int pick_after_scan(SearchThread &pos, int first, int last_entry);
};

struct SearchThread : EvalState {
    uint64_t position_key = 0; // key over all pieces of the board (compute_keys, search)
    uint64_t pawn_key = 0;     // key over the pawns of the board (compute_keys, search)

    int killer_from[64] = {}; // killer move's from-square by ply, 0 none (search, root)
    int killer_to[64] = {};   // killer move's to-square by ply (search, root)
    PickAhead pick_ahead[MOVE_STACK_ROWS] = {}; // the picker's look-ahead by row (ply)

    int node_count = 0;            // nodes entered in the current search (search routines)
    int in_check[64] = {};         // 1 if the side to move at that ply is in check (search)
    int null_move_made[64] = {};   // 1 while the node at that ply searches its null move (search)
    uint64_t key_history[64] = {}; // position key at entry of the node at that ply (search)
    int pv_from[63][65] = {};      // principal variation from-squares, one row per ply (update_pv)
    int pv_to[63][65] = {};        // principal variation to-squares, one row per ply (update_pv)
    int pv_limit = 0;              // bound of the PV copy, DMAX + 1 per iteration (root)
    SearchStop search_stop = SEARCH_GOES_ON;
    // Full-width nodes beyond this ply return at once: PLY_LIMIT, or PLY_LIMIT_STOPPED
    // (compute_move, cut_search_short).
    int ply_limit = PLY_LIMIT;
    // A full-width node that brings node_count to this stops the search: NO_NODE_LIMIT, or a
    // front end's node budget.
    int node_limit = NO_NODE_LIMIT;
    int sel_depth = 0; // deepest capture-search ply of the iteration (capture search)
    int capture_nodes_until_poll = 0; // nodes of the running capture search before its next poll
    // Capture nodes of one capture search between two polls (tests change it).
    int capture_poll_interval = CAPTURE_POLL_INTERVAL;

    int root_material = 0;   // material of the root, White minus Black, kings excluded (root)
    int root_score = 0;      // score of the last completed iteration (root)
    Move best_move = {0, 0}; // the move chosen; 0/0 when none (root)
    int root_last =
        ROOT_FIRST - 1;       // index of the root list's last entry, 127 when empty (compute_move)
    int max_search_depth = 0; // deepening ends after this printed depth; 0 no limit (bench, tests)
    // DMAX of the first iteration: FIRST_SEARCH_DEPTH, or deeper for a helper thread that
    // skips the first iterations (a deeper one starts with the full window).
    int first_depth = FIRST_SEARCH_DEPTH;
    // False: any mate score ends the deepening. True (a GUI's search): only a mate that the
    // iteration searched in full, its king taken no deeper than DMAX, ends it, so that the
    // distance shown is the true one and a mate read from the table is searched again.
    bool deepen_until_mate_proven = false;
    int root_lines_wanted = 1;                // 1 to MAX_ROOT_LINES (front end)
    int root_line_count = 0;                  // lines of the last iteration searched (deepen)
    RootLine root_lines[MAX_ROOT_LINES] = {}; // those lines, best first (deepen)
    // Score of the line in PV row 1 as far as the iteration got, and whether it is only a lower
    // bound (a move that failed high and whose re-search was stopped).
    int pv_row_score = 0;
    bool pv_row_score_is_lower_bound = false;
    int root_static_score = 0; // static score of the root, material included (compute_move)
    // Depth of the iteration in progress or the last one, and of the last one whose search
    // finished; 0 when compute_move searched nothing (a book or forced move).
    int searched_depth = 0;
    int completed_depth = 0;
    // A forced move (the only legal one) is played at once when this is 0; otherwise it is
    // searched to at most this depth first, for the front end to give its score and reply.
    int forced_move_depth = 0;

    int think_seconds = 0;   // seconds for this move (time-control dialogue, game loop)
    double max_time = 0;     // seconds per move as first set at start-up
    double time_pot = 0;     // spare-time reserve in seconds (credits, settlement, take-back)
    double elapsed_time = 0; // seconds used by the current search (poll)
    int last_clock = 0;      // clock reading in ticks at the poll's last time step
};
