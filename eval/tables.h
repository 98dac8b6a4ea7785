// Mobility bonuses, outpost and knight tables, distance tables; the material values, which
// the initial position sets, are core's (core/material.h).
#pragma once

#include "core/board_sets.h"
#include "core/material.h"

extern const int rook_mobility_bonus[32];   // tenths, by squares a rook reaches
extern const int bishop_mobility_bonus[32]; // tenths, by squares a bishop reaches
extern int file_distance[99][99];           // |file a - file b| for playing squares (start-up)
extern int rank_distance[99][99];           // |rank a - rank b| for playing squares (start-up)
extern int knight_tropism[99][99];          // 12 * (5 - file and rank distance) (start-up)
// knight_tropism by the bit indexes of two playing squares, with a row of zeros at
// NO_BIT_INDEX for a square off the playing area (start-up, with knight_tropism).
extern int knight_tropism_by_bit[NO_BIT_INDEX + 1][64];

// The by-square tables are indexed by square 0..98; each line below is one board row of ten
// squares, from row 0 at the top to row 9 (squares 90..98) at the bottom, so rank 1 comes
// first and rank 8 last. Frame entries are 0. Black's tables are White's turned over.

// Outpost grade 0..2 of a White minor piece by square.
inline constexpr int white_outpost[99] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // rank 1
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // rank 2
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // rank 3
    0, 0, 1, 1, 1, 1, 1, 1, 0, 0, // rank 4
    0, 0, 2, 2, 2, 2, 2, 2, 0, 0, // rank 5
    0, 0, 2, 2, 2, 2, 2, 2, 0, 0, // rank 6
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // rank 7
    0, 0, 0, 0, 0, 0, 0, 0, 0,    // rank 8
};

// Tenths, placement of a White knight by square.
inline constexpr int white_knight_square[99] = {
    0, 0,    0,    0,    0,   0,   0,    0,    0,    0, //
    0, 0,    0,    0,    0,   0,   0,    0,    0,    0, //
    0, -190, -158, -126, -94, -94, -126, -158, -190, 0, // rank 1
    0, -64,  -32,  0,    32,  32,  0,    -32,  -64,  0, // rank 2
    0, -32,  0,    32,   64,  64,  32,   0,    -32,  0, // rank 3
    0, 0,    32,   64,   96,  96,  64,   32,   0,    0, // rank 4
    0, 0,    32,   64,   96,  96,  64,   32,   0,    0, // rank 5
    0, -32,  0,    32,   64,  64,  32,   0,    -32,  0, // rank 6
    0, -64,  -32,  0,    32,  32,  0,    -32,  -64,  0, // rank 7
    0, -96,  -64,  -32,  0,   0,   -32,  -64,  -96,     // rank 8
};

// A White by-square table turned for Black: Black's square s reads White's square on the
// same file, as many ranks from rank 8 as s is from rank 1 (row r reads row 11 - r).
struct TurnedSquareTable {
    int entries[99];
};
constexpr TurnedSquareTable turned_for_black(const int (&white)[99]) {
    TurnedSquareTable black{};
    for (int s = 21; s <= 98; ++s)
        if (s % 10 != 0 && s % 10 != 9) black.entries[s] = white[(11 - s / 10) * 10 + s % 10];
    return black;
}
inline constexpr TurnedSquareTable black_outpost_table = turned_for_black(white_outpost);
inline constexpr TurnedSquareTable black_knight_square_table =
    turned_for_black(white_knight_square);
// Outpost grade 0..2 of a Black minor piece by square.
inline constexpr const int (&black_outpost)[99] = black_outpost_table.entries;
// Tenths, placement of a Black knight by square.
inline constexpr const int (&black_knight_square)[99] = black_knight_square_table.entries;

// Fills file_distance, rank_distance, knight_tropism and knight_tropism_by_bit.
void build_distance_tables();
// Puts the tables of this file back to their start-of-program contents.
void reset_table_state();
