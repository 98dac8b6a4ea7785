// Playing the game's moves: the program's, the human's, and castling.
#pragma once

#include "core/board_state.h"

// Castling codes: the human's (Black) and the program's (White).
constexpr int CASTLE_E8_G8 = 1, CASTLE_E8_C8 = 2, CASTLE_D8_B8 = 3, CASTLE_D8_F8 = 4;
constexpr int CASTLE_E1_G1 = 129, CASTLE_E1_C1 = 130, CASTLE_D1_B1 = 131, CASTLE_D1_F1 = 132;

void play_program_move(BoardState &pos, int from, int to);
void play_human_move(BoardState &pos, int from, int to);
void make_castling(BoardState &pos, int code);
void unmake_castling(BoardState &pos, int code);
