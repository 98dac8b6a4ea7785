// Moves between the engine's board and the real one, for both colours of the program.
#include <gtest/gtest.h>

#include "core/engine_position.h"
#include "core/game_moves.h"
#include "tests/core/rules_fixture.h"

namespace {

using rules_test::coordinate_move;
using rules_test::coordinates_of;
using rules_test::position_of;

// Internal square of a name such as "e4" on the engine's board.
constexpr int sq(const char *name) { return 10 * (name[1] - '1' + 2) + (name[0] - 'a' + 1); }

struct MoveCase {
    const char *label;
    const char *fen;
    Move engine;      // the engine's move (either side's)
    int colour;       // the engine's colour
    const char *real; // the real move's coordinates, "0000" for none
    bool own;         // a legal move of the side to move, which maps back to the engine move
};

void PrintTo(const MoveCase &c, std::ostream *os) { *os << c.label; }

const MoveCase move_cases[] = {
    {"white: plain move", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", {sq("e2"), sq("e4")}, 1, "e2e4", true},
    {"black: turned squares",
     "4k3/4p3/8/8/8/8/8/4K3 b - - 0 1",
     {sq("d2"), sq("d4")},
     2,
     "e7e5",
     true},
    {"white: short castling",
     "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
     {CASTLE_E1_G1, CASTLE_E1_G1},
     1,
     "e1g1",
     true},
    {"white: long castling",
     "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1",
     {CASTLE_E1_C1, CASTLE_E1_C1},
     1,
     "e1c1",
     true},
    {"black: short castling",
     "4k2r/8/8/8/8/8/8/4K3 b k - 0 1",
     {CASTLE_D1_B1, CASTLE_D1_B1},
     2,
     "e8g8",
     true},
    {"black: long castling",
     "r3k3/8/8/8/8/8/8/4K3 b q - 0 1",
     {CASTLE_D1_F1, CASTLE_D1_F1},
     2,
     "e8c8",
     true},
    {"white's opponent castles short",
     "4k2r/8/8/8/8/8/8/4K3 b k - 0 1",
     {CASTLE_E8_G8, CASTLE_E8_G8},
     1,
     "e8g8",
     false},
    {"black's opponent castles long",
     "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1",
     {CASTLE_D8_F8, CASTLE_D8_F8},
     2,
     "e1c1",
     false},
    {"white promotes to a queen",
     "8/4P1k1/8/8/8/8/8/4K3 w - - 0 1",
     {sq("e7"), sq("e8")},
     1,
     "e7e8q",
     true},
    {"black promotes to a queen",
     "4k3/8/8/8/8/8/3p4/6K1 b - - 0 1",
     {sq("e7"), sq("e8")},
     2,
     "d2d1q",
     true},
    {"a code of the other colour is no move",
     "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
     {CASTLE_D1_B1, CASTLE_D1_B1},
     1,
     "0000",
     false},
    {"no move", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", {0, 0}, 1, "0000", false},
    {"frame square is no move", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", {20, 21}, 1, "0000", false},
};

class EngineMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(EngineMoves, BecomeTheRealBoardsMoves) {
    const MoveCase &c = GetParam();
    const ChessPosition position = position_of(c.fen);
    const ChessMove real = real_move_of(position, c.engine, c.colour);
    EXPECT_EQ(coordinates_of(real), c.real);
    if (c.own) {
        EXPECT_TRUE(find_legal_move(position, real, nullptr));
        const Move back = engine_move_of(position, real);
        EXPECT_EQ(back.from, c.engine.from);
        EXPECT_EQ(back.to, c.engine.to);
    }
}

INSTANTIATE_TEST_SUITE_P(EnginePosition, EngineMoves, ::testing::ValuesIn(move_cases));

// The console's referee translates the moves of both sides with the program's colour: the
// opponent's castling and promotions to any piece, and refuses a castling code of the side
// that is not to move, whatever piece stands on the king's squares.
struct EitherSideCase {
    const char *label;
    const char *fen;
    Move engine;
    int colour;          // the program's colour
    PieceKind promotion; // what a pawn on the last rank becomes
    const char *real;    // "0000" for no move
};

void PrintTo(const EitherSideCase &c, std::ostream *os) { *os << c.label; }

const EitherSideCase either_side_cases[] = {
    {"white's opponent castles long",
     "r3k3/8/8/8/8/8/8/4K3 b q - 0 1",
     {CASTLE_E8_C8, CASTLE_E8_C8},
     1,
     PieceKind::Queen,
     "e8c8"},
    {"black's opponent castles short",
     "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
     {CASTLE_D8_B8, CASTLE_D8_B8},
     2,
     PieceKind::Queen,
     "e1g1"},
    {"the opponent promotes to a knight",
     "4k3/8/8/8/8/8/3p4/6K1 b - - 0 1",
     {sq("d2"), sq("d1")},
     1,
     PieceKind::Knight,
     "d2d1n"},
    {"black promotes to a rook",
     "4k3/8/8/8/8/8/3p4/6K1 b - - 0 1",
     {sq("e7"), sq("e8")},
     2,
     PieceKind::Rook,
     "d2d1r"},
    {"the program's code with its opponent to move",
     "4k3/8/8/8/8/K7/8/4r3 b - - 0 1",
     {CASTLE_E1_G1, CASTLE_E1_G1},
     1,
     PieceKind::Queen,
     "0000"},
    {"the opponent's code with the program to move",
     "4R3/8/8/8/8/8/8/k3K3 w - - 0 1",
     {CASTLE_E8_G8, CASTLE_E8_G8},
     1,
     PieceKind::Queen,
     "0000"},
};

class EitherSide : public ::testing::TestWithParam<EitherSideCase> {};

TEST_P(EitherSide, MovesMapBothWays) {
    const EitherSideCase &c = GetParam();
    const ChessPosition position = position_of(c.fen);
    const ChessMove real = real_move_of(position, c.engine, c.colour, c.promotion);
    EXPECT_EQ(coordinates_of(real), c.real);
    if (real.from == 0) return;
    ChessMove legal;
    ASSERT_TRUE(find_legal_move(position, real, &legal));
    const Move back = engine_move_of(position, legal, c.colour);
    EXPECT_EQ(back.from, c.engine.from);
    EXPECT_EQ(back.to, c.engine.to);
}

INSTANTIATE_TEST_SUITE_P(EnginePosition, EitherSide, ::testing::ValuesIn(either_side_cases));

TEST(EnginePosition, MoveOffTheRulesBoardMapsToNoEngineMove) {
    const ChessPosition position = position_of("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    ChessMove wild = coordinate_move("e1e2");
    wild.from = 250;
    const Move m = engine_move_of(position, wild);
    EXPECT_EQ(m.from, 0);
    EXPECT_EQ(m.to, 0);
}

} // namespace
