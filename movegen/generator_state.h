// The state of one engine's move generation: the move stack with its side cursors, the
// generator flags, the search's ply and full-width limit, the quiet-move history and the
// attackers found. It extends the board's state.
#pragma once

#include "core/board_state.h"

constexpr int MOVE_STACK_ROWS = 64;
constexpr int MOVE_ROW_SIZE = 128;
constexpr int MOVE_STACK_SIZE = MOVE_STACK_ROWS * MOVE_ROW_SIZE;

struct GeneratorState : BoardState {
    // Indexed by ply * 128 + n; one extra entry holds the picker's end mark of the last row.
    int move_from[MOVE_STACK_SIZE + 1] = {};  // from-square or castling code (generators)
    int move_to[MOVE_STACK_SIZE + 1] = {};    // to-square or castling code (generators)
    int move_score[MOVE_STACK_SIZE + 1] = {}; // ordering score, larger first (generators, picker)
    int white_move_end = 0;      // White's cursor into the move stack (generators, counts)
    int black_move_end = 0;      // Black's cursor into the move stack (generators, counts)
    int gen_from = 0;            // square of the piece being expanded (generators)
    int white_captures_king = 0; // 1 when a White generator found a capture of Black's king
    int black_captures_king = 0; // 1 when a Black generator found a capture of White's king

    int ply = 0;  // ply of the current node; the root is ply 1 (search routines)
    int DMAX = 0; // ply where full-width search ends (root, extensions, null move)

    int history_table[128][128] = {}; // quiet-move counters by from and to (raise, age)
    int last_attacker[64] = {};       // square of the last attacker found, by ply
};
