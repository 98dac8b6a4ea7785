// The material values by piece code, set with the initial position.
#pragma once

extern int piece_value[23]; // material by piece code, pawn 100 (set-up; root rescales Black)

// Writes the twelve material values (and zeros) into piece_value.
void set_piece_values();
// Puts piece_value back to all zeros.
void reset_material_state();
