// The material values by piece code.
#include "core/material.h"

#include <cstring>

void set_piece_values(BoardState &pos) {
    std::memcpy(pos.piece_value, base_piece_value, sizeof pos.piece_value);
}
