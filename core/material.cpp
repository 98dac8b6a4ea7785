// The material values by piece code.
#include "core/material.h"

#include <cstring>

int piece_value[23];

void set_piece_values() { std::memcpy(piece_value, base_piece_value, sizeof piece_value); }

void reset_material_state() { std::memset(piece_value, 0, sizeof piece_value); }
