// The built program through pipes, in games that end in mate: the announcement, the end,
// and a chess.pgn that pgn-extract reads without error to the final position.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "binary_runner.h"
#include "tests/support/pgn_reader.h"
#include "tests/support/test_engine.h"
#include "ui/program_state.h"

namespace {

// The set-up dialogue's input for a few pieces (real squares), the move number, one second
// per move, and the lines typed then.
std::string set_up(const std::vector<std::pair<std::string, std::string>> &pieces, int number,
                   const std::string &lines) {
    // The dialogue reads its answers in a fixed order, so the whole input is built as one text:
    // the opening "y", 64 square lines, then the closing answers.
    std::string input = "y\n";
    // Squares go rank by rank from a1: i = 10 gives file 10 % 8 = 2 and rank 10 / 8 = 1, which is
    // "c2".
    for (int i = 0; i < 64; ++i) {
        const std::string square = {static_cast<char>('a' + i % 8), static_cast<char>('1' + i / 8)};
        // Stays empty for a square that is not listed; its bare newline must still be sent, or
        // every later answer would land on the wrong square.
        std::string answer;
        // The scan does not stop at a match, so a square listed twice takes its last entry, and a
        // name outside a1 to h8 is silently dropped.
        for (const auto &[where, what] : pieces)
            if (where == square) answer = what;
        input += answer + "\n";
    }
    return input + "n\n" + std::to_string(number) + "\n1\n" + lines;
}

// One game: what is typed, and what must come out of it. The field what becomes part of the test's
// name, so it may hold only letters, digits and underscores, and must be unique.
struct PipedGame {
    const char *what;
    std::vector<std::string> arguments;
    std::string input;
    std::string announcement;
    // Compared as a whole, counters included: in the first game c7c6 resets the half-move clock
    // and Ra8# makes it 1, with Black to move at move 2, hence "b - - 1 2".
    std::string final_fen;
};

class MatedThroughAPipe : public ::testing::TestWithParam<PipedGame> {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override {
        reset_program_state(pos);
        if (!binary_exists("corvsec")) GTEST_SKIP() << "corvsec is not built";
    }
    // Made anew for each case, so the chess.pgn read at the end cannot be left over from another
    // game.
    ScratchDirectory dir;
};

TEST_P(MatedThroughAPipe, TheGameEndsAndItsPgnReplays) {
    const PipedGame &g = GetParam();
    BinaryRun run = run_binary("corvsec", g.arguments, g.input, dir.path, 120);
    // Fatal, unlike the checks below: the output of a run that was cut off would only add
    // misleading failures.
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // The two lines must be adjacent, which ties the closing message to this result.
    EXPECT_NE(run.out.find(g.announcement + "\nThe game is over: type undo to take back, or exit "
                                            "to save the game.\n"),
              std::string::npos)
        << run.out;
    // Skipped only here, so that the status and the announcement are checked even without
    // pgn-extract.
    if (pgn_test::pgn_extract_path().empty()) GTEST_SKIP() << "pgn-extract is not installed";
    const pgn_test::PgnReading reading = pgn_test::read_with_pgn_extract(dir.path / "chess.pgn");
    EXPECT_EQ(reading.errors, "");
    EXPECT_EQ(reading.game_count, 1);
    EXPECT_EQ(reading.final_fen, g.final_fen) << read_file(dir.path / "chess.pgn");
}

// Each script types one more move after the mate (h7h6, b2b3) before exit; the final position
// shows that it was not played.
INSTANTIATE_TEST_SUITE_P(Games, MatedThroughAPipe,
                         ::testing::Values(PipedGame{"ProgramMatesAsWhite",
                                                     {},
                                                     set_up({{"g1", "wk"},
                                                             {"a1", "wr"},
                                                             {"f2", "wp"},
                                                             {"g2", "wp"},
                                                             {"h2", "wp"},
                                                             {"h8", "bk"},
                                                             {"g7", "bp"},
                                                             {"h7", "bp"},
                                                             {"c7", "bp"}},
                                                            1, "c7c6\nh7h6\nexit\n"),
                                                     "Checkmate! White wins.",
                                                     "R6k/6pp/2p5/8/8/8/5PPP/6K1 b - - 1 2"},
                                           PipedGame{"HumanMatesTheProgramPlayingBlack",
                                                     {"black"},
                                                     set_up({{"g1", "wk"},
                                                             {"a1", "wr"},
                                                             {"b2", "wp"},
                                                             {"h8", "bk"},
                                                             {"g7", "bp"},
                                                             {"h7", "bp"}},
                                                            2, "Ra8#\nb2b3\nexit\n"),
                                                     "Checkmate! White wins.",
                                                     "R6k/6pp/8/8/8/8/1P6/6K1 b - - 1 3"}),
                         [](const auto &each) { return std::string(each.param.what); });

} // namespace
