// In-process sessions of the protocol loop: the handshake, options, positions, searches and
// their ends, the book, and the legality of every move sent.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "book/bench_suite.h"
#include "book/book.h"
#include "core/board.h"
#include "core/history.h"
#include "core/san.h"
#include "movegen/history_table.h"
#include "tests/core/rules_fixture.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/test_engine.h"
#include "tests/uci/uci_fixture.h"
#include "tests/ui/binary_runner.h"
#include "uci/book_files.h"
#include "uci/go.h"
#include "uci/options.h"
#include "uci/time_budget.h"
#include "uci/tokens.h"

namespace uci_test {
namespace {

using rules_test::position_of;

// True when the move text is a legal move of the FEN's position.
bool legal_in(const std::string &fen, const std::string &move) {
    // Only the verdict matters and the parsed move is dropped. Malformed text fails here as well
    // as an illegal move, so the tests can pass the text of a bestmove line straight in.
    const ChessPosition position = position_of(fen.c_str());
    ChessMove m;
    return read_protocol_move(position, move, m) == MoveText::Legal;
}

using Handshake = UciSession;

// The whole reply is compared as one string, so a changed default, range, option order or line
// break fails here. Other tests lean on the same defaults, such as the 16 MB of Hash and the 100
// ms of Move Overhead.
TEST_F(Handshake, NamesTheProgramAndItsOptionsThenSaysUciok) {
    EXPECT_EQ(run({"uci"}), "id name Corvida 0.68d\n"
                            "id author the Corvida developers\n"
                            "option name Hash type spin default 16 min 1 max 1024\n"
                            "option name Clear Hash type button\n"
                            "option name Ponder type check default false\n"
                            "option name OwnBook type check default true\n"
                            "option name BookFile type string default book.txt\n"
                            "option name MultiPV type spin default 1 min 1 max 16\n"
                            "option name UCI_AnalyseMode type check default false\n"
                            "option name Move Overhead type spin default 100 min 0 "
                            "max 5000\n"
                            "option name Threads type spin default 1 min 1 max 64\n"
                            "option name UCI_LimitStrength type check default false\n"
                            "option name UCI_Elo type spin default 1900 min 930 max 1900\n"
                            "option name Skill Level type spin default 20 min 0 max 20\n"
                            "uciok\n");
    EXPECT_EQ(run({"isready"}), "readyok\n");
}

// Unknown words before a command are skipped; lines without a command say nothing.
TEST_F(Handshake, UnknownWordsAreSkippedAndUnknownLinesIgnored) {
    // The expected text is a single readyok for six lines, so blank lines and the words debug and
    // register must pass without output. The first line shows that an unknown word does not
    // swallow the command behind it.
    EXPECT_EQ(run({"joho isready", "xyzzy", "", "   \t ", "debug on", "register later"}),
              "readyok\n");
}

// ---- options ----------------------------------------------------------------------------

struct OptionCase {
    // Printed by PrintTo, so a failing case is reported by its name.
    const char *label;
    const char *line;
    int megabytes;    // the table's size afterwards
    const char *said; // the info string, "" for none
};

// googletest finds this overload through the argument's namespace. Without it a failing parameter
// would be printed as raw bytes.
void PrintTo(const OptionCase &c, std::ostream *os) { *os << c.label; }

// Numbers are first brought into the range and then rounded down to a power of two: 100 becomes
// 64, while 0 and -7 become 1. A value that is not a number leaves the size alone, which shows as
// the default 16. Options other than Hash expect 16 too, since they must not touch the table.
const OptionCase option_cases[] = {
    {"a power of two", "setoption name Hash value 32", 32, ""},
    {"the name in any case", "setoption name hash value 8", 8, ""},
    {"rounded down", "setoption name Hash value 100", 64,
     "info string Hash is a power of two from 1 to 1024: the table has 64 MB\n"},
    {"below the smallest", "setoption name Hash value 0", 1,
     "info string Hash is a power of two from 1 to 1024: the table has 1 MB\n"},
    {"negative", "setoption name Hash value -7", 1,
     "info string Hash is a power of two from 1 to 1024: the table has 1 MB\n"},
    {"no number", "setoption name Hash value lots", 16,
     "info string Hash needs a whole number of megabytes: it stays 16\n"},
    {"no value", "setoption name Hash", 16,
     "info string Hash needs a whole number of megabytes: it stays 16\n"},
    {"check option", "setoption name Ponder value true", 16, ""},
    {"check option with a bad value", "setoption name OwnBook value maybe", 16,
     "info string OwnBook needs the value true or false\n"},
    {"button", "setoption name Clear Hash", 16, ""},
    {"no such option", "setoption name Contempt value 4", 16,
     "info string no option named Contempt\n"},
    {"no name", "setoption value 4", 16,
     "info string setoption needs: name <option> [value <value>]\n"},
};

// The session fixture is already a googletest fixture, so the parameter comes from
// WithParamInterface. TestWithParam would bring in a second Test base.
class Options : public UciSession, public ::testing::WithParamInterface<OptionCase> {};

// The output is compared in full, so an empty expected text demands silence. The size is checked
// in the silent cases as well as in the rejected ones.
TEST_P(Options, SetTheTableOrSayWhatWasWrong) {
    const OptionCase &c = GetParam();
    EXPECT_EQ(run({c.line}), c.said);
    EXPECT_EQ(tt_megabytes(), c.megabytes);
}

INSTANTIATE_TEST_SUITE_P(Uci, Options, ::testing::ValuesIn(option_cases));

using OptionEffects = UciSession;

TEST_F(OptionEffects, ClearHashEmptiesTheTable) {
    // A table of 1 MB is small enough for a search of depth 5 to show up in a share counted in
    // thousandths. The zero after Clear Hash proves something only because the share was above
    // zero before.
    run({"setoption name Hash value 1", "go depth 5"});
    EXPECT_GT(tt_permille_used(), 0);
    run({"setoption name Clear Hash"});
    EXPECT_EQ(tt_permille_used(), 0);
}

// State is built up first and shown to be there, so that the zeros after ucinewgame cannot come
// from a session that had nothing to clear. The size of 2 MB differs from the default 16, which
// tells a kept size from one that was reset.
TEST_F(OptionEffects, NewGameClearsTablesHistoryAndGameButKeepsTheTableSize) {
    // The knights go out and come back before e2e4, which gives the game earlier positions to
    // record. The go is needed too, as the search is what fills the table.
    run({"setoption name Hash value 2", "position startpos moves g1f3 g8f6 f3g1 f6g8 e2e4",
         "go depth 4"});
    EXPECT_GT(tt_permille_used(), 0);
    EXPECT_GT(pos.position_history_count, 0);
    run({"ucinewgame"});
    EXPECT_EQ(tt_permille_used(), 0);
    EXPECT_EQ(pos.position_history_count, 0);
    EXPECT_EQ(tt_megabytes(), 2);
    // The total is wider than the int entries, so adding up the whole table cannot overflow it.
    long long counters = 0;
    for (auto &row : pos.history_table)
        for (int v : row) counters += v;
    EXPECT_EQ(counters, 0);
    EXPECT_EQ(game_fen(), START_FEN);
}

// ---- positions --------------------------------------------------------------------------

struct PositionCase {
    const char *label;
    const char *command;
    // After a bad move this is the position reached by the moves before it. After a refused FEN it
    // is the start position, because the session had no other game yet.
    const char *fen;  // the position afterwards
    const char *said; // the info string, "" for none
};

void PrintTo(const PositionCase &c, std::ostream *os) { *os << c.label; }

// In "a rook back home", h1h2 takes White's short right and a8a7 Black's long one; four quiet
// half-moves later the FEN reads "w Qk - 4 3" and e1g1 is illegal. A token of the wrong shape
// (e7e9, E2E4, 0000) is malformed, while a well-formed one that the rules forbid (e2e4q, a7a8
// without its letter) is illegal. Either one ends the list, so d2d4 behind e7e9 is not played. The
// FEN names the en passant square after a double step even when no pawn can capture there, as e3
// after e2e4.
const PositionCase position_cases[] = {
    {"white castles short", "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1g1",
     "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 1 1", ""},
    {"white castles long", "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1c1",
     "r3k2r/8/8/8/8/8/8/2KR3R b kq - 1 1", ""},
    {"black castles short", "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves a1b1 e8g8",
     "r4rk1/8/8/8/8/8/8/1R2K2R w K - 2 2", ""},
    {"black castles long", "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves h1h2 e8c8",
     "2kr3r/8/8/8/8/8/7R/R3K3 w Q - 2 2", ""},
    {"castling without its right", "position fen r3k2r/8/8/8/8/8/8/R3K2R w Kkq - 0 1 moves e1c1",
     "r3k2r/8/8/8/8/8/8/R3K2R w Kkq - 0 1",
     "info string illegal move e1c1: go answers 0000 until a position is accepted\n"},
    {"a rook back home brings no right",
     "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves h1h2 a8a7 h2h1 a7a8 e1g1",
     "r3k2r/8/8/8/8/8/8/R3K2R w Qk - 4 3",
     "info string illegal move e1g1: go answers 0000 until a position is accepted\n"},
    {"white takes en passant", "position startpos moves e2e4 a7a6 e4e5 d7d5 e5d6",
     "rnbqkbnr/1pp1pppp/p2P4/8/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 3", ""},
    {"black takes en passant", "position startpos moves a2a3 e7e5 a3a4 e5e4 d2d4 e4d3",
     "rnbqkbnr/pppp1ppp/8/8/P7/3p4/1PP1PPPP/RNBQKBNR w KQkq - 0 4", ""},
    {"en passant a move too late", "position startpos moves e2e4 d7d5 e4e5 a7a6 e5d6",
     "rnbqkbnr/1pp1pppp/p7/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq - 0 3",
     "info string illegal move e5d6: go answers 0000 until a position is accepted\n"},
    {"promotions to queen and knight",
     "position fen 8/P6k/8/8/8/8/p6K/8 w - - 0 1 moves a7a8q a2a1n",
     "Q7/7k/8/8/8/8/7K/n7 w - - 0 2", ""},
    {"promotions to rook and bishop",
     "position fen 8/P6k/8/8/8/8/p6K/8 w - - 0 1 moves a7a8r a2a1b",
     "R7/7k/8/8/8/8/7K/b7 w - - 0 2", ""},
    {"promotion with a capture", "position fen 1n5k/P7/8/8/8/8/8/7K w - - 0 1 moves a7b8n",
     "1N5k/8/8/8/8/8/8/7K b - - 0 1", ""},
    {"promotion letter in capitals", "position fen 8/P6k/8/8/8/8/7K/8 w - - 0 1 moves a7a8Q",
     "Q7/7k/8/8/8/8/7K/8 b - - 0 1", ""},
    {"promotion without its letter", "position fen 8/P6k/8/8/8/8/7K/8 w - - 0 1 moves a7a8",
     "8/P6k/8/8/8/8/7K/8 w - - 0 1",
     "info string illegal move a7a8: go answers 0000 until a position is accepted\n"},
    {"a letter where no pawn promotes", "position startpos moves e2e4q",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
     "info string illegal move e2e4q: go answers 0000 until a position is accepted\n"},
    {"a malformed token ends the moves", "position startpos moves e2e4 e7e9 d2d4",
     "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
     "info string malformed move e7e9: go answers 0000 until a position is accepted\n"},
    {"squares in capitals are malformed", "position startpos moves E2E4",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
     "info string malformed move E2E4: go answers 0000 until a position is accepted\n"},
    {"a null move is malformed", "position startpos moves 0000",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
     "info string malformed move 0000: go answers 0000 until a position is accepted\n"},
    {"the other side's move", "position startpos moves e7e5",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
     "info string illegal move e7e5: go answers 0000 until a position is accepted\n"},
    {"a long token is shown in part",
     "position startpos moves e2e4xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
     "info string malformed move e2e4xxxxxxxxxxxxxxxxxxxxxxxxxxxx: go answers 0000 until a "
     "position is accepted\n"},
    {"blanks and tabs anywhere", "position \t startpos   moves \te2e4   e7e5  ",
     "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2", ""},
    {"unknown words before moves", "position startpos please moves e2e4",
     "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", ""},
    {"a FEN without clocks", "position fen 4k3/8/8/8/8/8/8/4K3 b - -",
     "4k3/8/8/8/8/8/8/4K3 b - - 0 1", ""},
    {"the side not to move in check: refused", "position fen 4k3/4R3/8/8/8/8/8/4K3 w - - 0 1",
     START_FEN,
     "info string FEN refused (the side not to move is in check): go answers 0000 until a position "
     "is accepted\n"},
    {"text after the FEN: refused", "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 x", START_FEN,
     "info string FEN refused (there is more text after the full-move number): go answers 0000 "
     "until a position is accepted\n"},
    {"an overlong FEN",
     "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 "
     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
     START_FEN,
     "info string FEN refused (longer than a FEN can be): go answers 0000 until a position is "
     "accepted\n"},
    {"neither startpos nor fen", "position e2e4", START_FEN,
     "info string position needs startpos or fen: go answers 0000 until a position is accepted\n"},
    {"nothing at all", "position", START_FEN,
     "info string position needs startpos or fen: go answers 0000 until a position is accepted\n"},
};

class Positions : public UciSession, public ::testing::WithParamInterface<PositionCase> {};

// Message, position and refusal flag are checked together. In this table a message stands for a
// refusal, so the flag has to be set exactly where the expected text is not empty.
TEST_P(Positions, AreSetUpByTheRulesOfChess) {
    const PositionCase &c = GetParam();
    EXPECT_EQ(run({c.command}), c.said);
    EXPECT_EQ(game_fen(), c.fen);
    // An accepted command must leave the flag clear, or the next go would answer 0000 although the
    // position is good.
    EXPECT_EQ(game_refused, c.said[0] != '\0');
}

INSTANTIATE_TEST_SUITE_P(Uci, Positions, ::testing::ValuesIn(position_cases));

using PositionState = UciSession;

TEST_F(PositionState, RefusedFenKeepsThePreviousGame) {
    run({"position startpos moves e2e4 e7e5"});
    const std::string before = game_fen();
    // The last letter of the FEN puts a pawn on h1, where no pawn can stand.
    run({"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNP w KQkq - 0 1"});
    EXPECT_EQ(game_fen(), before);
    // The ply count shows that the two moves are still part of the game and not just that the
    // board looks the same.
    EXPECT_EQ(game_plies, 2);
}

// The engine may castle only on a wing whose right the position holds.
TEST_F(PositionState, EngineCastlesOnlyWhereTheRightsAllow) {
    struct Case {
        const char *fen;
        // The colour is 1 for White and 2 for Black. The wings are a mask of the CASTLE_
        // constants, 0 when the engine may not castle.
        int colour, wings;
    };
    // Only the rights of the side to move count, since the engine plays that side. With "w Qk" it
    // gets the long wing and Black's k is ignored; with "b KQ" both rights belong to the opponent
    // and the mask is 0.
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w K - 0 1", 1, CASTLE_SHORT_WING},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Qk - 0 1", 1, CASTLE_LONG_WING},
        {"r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 1", 2, CASTLE_LONG_WING},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQ - 0 1", 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fen);
        // The fields are read after a go, when the engine's position has been set up for the side
        // to move. A search of one ply is enough for that.
        run({std::string("position fen ") + c.fen, "go depth 1"});
        EXPECT_EQ(pos.computer_colour, c.colour);
        EXPECT_EQ(pos.castling_wings, c.wings);
        // The flag sums up the mask, so the two must agree: it is set when at least one wing is
        // left.
        EXPECT_EQ(pos.castling_allowed, c.wings != 0);
    }
}

// ---- perft through the front end's positions --------------------------------------------

struct PerftCase {
    const char *label;
    const char *fen;
    // The entry at index 0 belongs to depth 1. The number of entries decides how deep the case
    // goes.
    std::vector<unsigned long long> counts; // depth 1, 2, ...
};

void PrintTo(const PerftCase &c, std::ostream *os) { *os << c.label; }

// These are well-known perft positions, so a wrong count points at the move rules and not at the
// table. The depths stop where a case still has fewer than five million paths, which keeps the run
// short.
const PerftCase perft_cases[] = {
    {"initial position", START_FEN, {20, 400, 8902, 197281, 4865609}},
    {"castling and pins",
     "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
     {48, 2039, 97862, 4085603}},
    {"rook endgame with en passant",
     "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
     {14, 191, 2812, 43238, 674624}},
    {"promotions and checks",
     "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
     {6, 264, 9467, 422333}},
    {"discovered checks",
     "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
     {44, 1486, 62379, 2103487}},
};

class Perft : public UciSession, public ::testing::WithParamInterface<PerftCase> {};

TEST_P(Perft, CountsTheLegalMovePathsOfThePosition) {
    const PerftCase &c = GetParam();
    // The position is set once and then counted at growing depths. A perft that left the board
    // changed would spoil the next depth's count.
    run({std::string("position fen ") + c.fen});
    for (std::size_t d = 1; d <= c.counts.size(); ++d) {
        // The filter picks out the line with the total and lets the command print other lines,
        // such as a count per root move.
        const std::vector<std::string> totals =
            lines_starting(run({"perft " + std::to_string(d)}), "info string perft depth");
        // An assertion that ends the test, because the next check reads the first element.
        ASSERT_EQ(totals.size(), 1u);
        EXPECT_EQ(totals[0], "info string perft depth " + std::to_string(d) + " nodes " +
                                 std::to_string(c.counts[d - 1]));
    }
}

INSTANTIATE_TEST_SUITE_P(Uci, Perft, ::testing::ValuesIn(perft_cases));

using PerftCommand = UciSession;

// The bad arguments cover a missing depth, the values just outside the range (0 and 7) and a word.
// They share one message.
TEST_F(PerftCommand, RefusesDepthsItCannotRunAndStopsBetweenMoves) {
    for (const char *line : {"perft", "perft 0", "perft 7", "perft x"})
        EXPECT_EQ(run({line}), "info string perft needs a depth from 1 to 6\n") << line;
    // The stop is sent right behind the command. The comparison covers the whole output, so a
    // stopped run may print neither partial counts nor a total.
    const std::string out = run({"perft 6", "stop"});
    EXPECT_EQ(out, "info string perft stopped\n");
}

// ---- searches ---------------------------------------------------------------------------

using Searches = UciSession;

TEST_F(Searches, DepthReportsEveryIterationThenALegalMove) {
    const std::string out = run({"position startpos moves e2e4", "go depth 4"});
    const std::vector<std::string> infos = lines_starting(out, "info depth");
    // Checked with ASSERT because the lines below index up to the fourth element.
    ASSERT_EQ(infos.size(), 4u);
    for (int d = 1; d <= 4; ++d)
        EXPECT_EQ(infos[d - 1].rfind("info depth " + std::to_string(d) + " seldepth ", 0), 0u);
    EXPECT_NE(infos[3].find(" hashfull "), std::string::npos);
    EXPECT_NE(infos[3].find(" pv "), std::string::npos);
    // Black is to move after e2e4, so a search that had stayed on the start position would give a
    // White move and fail here.
    EXPECT_TRUE(legal_in("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
                         last_bestmove(out)));
}

// The search may be cut off before it has finished much at all, and still owes one bestmove with a
// move that can be played.
TEST_F(Searches, StopRightBehindGoStillGivesALegalMove) {
    const std::string out = run({"go infinite", "stop"});
    EXPECT_EQ(lines_starting(out, "bestmove").size(), 1u);
    EXPECT_TRUE(legal_in(START_FEN, last_bestmove(out)));
}

TEST_F(Searches, IsreadyBehindGoIsAnsweredBeforeTheSearchReports) {
    const std::string out = run({"go depth 3", "isready"});
    // The output has to begin with readyok, so the search polls its input before it reports depth
    // 1. The three depth lines checked next show that answering did not cut the search short.
    EXPECT_EQ(out.rfind("readyok\ninfo depth 1 ", 0), 0u) << out;
    EXPECT_EQ(lines_starting(out, "info depth").size(), 3u);
}

// A search with a limit will end by itself, so the commands behind it can wait. An infinite one
// must be ended by the next command instead, as CommandBehindAnInfiniteSearchEndsIt shows.
TEST_F(Searches, CommandsBehindATimedSearchWaitTheirTurn) {
    const std::string out = run({"go depth 3", "position startpos moves d2d4", "go depth 2"});
    const std::vector<std::string> lines = lines_of(out);
    ASSERT_EQ(lines_starting(out, "bestmove").size(), 2u);
    // The second search stops at depth 2, so this line can only come from the first one, which
    // therefore reached its full depth with commands already waiting.
    EXPECT_EQ(lines_starting(out, "info depth 3").size(), 1u);
    // The position command took effect between the two searches: the last move must be one of
    // Black's replies to d2d4.
    EXPECT_TRUE(legal_in("rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 1",
                         last_bestmove(out)));
}

// Waiting for its turn would hold up the second command for good. The first go still gets its own
// bestmove, which is why two are expected.
TEST_F(Searches, CommandBehindAnInfiniteSearchEndsIt) {
    const std::string out = run({"go infinite", "position startpos moves d2d4", "go depth 2"});
    EXPECT_EQ(lines_starting(out, "bestmove").size(), 2u);
    EXPECT_TRUE(legal_in("rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 1",
                         last_bestmove(out)));
}

// The search that quit ends still sends its move. The isready behind quit gets no answer, because
// nothing is read after it.
TEST_F(Searches, QuitEndsTheSearchAndTheProgram) {
    const std::string out = run({"go infinite", "quit", "isready"});
    EXPECT_EQ(lines_starting(out, "bestmove").size(), 1u);
    EXPECT_TRUE(ended);
    EXPECT_EQ(out.find("readyok"), std::string::npos);
}

// An infinite search that ends on its own (a mate is found) keeps its move until stop.
TEST_F(Searches, InfiniteSearchThatEndsOnItsOwnWaitsForStop) {
    // White mates with a1a8, so the search is finished after little work although no limit was
    // given. The move has to be held back, because the protocol lets an infinite search answer
    // only after stop.
    const std::string out = run({"position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "go infinite"});
    EXPECT_TRUE(lines_starting(out, "bestmove").empty()) << out;
    EXPECT_FALSE(lines_starting(out, "info depth").empty());
    EXPECT_NE(out.find(" score mate 1 "), std::string::npos);
    // Answering isready must not release the held move, which the following stop still has to
    // find.
    EXPECT_EQ(run({"isready"}), "readyok\n");
    EXPECT_EQ(run({"stop"}), "bestmove a1a8\n");
    EXPECT_EQ(run({"stop"}), ""); // only one bestmove per go
}

TEST_F(Searches, PendingMoveIsSentBeforeTheNextCommand) {
    run({"position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "go infinite"});
    // A position command stands in for the missing stop. The held move goes out first, so that it
    // belongs to the position it was searched on, and the command itself adds no output.
    const std::string out = run({"position startpos"});
    EXPECT_EQ(out, "bestmove a1a8\n");
}

// While pondering, the clock values in the go must not end the search. After ponderhit they do,
// and without that change the run would give no bestmove.
TEST_F(Searches, PonderhitTurnsThePonderSearchIntoATimedOne) {
    const std::string out =
        run({"position startpos moves e2e4", "go ponder wtime 60000 btime 60000", "ponderhit"});
    EXPECT_EQ(lines_starting(out, "bestmove").size(), 1u);
    EXPECT_TRUE(legal_in("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
                         last_bestmove(out)));
}

// The opponent played another move than the one pondered on. The GUI sends stop then, and the
// protocol still wants one bestmove.
TEST_F(Searches, StopEndsAPonderSearch) {
    const std::string out = run({"go ponder wtime 60000 btime 60000", "stop"});
    EXPECT_EQ(lines_starting(out, "bestmove").size(), 1u);
}

// A forced move ends the ponder search after a short search for its score and reply; the
// move waits for the ponderhit.
TEST_F(Searches, PonderhitAfterThePonderSearchEndedSendsTheMove) {
    // The queen on b2 gives check and covers a2 and b1, but nothing protects it, so Kxb2 is the
    // only legal move.
    const std::string out = run({"position fen 7k/8/8/8/8/8/1q6/K7 w - - 0 1", "go ponder"});
    EXPECT_TRUE(lines_starting(out, "bestmove").empty()) << out;
    // Only the beginning is compared. The text after "ponder" is Black's expected reply, which the
    // test leaves open.
    EXPECT_EQ(run({"ponderhit"}).rfind("bestmove a1b2 ponder ", 0), 0u);
}

// A stray ponderhit must neither cut an ordinary search short nor bring out a second bestmove.
TEST_F(Searches, PonderhitOfNoPonderSearchChangesNothing) {
    const std::string out = run({"go depth 3", "ponderhit", "ponderhit"});
    EXPECT_EQ(lines_starting(out, "info depth").size(), 3u);
    EXPECT_EQ(lines_starting(out, "bestmove").size(), 1u);
}

// With the counter clock every reading is a millisecond later: the limits end the search.
TEST_F(Searches, TimeLimitsEndTheSearch) {
    // White is to move, so wtime is the clock that counts, wherever it stands in the line. A clock
    // of zero, a negative one and a movetime of 0 leave no time at all and must still give a legal
    // move.
    for (const char *go :
         {"go movetime 200", "go wtime 1000 btime 1000 winc 10 binc 10", "go btime 500 wtime 50",
          "go wtime 0 btime 0", "go wtime -100", "go nodes 5000", "go movetime 0"}) {
        SCOPED_TRACE(go);
        const std::string out = run({go});
        EXPECT_EQ(lines_starting(out, "bestmove").size(), 1u);
        EXPECT_TRUE(legal_in(START_FEN, last_bestmove(out)));
        // A search that overlooked its limit would go on to ever deeper iterations. Fewer than 20
        // depth lines shows that the limit was what ended it.
        EXPECT_LT(lines_starting(out, "info depth").size(), 20u);
    }
}

// A node budget ends the search within one capture search of it, also where the search
// reaches few quiet-move polls (a blocked pawn ending lives on table hits).
TEST_F(Searches, NodeBudgetEndsTheSearchJustPastIt) {
    // The accepted range runs from 300000 to 302000 nodes. The margin is small against the budget,
    // so a search that looks at its counter too rarely fails.
    constexpr long long BUDGET = 300000, PAST_IT = 2000;
    for (const char *fen :
         {"8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
          "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
          "2kr3r/pp1q1ppp/2n1bn2/2bpp3/4P3/2NP1N2/PPP1BPPP/R1BQ1RK1 b - - 0 1"}) {
        SCOPED_TRACE(fen);
        // The own book is switched off because a book move would answer without searching and
        // leave the node count at zero.
        const std::string out =
            run({"setoption name OwnBook value false", std::string("position fen ") + fen,
                 "go nodes " + std::to_string(BUDGET)});
        EXPECT_TRUE(legal_in(fen, last_bestmove(out)));
        // The lower bound matters too: a search that gave up early would satisfy the upper one.
        EXPECT_GE(searched_nodes(pos), BUDGET);
        EXPECT_LE(searched_nodes(pos), BUDGET + PAST_IT);
    }
}

// The x is no number and movetime has nothing behind it, so both are reported and dropped. The
// limit of 300 nodes between them still holds and ends the search; without it the go would count
// as infinite and send no move.
TEST_F(Searches, GoWithBadNumbersSaysSoAndSearchesWithTheRest) {
    const std::string out = run({"go depth x nodes 300 movetime"});
    EXPECT_NE(out.find("info string go: depth needs a number\n"), std::string::npos);
    EXPECT_NE(out.find("info string go: movetime needs a number\n"), std::string::npos);
    EXPECT_TRUE(legal_in(START_FEN, last_bestmove(out)));
}

// Numbers beyond a 64-bit integer are read as its largest value: the clock's are kept to a
// range whose shares and deadlines cannot overflow, a mate's depth to the deepest search.
TEST_F(Searches, HugeNumbersInGoKeepTheLimitsInRange) {
    // This is more than 9223372036854775807, the largest signed 64-bit value, so a plain
    // conversion would overflow.
    const char *const huge = "99999999999999999999";
    struct Case {
        const char *what;
        std::string go;
    };
    // The cases take different routes through the budget: the clock's share, the increment added
    // to it, a last move that may use nearly the whole clock, and a fixed time.
    const Case cases[] = {
        {"clock and increment", std::string("wtime ") + huge + " winc " + huge},
        {"increment", std::string("wtime 1000 winc ") + huge},
        {"last move of a period", std::string("wtime ") + huge + " movestogo 1"},
        {"movetime", std::string("movetime ") + huge},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Tokens words(c.go);
        const SearchLimits limits = read_limits(words);
        // The second argument is the overhead kept back, here the default of Move Overhead.
        const TimeBudget budget = time_budget(limits.clock, 100);
        EXPECT_GT(budget.hard, 0);
        EXPECT_GT(budget.soft, 0);
        // The soft limit must not lie behind the hard one.
        EXPECT_LE(budget.soft, budget.hard);
        // A deadline is a clock reading plus the budget. The bound is more than nine thousand
        // times smaller than the largest 64-bit value, which leaves ample room for that sum.
        EXPECT_LT(budget.hard, 1000000000000000LL); // far below the range's end
    }
    const std::string mate_line = std::string("mate ") + huge;
    Tokens mate(mate_line);
    // A mate distance in moves has to be turned into a depth in plies, which would overflow for a
    // number of this size. The result is held at the deepest search.
    EXPECT_EQ(read_limits(mate).depth, DEEPEST_SEARCH);
    // With so much time the search would not end within the test, so stop ends it.
    const std::string out = run({std::string("go movetime ") + huge, "stop"});
    EXPECT_TRUE(legal_in(START_FEN, last_bestmove(out))) << out;
}

TEST_F(Searches, SearchmovesKeepsTheRootToTheNamedMoves) {
    EXPECT_EQ(last_bestmove(run({"go depth 3 searchmoves a2a3"})), "a2a3");
    // The move list ends at the next keyword, so the second "depth 2" is read as a limit and not
    // as a move. The illegal e2e5 is reported and left out, and h2h3 remains as the only root
    // move.
    const std::string out = run({"go depth 2 searchmoves e2e5 h2h3 depth 2"});
    EXPECT_NE(out.find("info string searchmoves: e2e5 is not legal here\n"), std::string::npos);
    EXPECT_EQ(last_bestmove(out), "h2h3");
}

TEST_F(Searches, NoLegalMoveGivesTheNullMove) {
    // The rook on a8 gives mate along the back rank. The score is mate 0, as the side to move is
    // mated already, and the null move stands in for a move that does not exist.
    EXPECT_EQ(run({"position fen R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", "go depth 3"}),
              "info depth 0 score mate 0\nbestmove 0000\n");
    // Stalemate: the king on h8 is not in check but has no square to go to. It scores as a draw,
    // which sets it apart from the mate above.
    EXPECT_EQ(run({"position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "go depth 3"}),
              "info depth 0 score cp 0\nbestmove 0000\n");
}

// The engine never takes en passant: when that is the only legal move, the rules give it.
TEST_F(Searches, OnlyAnEnPassantCaptureIsStillPlayed) {
    const std::string out =
        run({"position fen 1r5k/8/4b3/3pP3/8/2n5/8/K7 w - d6 0 1", "go depth 3"});
    EXPECT_NE(out.find("info string the search gave no legal move: e5d6 is played instead\n"),
              std::string::npos);
    EXPECT_EQ(last_bestmove(out), "e5d6");
}

TEST_F(Searches, BestmoveNamesThePromotionAndCastlingAsTheKingsMove) {
    // The promotion letter belongs to the move text; without it the same move would be read as
    // illegal.
    EXPECT_EQ(last_bestmove(run({"position fen 7k/P7/8/8/8/8/8/K7 w - - 0 1", "go depth 3"})),
              "a7a8q");
    // With searchmoves the castling move is the only choice, so the check is about how it is
    // written and not about whether the search likes it. White is tested on the short wing and
    // Black on the long one.
    EXPECT_EQ(last_bestmove(run(
                  {"position fen 4k3/8/8/8/8/8/8/4K2R w K - 0 1", "go depth 2 searchmoves e1g1"})),
              "e1g1");
    EXPECT_EQ(last_bestmove(run(
                  {"position fen r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "go depth 2 searchmoves e8c8"})),
              "e8c8");
}

// A root move back into a position of the game is a repetition, a draw: a queen down, the
// side takes it. Without the game behind it the same move keeps the queen's loss.
TEST_F(Searches, RootSeesRepetitionsOfTheGame) {
    // The moves take the knights out and back to the starting position, so playing the first
    // knight move once more reaches a position the game has already seen. The two cases do this
    // for White and for Black.
    struct Case {
        const char *start;
        const char *moves;
        const char *choice; // searchmoves: the repeating move first
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNB1KBNR w KQkq - 0 1", " moves g1f3 g8f6 f3g1 f6g8",
         "g1f3 a2a3"},
        {"rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", " moves g8f6 g1f3 f6g8 f3g1",
         "g8f6 a7a6"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        const std::string go = std::string("go depth 3 searchmoves ") + c.choice;
        // The new game clears the table, so that scores stored by an earlier case or by the other
        // half of this one cannot decide the result.
        const std::string with_game =
            run({"ucinewgame", std::string("position fen ") + c.start + c.moves, go});
        const std::vector<std::string> game_lines = lines_starting(with_game, "info depth 3 ");
        ASSERT_EQ(game_lines.size(), 1u) << with_game;
        EXPECT_NE(game_lines[0].find(" score cp 0 "), std::string::npos) << with_game;
        // The first four characters of the choice are the repeating move.
        EXPECT_EQ(last_bestmove(with_game), std::string(c.choice, 4));
        const std::string alone = run({"ucinewgame", std::string("position fen ") + c.start, go});
        const std::vector<std::string> alone_lines = lines_starting(alone, "info depth 3 ");
        ASSERT_EQ(alone_lines.size(), 1u) << alone;
        // Without earlier positions nothing repeats, and the missing queen shows as a negative
        // score for the side to move.
        EXPECT_NE(alone_lines[0].find(" score cp -"), std::string::npos) << alone;
    }
}

// A search on the other colour's turned board starts from fresh tables: it is the search a
// freshly started program makes.
TEST_F(Searches, NewSideToMoveSearchesAsAFreshProgram) {
    // The position has Black to move, while the search run in between is one for White.
    const char *black =
        "position fen r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3";
    // Taken first, in a session that has not searched yet, this output is the measure for the
    // later one.
    const std::string fresh = run({black, "go depth 5"});
    // Only the start position is searched here, which fills the tables from White's side. The
    // position after e2e4 is replaced before the go.
    run({"ucinewgame", "position startpos moves e2e4", "position startpos", "go depth 5"});
    // Whole outputs are compared, so scores and node counts must match as well as the move. An
    // entry left over from White's search would already show up in the node counts.
    EXPECT_EQ(run({black, "go depth 5"}), fresh);
}

struct ScoreCase {
    int score;
    const char *text;
};

TEST(ScoreText, KingCaptureScoresAreMatesInMoves) {
    // A won king scores 10000 less 7 for each ply. Captured on ply 3, after the mating move and a
    // reply, that is 9979 or mate 1; ply 5 gives mate 2. A lost king scores from -20000 upwards:
    // ply 4 gives -19972 or mate -1. For 8001 the distance is 1999 / 7 = 285 plies, and (285 - 1)
    // / 2 = 142 moves. From 8000 down to -8000 the score stays in centipawns, and -32000 is held
    // at mate -1.
    const ScoreCase cases[] = {
        {10000 - 7 * 3, "mate 1"},  {10000 - 7 * 5, "mate 2"},
        {10000 - 7 * 9, "mate 4"},  {7 * 4 - 20000, "mate -1"},
        {7 * 6 - 20000, "mate -2"}, {-32000, "mate -1"},
        {8001, "mate 142"},         {8000, "cp 8000"},
        {-8000, "cp -8000"},        {0, "cp 0"},
        {-123, "cp -123"},
    };
    for (const ScoreCase &c : cases) EXPECT_STREQ(score_text(c.score).text, c.text) << c.score;
}

// A go without a limit of its own is infinite: nothing else would end it. The mate in one
// ends each search on its own, and the move waits for stop.
TEST_F(Searches, GoWithoutALimitIsInfinite) {
    // White is to move, so Black's clock sets no limit, and neither does an increment without a
    // time. The list in searchmoves narrows the root but does not end a search either.
    for (const char *go : {"go", "go foo bar", "go btime 1000 binc 100", "go winc 100 movestogo 3",
                           "go searchmoves a1a8 g1h1"}) {
        SCOPED_TRACE(go);
        const std::string out = run({"position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", go});
        EXPECT_TRUE(lines_starting(out, "bestmove").empty()) << out;
        EXPECT_FALSE(lines_starting(out, "info depth").empty());
        EXPECT_EQ(run({"stop"}), "bestmove a1a8\n");
    }
    // With the mover's clock, depth, nodes or movetime the search ends with its move.
    for (const char *go : {"go wtime 1000", "go depth 2", "go nodes 500", "go movetime 50"}) {
        // No stop is sent in this loop, so a move in the output shows that the limit was
        // recognised.
        SCOPED_TRACE(go);
        EXPECT_EQ(last_bestmove(run({"position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", go})),
                  "a1a8");
    }
}

// The clock runs from the go's arrival: a go that waited for its turn has less time left.
TEST_F(Searches, ClockRunsFromTheGosArrival) {
    // The same go served at once gives the number of iterations to compare with.
    const std::string prompt = run({"go movetime 300"});
    // The second search must not profit from the first one's table, or it could get deeper in less
    // time.
    run({"ucinewgame"});
    // The line is delivered without being served, so that the clock can move on between its
    // arrival and its start.
    deliver_line("go movetime 300");
    // By the time the go is served its 300 ms have been over for 700 ms. A budget counted from the
    // start of the search would still have all of them.
    clock_now += 1000; // it waited a second in the queue
    const std::string late = serve();
    EXPECT_LT(lines_starting(late, "info depth").size(),
              lines_starting(prompt, "info depth").size())
        << late;
    EXPECT_TRUE(legal_in(START_FEN, last_bestmove(late)));
}

// Move Overhead is kept back from the clock: with most of the time left kept back, the
// search stops sooner.
TEST_F(Searches, MoveOverheadIsKeptBackFromTheClock) {
    // Nothing is kept back here, so the budget comes from the full 5000 ms.
    const std::string full = run({"setoption name Move Overhead value 0", "go wtime 5000"});
    // Only 50 of the 5000 ms remain after the overhead. The new game clears the table first, so
    // that the two searches start alike.
    const std::string short_of_time =
        run({"ucinewgame", "setoption name Move Overhead value 4950", "go wtime 5000"});
    EXPECT_LT(lines_starting(short_of_time, "info depth").size(),
              lines_starting(full, "info depth").size());
    EXPECT_TRUE(legal_in(START_FEN, last_bestmove(short_of_time)));
}

TEST(MoveOverheadOption, TakesMillisecondsWithinItsRange) {
    struct Case {
        const char *value;
        int kept;
        const char *said;
    };
    // Numbers outside the range are moved to its nearest end and reported: 5001 becomes 5000 and
    // -3 becomes 0. A word changes nothing, so the default of 100 stays.
    const Case cases[] = {
        {"0", 0, ""},
        {"250", 250, ""},
        {"5000", 5000, ""},
        {"5001", 5000, "info string Move Overhead is from 0 to 5000 ms: it is 5000\n"},
        {"-3", 0, "info string Move Overhead is from 0 to 5000 ms: it is 0\n"},
        {"soon", 100,
         "info string Move Overhead needs a whole number of milliseconds: it stays 100\n"},
    };
    // This test has no session fixture to collect the output, so it puts its own sink in place of
    // the current one.
    KeptLines kept;
    LineSink *saved = line_sink;
    line_sink = &kept;
    for (const Case &c : cases) {
        // The option is global state. Without the reset, "soon" would keep the 0 of the case
        // before it and not the default.
        reset_option_state();
        // The text begins behind the word setoption, because set_option gets the rest of the line.
        const std::string line = std::string("name Move Overhead value ") + c.value;
        Tokens words(line);
        set_option(words);
        EXPECT_EQ(move_overhead_ms, c.kept) << c.value;
        EXPECT_EQ(kept.take(), c.said) << c.value;
    }
    // Options and sink are put back for the tests that follow. The sink must not stay in place,
    // since it is a local object that ends with this function.
    reset_option_state();
    line_sink = saved;
}

// ---- refused positions ------------------------------------------------------------------

// After a refused position the GUI's position is unknown: go answers 0000 until one is
// accepted, whatever the go; ucinewgame does not make the refusal go away.
TEST_F(Searches, RefusedPositionsAreAnsweredWithTheNullMove) {
    // The refusals come from different stages: a board without kings, a pawn on h1, a malformed
    // move, an illegal move and a command without arguments.
    const char *refused[] = {
        "position fen 8/8/8/8/8/8/8/8 w - - 0 1",
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNP w KQkq - 0 1",
        "position startpos moves e2e4 e7e9",
        "position startpos moves e2e4 e2e4",
        "position",
    };
    for (const char *position : refused) {
        SCOPED_TRACE(position);
        // An accepted position clears the refusal left by earlier steps and gives the engine a
        // game it could wrongly go on searching.
        run({"position startpos moves d2d4"});
        const std::string out = run({position, "go depth 3"});
        EXPECT_NE(out.find("go answers 0000 until a position is accepted\n"), std::string::npos);
        EXPECT_NE(out.find("info string no position to search: the last position command was "
                           "refused\n"),
                  std::string::npos);
        // The null move must come without a search. A depth line would mean that the previous game
        // had been searched in place of the refused one.
        EXPECT_TRUE(lines_starting(out, "info depth").empty()) << out;
        EXPECT_EQ(last_bestmove(out), "0000");
        // A new game resets the board to the start position, but the GUI has not confirmed that
        // position, so even a timed go gets 0000.
        EXPECT_EQ(last_bestmove(run({"ucinewgame", "go wtime 1000"})), "0000");
        // An infinite search still waits for stop.
        EXPECT_TRUE(lines_starting(run({"go infinite"}), "bestmove").empty());
        EXPECT_EQ(run({"stop"}), "bestmove 0000\n");
        // An ordinary position command is enough to lift the refusal.
        EXPECT_NE(last_bestmove(run({"position startpos", "go depth 2"})), "0000");
    }
}

// A position line longer than the reader's buffer lost moves at its end: it is refused, not
// set up without them.
TEST_F(Searches, PositionLineThatLostItsEndIsRefused) {
    // The second argument marks the line as cut off. The text itself is a valid command, so the
    // mark is the one reason to refuse it.
    deliver_line("position startpos moves e2e4", true);
    const std::string out = serve();
    EXPECT_NE(out.find("info string position refused (its line lost its end): go answers 0000 "
                       "until a position is accepted\n"),
              std::string::npos)
        << out;
    EXPECT_TRUE(game_refused);
    EXPECT_EQ(last_bestmove(run({"go depth 2"})), "0000");
}

// Positions of any material are searched, as the console's set-up accepts them.
TEST_F(Searches, PositionsOfAnyMaterialAreSearched) {
    struct Case {
        const char *fen;
        const char *move; // the only answer, or "" for any legal move
    };
    // The boards go far beyond what a game can produce: nine black pawns, six white knights,
    // sixteen queens, and sixty knights with just two empty squares. They put a strain on piece
    // lists and move buffers sized for ordinary play.
    const Case cases[] = {
        {"1Kq5/1pr3P1/1k1rpb2/8/4r3/n2pp3/pp3ppP/8 w - - 0 1", "0000"}, // White is mated
        {"4k3/pppppppp/p7/8/8/8/8/4K3 b - - 0 1", ""},
        {"4k3/8/8/8/8/NNNN4/PPPPPPPP/RNBQKBNR w - - 0 1", ""},
        {"QQQQQQQQ/QQQQQQQQ/8/8/8/pppppppp/8/k1K5 b - - 0 60", ""},
        {"kNNNNNNN/NN1NNNNN/N1NNNNNN/NNNNNNNN/NNNNNNNN/NNNNNNNN/NNNNNNNN/NNNNNNNK w - - 0 1", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fen);
        const std::string out = run({std::string("position fen ") + c.fen, "go depth 3"});
        // With no info string the position was accepted, and the move came from the search itself
        // and not from the fallback that reports a missing legal move.
        EXPECT_TRUE(lines_starting(out, "info string").empty()) << out;
        if (c.move[0] != '\0') {
            EXPECT_EQ(last_bestmove(out), c.move);
        } else {
            EXPECT_TRUE(legal_in(c.fen, last_bestmove(out))) << out;
        }
    }
}

// ---- the commands of engine testers ------------------------------------------------------

using TesterCommands = UciSession;

// The callback is a plain function that receives just the text, so the place to put it has to be
// global. It must point to a live vector before a run starts.
std::vector<std::string> *bench_lines = nullptr;
void keep_bench_line(const char *text) { bench_lines->emplace_back(text); }

// bench prints what corvbench prints, with the GUI's table size and game kept.
TEST_F(TesterCommands, BenchIsCorvbenchsRun) {
    // The size and the game both differ from the defaults, so a bench that failed to put them back
    // would be noticed.
    run({"setoption name Hash value 2", "position startpos moves e2e4"});
    const std::vector<std::string> out = lines_of(run({"bench 3"}));
    std::vector<std::string> expected;
    bench_lines = &expected;
    // The same suite is run directly at the same depth on the engine's own position. The two
    // outputs can match only if the search is repeatable and does not depend on what was searched
    // before.
    const bench::RunResult totals = bench::run(pos, bench::DEFAULT_SUITE, bench::DEFAULT_SUITE_SIZE,
                                               3, {keep_bench_line, nullptr});
    expected.push_back("Nodes searched: " + std::to_string(totals.nodes));
    // The command prints one line more than the list holds, the speed. It depends on the machine,
    // so only its beginning is compared.
    ASSERT_EQ(out.size(), expected.size() + 1);
    EXPECT_EQ(std::vector<std::string>(out.begin(), out.end() - 1), expected);
    EXPECT_EQ(out.back().rfind("Nodes/second: ", 0), 0u);
    EXPECT_EQ(tt_megabytes(), 2);
    EXPECT_EQ(game_fen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    // The bench runs on the engine's position, so a later go has to set the game up again. The
    // move must be legal for Black after e2e4.
    EXPECT_TRUE(legal_in(game_fen(), last_bestmove(run({"go depth 3"}))));
}

TEST_F(TesterCommands, BenchStopsOnStopAndRefusesABadDepth) {
    EXPECT_EQ(run({"bench", "stop"}), "info string bench stopped\n");
    // Here 0 and 50 lie just outside the range, and the last one is not a number. A bench without
    // an argument is valid, which is why the stopped run above could start.
    for (const char *line : {"bench 0", "bench 50", "bench deep"})
        EXPECT_EQ(run({line}), "info string bench needs a depth from 1 to 49, or none for 8\n")
            << line;
}

TEST_F(TesterCommands, DShowsTheBoardTheFenAndTheKey) {
    const std::string out = run({"position startpos moves e2e4", "d"});
    const std::vector<std::string> lines = lines_of(out);
    // Eight ranks, the line of file letters, the FEN and the key make eleven lines. The indexing
    // below relies on that number.
    ASSERT_EQ(lines.size(), 11u) << out;
    const std::vector<std::string> board(lines.begin(), lines.begin() + 10);
    const std::vector<std::string> expected = {
        "8 r n b q k b n r", "7 p p p p p p p p",
        "6 . . . . . . . .", "5 . . . . . . . .",
        "4 . . . . P . . .", "3 . . . . . . . .",
        "2 P P P P . P P P", "1 R N B Q K B N R",
        "  a b c d e f g h", "Fen: rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"};
    EXPECT_EQ(board, expected);
    EXPECT_EQ(lines[10].rfind("Key: ", 0), 0u);
    // Five characters for the label and sixteen for the key, as many hexadecimal digits as a
    // 64-bit number takes.
    EXPECT_EQ(lines[10].size(), 5u + 16u);
    // The engine's key of the position: the same for the same position, another for another.
    EXPECT_EQ(lines_of(run({"d"})).back(), lines[10]);
    EXPECT_NE(lines_of(run({"position startpos", "d"})).back(), lines[10]);
    // The board shown is not the one the GUI asked for, so the last line warns about it in place
    // of ending with the key.
    EXPECT_EQ(lines_of(run({"position fen 8/8/8/8/8/8/8/8 w - - 0 1", "d"})).back(),
              "The last position command was refused: go answers 0000");
}

// eval is the root's static score for the side to move, the engine's side; the same
// position for the other colour scores the same.
TEST_F(TesterCommands, EvalScoresTheSideToMove) {
    // The two positions mirror each other: a queen ahead for the side to move, once as White and
    // once as Black.
    const std::string white = run({"position fen 4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", "eval"});
    const std::string black = run({"position fen q3k3/8/8/8/8/8/8/4K3 b - - 0 1", "eval"});
    ASSERT_EQ(white.rfind("Static evaluation: +", 0), 0u) << white;
    EXPECT_NE(white.find(" cp for White, the side to move"), std::string::npos) << white;
    EXPECT_NE(black.find(" cp for Black, the side to move"), std::string::npos) << black;
    // The comparison stops before " cp", because the text after it names the colour and has to
    // differ.
    EXPECT_EQ(white.substr(0, white.find(" cp")), black.substr(0, black.find(" cp")));
    // The white queen is the same but Black is to move, so the sign turns.
    const std::string behind = run({"position fen 4k3/8/8/8/8/8/8/Q3K3 b - - 0 1", "eval"});
    EXPECT_EQ(behind.rfind("Static evaluation: -", 0), 0u) << behind;
}

// ---- the book ---------------------------------------------------------------------------

using Book = UciSession;

TEST_F(Book, DefaultBookBesideTheProgramAnswersTheOpening) {
    // No BookFile is given, so the answer comes from the default book.
    const std::string out = run({"setoption name OwnBook value true", "go depth 3"});
    ASSERT_NE(out.find("info string book move\n"), std::string::npos) << out;
    // Nothing searched: one line of depth 0 with the static score shows the move played.
    const std::vector<std::string> infos = lines_starting(out, "info depth");
    ASSERT_EQ(infos.size(), 1u) << out;
    // A node count of zero proves that the book answered without a search. The line is still sent,
    // so that a GUI has a score and a variation to show.
    EXPECT_EQ(infos[0].rfind("info depth 0 seldepth 0 score cp 0 nodes 0 ", 0), 0u);
    EXPECT_NE(infos[0].find(" pv " + last_bestmove(out)), std::string::npos);
    EXPECT_TRUE(legal_in(START_FEN, last_bestmove(out)));
}

TEST_F(Book, BookFileNamesItsSourceAndTheSourceIsOnlyRead) {
    ScratchDirectory dir;
    const std::string source = (dir.path / "mine.txt").string();
    {
        // The inner block closes the file, so its text is on disk before the engine reads it.
        std::ofstream out(source);
        out << "e2e4 e7e5\n!\ne2e4 c7c5\n";
    }
    // The settings are sent in a run of their own. A go in the same run would come before the book
    // is compiled and would search without it, as AGoThatComesFirstSearchesWithoutTheBook shows.
    run({"setoption name OwnBook value true", "setoption name BookFile value " + source});
    const std::string white = run({"go depth 3"});
    EXPECT_EQ(white.rfind("info string book move\ninfo depth 0 ", 0), 0u) << white;
    EXPECT_EQ(last_bestmove(white), "e2e4");
    const std::string black = run({"position startpos moves e2e4", "go depth 3"});
    EXPECT_NE(black.find("info string book move\n"), std::string::npos) << black;
    const std::string reply = last_bestmove(black);
    // The book holds two replies to e2e4 and either may be chosen.
    EXPECT_TRUE(reply == "e7e5" || reply == "c7c5") << reply;
    // Nothing was written beside the source.
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir.path)) {
        (void)entry;
        ++files;
    }
    // The one file is the source itself, so no compiled copy was left in its directory.
    EXPECT_EQ(files, 1);
}

TEST_F(Book, UnreadableBookFilesLeaveTheProgramWithoutABook) {
    ScratchDirectory dir;
    const std::string fifo = (dir.path / "fifo.txt").string();
    // Opening a FIFO for reading normally blocks until a writer appears, so a careless open would
    // hang the engine here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The names fail in different ways: no such file, a directory, a pipe without a writer, and a
    // device whose data has no end.
    for (const std::string &name :
         {(dir.path / "missing.txt").string(), dir.path.string(), fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(name);
        const std::string out = run({"setoption name OwnBook value true",
                                     "setoption name BookFile value " + name, "go depth 2"});
        EXPECT_NE(
            out.find("info string book " + name + " cannot be read: playing without a book\n"),
            std::string::npos)
            << out;
        // An unreadable book costs the engine its book and nothing else: the go is still answered
        // by a search.
        EXPECT_TRUE(legal_in(START_FEN, last_bestmove(out)));
        // Said once per setting.
        EXPECT_EQ(run({"go depth 1"}).find("cannot be read"), std::string::npos);
    }
    // In the protocol <empty> stands for an empty string, which here means no book. That is a
    // choice and not an error, so it brings no message.
    EXPECT_TRUE(
        lines_starting(run({"setoption name BookFile value <empty>", "go depth 1"}), "info string")
            .empty());
}

// The book is compiled when it is set, never inside go: a go that comes first searches
// without it, and the next isready or ucinewgame compiles it.
TEST_F(Book, AGoThatComesFirstSearchesWithoutTheBook) {
    ScratchDirectory dir;
    const std::string source = (dir.path / "mine.txt").string();
    {
        std::ofstream out(source);
        out << "e2e4 e7e5\n!\ne2e4 c7c5\n";
    }
    // Setting and go arrive in one run, which leaves no pause in between for compiling the book.
    const std::string first = run({"setoption name OwnBook value true",
                                   "setoption name BookFile value " + source, "go depth 2"});
    EXPECT_NE(first.find("info string book " + source +
                         " not compiled yet: searching without it until it is\n"),
              std::string::npos)
        << first;
    EXPECT_EQ(first.find("info string book move"), std::string::npos) << first;
    // Two depth lines show a real search to depth 2, where a book move would give a single line of
    // depth 0.
    EXPECT_EQ(lines_starting(first, "info depth").size(), 2u);
    EXPECT_EQ(run({"isready"}), "readyok\n"); // and the book is compiled
    // A book move: its line of depth 0, then the move.
    const auto book_answer = [this] {
        const std::string out = run({"go depth 3"});
        return out.rfind("info string book move\ninfo depth 0 ", 0) == 0 &&
               out.find(" pv e2e4") != std::string::npos &&
               out.find("\nbestmove e2e4") != std::string::npos;
    };
    EXPECT_TRUE(book_answer());
    // The same at ucinewgame, after a new setting.
    run({"setoption name BookFile value <empty>", "setoption name BookFile value " + source,
         "go depth 1"});
    // The setting was emptied and made again, and a go came first, so the book was waiting to be
    // compiled once more. Doing that here must not print a line.
    EXPECT_EQ(run({"ucinewgame"}), "");
    EXPECT_TRUE(book_answer());
}

TEST(BookPath, RelativeNamesLieBesideTheProgram) {
    char path[BOOK_PATH_SIZE];
    // An absolute name is passed through unchanged.
    ASSERT_TRUE(book_source_path("/abs/book.txt", path, sizeof path));
    EXPECT_STREQ(path, "/abs/book.txt");
    ASSERT_TRUE(book_source_path("book.txt", path, sizeof path));
    char program[BOOK_PATH_SIZE];
    // On Linux this link names the running program. readlink adds no terminator, so one byte is
    // held back for the zero set below.
    const ssize_t n = readlink("/proc/self/exe", program, sizeof program - 1);
    ASSERT_GT(n, 0);
    program[n] = '\0';
    std::string expected(program);
    // The text up to the last slash is the program's directory, so the expected path does not
    // depend on the directory the test was started in.
    expected = expected.substr(0, expected.rfind('/')) + "/book.txt";
    EXPECT_EQ(std::string(path), expected);
    // A name that does not fit the buffer is refused. A shortened path could name a different
    // file.
    EXPECT_FALSE(book_source_path(std::string(5000, 'a').c_str(), path, sizeof path));
}

} // namespace
} // namespace uci_test
