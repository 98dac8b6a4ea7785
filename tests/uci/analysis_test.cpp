// What analysis shows: several lines per iteration, the root move being searched, the last
// line before every bestmove, lines that go on from the table, and no book in analysis.
#include <sstream>

#include "tests/core/rules_fixture.h"
#include "tests/uci/uci_fixture.h"
#include "uci/game.h"

namespace uci_test {
namespace {

using rules_test::position_of;

// The words of an info line that matter here.
struct InfoLine {
    int depth = -1, multipv = 0, score = 0;
    bool mate = false;
    std::vector<std::string> pv;
};

InfoLine info_of(const std::string &line) {
    InfoLine info;
    std::istringstream words(line);
    std::string w;
    while (words >> w) {
        if (w == "depth") words >> info.depth;
        if (w == "multipv") words >> info.multipv;
        if (w == "score") {
            words >> w >> info.score;
            info.mate = w == "mate";
        }
        if (w == "pv")
            while (words >> w) info.pv.push_back(w);
    }
    return info;
}

// Every move of the line legal in turn from the position.
bool line_is_legal(const std::string &fen, const std::vector<std::string> &moves) {
    ChessPosition position = position_of(fen.c_str());
    for (const std::string &text : moves) {
        ChessMove move;
        if (read_protocol_move(position, text, move) != MoveText::Legal) return false;
        play_move(position, move);
    }
    return true;
}

// The last info line that shows a line.
InfoLine last_line_shown(const std::string &out) {
    InfoLine last;
    for (const std::string &line : lines_starting(out, "info depth")) {
        InfoLine info = info_of(line);
        if (!info.pv.empty()) last = info;
    }
    return last;
}

const std::string AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";

using MultiPv = UciSession;

TEST_F(MultiPv, EachIterationShowsTheBestLinesBestFirst) {
    const std::string out =
        run({"setoption name MultiPV value 3", "position fen " + AFTER_E4, "go depth 5"});
    for (int depth = 1; depth <= 5; ++depth) {
        SCOPED_TRACE(depth);
        std::vector<InfoLine> lines;
        for (const std::string &line : lines_starting(out, "info depth " + std::to_string(depth)))
            lines.push_back(info_of(line));
        // The last depth's first line is shown again at the end: the move played.
        ASSERT_EQ(lines.size(), depth == 5 ? 4u : 3u) << out;
        if (depth == 5) EXPECT_EQ(lines[3].pv, lines[0].pv);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(lines[k].multipv, k + 1);
            ASSERT_FALSE(lines[k].pv.empty());
            EXPECT_TRUE(line_is_legal(AFTER_E4, lines[k].pv));
            if (k > 0) {
                EXPECT_LE(lines[k].score, lines[k - 1].score);
                EXPECT_NE(lines[k].pv[0], lines[k - 1].pv[0]);
            }
        }
        EXPECT_NE(lines[0].pv[0], lines[2].pv[0]);
    }
    const InfoLine last = last_line_shown(out);
    EXPECT_EQ(last.multipv, 1);
    EXPECT_EQ(last.pv[0], last_bestmove(out));
}

// With one line the search is the plain one: the same lines, with no line numbers.
TEST_F(MultiPv, OneLineIsThePlainSearch) {
    const std::string plain = run({"position fen " + AFTER_E4, "go depth 5"});
    EXPECT_EQ(plain.find("multipv"), std::string::npos);
    run({"setoption name MultiPV value 4", "go depth 3", "ucinewgame",
         "setoption name MultiPV value 1", "position fen " + AFTER_E4});
    EXPECT_EQ(run({"go depth 5"}), plain);
}

TEST_F(MultiPv, NoMoreLinesThanRootMoves) {
    const std::string fen = "7k/8/8/8/8/8/6PP/7K w - - 0 1"; // Kg1, g3, g4, h3, h4
    const std::string out =
        run({"setoption name MultiPV value 16", "position fen " + fen, "go depth 3"});
    const std::vector<std::string> lines = lines_starting(out, "info depth 3 ");
    ASSERT_EQ(lines.size(), 6u) << out; // five lines, then the first again
    EXPECT_EQ(info_of(lines[4]).multipv, 5);
    const std::string chosen = run({"go depth 3 searchmoves g2g3 h2h4"});
    EXPECT_EQ(lines_starting(chosen, "info depth 3 ").size(), 3u) << chosen;
}

struct MultiPvOptionCase {
    const char *line, *said;
};

TEST_F(MultiPv, OptionKeepsItsRange) {
    const MultiPvOptionCase cases[] = {
        {"setoption name MultiPV value 3", ""},
        {"setoption name multipv value 16", ""},
        {"setoption name MultiPV value 0", "info string MultiPV is from 1 to 16: it is 1\n"},
        {"setoption name MultiPV value 99", "info string MultiPV is from 1 to 16: it is 16\n"},
        {"setoption name MultiPV value many",
         "info string MultiPV needs a whole number of lines: it stays 16\n"},
        {"setoption name UCI_AnalyseMode value yes",
         "info string UCI_AnalyseMode needs the value true or false\n"},
    };
    for (const MultiPvOptionCase &c : cases) EXPECT_EQ(run({c.line}), c.said) << c.line;
}

} // namespace
} // namespace uci_test
