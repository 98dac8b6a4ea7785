// Mobility bonuses, outpost and knight tables, distance tables; the material values, which
// the initial position sets, are core's (core/material.h).
#pragma once

#include "core/material.h"

extern const int rook_mobility_bonus[32];   // tenths, by squares a rook reaches
extern const int bishop_mobility_bonus[32]; // tenths, by squares a bishop reaches
extern const int white_outpost[99];         // outpost grade 0..2 by square
extern const int black_outpost[99];         // outpost grade 0..2 by square
extern const int white_knight_square[99];   // tenths, knight placement by square
extern const int black_knight_square[99];   // tenths, knight placement by square
extern int file_distance[99][99];           // |file a - file b| for playing squares (start-up)
extern int rank_distance[99][99];           // |rank a - rank b| for playing squares (start-up)
extern int knight_tropism[99][99];          // 12 * (5 - file and rank distance) (start-up)

// Fills file_distance, rank_distance and knight_tropism.
void build_distance_tables();
// Puts the tables of this file back to their start-of-program contents.
void reset_table_state();
