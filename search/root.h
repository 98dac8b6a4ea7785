// The root search with iterative deepening.
#pragma once

#include "core/board.h"

extern int root_material; // material of the root, White minus Black, kings excluded (root)
extern int root_score;    // score of the last completed iteration (root)
extern Move best_move;    // the move chosen; 0/0 when none (root)

// First index of the root list: row 1 of the move stack.
constexpr int ROOT_FIRST = 128;

extern int root_last;        // index of the root list's last entry, 127 when empty (compute_move)
extern int max_search_depth; // deepening ends after this printed depth; 0 no limit (bench, tests)
// False: any mate score ends the deepening. True (a GUI's search): only a mate that the
// iteration searched in full, its king taken no deeper than DMAX, ends it, so that the
// distance shown is the true one and a mate read from the table is searched again.
extern bool deepen_until_mate_proven;
// Hooks of the search's front end and of the book, each null for nothing.
// After every completed iteration, before the next window is set.
extern void (*iteration_done)();
// Asks the opening book: 1 with its move in chosen, 0 when the search must find the move
// (the console installs the book's lookup, probe_book of book/engine.h).
extern int (*book_probe)(Move &chosen);
// Once the legal root moves are listed and sorted (entries ROOT_FIRST..last): may keep only
// some of them, in their order, and returns the new last index (a GUI's searchmoves).
extern int (*root_moves_filter)(int last);
// Once the root moves are known and no forced move was played: the console shows the board.
extern void (*show_root_position)();
// A search on the human's time reached its deepest iteration and ends: the console says so
// and forgets the move read so far.
extern void (*quiet_depth_limit_reached)();
// A search on the human's time ended in the iteration of DMAX 25: the console asks for the
// human's move.
extern void (*quiet_search_prompt)();
// Before each root move of an iteration from depth 2 on is searched (also again for a
// re-search): the move and its place in the root list, from 1.
extern void (*root_move_started)(int from, int to, int number);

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
extern int root_lines_wanted;               // 1 to MAX_ROOT_LINES (front end)
extern int root_line_count;                 // lines of the last iteration searched (deepen)
extern RootLine root_lines[MAX_ROOT_LINES]; // those lines, best first (deepen)
// Score of the line in PV row 1 as far as the iteration got, and whether it is only a lower
// bound (a move that failed high and whose re-search was stopped).
extern int pv_row_score;
extern bool pv_row_score_is_lower_bound;
extern int root_static_score; // static score of the root, material included (compute_move)
// Depth of the iteration in progress or the last one, and of the last one whose search
// finished; 0 when compute_move searched nothing (a book or forced move).
extern int searched_depth;
extern int completed_depth;
// A forced move (the only legal one) is played at once when this is 0; otherwise it is
// searched to at most this depth first, for the front end to give its score and reply.
extern int forced_move_depth;

// Finds the program's move into best_move.
void compute_move();
// What compute_move does to the position before it scores it and lists the root moves:
// material values, piece lists, keys, endgame mode and the root's flags, at ply 1.
void prepare_root();
int search_root_static(int alpha);
int search_root(int alpha, int beta);
void sort_root_moves(int left, int right);
void bring_best_to_front(int last);
int prepare_material();

// Lists White's legal root moves (castling included) into row 1, sorted; returns root_last.
int build_root_moves();

// Time management between iterations and around the shortcuts.
// True when a completed iteration has used more than the soft limit.
bool soft_time_limit_reached();
// Prints the stop and moves the difference to think_seconds into or out of time_pot.
void settle_time_after_soft_stop();
// Prints the stop and takes the overrun (negative: the saving) out of time_pot.
void settle_time_after_interrupt();

void reset_root_state();
