// The material values by piece code, set with the initial position.
#pragma once

#include "core/board_state.h"

// The values by piece code before the root rescales Black's, pawn 100; codes that are no
// piece are 0. The program's king is worth more than the human's.
inline constexpr int base_piece_value[23] = {
    0,   0,   0,   0,   0,     0,     0, 0, 0, // 0..8: no piece
    500, 325, 330, 950, 20000, 100,   // 9..14: White rook, knight, bishop, queen, king, pawn
    0,   0,                           // 15, 16: no piece
    100, 500, 325, 330, 950,   10000, // 17..22: Black pawn, rook, knight, bishop, queen, king
};

// Writes the twelve base values (and zeros) into piece_value.
void set_piece_values(BoardState &pos);
