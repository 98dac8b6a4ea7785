// Move generators: full, captures, quiet, for each side, and the move tests.
// Each routine is written once as a template on the side; the white_ and black_ names are
// its two entry points for callers that are not templates themselves.
#pragma once

#include "core/side.h"

// Whole-side generators into row ply of the move stack; the list ends at the side's cursor.
template <Side S> void generate_moves();
template <Side S> void generate_captures();
template <Side S> void generate_quiet(); // White's ends with the search poll

// The front end's search poll, called at the end of every White quiet generation: the
// console reads the clock and the keyboard there and may set search_stop. Null: no poll.
extern void (*search_poll_hook)(); // installed by the front end

// Single-move tests: true when the side's piece on from generates the move (the full routine
// below DMAX, the capture routine at and beyond it; the quiet routine for the quiet test).
template <Side S> bool move_is_valid(int from, int to);
template <Side S> bool quiet_move_is_valid(int from, int to);

inline void generate_white_moves() { generate_moves<Side::White>(); }
inline void generate_black_moves() { generate_moves<Side::Black>(); }
inline void generate_white_captures() { generate_captures<Side::White>(); }
inline void generate_black_captures() { generate_captures<Side::Black>(); }
inline void generate_white_quiet() { generate_quiet<Side::White>(); }
inline void generate_black_quiet() { generate_quiet<Side::Black>(); }
inline bool white_move_is_valid(int from, int to) { return move_is_valid<Side::White>(from, to); }
inline bool black_move_is_valid(int from, int to) { return move_is_valid<Side::Black>(from, to); }
inline bool white_quiet_move_is_valid(int from, int to) {
    return quiet_move_is_valid<Side::White>(from, to);
}
inline bool black_quiet_move_is_valid(int from, int to) {
    return quiet_move_is_valid<Side::Black>(from, to);
}

// Removes the poll hook.
void reset_generator_state();
