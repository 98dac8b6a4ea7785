// The benchmark's run: reading FENs into the program's board, the node count of the suite,
// which is the search's signature, and the positions it accepts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "book/bench_suite.h"
#include "core/game_moves.h"
#include "movegen/movestack.h"
#include "search/root.h"
#include "tests/core/rules_fixture.h"
#include "tests/support/test_engine.h"
#include "ui/program_state.h"

namespace {

using rules_test::position_of;

std::vector<std::string> lines_starting_with(const std::vector<std::string> &lines,
                                             const std::string &prefix) {
    std::vector<std::string> found;
    for (const std::string &line : lines)
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

constexpr int SUITE_SIZE = bench::DEFAULT_SUITE_SIZE;

// Total nodes of the built-in suite at depth 6. The default run (depth 8) gives 5,180,753.
// A change of either number means the search itself has changed.
constexpr long long SUITE_NODES_AT_DEPTH_6 = 829453;

class BenchTest : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override { reset_program_state(pos); }
};

TEST_F(BenchTest, SuiteNodeCountIsTheSearchSignature) {
    EXPECT_GE(SUITE_SIZE, 12);
    const bench::RunResult totals = bench::run(pos, bench::DEFAULT_SUITE, SUITE_SIZE, 6, {});
    EXPECT_EQ(totals.nodes, SUITE_NODES_AT_DEPTH_6);
    EXPECT_EQ(totals.refused, nullptr);
    EXPECT_FALSE(totals.stopped);
}

// The bench reads its FENs with the rules' reader: a refused one ends the run there.
TEST_F(BenchTest, RefusedFenEndsTheRun) {
    const char *fens[] = {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "8/8/8/8/8/8/8/8 w - - 0 1",
                          "4k3/8/8/8/8/8/8/4K3 w - - 0 1"};
    const bench::RunResult totals = bench::run(pos, fens, 3, 2, {});
    EXPECT_STREQ(totals.refused, "White must have exactly one king");
    EXPECT_EQ(totals.refused_index, 1);
}

// It searches what the console's set-up can hold: any material, a side of 61 pieces too
// (the first is a mate: nothing to search).
TEST_F(BenchTest, PositionsOfAnyMaterialAreSearched) {
    const char *fens[] = {
        "1Kq5/1pr3P1/1k1rpb2/8/4r3/n2pp3/pp3ppP/8 w - - 0 1",
        "4k3/pppppppp/p7/8/8/8/8/4K3 b - - 0 1",
        "QQQQQQQQ/QQQQQQQQ/8/8/8/pppppppp/8/k1K5 b - - 0 60",
        "kNNNNNNN/NN1NNNNN/N1NNNNNN/NNNNNNNN/NNNNNNNN/NNNNNNNN/NNNNNNNN/NNNNNNNK w - - 0 1",
        "k7/8/8/8/8/8/8/nnnnnnnK b - - 0 1",
    };
    for (const char *fen : fens) {
        SCOPED_TRACE(fen);
        const bench::RunResult totals = bench::run(pos, &fen, 1, 3, {});
        EXPECT_EQ(totals.refused, nullptr);
        ChessMoveList legal;
        if (generate_legal_moves(position_of(fen), legal) > 0) { EXPECT_GT(totals.nodes, 0); }
    }
}

// The lines of a run, as corvbench prints them, and a stop that ends it.
std::vector<std::string> reported;
void keep_line(const char *text) { reported.emplace_back(text); }
int polls_left = 0;
bool stop_after_polls() { return --polls_left < 0; }

TEST_F(BenchTest, ReportsEachPositionItsIterationsAndItsMoveAndStopsOnRequest) {
    reported.clear();
    const char *fen = "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1";
    bench::run(pos, &fen, 1, 2, {keep_line, nullptr});
    ASSERT_EQ(reported.size(), 4u);
    EXPECT_EQ(reported[0], std::string("position 1 ") + fen);
    EXPECT_EQ(reported[1].rfind("depth 1 score ", 0), 0u);
    EXPECT_EQ(reported[2].rfind("depth 2 score ", 0), 0u);
    EXPECT_EQ(reported[3].rfind("bestmove ", 0), 0u);
    // A stop in the middle of the suite's first search ends the run there.
    reported.clear();
    polls_left = 50;
    const bench::RunResult totals =
        bench::run(pos, bench::DEFAULT_SUITE, SUITE_SIZE, 20, {keep_line, stop_after_polls});
    EXPECT_TRUE(totals.stopped);
    EXPECT_EQ(reported.front(), std::string("position 1 ") + bench::DEFAULT_SUITE[0]);
    EXPECT_EQ(reported.back().rfind("bestmove ", 0), 0u);
    EXPECT_EQ(lines_starting_with(reported, "position").size(), 1u);
}

TEST_F(BenchTest, BlackToMoveTurnsTheBoardAndGivesTheProgramTheWhiteCodes) {
    const ChessPosition start =
        position_of("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
    bench::set_up_fen(pos, start);
    EXPECT_EQ(pos.computer_colour, 2);
    int from_fen[BOARD_SIZE];
    std::memcpy(from_fen, pos.board, sizeof pos.board);
    set_up_initial_position(pos); // the same position as start-up sets it up for Black
    for (int s = 0; s < BOARD_SIZE; ++s) EXPECT_EQ(from_fen[s], pos.board[s]) << "square " << s;
    EXPECT_EQ(from_fen[24], WHITE_KING);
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
        bench::set_up_fen(pos, position_of(c.fen));
        EXPECT_EQ(pos.computer_colour, c.colour);
        EXPECT_EQ(pos.castling_allowed, c.allowed);
        EXPECT_EQ(pos.castling_wings, c.wings);
    }
}

TEST_F(BenchTest, ProgramPlayingBlackCastlesWithItsOwnCodes) {
    // Black to move with its king and rooks at home: the root list holds 131 and 132.
    Move castlings[2] = {};
    int found = 0;
    bench::search_position(pos, position_of("r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1"), 1);
    for (int i = ROOT_FIRST; i <= pos.root_last; ++i)
        if (pos.move_from[i] > OFF_BOARD && found < 2)
            castlings[found++] = {pos.move_from[i], pos.move_to[i]};
    ASSERT_EQ(found, 2);
    for (Move m : castlings) {
        EXPECT_EQ(m.from, m.to);
        EXPECT_TRUE(m.from == CASTLE_D1_B1 || m.from == CASTLE_D1_F1) << m.from;
    }
}

} // namespace
