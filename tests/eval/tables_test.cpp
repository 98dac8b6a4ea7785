// Tests of the material values, the bonus and placement tables and the distance tables.
#include <gtest/gtest.h>

#include "eval_positions.h"
#include "tests/support/test_engine.h"

namespace {

class EvalTables : public EvalFixture {};

TEST_F(EvalTables, MaterialValuesByCode) {
    struct Case {
        int code, value;
    };
    const Case cases[] = {
        {0, 0},  {8, 0},  {9, 500},  {10, 325}, {11, 330}, {12, 950}, {13, 20000}, {14, 100},
        {15, 0}, {16, 0}, {17, 100}, {18, 500}, {19, 325}, {20, 330}, {21, 950},   {22, 10000},
    };
    for (const Case &c : cases) EXPECT_EQ(pos.piece_value[c.code], c.value) << "code " << c.code;
}

TEST_F(EvalTables, MaterialValuesComeBackWithEverySetUp) {
    pos.piece_value[18] = 444; // the root search rescales Black's pieces between set-ups
    pos.piece_value[22] = 1;
    set_up_initial_position(pos);
    EXPECT_EQ(pos.piece_value[18], 500);
    EXPECT_EQ(pos.piece_value[22], 10000);
}

TEST_F(EvalTables, MobilityBonusesAtTheEnds) {
    struct Case {
        const int *table;
        int count, bonus;
    };
    const Case cases[] = {
        {rook_mobility_bonus, 0, -90},    {rook_mobility_bonus, 6, 30},
        {rook_mobility_bonus, 7, 40},     {rook_mobility_bonus, 14, 40},
        {rook_mobility_bonus, 23, 40},    {rook_mobility_bonus, 24, 0},
        {bishop_mobility_bonus, 0, -300}, {bishop_mobility_bonus, 5, -20},
        {bishop_mobility_bonus, 9, 40},   {bishop_mobility_bonus, 13, 50},
        {bishop_mobility_bonus, 19, 50},  {bishop_mobility_bonus, 20, 0},
    };
    for (const Case &c : cases) EXPECT_EQ(c.table[c.count], c.bonus) << "count " << c.count;
}

TEST_F(EvalTables, OutpostGradesAndKnightPlacement) {
    struct Case {
        const int *table;
        const char *square;
        int value;
    };
    const Case cases[] = {
        {white_outpost, "e5", 2},         {white_outpost, "e4", 1},
        {white_outpost, "a5", 0},         {white_outpost, "g6", 2},
        {white_outpost, "b7", 0},         {white_outpost, "b6", 2},
        {white_outpost, "h5", 0},         {white_knight_square, "a1", -190},
        {white_knight_square, "d1", -94}, {white_knight_square, "e1", -94},
        {white_knight_square, "e4", 96},  {white_knight_square, "d4", 96},
        {white_knight_square, "b2", -32}, {white_knight_square, "a8", -96},
        {white_knight_square, "e8", 0},   {white_knight_square, "d8", 0},
    };
    for (const Case &c : cases) EXPECT_EQ(c.table[sq(c.square)], c.value) << c.square;
    // The frame around the playing squares carries nothing.
    for (int s = 0; s < 99; ++s) {
        if (is_playing_square(s)) continue;
        EXPECT_EQ(white_outpost[s], 0) << s;
        EXPECT_EQ(black_outpost[s], 0) << s;
        EXPECT_EQ(white_knight_square[s], 0) << s;
        EXPECT_EQ(black_knight_square[s], 0) << s;
    }
}

// Black's tables are White's turned top to bottom: Black's grade on e4 is White's on e5.
TEST_F(EvalTables, BlackTablesAreWhiteTablesTurned) {
    for (int s = 21; s <= 98; ++s) {
        if (!is_playing_square(s)) continue;
        const int turned = mirror_square(s);
        EXPECT_EQ(black_outpost[s], white_outpost[turned]) << square_name(s);
        EXPECT_EQ(black_knight_square[s], white_knight_square[turned]) << square_name(s);
    }
}

TEST_F(EvalTables, DistancesBetweenSquares) {
    struct Case {
        int a, b, files, ranks, tropism;
    };
    const Case cases[] = {
        {21, 98, 7, 7, -108}, // a1 and h8
        {21, 28, 7, 0, -24},  // a1 and h1
        {25, 95, 0, 7, -24},  // e1 and e8
        {54, 55, 1, 0, 48},   // neighbours on a rank
        {65, 65, 0, 0, 60},   // a square with itself
        {55, 67, 2, 1, 24},   // a knight's step
        {30, 21, 1, 1, 36},   // a frame square inside the range follows the formulas
    };
    for (const Case &c : cases) {
        EXPECT_EQ(file_distance[c.a][c.b], c.files) << c.a << "-" << c.b;
        EXPECT_EQ(rank_distance[c.a][c.b], c.ranks) << c.a << "-" << c.b;
        EXPECT_EQ(knight_tropism[c.a][c.b], c.tropism) << c.a << "-" << c.b;
        EXPECT_EQ(file_distance[c.b][c.a], c.files) << "symmetric " << c.a << "-" << c.b;
    }
    // Squares below 21 are outside the computed range.
    EXPECT_EQ(file_distance[20][28], 0);
    EXPECT_EQ(knight_tropism[0][0], 0);
    // The same values by bit index (a1 = 0, h8 = 63); the row past the board is zeros.
    EXPECT_EQ(knight_tropism_by_bit[0][63], -108);
    EXPECT_EQ(knight_tropism_by_bit[36][46], 24); // e5 and g6
    EXPECT_EQ(knight_tropism_by_bit[NO_BIT_INDEX][0], 0);
}

TEST_F(EvalTables, ResetEmptiesTheComputedTables) {
    reset_table_state();
    // A fresh engine has no material values until a position is set up.
    EXPECT_EQ(TestEngine().engine.piece_value[9], 0);
    EXPECT_EQ(knight_tropism[65][65], 0);
    EXPECT_EQ(knight_tropism_by_bit[36][36], 0);
    EXPECT_EQ(file_distance[21][28], 0);
}

} // namespace
