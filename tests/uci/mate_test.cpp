// Mate scores of the built corvuci: the distance it reports for mates in 1 to 5 of either
// colour, mating and being mated, as Stockfish gives them; and short won rook and queen
// endings played out against Stockfish, which corvuci must mate.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/match/mating_game.h"
#include "tests/support/test_engine.h"
#include "tests/uci/uci_process.h"
#include "tests/ui/binary_runner.h"

namespace {

constexpr const char *STOCKFISH = "/usr/games/stockfish";

struct MateCase {
    const char *fen;
    int moves; // Stockfish's "score mate": > 0 the side to move mates, < 0 it is mated
};

// The distances as Stockfish 15.1 gives them at depth 30; the one-move mates of the side to
// move have two legal moves (corvuci plays a forced move without a search, hence no score).
const MateCase MATES[] = {
    // Black to move mates.
    {"1K6/8/1k6/8/8/5r2/8/8 b - - 0 1", 1},
    {"4K3/8/5k2/8/5r2/8/8/8 b - - 0 1", 2},
    {"4K3/8/8/3k4/3r4/8/8/8 b - - 0 1", 3},
    {"4k3/8/6K1/8/8/8/7q/8 b - - 0 1", 4},
    {"q1k5/8/3K4/8/8/8/8/8 b - - 0 1", 5},
    // Black to move is mated.
    {"k7/8/1K6/7p/8/8/8/3R4 b - - 0 1", -1},
    {"k7/8/2K5/8/8/8/8/7R b - - 0 1", -2},
    {"8/8/8/4Q3/8/8/8/k2K4 b - - 0 1", -3},
    {"8/8/8/5K2/8/6k1/Q7/8 b - - 0 1", -4},
    {"7k/8/8/2Q5/8/6K1/8/8 b - - 0 1", -5},
    // White to move mates.
    {"8/5K1k/8/8/8/8/2R5/8 w - - 0 1", 1},
    {"1R6/8/8/8/5K2/7k/8/8 w - - 0 1", 2},
    {"5k2/8/8/4K3/8/8/4Q3/8 w - - 0 1", 3},
    {"k7/8/8/8/1K5Q/8/8/8 w - - 0 1", 4},
    {"8/8/8/5R2/2K5/8/1k6/8 w - - 0 1", 5},
    // White to move is mated.
    {"4r3/8/8/8/P7/6k1/8/7K w - - 0 1", -1},
    {"4K3/8/4k3/8/8/8/6r1/8 w - - 0 1", -2},
    {"8/8/6q1/8/8/3k4/7K/8 w - - 0 1", -3},
    {"4K3/8/4qk2/8/8/8/8/8 w - - 0 1", -4},
    {"8/r7/8/8/8/4k3/8/7K w - - 0 1", -5},
    // Longer: a promotion that only delays the mate, and a rook ending.
    {"k7/8/1K6/8/8/8/7p/2R5 b - - 0 1", -6},
    {"8/8/2k5/3RK3/8/8/8/8 w - - 0 1", 8},
};

std::string mate_text(int moves) { return "mate " + std::to_string(moves); }

// The score of the last info line of a search: "mate N" or "cp N"; empty when none.
std::string last_score(const std::vector<std::string> &lines) {
    std::string score;
    for (const std::string &line : lines) {
        if (line.compare(0, 11, "info depth ") != 0) continue;
        std::istringstream words(line);
        for (std::string w; words >> w;) {
            if (w != "score") continue;
            std::string kind, value;
            words >> kind >> value;
            score = kind + " " + value;
            break;
        }
    }
    return score;
}

// Longest wait for one search's bestmove: a guard against a hang, not a measure of speed.
constexpr int SEARCH_SECONDS = 900;

// Searches fen with the engine until it stops by itself (a mate it has searched in full ends
// the deepening) and returns the last score it reported.
std::string searched_score(UciProcess &engine, const std::string &fen) {
    engine.send("ucinewgame");
    engine.send("position fen " + fen);
    engine.send("go depth 40");
    std::vector<std::string> lines;
    // The longest mates need depth 16: a sanitizer build on a busy machine takes minutes.
    if (!engine.wait_for("bestmove ", &lines, SEARCH_SECONDS)) return "no bestmove";
    return last_score(lines);
}

class MateScores : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override {
        if (!binary_exists("corvuci")) GTEST_SKIP() << "corvuci is not built";
    }
};

TEST_F(MateScores, DistancesAreStockfishs) {
    UciProcess engine(binary_path("corvuci"));
    ASSERT_TRUE(engine.running());
    engine.send("setoption name OwnBook value false");
    for (const MateCase &c : MATES)
        EXPECT_EQ(searched_score(engine, c.fen), mate_text(c.moves)) << c.fen;
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(), 0);
}

// The table's distances are Stockfish's own, where it is installed.
TEST_F(MateScores, TableAgreesWithStockfish) {
    if (access(STOCKFISH, X_OK) != 0) GTEST_SKIP() << "stockfish is not installed";
    UciProcess stockfish(STOCKFISH);
    ASSERT_TRUE(stockfish.running());
    stockfish.send("uci");
    ASSERT_TRUE(stockfish.wait_for("uciok"));
    for (const MateCase &c : MATES) {
        stockfish.send("ucinewgame");
        stockfish.send(std::string("position fen ") + c.fen);
        stockfish.send("go depth 30");
        std::vector<std::string> lines;
        ASSERT_TRUE(stockfish.wait_for("bestmove ", &lines)) << c.fen;
        EXPECT_EQ(last_score(lines), mate_text(c.moves)) << c.fen;
    }
    stockfish.send("quit");
    stockfish.wait_exit(10);
}

// Won endings from the match script's table, short enough for a test, both engines at a
// fixed depth so that the games are the same on every run: corvuci mates, well within the
// fifty-move rule.
TEST_F(MateScores, WonRookAndQueenEndingsAreMated) {
    if (access(STOCKFISH, X_OK) != 0) GTEST_SKIP() << "stockfish is not installed";
    const char *starts[] = {
        "8/8/2k5/3RK3/8/8/8/8 w - - 0 1",
        "8/8/8/k7/1r6/8/7K/8 b - - 0 1",
        "6q1/8/8/8/5K2/8/8/1k6 b - - 0 1",
    };
    UciProcess corvuci(binary_path("corvuci")), stockfish(STOCKFISH);
    ASSERT_TRUE(corvuci.running() && stockfish.running());
    corvuci.send("setoption name OwnBook value false");
    stockfish.send("uci");
    ASSERT_TRUE(stockfish.wait_for("uciok"));
    for (const char *fen : starts) {
        const mating::Outcome game =
            mating::play_from(corvuci, stockfish, fen, "go depth 10", "go depth 12");
        EXPECT_TRUE(game.a_mates) << fen << ": " << game.how;
        EXPECT_LE(game.a_moves, 50) << fen;
    }
    corvuci.send("quit");
    stockfish.send("quit");
    EXPECT_EQ(corvuci.wait_exit(), 0);
    stockfish.wait_exit(10);
}

} // namespace
