// The move stack, the side cursors, the generator flags and the capture scores.
#pragma once

#include "core/side.h"

constexpr int MOVE_STACK_ROWS = 64;
constexpr int MOVE_ROW_SIZE = 128;
constexpr int MOVE_STACK_SIZE = MOVE_STACK_ROWS * MOVE_ROW_SIZE;

// Indexed by ply * 128 + n; one extra entry holds the picker's end mark of the last row.
extern int move_from[MOVE_STACK_SIZE + 1];  // from-square or castling code (generators)
extern int move_to[MOVE_STACK_SIZE + 1];    // to-square or castling code (generators)
extern int move_score[MOVE_STACK_SIZE + 1]; // ordering score, larger first (generators, picker)
extern int white_move_end;        // White's cursor into the move stack (generators, counts)
extern int black_move_end;        // Black's cursor into the move stack (generators, counts)
extern int gen_from;              // square of the piece being expanded (generators)
extern int white_captures_king;   // 1 when a White generator found a capture of Black's king
extern int black_captures_king;   // 1 when a Black generator found a capture of White's king
extern int capture_score[32][32]; // ordering score by attacker code and captured code (start-up)

// Fills the 72 capture_score entries.
void fill_capture_scores();

template <Side S> constexpr int &move_end() {
    if constexpr (S == Side::White)
        return white_move_end;
    else
        return black_move_end;
}
template <Side S> constexpr int &captures_king() {
    if constexpr (S == Side::White)
        return white_captures_king;
    else
        return black_captures_king;
}

// Puts every variable of this file back to its start-of-program value.
void reset_movestack_state();
