// The input side: which lines act at once, how the reader cuts and cleans the GUI's bytes,
// and how stop, ponderhit, isready and quit reach a search whatever waits in the queue.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/uci/uci_fixture.h"

namespace uci_test {
namespace {

struct KindCase {
    const char *line;
    LineKind kind;
    std::size_t start; // where the command starts
};

TEST(LineKinds, CommandsAreFoundBehindUnknownWords) {
    const KindCase cases[] = {
        {"isready", LineKind::IsReady, 0},
        {"  stop", LineKind::Stop, 2},
        {"ponderhit now", LineKind::PonderHit, 0},
        {"quit", LineKind::Quit, 0},
        {"joho position startpos", LineKind::Command, 5},
        {"a b c go depth 3", LineKind::Command, 6},
        {"perft 3", LineKind::Command, 0},
        {"debug on", LineKind::Ignored, 0},
        {"joho debug on", LineKind::Ignored, 5},
        {"register later", LineKind::Ignored, 0},
        {"", LineKind::Ignored, 0},
        {"goo", LineKind::Ignored, 0},
        {"is ready", LineKind::Ignored, 0},
        {"ISREADY", LineKind::Ignored, 0},
    };
    for (const KindCase &c : cases) {
        std::size_t start = 0;
        EXPECT_EQ(line_kind(c.line, start), c.kind) << c.line;
        if (c.kind != LineKind::Ignored) { EXPECT_EQ(start, c.start) << c.line; }
    }
    for (const char *word : {"go", "perft", "bench"}) EXPECT_TRUE(is_search_command(word));
    for (const char *word : {"position", "uci", "goo", "", "stop"})
        EXPECT_FALSE(is_search_command(word)) << word;
}

class Input : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_input_state();
        saved = line_sink;
        line_sink = &kept;
    }
    void TearDown() override {
        reset_input_state();
        line_sink = saved;
    }
    // The next line of the GUI's, past the book requests that isready leaves; a command
    // that is no search counts as done at once, as the protocol does it after handling it.
    QueuedLine &next() {
        do take_line(line);
        while (line.kind == LineKind::PrepareBook);
        if (line.kind == LineKind::Command && line.search_number == 0) command_served();
        return line;
    }
    // Takes the next line, a search command, and begins its search.
    void begin(const char *expected, bool open_ended = false) {
        EXPECT_STREQ(next().text, expected);
        EXPECT_NE(line.search_number, 0);
        begin_search(open_ended);
    }
    KeptLines kept;
    LineSink *saved = nullptr;
    QueuedLine line;
};

TEST_F(Input, ReaderCleansTheBytesAndCutsOverlongLines) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string overlong = "position startpos moves " + std::string(40000, 'x');
    std::string bytes = "uci\r\nisready\n";
    bytes += std::string("\0go\x01 depth\x7f 3\n", 15);
    bytes += "\xff\xfe binary\n";
    bytes += overlong + "\n";
    bytes += "position startpos"; // the last line has no line end
    std::thread writer([&] {
        const char *p = bytes.data();
        std::size_t left = bytes.size();
        while (left > 0) {
            const ssize_t n = write(ends[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        close(ends[1]);
    });
    std::thread reader([&] { read_input_lines(ends[0]); });
    EXPECT_STREQ(next().text, "uci");
    EXPECT_STREQ(next().text, "go  depth  3");
    EXPECT_FALSE(line.cut);
    EXPECT_EQ(line.search_number, 1);
    EXPECT_EQ(next().text, overlong.substr(0, INPUT_LINE_SIZE - 1));
    EXPECT_TRUE(line.cut);
    EXPECT_STREQ(next().text, "position startpos");
    EXPECT_FALSE(line.cut);
    EXPECT_STREQ(next().text, "quit"); // the end of the input
    EXPECT_EQ(line.kind, LineKind::Quit);
    writer.join();
    reader.join();
    close(ends[0]);
    EXPECT_EQ(kept.take(), "readyok\n"); // isready was answered once the uci before it was done
}

TEST_F(Input, RunningSearchSeesIsreadyStopAndPonderhitAtOnce) {
    deliver_line("go infinite");
    begin("go infinite", true);
    deliver_line("isready");
    deliver_line("ponderhit");
    EXPECT_EQ(kept.take(), "readyok\n");
    EXPECT_EQ(search_requests.load(), PONDERHIT_REQUESTED);
    deliver_line("stop");
    EXPECT_EQ(search_requests.load(), PONDERHIT_REQUESTED | STOP_REQUESTED);
    // Once the search is stopped, readyok follows its bestmove.
    deliver_line("isready");
    EXPECT_EQ(kept.take(), "");
    EXPECT_EQ(end_search(), PONDERHIT_REQUESTED | STOP_REQUESTED);
    EXPECT_EQ(kept.take(), "");
    search_answered(1);
    EXPECT_EQ(kept.take(), "readyok\n");
    EXPECT_EQ(queued_line_count(), 1); // the book request of isready
}

// The cases: whatever waits in the queue, stop and isready act at once, and the
// queued lines keep their order.
TEST_F(Input, StopAndIsreadyPassTheQueuedLines) {
    deliver_line("go depth 40");
    begin("go depth 40");
    deliver_line("position startpos");
    deliver_line("ucinewgame");
    EXPECT_EQ(search_requests.load(), 0); // a timed search goes on
    deliver_line("isready");
    EXPECT_EQ(kept.take(), "readyok\n");
    deliver_line("stop");
    EXPECT_EQ(search_requests.load(), STOP_REQUESTED);
    deliver_line("isready");
    EXPECT_EQ(kept.take(), "");
    EXPECT_EQ(end_search(), STOP_REQUESTED);
    search_answered(1);
    EXPECT_EQ(kept.take(), "readyok\n");
    EXPECT_STREQ(next().text, "position startpos");
    EXPECT_STREQ(next().text, "ucinewgame");
}

// A stop ends every go sent before it, also one that has not begun; a go after it runs.
// readyok tells the GUI that the table it asked for and the new game are set up, so that it
// may start the clock; a running search holds it back for no command behind it.
TEST_F(Input, IsreadyFollowsTheCommandsBeforeItUnlessASearchRuns) {
    deliver_line("setoption name Hash value 64");
    deliver_line("ucinewgame");
    deliver_line("isready");
    EXPECT_EQ(kept.take(), "");
    next();
    EXPECT_EQ(kept.take(), "");
    next();
    EXPECT_EQ(kept.take(), "readyok\n");
    deliver_line("go movetime 4000");
    begin("go movetime 4000");
    deliver_line("ucinewgame");
    deliver_line("isready");
    EXPECT_EQ(kept.take(), "readyok\n");
    EXPECT_EQ(end_search(), 0);
    search_answered(1);
    EXPECT_EQ(kept.take(), "");
}

TEST_F(Input, StopEndsTheGosBeforeItOnly) {
    deliver_line("go infinite");
    deliver_line("position startpos moves e2e4");
    deliver_line("go depth 30");
    deliver_line("stop");
    deliver_line("isready"); // waits for the moves of both
    deliver_line("go depth 2");
    EXPECT_EQ(kept.take(), "");
    begin("go infinite", true);
    EXPECT_EQ(end_search(), STOP_REQUESTED);
    search_answered(1);
    EXPECT_STREQ(next().text, "position startpos moves e2e4");
    begin("go depth 30");
    EXPECT_EQ(end_search(), STOP_REQUESTED);
    EXPECT_EQ(kept.take(), "");
    search_answered(2);
    EXPECT_EQ(kept.take(), "readyok\n");
    begin("go depth 2");
    EXPECT_EQ(search_requests.load(), 0);
    EXPECT_EQ(end_search(), 0);
}

TEST_F(Input, PonderhitBeforeThePonderSearchBeganStillCounts) {
    deliver_line("go ponder wtime 1000");
    deliver_line("ponderhit");
    EXPECT_GT(ponderhit_arrival_ms(), 0);
    begin("go ponder wtime 1000", true);
    EXPECT_EQ(search_requests.load(), PONDERHIT_REQUESTED);
    EXPECT_EQ(end_search(), PONDERHIT_REQUESTED);
}

TEST_F(Input, CommandsWaitBehindATimedSearchButEndAnOpenEndedOne) {
    deliver_line("go depth 9");
    begin("go depth 9");
    deliver_line("position startpos");
    EXPECT_EQ(search_requests.load(), 0);
    EXPECT_EQ(end_search(), 0);
    reset_input_state();
    deliver_line("go infinite");
    begin("go infinite", true);
    deliver_line("position startpos");
    EXPECT_EQ(end_search(), STOP_REQUESTED);
    // Lines already behind an open-ended search stop it as it begins.
    reset_input_state();
    deliver_line("go infinite");
    deliver_line("position startpos");
    begin("go infinite", true);
    EXPECT_EQ(end_search(), STOP_REQUESTED);
}

TEST_F(Input, QuitStopsEverySearchAndEndsTheInput) {
    deliver_line("go infinite");
    deliver_line("go depth 30");
    deliver_line("quit");
    deliver_line("isready"); // after quit: dropped
    deliver_line("position startpos");
    EXPECT_TRUE(main_thread_wanted());
    begin("go infinite", true);
    EXPECT_EQ(end_search(), STOP_REQUESTED);
    begin("go depth 30");
    EXPECT_EQ(end_search(), STOP_REQUESTED);
    EXPECT_EQ(next().kind, LineKind::Quit);
    EXPECT_EQ(queued_line_count(), 0);
    EXPECT_EQ(kept.take(), "");
}

// The bestmove of a search that ended on its own waits: for stop, or ponderhit too when it
// pondered; a command behind it takes it along.
TEST_F(Input, HeldBestmoveIsReleasedByItsRequest) {
    deliver_line("go ponder");
    begin("go ponder", true);
    end_search();
    hold_answer(1, true);
    EXPECT_EQ(queued_line_count(), 0);
    deliver_line("ponderhit");
    EXPECT_EQ(queued_line_count(), 1);
    EXPECT_EQ(next().kind, LineKind::Release);
    search_answered(1);
    deliver_line("go infinite");
    begin("go infinite", true);
    end_search();
    hold_answer(2, false);
    deliver_line("ponderhit");
    EXPECT_EQ(queued_line_count(), 0);
    deliver_line("isready"); // not stopped: answered at once
    EXPECT_EQ(kept.take(), "readyok\n");
    deliver_line("stop");
    deliver_line("isready"); // after the held move
    EXPECT_EQ(kept.take(), "");
    EXPECT_EQ(next().kind, LineKind::Release);
    search_answered(2);
    EXPECT_EQ(kept.take(), "readyok\n");
}

// The book's compilation gives way to a search, a quit, a released move or an isready that
// waits for the commands before it, never to other commands.
TEST_F(Input, MainThreadIsWantedBySearchesNotByOtherCommands) {
    EXPECT_FALSE(main_thread_wanted());
    deliver_line("position startpos");
    EXPECT_FALSE(main_thread_wanted());
    deliver_line("isready");
    EXPECT_TRUE(main_thread_wanted());
    EXPECT_EQ(kept.take(), "");
    next();
    EXPECT_EQ(kept.take(), "readyok\n");
    EXPECT_FALSE(main_thread_wanted());
    deliver_line("go depth 3");
    EXPECT_TRUE(main_thread_wanted());
    EXPECT_STREQ(next().text, "go depth 3");
    EXPECT_FALSE(main_thread_wanted());
}

// A full queue makes the reader wait, and stops the running search so that the lines get
// their turn (a stop among them would otherwise never be read).
TEST_F(Input, FullQueueStopsTheSearchAndMakesTheReaderWait) {
    deliver_line("go depth 40");
    begin("go depth 40");
    for (int i = 0; i < QUEUED_LINES; ++i) deliver_line("position startpos");
    EXPECT_EQ(search_requests.load(), 0);
    EXPECT_TRUE(main_thread_wanted());
    std::thread late([] { deliver_line("ucinewgame"); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (search_requests.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(search_requests.load(), STOP_REQUESTED);
    EXPECT_EQ(end_search(), STOP_REQUESTED);
    for (int i = 0; i < QUEUED_LINES; ++i) EXPECT_STREQ(next().text, "position startpos");
    EXPECT_STREQ(next().text, "ucinewgame");
    late.join();
}

} // namespace
} // namespace uci_test
