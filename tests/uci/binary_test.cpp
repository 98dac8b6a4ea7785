// Sessions of the built corvuci through pipes, as a GUI runs it: the handshake, searches and
// how they end, pondering, quitting, bad input, positions by the rules, games checked move by
// move, the same search as corvbench, and a real client of the protocol (polyglot).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/game_end.h"
#include "core/rules.h"
#include "core/san.h"
#include "tests/core/rules_fixture.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/test_engine.h"
#include "tests/uci/uci_process.h"
#include "tests/ui/binary_runner.h"
#include "uci/game.h"

namespace {

using rules_test::position_of;

// Drives the built programs from outside and judges them by their output alone. A test sends
// command lines through a UciProcess, waits for the line that marks the answer, and checks the
// text gathered on the way. Moves are checked against a ChessPosition that the test keeps itself,
// through legal_text and the rules functions, so the engine's word is not taken for its own
// legality. Tests that search from known positions turn the book off first. A session ends with
// quit, or once with the end of input, and must leave with exit status 0.
class Corvuci : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    // A skip raised in SetUp keeps the test body from running, so a tree without the program
    // reports skipped tests rather than failures.
    void SetUp() override {
        if (!binary_exists("corvuci")) GTEST_SKIP() << "corvuci is not built";
    }
    // A started program with the book off, so that searches answer every position.
    static void start_without_book(UciProcess &engine) {
        // A fatal assertion returns only from the function it stands in. Here it marks the test as
        // failed and skips the option, but the calling test goes on with its next line.
        ASSERT_TRUE(engine.running());
        engine.send("setoption name OwnBook value false");
    }
};

// The word after "bestmove" in a bestmove line.
std::string move_of(const std::string &bestmove_line) {
    std::istringstream words(bestmove_line);
    std::string word, move;
    // Words after the move are left unread: "bestmove e7e5 ponder g1f3" gives "e7e5". A line with
    // a single word leaves the move empty.
    words >> word >> move;
    return move;
}

// Tells whether the text is a legal move in the position. The move itself is handed out through
// the pointer only on success, so on failure the caller's variable keeps what it held; callers
// that need just the answer leave the pointer out.
bool legal_text(const ChessPosition &position, const std::string &move,
                ChessMove *legal = nullptr) {
    ChessMove m;
    const bool ok = read_protocol_move(position, move, m) == MoveText::Legal;
    if (ok && legal) *legal = m;
    return ok;
}

bool starts(const std::string &line, const std::string &prefix) {
    // compare takes at most the line's own length, so a line shorter than the prefix is simply
    // unequal: "best" does not start with "bestmove". An empty line is fine too, since position 0
    // is valid in it.
    return line.compare(0, prefix.size(), prefix) == 0;
}

TEST_F(Corvuci, HandshakeAndOptions) {
    UciProcess engine(binary_path("corvuci"));
    ASSERT_TRUE(engine.running());
    engine.send("uci");
    std::vector<std::string> lines;
    ASSERT_TRUE(engine.wait_for("uciok", &lines));
    // The next checks index the first three lines, so a shorter answer has to stop the test here.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "id name Corvida 0.68d");
    EXPECT_TRUE(starts(lines[1], "id author "));
    EXPECT_EQ(lines[2], "option name Hash type spin default 16 min 1 max 1024");
    engine.send("setoption name Hash value 64");
    engine.send("setoption name Ponder value true");
    // 3 is in range but not a power of two, and the expected answer names the 2 MB table used
    // instead. The two options before it are valid and must say nothing.
    engine.send("setoption name Hash value 3");
    // The fen command serves as a marker: its answer comes after whatever the options before it
    // had to say, so waiting for it collects all their output.
    engine.send("fen");
    lines.clear();
    ASSERT_TRUE(engine.wait_for("info string fen ", &lines));
    // One line about the Hash value 3 and the fen itself. A third line would mean that a valid
    // option had printed something.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "info string Hash is a power of two from 1 to 1024: the table has 2 MB");
    engine.send("isready");
    ASSERT_TRUE(engine.wait_for("readyok"));
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(), 0);
}

TEST_F(Corvuci, IsreadyDuringASearchIsAnsweredAndStopEndsIt) {
    UciProcess engine(binary_path("corvuci"));
    start_without_book(engine);
    engine.send("go infinite");
    // An info line of depth 3 proves that the search is under way before isready is sent; without
    // the wait the answer could come before the search had begun.
    ASSERT_TRUE(engine.wait_for("info depth 3 "));
    engine.send("isready");
    std::vector<std::string> lines;
    ASSERT_TRUE(engine.wait_for("readyok", &lines));
    // A bestmove ahead of the readyok would mean that the search had ended first, and the test
    // would then say nothing about answering during a search.
    for (const std::string &line : lines) EXPECT_FALSE(starts(line, "bestmove")) << line;
    engine.send("stop");
    lines.clear();
    ASSERT_TRUE(engine.wait_for("bestmove ", &lines));
    EXPECT_TRUE(legal_text(position_of(START_FEN), move_of(lines.back())));
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(), 0);
}

TEST_F(Corvuci, DepthNodesAndMovetimeEachEndWithALegalMove) {
    UciProcess engine(binary_path("corvuci"));
    start_without_book(engine);
    engine.send("position startpos moves e2e4 c7c5 g1f3");
    // The same position written out by hand: the knight move sets the halfmove clock to 1, and
    // Black is to play move 2.
    const ChessPosition position =
        position_of("rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2");
    // The position is sent once and go plays nothing on the board, so the five searches start from
    // the same place and their answers are checked against the same position.
    for (const char *go :
         {"go depth 5", "go nodes 20000", "go movetime 300",
          "go wtime 3000 btime 2000 winc 20 binc 20", "go wtime 1000 btime 1000 movestogo 1"}) {
        SCOPED_TRACE(go);
        engine.send(go);
        std::vector<std::string> lines;
        ASSERT_TRUE(engine.wait_for("bestmove ", &lines));
        EXPECT_TRUE(legal_text(position, move_of(lines.back()))) << lines.back();
    }
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(), 0);
}

TEST_F(Corvuci, PonderSearchWaitsForPonderhitOrStop) {
    UciProcess engine(binary_path("corvuci"));
    start_without_book(engine);
    const ChessPosition after_e4 =
        position_of("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    // ponderhit: the search goes on with the clock and ends by itself.
    engine.send("position startpos moves e2e4");
    // A ponder search may not answer by itself, however little time the clocks give, until
    // ponderhit or stop arrives.
    engine.send("go ponder wtime 2000 btime 2000");
    std::vector<std::string> lines;
    ASSERT_TRUE(engine.wait_for("info depth 4 ", &lines));
    engine.send("ponderhit");
    ASSERT_TRUE(engine.wait_for("bestmove ", &lines));
    // The last line is the awaited bestmove, so the loop stops one short of it. Writing the bound
    // as i + 1 < size() also avoids the wrap that size() - 1 would give on an empty vector.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_FALSE(starts(lines[i], "bestmove"));
    EXPECT_TRUE(legal_text(after_e4, move_of(lines.back())));
    // stop: the opponent played another move.
    engine.send("go ponder wtime 2000 btime 2000");
    // Once depth 4 is shown the search is really running, so the stop below has something to end.
    ASSERT_TRUE(engine.wait_for("info depth 4 "));
    engine.send("stop");
    lines.clear();
    ASSERT_TRUE(engine.wait_for("bestmove ", &lines));
    EXPECT_TRUE(legal_text(after_e4, move_of(lines.back())));
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(), 0);
}

TEST_F(Corvuci, QuitOrTheEndOfInputEndsARunningSearch) {
    // Each way of ending gets its own process, since the first one is gone after its turn.
    for (bool close_input : {false, true}) {
        SCOPED_TRACE(close_input ? "end of input" : "quit");
        UciProcess engine(binary_path("corvuci"));
        start_without_book(engine);
        engine.send("go infinite");
        ASSERT_TRUE(engine.wait_for("info depth 3 "));
        if (close_input)
            engine.close_input();
        else
            engine.send("quit");
        // The infinite search has no end of its own, so the program can leave only because quit or
        // the closed input ended it.
        EXPECT_EQ(engine.wait_exit(), 0);
    }
}

// Bytes no GUI should send: each malformed command gets its line, nothing else breaks.
TEST_F(Corvuci, BadInputIsAnsweredOrIgnoredAndNeverStopsTheProgram) {
    UciProcess engine(binary_path("corvuci"));
    start_without_book(engine);
    std::string junk;
    // All byte values in one line, the zero byte included. The newline becomes a space, as it
    // would otherwise cut the junk into two commands.
    for (int c = 0; c < 256; ++c) junk += static_cast<char>(c == '\n' ? ' ' : c);
    engine.send_raw(junk + "\n");
    // The length 9 counts the zero byte and the newline. Built without it, the string would end at
    // the zero byte and hold only "is".
    engine.send_raw(std::string("is\0ready\n", 9));
    engine.send_raw("isready\r\n");
    // With 100000 letters the line is far beyond the 16383 characters named in the expected
    // answer, so two messages follow: one for the cut line and one for the position refused
    // because of it.
    engine.send("position startpos moves " + std::string(100000, 'e'));
    engine.send("position fen 8/8/8/8/8/8/8/8 w - - 0 1");
    // The second e2e4 is illegal because the pawn has already left e2. This refusal also leaves no
    // position to search for the go below.
    engine.send("position startpos moves e2e4 e2e4");
    engine.send("setoption name Hash value many");
    engine.send("go depth");
    engine.send("stop");
    engine.send("isready");
    engine.send("fen");
    // isready is answered as it comes; the commands in their order.
    std::vector<std::string> lines;
    ASSERT_TRUE(engine.wait_for("info string fen ", &lines));
    int readyoks = 0;
    for (const std::string &line : lines) readyoks += line == "readyok";
    // The two plain isready lines may be answered before or after the fen line. Those already seen
    // are counted above, and the loop waits only for the rest.
    for (; readyoks < 2; ++readyoks) ASSERT_TRUE(engine.wait_for("readyok"));
    const std::vector<std::string> expected = {
        "info string the line was longer than 16383 characters: its end was dropped",
        "info string position refused (its line lost its end): go answers 0000 until a position "
        "is accepted",
        "info string FEN refused (White must have exactly one king): go answers 0000 until a "
        "position is accepted",
        "info string illegal move e2e4: go answers 0000 until a position is accepted",
        "info string Hash needs a whole number of megabytes: it stays 16",
        "info string go: depth needs a number",
        "info string no position to search: the last position command was refused",
    };
    // Search lines, bestmoves and readyoks are left out because their place among the messages is
    // not fixed. What remains can be compared as one ordered list.
    std::vector<std::string> said;
    for (const std::string &line : lines)
        if (!starts(line, "info depth") && !starts(line, "bestmove") && line != "readyok")
            said.push_back(line);
    // The wait ended at the fen line and the filter lets that line through, so it is the last
    // entry and the list cannot be empty here.
    said.pop_back(); // the fen
    EXPECT_EQ(said, expected);
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(), 0);
}

// ---- stop, isready and quit whatever is queued --------------------------------------------

using Clock = std::chrono::steady_clock;

long long milliseconds_since(Clock::time_point start) {
    // The steady clock never jumps when the system time is set, and the cast drops fractions: 1.9
    // ms counts as 1.
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A latency for the test's log; the assertions only catch a wait for the search's end.
void note_latency(const std::string &what, long long ms) {
    std::printf("[ latency  ] %s: %lld ms\n", what.c_str(), ms);
    ::testing::Test::RecordProperty(what, std::to_string(ms));
}

// The searches run far longer than any answer may take; a stop or isready that waited for
// them would show as their whole time (or the deadline).
constexpr long long MUCH_LESS_THAN_THE_SEARCH_MS = 15000;

TEST_F(Corvuci, StopAndIsreadyActAtOnceWhateverIsQueued) {
    struct Case {
        const char *go;
        std::vector<std::string> behind; // sent once the search runs
        bool stops;                      // a stop among them: bestmove first, then readyok
    };
    const Case cases[] = {
        {"go depth 40", {"position startpos", "stop", "isready"}, true},
        {"go movetime 30000", {"position startpos", "stop"}, true},
        {"go movetime 30000", {"ucinewgame", "isready"}, false},
        {"go infinite", {"setoption name Hash value 2", "isready", "stop"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.go);
        UciProcess engine(binary_path("corvuci"));
        start_without_book(engine);
        engine.send(c.go);
        ASSERT_TRUE(engine.wait_for("info depth 3 "));
        // The time is taken before the first queued line is sent, so the latency covers the whole
        // queue and not just the last command.
        const Clock::time_point sent = Clock::now();
        for (const std::string &line : c.behind) engine.send(line);
        std::vector<std::string> lines;
        // With a stop in the queue the bestmove must come first, even in the last case, where
        // isready is sent before stop. Without one the readyok must come while the search still
        // runs.
        const char *first = c.stops ? "bestmove " : "readyok";
        ASSERT_TRUE(engine.wait_for(first, &lines, 60));
        const long long latency = milliseconds_since(sent);
        note_latency(std::string(c.go) + (c.stops ? ": bestmove" : ": readyok"), latency);
        EXPECT_LT(latency, MUCH_LESS_THAN_THE_SEARCH_MS);
        // Neither kind of answer may come ahead of the awaited one: this catches a readyok before
        // the bestmove as well as a search that ended early.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            EXPECT_FALSE(starts(lines[i], "bestmove")) << lines[i];
            EXPECT_NE(lines[i], "readyok");
        }
        // The second case queues no isready, so waiting there for a readyok would only run into
        // the deadline.
        const bool ready_asked =
            std::find(c.behind.begin(), c.behind.end(), "isready") != c.behind.end();
        // Nothing in this queue ended the search, so it is stopped here; otherwise the fen below
        // would have to wait for the full 30 seconds of the search.
        if (!c.stops) {
            engine.send("stop");
            ASSERT_TRUE(engine.wait_for("bestmove ", nullptr, 60));
        } else if (ready_asked) {
            ASSERT_TRUE(engine.wait_for("readyok", nullptr, 60));
            note_latency(std::string(c.go) + ": readyok after the bestmove",
                         milliseconds_since(sent));
        }
        // The queued lines ran in order, after the search.
        engine.send("fen");
        ASSERT_TRUE(engine.wait_for("info string fen ", &lines));
        engine.send("quit");
        EXPECT_EQ(engine.wait_exit(), 0);
    }
}

// Random streams of commands sent at once, each ending in stop and isready: every go gets
// exactly one bestmove, every isready its readyok, and nothing is left running.
TEST_F(Corvuci, RandomCommandStreamsNeverLeaveASearchRunning) {
#ifdef NDEBUG
    constexpr int STREAMS = 24;
#else
    constexpr int STREAMS = 6;
#endif
    const char *commands[] = {
        "go depth 3",
        "go movetime 50",
        "go infinite",
        "go",
        "go ponder",
        "go nodes 2000",
        "go wtime 100 btime 100",
        "go btime 500",
        "go depth 40",
        "go searchmoves e2e4 d2d4",
        "stop",
        "isready",
        "ponderhit",
        "position startpos",
        "position startpos moves e2e4",
        "position fen 8/8/8/8/8/8/8/8 w - - 0 1",
        "ucinewgame",
        "setoption name Hash value 2",
        "perft 3",
        "uci",
    };
    constexpr int KINDS = sizeof commands / sizeof *commands;
    // The seed is fixed and the generator's sequence is laid down by the standard, so a failing
    // stream comes back under the same number on the next run.
    std::mt19937 random(20261221);
    for (int stream = 0; stream < STREAMS; ++stream) {
        SCOPED_TRACE(stream);
        UciProcess engine(binary_path("corvuci"));
        start_without_book(engine);
        // The count starts at 1 for the isready added after the random lines.
        int gos = 0, readies = 1;
        std::string text;
        for (int i = 0; i < 20; ++i) {
            const std::string line = commands[random() % KINDS];
            // The prefix is enough because no other command in the list begins with "go". A go
            // after a refused position counts too: it is answered with a bestmove of 0000.
            gos += starts(line, "go");
            readies += line == "isready";
            text += line + "\n";
        }
        // Sent as one block, so later commands are already waiting while the first are handled.
        // The closing stop ends a search that has no limit of its own, such as one from "go
        // infinite" as the last random line.
        engine.send_raw(text + "stop\nisready\n");
        int bestmoves = 0, readyoks = 0;
        std::vector<std::string> lines;
        while (readyoks < readies || bestmoves < gos) {
            lines.clear();
            // Only lines.back() is counted below, so each wait has to end at the very next line,
            // whatever it is. The empty text asks for that.
            ASSERT_TRUE(engine.wait_for("", &lines, 60)) << bestmoves << " of " << gos;
            bestmoves += starts(lines.back(), "bestmove ");
            readyoks += lines.back() == "readyok";
        }
        // The loop ends when both counts are reached, but one may run past its target while the
        // other is still short. The equality catches such an extra answer.
        EXPECT_EQ(bestmoves, gos);
        EXPECT_EQ(readyoks, readies);
        engine.send("quit");
        EXPECT_EQ(engine.wait_exit(), 0);
    }
}

// A go without a limit of its own is infinite: no bestmove until stop, and stop ends it.
TEST_F(Corvuci, GoWithoutALimitSearchesUntilStop) {
    // The last command gives a clock to Black only, while White is to move in the start position,
    // so it sets no limit for this search.
    for (const char *go : {"go", "go with garbage words", "go btime 1000 binc 10"}) {
        SCOPED_TRACE(go);
        UciProcess engine(binary_path("corvuci"));
        start_without_book(engine);
        engine.send(go);
        std::vector<std::string> lines;
        ASSERT_TRUE(engine.wait_for("info depth 5 ", &lines));
        for (const std::string &line : lines) EXPECT_FALSE(starts(line, "bestmove")) << line;
        const Clock::time_point sent = Clock::now();
        engine.send("stop");
        lines.clear();
        ASSERT_TRUE(engine.wait_for("bestmove ", &lines, 60));
        note_latency(std::string(go) + ": stop to bestmove", milliseconds_since(sent));
        EXPECT_TRUE(legal_text(position_of(START_FEN), move_of(lines.back())));
        engine.send("quit");
        EXPECT_EQ(engine.wait_exit(), 0);
    }
}

// A book of the largest size compiles for a while: isready is answered meanwhile, a go
// that comes first searches without the book in its own time, and once compiled (here at
// the next OwnBook setting) the book answers.
TEST_F(Corvuci, BookCompilationNeitherDelaysIsreadyNorTakesAMovesTime) {
    // Declared before the UciProcess and so destroyed after it: the book file is not removed while
    // that object still exists.
    ScratchDirectory dir;
    ASSERT_FALSE(dir.path.empty());
    const std::string big = (dir.path / "big.txt").string();
    {
        std::ifstream in(std::string(CORV_SOURCE_DIR) + "/book.txt");
        std::stringstream source;
        source << in.rdbuf();
        // The stream closes at the end of this block, which puts the whole file on disk before its
        // path is sent to the program.
        std::ofstream out(big);
        // The shift binds tighter than the comparison, so the bound is 15 * 1048576 = 15728640
        // bytes. The test looks one copy ahead and the file stays below the bound: a source of
        // exactly 1 MiB would be written 14 times.
        for (long written = 0; written + static_cast<long>(source.str().size()) < 15L << 20;
             written += static_cast<long>(source.str().size()))
            out << source.str();
    }
    UciProcess engine(binary_path("corvuci"));
    ASSERT_TRUE(engine.running());
    engine.send("setoption name BookFile value " + big);
    Clock::time_point sent = Clock::now();
    engine.send("isready");
    // The compilation gives way to the first command that needs the main thread and says so:
    // the go, or already the isready when it came while the compilation ran.
    std::vector<std::string> before_go;
    ASSERT_TRUE(engine.wait_for("readyok", &before_go, 60));
    note_latency("isready during the book's compilation", milliseconds_since(sent));
    sent = Clock::now();
    engine.send("go wtime 1000 btime 1000");
    std::vector<std::string> lines;
    ASSERT_TRUE(engine.wait_for("bestmove ", &lines, 60));
    note_latency("go wtime 1000 during the book's compilation: bestmove", milliseconds_since(sent));
    const std::string gave_way =
        "info string book " + big + " not compiled yet: searching without it until it is";
    EXPECT_TRUE(std::find(before_go.begin(), before_go.end(), gave_way) != before_go.end() ||
                std::find(lines.begin(), lines.end(), gave_way) != lines.end());
    EXPECT_TRUE(legal_text(position_of(START_FEN), move_of(lines.back())));
    // The setting compiles the book before the next command is served.
    engine.send("setoption name OwnBook value true");
    engine.send("fen");
    // The fen answer shows that the setting before it has been served, so the go below is sent
    // with the compiled book in place. The wait is longer than the others because the compilation
    // falls within it.
    ASSERT_TRUE(engine.wait_for("info string fen ", nullptr, 120));
    engine.send("go wtime 60000 btime 60000");
    lines.clear();
    ASSERT_TRUE(engine.wait_for("bestmove ", &lines, 120));
    // This looks for the whole line, not a prefix, among the lines gathered up to the bestmove.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "info string book move"), lines.end());
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(), 0);
}

// corvuci's bench, as a command and on the command line, prints corvbench's lines.
TEST_F(Corvuci, BenchPrintsCorvbenchsLines) {
    if (!binary_exists("corvbench")) GTEST_SKIP() << "corvbench is not built";
    auto output_of = [](const std::string &command) {
        std::vector<std::string> lines;
        FILE *out = popen(command.c_str(), "r");
        if (!out) return lines;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, out)) {
            std::string line(buffer);
            if (!line.empty() && line.back() == '\n') line.pop_back();
            // The speed differs from run to run, so its line is dropped; the rest must be the same
            // in both programs.
            if (!starts(line, "Nodes/second: ")) lines.push_back(line);
        }
        pclose(out);
        return lines;
    };
    // Single quotes keep a program path with spaces in one piece for the shell.
    auto quoted = [](const std::string &program, const char *arguments) {
        std::string command = "'";
        command.append(binary_path(program)).append("' ").append(arguments);
        return command;
    };
    const std::vector<std::string> bench = output_of(quoted("corvbench", "--depth 4"));
    // If popen fails the list is empty, and two empty lists would compare equal below. This check
    // stops the test before that.
    ASSERT_GT(bench.size(), 14u);
    EXPECT_EQ(output_of(quoted("corvuci", "bench 4")), bench);
    UciProcess engine(binary_path("corvuci"));
    ASSERT_TRUE(engine.running());
    engine.send("bench 4");
    std::vector<std::string> lines;
    // The wait ends at the node count, so the comparison also requires that line to be the last
    // one corvbench prints besides the speed. The speed line is awaited separately afterwards.
    ASSERT_TRUE(engine.wait_for("Nodes searched: ", &lines));
    EXPECT_EQ(lines, bench);
    ASSERT_TRUE(engine.wait_for("Nodes/second: "));
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(), 0);
}

struct MovesCase {
    const char *command;
    const char *fen; // the position afterwards
};

// Castling both ways for both sides, en passant for both, promotions to every piece.
TEST_F(Corvuci, PositionsWithMovesArePlayedByTheRules) {
    // The expected FENs cover the counters too. In the second game two pawn moves are followed by
    // eight piece moves, castling included, so the halfmove clock is 8 and White is to play move
    // 6. In the third the en passant capture empties d5 and sets the clock back to 0.
    const MovesCase cases[] = {
        {"position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1 g8f6 d2d3 e8g8",
         "r1bq1rk1/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQ1RK1 w - - 1 6"},
        {"position startpos moves d2d4 d7d5 b1c3 b8c6 c1f4 c8f5 d1d2 d8d7 e1c1 e8c8",
         "2kr1bnr/pppqpppp/2n5/3p1b2/3P1B2/2N5/PPPQPPPP/2KR1BNR w - - 8 6"},
        {"position startpos moves e2e4 a7a6 e4e5 d7d5 e5d6",
         "rnbqkbnr/1pp1pppp/p2P4/8/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 3"},
        {"position startpos moves a2a3 e7e5 a3a4 e5e4 d2d4 e4d3",
         "rnbqkbnr/pppp1ppp/8/8/P7/3p4/1PP1PPPP/RNBQKBNR w KQkq - 0 4"},
        {"position fen 8/P6k/8/8/8/8/p6K/8 w - - 0 1 moves a7a8q a2a1n",
         "Q7/7k/8/8/8/8/7K/n7 w - - 0 2"},
        {"position fen 8/P6k/8/8/8/8/p6K/8 w - - 0 1 moves a7a8r a2a1b",
         "R7/7k/8/8/8/8/7K/b7 w - - 0 2"},
        {"position fen 1n5k/P7/8/8/8/8/8/7K w - - 0 1 moves a7b8n",
         "1N5k/8/8/8/8/8/8/7K b - - 0 1"},
    };
    UciProcess engine(binary_path("corvuci"));
    ASSERT_TRUE(engine.running());
    for (const MovesCase &c : cases) {
        engine.send(c.command);
        engine.send("fen");
        std::vector<std::string> lines;
        ASSERT_TRUE(engine.wait_for("info string fen ", &lines));
        EXPECT_EQ(lines.back(), std::string("info string fen ") + c.fen) << c.command;
        // The position command itself must print nothing, so the fen is the only line. The list is
        // new for each case and holds no line of an earlier one.
        EXPECT_EQ(lines.size(), 1u) << lines.front();
    }
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(), 0);
}

// ---- whole games, every move checked ---------------------------------------------------

// Games from varied starts at a small depth: every bestmove is legal, 0000 exactly when no
// move is; a game ends at mate, stalemate, the fifty-move rule or the move limit.
TEST_F(Corvuci, GamesAtASmallDepthPlayOnlyLegalMoves) {
#ifdef NDEBUG
    constexpr int GAMES = 24, PLY_LIMIT = 200;
#else
    constexpr int GAMES = 6, PLY_LIMIT = 80;
#endif
    const char *starts_from[] = {
        START_FEN,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
        "8/P6k/8/8/8/8/p6K/8 w - - 0 1",
        "1r5k/8/4b3/3pP3/8/2n5/8/K7 w - d6 0 1",
    };
    std::mt19937 random(20240611);
    UciProcess engine(binary_path("corvuci"));
    start_without_book(engine);
    int moves_checked = 0;
    for (int game = 0; game < GAMES; ++game) {
        // The starts are used in turn: with eight of them, game 9 begins from the second.
        const char *start = starts_from[game % (sizeof starts_from / sizeof *starts_from)];
        // The test's own board. It must be advanced by the same moves that go into the text sent
        // to the engine, or the legality checks would look at another position.
        ChessPosition position = position_of(start);
        std::string moves;
        // A few random plies first, so that no two games are alike.
        for (int i = 0; i < game % 5; ++i) {
            ChessMoveList legal;
            if (generate_legal_moves(position, legal) == 0) break;
            const ChessMove m = legal.moves[random() % legal.count];
            moves += std::string(" ") + move_name(m).text;
            play_move(position, m);
        }
        engine.send("ucinewgame");
        for (int ply = 0; ply < PLY_LIMIT; ++ply) {
            // The whole game is sent again before each search, from its start and with all its
            // moves. The word "moves" is added only when there is at least one.
            engine.send(std::string("position fen ") + start + (moves.empty() ? "" : " moves") +
                        moves);
            // The depth cycles through 1, 2 and 3 and is shifted by the game number: game 2 begins
            // at depth 3, then 1, then 2.
            engine.send("go depth " + std::to_string(1 + (game + ply) % 3));
            std::vector<std::string> lines;
            ASSERT_TRUE(engine.wait_for("bestmove ", &lines)) << "game " << game << " ply " << ply;
            const std::string move = move_of(lines.back());
            ChessMoveList legal;
            const int count = generate_legal_moves(position, legal);
            // The test's own move count decides whether the game is over by mate or stalemate, and
            // 0000 is accepted only then: with moves left it would fail the legality check below.
            if (count == 0) {
                EXPECT_EQ(move, "0000");
                break;
            }
            ChessMove played;
            ASSERT_TRUE(legal_text(position, move, &played))
                << move << " in game " << game << " after" << moves;
            ++moves_checked;
            moves += " " + move;
            play_move(position, played);
            // Mate and stalemate are not looked for here. The next round, if the ply limit leaves
            // one, sends that position to the engine as well and expects 0000.
            if (game_end(position) == GameEnd::FiftyMoves ||
                game_end(position) == GameEnd::InsufficientMaterial)
                break;
        }
    }
    // Guards against games that end almost at once and check little. Only the engine's moves
    // count, not the random plies: 24 games need more than 240.
    EXPECT_GT(moves_checked, GAMES * 10);
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(), 0);
}

// ---- the same search as corvbench -------------------------------------------------------

struct Iteration {
    int depth = 0;
    // Kept as printed text, so the two programs are compared word for word without conversion. The
    // pv keeps the space that follows the word "pv", on both sides alike.
    std::string score, nodes, pv;
};

// corvbench's iteration lines: "depth D score S nodes N seldepth X pv ...".
std::vector<Iteration> bench_iterations(const std::string &fen) {
    std::vector<Iteration> found;
    std::string command = "'";
    // A FEN contains spaces, so it is quoted to reach corvbench as a single argument.
    command.append(binary_path("corvbench")).append("' --depth 6 '").append(fen).append("'");
    FILE *out = popen(command.c_str(), "r");
    if (!out) return found;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out)) {
        std::istringstream words(buffer);
        std::string w;
        words >> w;
        if (w != "depth") continue;
        Iteration it;
        // For "depth 3 score 25 nodes 812 seldepth 7 pv e7e5" the labels score and nodes go into w
        // and their values are kept; the last three reads pass over seldepth, 7 and pv. The rest
        // of the line, " e7e5", is then taken as the pv.
        words >> it.depth >> w >> it.score >> w >> it.nodes >> w >> w >> w;
        std::getline(words, it.pv);
        found.push_back(it);
    }
    pclose(out);
    return found;
}

// corvuci's info lines, with the score as corvbench prints it (centipawns).
Iteration uci_iteration(const std::string &line) {
    std::istringstream words(line);
    Iteration it;
    std::string w;
    while (words >> w) {
        // Whole words are compared, so "seldepth" is not taken for "depth".
        if (w == "depth") words >> it.depth;
        if (w == "score") {
            // Reads the kind of score into w and then its value: "score cp 25" is kept as "25",
            // while "score mate 3" becomes "mate 3".
            words >> w >> it.score;
            if (w != "cp") it.score = w + " " + it.score;
        }
        if (w == "nodes") words >> it.nodes;
        if (w == "pv") {
            std::getline(words, it.pv);
            // The moves run to the end of the line, so there is nothing left to read.
            break;
        }
    }
    return it;
}

TEST_F(Corvuci, DepthSixSearchIsCorvbenchsSearch) {
    if (!binary_exists("corvbench")) GTEST_SKIP() << "corvbench is not built";
    const char *fens[] = {
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
        "r1bq1rk1/pp2bppp/2n1pn2/2pp4/2PP4/2N1PN2/PP2BPPP/R1BQ1RK1 w - - 0 8",
        "r2q1rk1/pp1nbppp/2p1pn2/3p4/2PP4/2NBPN2/PP3PPP/R2Q1RK1 b - - 0 9",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/6r1 b - - 0 1",
    };
    for (const char *fen : fens) {
        SCOPED_TRACE(fen);
        const std::vector<Iteration> bench = bench_iterations(fen);
        ASSERT_EQ(bench.size(), 6u);
        // A new process for each position, so that nothing an earlier search left in memory can
        // change the node counts.
        UciProcess engine(binary_path("corvuci"));
        start_without_book(engine);
        engine.send(std::string("position fen ") + fen);
        engine.send("go depth 6");
        std::vector<std::string> lines;
        ASSERT_TRUE(engine.wait_for("bestmove ", &lines));
        std::vector<Iteration> uci;
        for (const std::string &line : lines)
            if (starts(line, "info depth ")) uci.push_back(uci_iteration(line));
        // The loop below uses one index for both lists, so they must have the same length: one
        // info line for each of the six iterations.
        ASSERT_EQ(uci.size(), bench.size());
        // The first iteration evaluates each root move once and counts them as its nodes
        // (the engine's root moves: legal moves but en passant, castling as its rules
        // allow); the lines go on from the table where the search's line ends.
        ChessMoveList legal;
        generate_legal_moves(position_of(fen), legal);
        for (std::size_t i = 0; i < uci.size(); ++i) {
            EXPECT_EQ(uci[i].depth, bench[i].depth);
            EXPECT_EQ(uci[i].score, bench[i].score) << "depth " << bench[i].depth;
            if (i == 0) {
                // The count may be up to two below the number of legal moves: with 20 legal moves,
                // 18, 19 and 20 are accepted.
                EXPECT_GT(std::stoi(uci[i].nodes), legal.count - 3);
                EXPECT_LE(std::stoi(uci[i].nodes), legal.count);
            } else {
                EXPECT_EQ(uci[i].nodes, bench[i].nodes) << "depth " << bench[i].depth;
            }
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: corvuci's line may be longer than corvbench's but must begin with it. " e7e5
            // g1f3" passes against " e7e5".
            EXPECT_EQ(uci[i].pv.rfind(bench[i].pv, 0), 0u)
                << "depth " << bench[i].depth << ":" << uci[i].pv << " against" << bench[i].pv;
        }
        engine.send("quit");
        EXPECT_EQ(engine.wait_exit(), 0);
    }
}

// ---- a real client ----------------------------------------------------------------------

// polyglot turns corvuci into an xboard engine: a short game through it, every engine move
// legal. The test's own moves are the first legal move in a shuffled order.
TEST_F(Corvuci, PolyglotPlaysAShortGameThroughIt) {
    const std::string polyglot = "/usr/games/polyglot";
    if (access(polyglot.c_str(), X_OK) != 0) GTEST_SKIP() << "polyglot is not installed";
    ScratchDirectory dir;
    ASSERT_FALSE(dir.path.empty());
    const std::string ini = (dir.path / "corvuci.ini").string();
    {
        // The stream closes with this block, so the settings are complete on disk before polyglot
        // is started with them.
        std::ofstream out(ini);
        out << "[PolyGlot]\nEngineDir = " << CORV_BINARY_DIR << "\nEngineCommand = ./corvuci\n"
            << "Book = false\nLogFile = " << (dir.path / "polyglot.log").string() << "\n"
            << "[Engine]\nOwnBook = false\n";
    }
    UciProcess client(polyglot, {ini});
    ASSERT_TRUE(client.running());
    client.send("xboard");
    client.send("protover 2");
    // In the xboard protocol this line ends the list of features, so the game's commands are held
    // back until the client has finished introducing itself.
    ASSERT_TRUE(client.wait_for("feature done=1"));
    client.send("new");
    client.send("sd 3");
    ChessPosition position = position_of(START_FEN);
    std::mt19937 random(7);
    // Each round is one move by the test, as White, and one reply, so the game has at most 24
    // plies.
    for (int move = 0; move < 12; ++move) {
        ChessMoveList legal;
        if (generate_legal_moves(position, legal) == 0) break;
        const ChessMove mine = legal.moves[random() % legal.count];
        play_move(position, mine);
        client.send(std::string("usermove ") + move_name(mine).text);
        // If the test's own move ends the game no reply is due, and waiting for one would fail the
        // test.
        if (game_end(position) != GameEnd::None) break;
        std::vector<std::string> lines;
        ASSERT_TRUE(client.wait_for("move ", &lines)) << "after " << move_name(mine).text;
        for (const std::string &line : lines)
            EXPECT_EQ(line.find("Illegal"), std::string::npos) << line;
        // Five characters is the length of "move ", so "move e7e5" leaves "e7e5".
        const std::string reply = lines.back().substr(5);
        ChessMove theirs;
        // The assertion stops the test at an illegal reply, because the board could not follow the
        // game beyond it.
        ASSERT_TRUE(legal_text(position, reply, &theirs)) << reply;
        play_move(position, theirs);
        if (game_end(position) != GameEnd::None) break;
    }
    client.send("quit");
    EXPECT_EQ(client.wait_exit(), 0);
}

} // namespace
