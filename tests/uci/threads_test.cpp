// corvuci with helper threads, through pipes as a GUI runs it: the Threads option, threaded
// searches that answer legal moves and end at stop or quit, and Threads 1 as the one search.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/rules.h"
#include "tests/core/rules_fixture.h"
#include "tests/uci/uci_process.h"
#include "tests/ui/binary_runner.h"
#include "uci/game.h"

namespace {

using rules_test::position_of;

class CorvuciThreads : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!binary_exists("corvuci")) GTEST_SKIP() << "corvuci is not built";
    }
    // A started program with the book off and the given number of threads.
    static void start(UciProcess &engine, int threads) {
        ASSERT_TRUE(engine.running());
        engine.send("setoption name OwnBook value false");
        engine.send("setoption name Threads value " + std::to_string(threads));
    }
};

bool starts(const std::string &line, const std::string &prefix) {
    return line.compare(0, prefix.size(), prefix) == 0;
}

// The word after the given one in a line; empty when it is not there.
std::string word_after(const std::string &line, const std::string &word) {
    std::istringstream words(line);
    std::string w;
    while (words >> w)
        if (w == word && words >> w) return w;
    return "";
}

// An info line with its time and speed left out: what the same search prints every time.
std::string without_timing(const std::string &line) {
    std::istringstream words(line);
    std::string w, kept;
    while (words >> w) {
        if (w == "nps" || w == "time") {
            words >> w;
            continue;
        }
        kept += (kept.empty() ? "" : " ") + w;
    }
    return kept;
}

// The lines of one search up to its bestmove.
std::vector<std::string> search_lines(UciProcess &engine, const std::string &position,
                                      const std::string &go) {
    engine.send(position);
    engine.send(go);
    std::vector<std::string> lines;
    EXPECT_TRUE(engine.wait_for("bestmove ", &lines));
    return lines;
}

TEST_F(CorvuciThreads, OptionIsOffered) {
    UciProcess engine(binary_path("corvuci"));
    ASSERT_TRUE(engine.running());
    engine.send("uci");
    std::vector<std::string> lines;
    ASSERT_TRUE(engine.wait_for("uciok", &lines));
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "option name Threads type spin default 1 min 1 max 64"),
              lines.end());
    // Values outside the range are taken to its ends, with a word.
    const std::pair<const char *, const char *> cases[] = {
        {"0", "info string Threads is from 1 to 64: it is 1"},
        {"-3", "info string Threads is from 1 to 64: it is 1"},
        {"two", "info string Threads needs a whole number of threads: it stays 1"},
    };
    for (const auto &[value, answer] : cases) {
        engine.send(std::string("setoption name Threads value ") + value);
        engine.send("fen");
        lines.clear();
        ASSERT_TRUE(engine.wait_for("info string fen ", &lines));
        ASSERT_EQ(lines.size(), 2u) << value;
        EXPECT_EQ(lines[0], answer);
    }
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(), 0);
}

// Four threads on a few positions: a legal bestmove, with the helpers' nodes counted.
TEST_F(CorvuciThreads, FourThreadsAnswerLegalMoves) {
    const char *fens[] = {
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
        "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/6r1 b - - 0 1",
        "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1",
    };
    UciProcess engine(binary_path("corvuci"));
    start(engine, 4);
    for (const char *fen : fens) {
        SCOPED_TRACE(fen);
        const std::vector<std::string> lines =
            search_lines(engine, std::string("position fen ") + fen, "go depth 8");
        ASSERT_FALSE(lines.empty());
        ChessMove move;
        EXPECT_EQ(read_protocol_move(position_of(fen), word_after(lines.back(), "bestmove"), move),
                  MoveText::Legal)
            << lines.back();
        std::string last_info;
        for (const std::string &line : lines)
            if (starts(line, "info depth ")) last_info = line;
        ASSERT_FALSE(last_info.empty());
        EXPECT_GT(std::stoll(word_after(last_info, "nodes")), 0) << last_info;
    }
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(), 0);
}

// Threads 1, also after more threads were set, is the single search: the same lines and
// nodes as a program that never had helpers (the root moves are shown after a second of
// searching, whenever a slow machine gets there: they are left out).
TEST_F(CorvuciThreads, OneThreadIsTheSingleSearch) {
    const std::string position =
        "position fen r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3";
    std::vector<std::string> single;
    {
        UciProcess engine(binary_path("corvuci"));
        ASSERT_TRUE(engine.running());
        engine.send("setoption name OwnBook value false");
        for (const std::string &line : search_lines(engine, position, "go depth 5"))
            if (!starts(line, "info currmove ")) single.push_back(without_timing(line));
        engine.send("quit");
        EXPECT_EQ(engine.wait_exit(), 0);
    }
    UciProcess engine(binary_path("corvuci"));
    start(engine, 4);
    engine.send("setoption name Threads value 1");
    std::vector<std::string> again;
    for (const std::string &line : search_lines(engine, position, "go depth 5"))
        if (!starts(line, "info currmove ")) again.push_back(without_timing(line));
    EXPECT_EQ(again, single);
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(), 0);
}

// stop ends a threaded infinite search with a legal move; quit ends one at once; a new game
// and another thread count between searches keep it answering.
TEST_F(CorvuciThreads, StopAndQuitEndThreadedSearches) {
    UciProcess engine(binary_path("corvuci"));
    start(engine, 4);
    engine.send("position startpos moves e2e4");
    engine.send("go infinite");
    ASSERT_TRUE(engine.wait_for("info depth 4 "));
    engine.send("stop");
    std::vector<std::string> lines;
    ASSERT_TRUE(engine.wait_for("bestmove ", &lines, 30));
    ChessMove move;
    const ChessPosition after_e4 =
        position_of("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
    EXPECT_EQ(read_protocol_move(after_e4, word_after(lines.back(), "bestmove"), move),
              MoveText::Legal)
        << lines.back();

    engine.send("ucinewgame");
    engine.send("setoption name Threads value 3");
    lines = search_lines(engine, "position startpos moves e2e4", "go depth 5");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(read_protocol_move(after_e4, word_after(lines.back(), "bestmove"), move),
              MoveText::Legal)
        << lines.back();

    engine.send("go infinite");
    ASSERT_TRUE(engine.wait_for("info depth 4 "));
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(30), 0);
}

} // namespace
