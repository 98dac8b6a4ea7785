// The material values by piece code.
#include "core/material.h"

#include <cstring>

int piece_value[23];

void set_piece_values() {
    // Indexed by piece code; codes that are no piece stay 0. The program's king is worth more.
    static constexpr int values[23] = {
        0,   0,   0,   0,   0,     0,     0, 0, 0, // 0..8: no piece
        500, 325, 330, 950, 20000, 100,   // 9..14: White rook, knight, bishop, queen, king, pawn
        0,   0,                           // 15, 16: no piece
        100, 500, 325, 330, 950,   10000, // 17..22: Black pawn, rook, knight, bishop, queen, king
    };
    std::memcpy(piece_value, values, sizeof piece_value);
}

void reset_material_state() { std::memset(piece_value, 0, sizeof piece_value); }
