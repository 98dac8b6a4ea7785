// Move generators: full, captures, quiet, for each side, and the move tests.
// Each routine is written once as a template on the side; the white_ and black_ names are
// its two entry points for callers that are not templates themselves.
#pragma once

#include "core/side.h"
#include "movegen/generator_state.h"

// Whole-side generators into row ply of the move stack; the list ends at the side's cursor.
template <Side S> void generate_moves(GeneratorState &pos);
template <Side S> void generate_captures(GeneratorState &pos);
template <Side S> void generate_quiet(GeneratorState &pos); // White's ends with the search poll

// Single-move tests: true when the side's piece on from generates the move (the full routine
// below DMAX, the capture routine at and beyond it; the quiet routine for the quiet test).
template <Side S> bool move_is_valid(GeneratorState &pos, int from, int to);
template <Side S> bool quiet_move_is_valid(GeneratorState &pos, int from, int to);

inline void generate_white_moves(GeneratorState &pos) { generate_moves<Side::White>(pos); }
inline void generate_black_moves(GeneratorState &pos) { generate_moves<Side::Black>(pos); }
inline void generate_white_captures(GeneratorState &pos) { generate_captures<Side::White>(pos); }
inline void generate_black_captures(GeneratorState &pos) { generate_captures<Side::Black>(pos); }
inline void generate_white_quiet(GeneratorState &pos) { generate_quiet<Side::White>(pos); }
inline void generate_black_quiet(GeneratorState &pos) { generate_quiet<Side::Black>(pos); }
inline bool white_move_is_valid(GeneratorState &pos, int from, int to) {
    return move_is_valid<Side::White>(pos, from, to);
}
inline bool black_move_is_valid(GeneratorState &pos, int from, int to) {
    return move_is_valid<Side::Black>(pos, from, to);
}
inline bool white_quiet_move_is_valid(GeneratorState &pos, int from, int to) {
    return quiet_move_is_valid<Side::White>(pos, from, to);
}
inline bool black_quiet_move_is_valid(GeneratorState &pos, int from, int to) {
    return quiet_move_is_valid<Side::Black>(pos, from, to);
}
