// What analysis shows: several lines per iteration, the root move being searched, the last
// line before every bestmove, lines that go on from the table, and no book in analysis.
#include <sstream>

#include "search/keys.h"
#include "search/search.h"
#include "search/tt.h"
#include "tests/core/rules_fixture.h"
#include "tests/support/test_engine.h"
#include "tests/uci/uci_fixture.h"
#include "uci/game.h"
#include "uci/report.h"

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
        if (depth == 5) { EXPECT_EQ(lines[3].pv, lines[0].pv); }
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

// ---- the last line and the ponder move ---------------------------------------------------

// The word after "ponder" in the last bestmove line; "" when there is none.
std::string last_ponder(const std::string &out) {
    const std::vector<std::string> found = lines_starting(out, "bestmove ");
    if (found.empty()) return "";
    std::istringstream words(found.back());
    std::string w, move, ponder;
    words >> w >> move >> w >> ponder;
    return w == "ponder" ? ponder : "";
}

// The info line right before the bestmove (no other info line between them) shows the move
// played, with every word a GUI reads; the ponder move is that line's reply.
void expect_last_line_is_the_move(const std::string &fen, const std::string &out) {
    const std::vector<std::string> lines = lines_of(out);
    int bestmove_at = -1, last_info = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (lines[i].rfind("bestmove ", 0) == 0) bestmove_at = i;
        if (lines[i].rfind("info depth ", 0) == 0 && bestmove_at < 0) last_info = i;
    }
    ASSERT_GE(bestmove_at, 0) << out;
    ASSERT_GE(last_info, 0) << out;
    for (int i = last_info + 1; i < bestmove_at; ++i)
        EXPECT_EQ(lines[i].rfind("info", 0), std::string::npos) << lines[i];
    const std::string &last = lines[last_info];
    for (const char *word : {" seldepth ", " score ", " nodes ", " nps ", " time ", " pv "})
        EXPECT_NE(last.find(word), std::string::npos) << word << " in " << last;
    const InfoLine info = info_of(last);
    ASSERT_FALSE(info.pv.empty());
    EXPECT_EQ(info.pv[0], last_bestmove(out)) << last;
    EXPECT_TRUE(line_is_legal(fen, info.pv)) << last;
    if (info.pv.size() >= 2)
        EXPECT_EQ(last_ponder(out), info.pv[1]) << out;
    else
        EXPECT_EQ(last_ponder(out), "") << out;
}

struct EndCase {
    const char *what;
    std::vector<std::string> lines; // after the position
};

using LastLine = UciSession;

TEST_F(LastLine, EverySearchEndsWithTheLineOfTheMovePlayed) {
    const std::string fen = "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3";
    const EndCase cases[] = {
        {"stop right away", {"go infinite", "stop"}},
        {"stop during a ponder search", {"go ponder wtime 9000 btime 9000", "stop"}},
        {"time limit", {"go movetime 300"}},
        {"clock", {"go wtime 2000 btime 2000 binc 20"}},
        {"node budget", {"go nodes 20000"}},
        {"depth", {"go depth 5"}},
        {"several lines, stopped", {"setoption name MultiPV value 3", "go nodes 30000"}},
        {"several lines, depth", {"setoption name MultiPV value 2", "go depth 4"}},
    };
    for (const EndCase &c : cases) {
        SCOPED_TRACE(c.what);
        run({"ucinewgame", "setoption name MultiPV value 1", "position fen " + fen});
        for (const std::string &line : c.lines) deliver_line(line);
        expect_last_line_is_the_move(fen, serve());
    }
}

// A stop that comes before any iteration ends still shows the move with a score.
TEST_F(LastLine, StopBeforeTheFirstIterationShowsTheMove) {
    const std::string out = run({"go infinite", "stop"});
    expect_last_line_is_the_move(START_FEN, out);
}

// A budget spent inside the second iteration repeats the first iteration's line, whose own
// count is its root moves: the last line counts every node searched. Nine queens a side
// make the capture searches of the second iteration far longer than the budget.
TEST_F(LastLine, RepeatedFirstLineCountsTheNodesSearched) {
    const std::string fen = "rnbqkbnr/qqqqqqqq/8/8/8/8/QQQQQQQQ/RNBQKBNR w KQkq - 0 1";
    const std::string out = run({"position fen " + fen, "go nodes 20000"});
    expect_last_line_is_the_move(fen, out);
    const std::vector<std::string> lines = lines_starting(out, "info depth ");
    ASSERT_FALSE(lines.empty()) << out;
    std::istringstream words(lines.back().substr(lines.back().find(" nodes ")));
    std::string word;
    long long nodes = 0;
    words >> word >> nodes;
    EXPECT_GE(nodes, 20000) << out;
}

// The only legal move is searched briefly: a score, its line and a ponder move.
TEST_F(LastLine, OnlyMoveGetsAScoreAndAReply) {
    const std::string fen = "7k/8/8/8/8/8/1q6/K7 w - - 0 1";
    const std::string out = run({"position fen " + fen, "go wtime 5000 btime 5000"});
    expect_last_line_is_the_move(fen, out);
    EXPECT_EQ(last_bestmove(out), "a1b2");
    EXPECT_NE(last_ponder(out), "");
}

// Once a line ends in the table, the table's moves go on while they are legal: the first
// iteration's own line is its move alone.
TEST_F(LastLine, LinesGoOnFromTheTable) {
    run({"position fen " + AFTER_E4, "go depth 7"});
    const std::string out = run({"go depth 1"});
    const InfoLine first = info_of(lines_starting(out, "info depth 1 ").at(0));
    EXPECT_GE(first.pv.size(), 2u) << out;
    EXPECT_TRUE(line_is_legal(AFTER_E4, first.pv));
}

// Table moves that lead back to a position of the line end it: knights out and back.
TEST_F(LastLine, TableLineStopsBeforeARepetition) {
    run({"go depth 1"}); // the engine's board on the start position
    tt_clear();
    const Move cycle[] = {{27, 46}, {97, 76}, {46, 27}, {76, 97}}; // g1f3 g8f6 f3g1 f6g8
    MoveUndo undo[4];
    for (int j = 0; j < 4; ++j) {
        const Move m = cycle[j];
        if (j % 2 == 0) {
            tt_store_white(pos.position_key, pos.DMAX - pos.ply, pos.ply, m.from, m.to, -100, 100,
                           0);
            make_search_move_white(pos, m.from, m.to, 0, undo[j]);
        } else {
            tt_store_black(pos.position_key, pos.DMAX - pos.ply, pos.ply, m.from, m.to, 100, -100,
                           0);
            make_search_move_black(pos, m.from, m.to, 0, undo[j]);
        }
    }
    for (int j = 3; j >= 0; --j) {
        if (j % 2 == 0)
            unmake_search_move_white(pos, undo[j]);
        else
            unmake_search_move_black(pos, undo[j]);
    }
    ShownLine line;
    line_of(pos, nullptr, 0, line);
    ASSERT_EQ(line.length, 3);
    EXPECT_STREQ(move_name(line.moves[2]).text, "f3g1");
}

// ---- the move being searched ------------------------------------------------------------

TEST_F(LastLine, CurrentMoveIsShownOnceTheSearchHasRunASecond) {
    clock_step = 1;
    const std::string quick = run({"position fen " + AFTER_E4, "go depth 3"});
    EXPECT_EQ(quick.find("currmove"), std::string::npos) << quick;
    clock_step = 20; // every clock reading 20 ms later
    const std::string out = run({"ucinewgame", "position fen " + AFTER_E4, "go depth 6"});
    const std::vector<std::string> current = lines_starting(out, "info currmove ");
    ASSERT_FALSE(current.empty()) << out;
    for (const std::string &line : current) {
        std::istringstream words(line);
        std::string info, word, move;
        int number = 0;
        words >> info >> word >> move >> word >> number;
        EXPECT_EQ(word, "currmovenumber") << line;
        EXPECT_TRUE(line_is_legal(AFTER_E4, {move})) << line;
        EXPECT_GE(number, 1);
        EXPECT_LE(number, 20);
    }
}

// ---- no book in analysis ----------------------------------------------------------------

TEST_F(LastLine, AnalysisAndInfiniteSearchesNeverAnswerFromTheBook) {
    run({"setoption name OwnBook value true"});
    const std::string analysis =
        run({"setoption name UCI_AnalyseMode value true", "go movetime 200"});
    EXPECT_EQ(analysis.find("book move"), std::string::npos) << analysis;
    EXPECT_FALSE(lines_starting(analysis, "info depth 1 ").empty()) << analysis;
    const std::string infinite =
        run({"setoption name UCI_AnalyseMode value false", "go infinite", "stop"});
    EXPECT_EQ(infinite.find("book move"), std::string::npos) << infinite;
    // Out of analysis the book answers again.
    EXPECT_NE(run({"go movetime 200"}).find("info string book move"), std::string::npos);
}

} // namespace
} // namespace uci_test
