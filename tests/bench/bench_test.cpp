// The benchmark: reading FENs into the program's board, and the node count of the suite,
// which is the search's signature.
#include <gtest/gtest.h>

#include <cstring>

#include "bench/bench.h"
#include "core/game_moves.h"
#include "tests/core/rules_fixture.h"
#include "ui/program_state.h"

namespace {

using rules_test::position_of;

constexpr int SUITE_SIZE = sizeof bench::DEFAULT_SUITE / sizeof *bench::DEFAULT_SUITE;

// Total nodes of the built-in suite at depth 6. The default run (depth 8) gives 5,180,753.
// A change of either number means the search itself has changed.
constexpr long long SUITE_NODES_AT_DEPTH_6 = 829453;

class BenchTest : public ::testing::Test {
  protected:
    void SetUp() override { reset_program_state(); }
};

TEST_F(BenchTest, SuiteNodeCountIsTheSearchSignature) {
    EXPECT_GE(SUITE_SIZE, 12);
    EXPECT_EQ(bench::run(bench::DEFAULT_SUITE, SUITE_SIZE, 6), SUITE_NODES_AT_DEPTH_6);
}

// The bench reads its FENs with the rules' reader: a refused one ends the run.
TEST_F(BenchTest, RefusedFenEndsTheRun) {
    const char *fens[] = {"8/8/8/8/8/8/8/8 w - - 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"};
    EXPECT_EQ(bench::run(fens, 2, 2), -1);
}

TEST_F(BenchTest, BlackToMoveTurnsTheBoardAndGivesTheProgramTheWhiteCodes) {
    const ChessPosition start =
        position_of("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
    bench::set_up_fen(start);
    EXPECT_EQ(computer_colour, 2);
    int from_fen[BOARD_SIZE];
    std::memcpy(from_fen, board, sizeof board);
    set_up_initial_position(); // the same position as start-up sets it up for Black
    for (int s = 0; s < BOARD_SIZE; ++s) EXPECT_EQ(from_fen[s], board[s]) << "square " << s;
    EXPECT_EQ(from_fen[24], WHITE_KING);
    EXPECT_EQ(from_fen[129], 0);
    EXPECT_EQ(from_fen[131], 0);
}

// Only the rights of the side to move count, each for its own wing; a right whose rook has
// left its square is gone.
TEST_F(BenchTest, CastlingRightsOfTheProgramsSideBecomeItsWings) {
    struct Case {
        const char *fen;
        int colour;
        int allowed;
        int wings;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", 1, 1, CASTLE_SHORT_WING},
        {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", 1, 1, CASTLE_LONG_WING},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 1, 1, BOTH_CASTLING_WINGS},
        {"4k2r/8/8/8/8/8/8/4K3 w k - 0 1", 1, 0, 0},
        {"4k2r/8/8/8/8/8/8/4K3 b k - 0 1", 2, 1, CASTLE_SHORT_WING},
        {"r3k3/8/8/8/8/8/8/4K2R b Kq - 0 1", 2, 1, CASTLE_LONG_WING},
        {"4k3/8/8/8/8/8/8/4K2R b K - 0 1", 2, 0, 0},
        {"4k3/8/8/8/8/8/8/4K1R1 w K - 0 1", 1, 0, 0},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 1, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fen);
        bench::set_up_fen(position_of(c.fen));
        EXPECT_EQ(computer_colour, c.colour);
        EXPECT_EQ(castling_allowed, c.allowed);
        EXPECT_EQ(castling_wings, c.wings);
    }
}

TEST_F(BenchTest, ProgramPlayingBlackCastlesWithItsOwnCodes) {
    // Black to move with its king and rooks at home: the root list holds 131 and 132.
    Move castlings[2] = {};
    int found = 0;
    bench::search_position(position_of("r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1"), 1);
    for (int i = ROOT_FIRST; i <= root_last; ++i)
        if (move_from[i] > OFF_BOARD && found < 2) castlings[found++] = {move_from[i], move_to[i]};
    ASSERT_EQ(found, 2);
    for (Move m : castlings) {
        EXPECT_EQ(m.from, m.to);
        EXPECT_TRUE(m.from == CASTLE_D1_B1 || m.from == CASTLE_D1_F1) << m.from;
    }
}

} // namespace
