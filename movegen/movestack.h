// The move stack, the side cursors, the generator flags and the capture scores.
#pragma once

#include "core/side.h"
#include "movegen/generator_state.h"

extern int capture_score[32][32]; // ordering score by attacker code and captured code (start-up)

// Fills the 72 capture_score entries.
void fill_capture_scores();

template <Side S> constexpr int &move_end(GeneratorState &pos) {
    if constexpr (S == Side::White)
        return pos.white_move_end;
    else
        return pos.black_move_end;
}
template <Side S> constexpr int &captures_king(GeneratorState &pos) {
    if constexpr (S == Side::White)
        return pos.white_captures_king;
    else
        return pos.black_captures_king;
}
