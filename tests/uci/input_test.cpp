// The input side: which lines a search must see at once, how the reader cuts and cleans the
// GUI's bytes, and the queue while a search runs.
#include <gtest/gtest.h>

#include <unistd.h>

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
    QueuedLine &next() {
        take_line(line);
        return line;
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
    EXPECT_STREQ(next().text, "isready");
    EXPECT_EQ(line.kind, LineKind::IsReady);
    EXPECT_STREQ(next().text, "go  depth  3");
    EXPECT_FALSE(line.cut);
    EXPECT_EQ(next().text, overlong.substr(0, INPUT_LINE_SIZE - 1));
    EXPECT_TRUE(line.cut);
    EXPECT_STREQ(next().text, "position startpos");
    EXPECT_FALSE(line.cut);
    EXPECT_STREQ(next().text, "quit"); // the end of the input
    EXPECT_EQ(line.kind, LineKind::Quit);
    writer.join();
    reader.join();
    close(ends[0]);
    EXPECT_EQ(queued_line_count(), 0);
}

TEST_F(Input, RunningSearchSeesIsreadyStopAndPonderhitAtOnce) {
    begin_search(false);
    deliver_line("isready");
    deliver_line("ponderhit");
    EXPECT_EQ(kept.take(), "readyok\n");
    EXPECT_EQ(queued_line_count(), 0);
    EXPECT_EQ(search_requests.load(), PONDERHIT_REQUESTED);
    deliver_line("stop");
    EXPECT_EQ(search_requests.load(), PONDERHIT_REQUESTED | STOP_REQUESTED);
    // Once the search is to stop, lines wait their turn: readyok follows the bestmove.
    deliver_line("isready");
    EXPECT_EQ(kept.take(), "");
    EXPECT_EQ(end_search(), PONDERHIT_REQUESTED | STOP_REQUESTED);
    EXPECT_EQ(next().kind, LineKind::IsReady);
}

TEST_F(Input, CommandsWaitBehindATimedSearchButEndAnOpenEndedOne) {
    begin_search(false);
    deliver_line("position startpos");
    EXPECT_EQ(search_requests.load(), 0);
    deliver_line("isready"); // behind a waiting command: queued, not answered
    EXPECT_EQ(kept.take(), "");
    deliver_line("quit");
    EXPECT_EQ(search_requests.load(), STOP_REQUESTED);
    EXPECT_EQ(end_search(), STOP_REQUESTED);
    EXPECT_EQ(queued_line_count(), 3);
    reset_input_state();
    begin_search(true);
    deliver_line("go depth 2");
    EXPECT_EQ(end_search(), STOP_REQUESTED);
}

// What came behind the go before the search began counts as coming during the search.
TEST_F(Input, SearchStartHandlesWhatCameBehindTheGo) {
    deliver_line("isready");
    deliver_line("ponderhit");
    deliver_line("position startpos");
    deliver_line("stop");
    begin_search(false);
    EXPECT_EQ(kept.take(), "readyok\n");
    EXPECT_EQ(search_requests.load(), PONDERHIT_REQUESTED); // the stop is the next search's
    EXPECT_EQ(end_search(), PONDERHIT_REQUESTED);
    EXPECT_EQ(queued_line_count(), 2);
    reset_input_state();
    deliver_line("position startpos");
    deliver_line("go infinite");
    deliver_line("quit"); // a quit anywhere stops the search
    begin_search(false);
    EXPECT_EQ(end_search(), STOP_REQUESTED);
}

TEST_F(Input, FullQueueMakesTheReaderWait) {
    for (int i = 0; i < QUEUED_LINES; ++i) deliver_line("position startpos");
    std::thread late([] { deliver_line("isready"); });
    for (int i = 0; i < QUEUED_LINES; ++i) EXPECT_EQ(next().kind, LineKind::Command);
    EXPECT_EQ(next().kind, LineKind::IsReady);
    late.join();
}

} // namespace
} // namespace uci_test
