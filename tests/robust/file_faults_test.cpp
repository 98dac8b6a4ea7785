// Files that cannot be read or written: the book's source and compiled files, and the game
// record, each replaced by a directory of the same name (CI runs as root, where permission
// bits stop nothing, while a directory refuses a write for everybody).
#include <sys/stat.h>

#include <ostream>
#include <string>
#include <vector>

#include "book/book.h"
#include "core/board.h"
#include "tests/robust/robust_fixture.h"
#include "tests/support/case_name.h"
#include "tests/ui/binary_runner.h"

namespace robust_test {
namespace {

constexpr const char *BOOK_SOURCE = "e2e4 e7e5\ng1f3 b8c6\n!\ne2e4 c7c5\n!\nd2d4 d7d5\n";
constexpr const char *RECORD_ERROR = "Couldn't open file \"chess.txt\" for writing!\n";

struct BookFault {
    const char *name;
    const char *argument;  // command line word: nullptr plays White, "black" plays Black
    const char *directory; // the file that is a directory
    bool source;           // a readable "book.txt" is there
    const char *compiled;  // the compiled book of the program's colour
};

void PrintTo(const BookFault &c, std::ostream *os) { *os << c.name; }

class RobustBookFiles : public RobustFixture, public ::testing::WithParamInterface<BookFault> {};

// The start-up compiles nothing usable and replays no line, the compiled book stays as it
// was (missing or the directory), and the first lookup finds no book and leaves it.
TEST_P(RobustBookFiles, MeanNoBook) {
    const BookFault &c = GetParam();
    ASSERT_EQ(mkdir(c.directory, 0700), 0);
    if (c.source) scratch.write("book.txt", BOOK_SOURCE);
    const ProgramRun run = start("n\n5\n", c.argument);
    ASSERT_FALSE(run.ended) << out();

    std::vector<int> initial(board, board + BOARD_SIZE);
    set_up_initial_position();
    EXPECT_EQ(std::vector<int>(board, board + BOARD_SIZE), initial) << "a line was replayed";
    EXPECT_EQ(is_directory(c.compiled), std::string(c.directory) == c.compiled);
    EXPECT_EQ(scratch.read(c.compiled), is_directory(c.compiled) ? "" : "<missing>");

    doubles->console_double.out.clear();
    Move chosen{0, 0};
    EXPECT_EQ(book_lookup(chosen), 0);
    EXPECT_EQ(out(), "\n NO BOOK!\n");
    EXPECT_EQ(book_misses_left, 0);
}

INSTANTIATE_TEST_SUITE_P(
    RobustDirectories, RobustBookFiles,
    ::testing::Values(BookFault{"SourceIsADirectoryWhite", nullptr, "book.txt", false, "book.w"},
                      BookFault{"SourceIsADirectoryBlack", "black", "book.txt", false, "book.b"},
                      BookFault{"CompiledWhiteIsADirectory", nullptr, "book.w", true, "book.w"},
                      BookFault{"CompiledBlackIsADirectory", "black", "book.b", true, "book.b"}),
    test_support::CaseName());

// An unreadable source once must not leave an empty compiled book behind that the next run
// takes as built and never rebuilds.
TEST_F(RobustBookFiles, UnreadableSourceLeavesNothingThatBlocksTheNextRun) {
    ASSERT_EQ(mkdir("book.txt", 0700), 0);
    ASSERT_FALSE(start("n\n5\n").ended);
    ASSERT_EQ(rmdir("book.txt"), 0);
    scratch.write("book.txt", BOOK_SOURCE);

    reset_program_state();
    ASSERT_FALSE(start("n\n5\n").ended);
    set_up_initial_position();
    castling_allowed = 1;
    EXPECT_NE(scratch.read("book.w"), "");
    Move chosen{0, 0};
    EXPECT_EQ(book_lookup(chosen), 1);
    EXPECT_EQ(book_candidate_count, 3); // the three variations all start here
}

// The whole program with "chess.txt" a directory: the one message on standard error, no
// record, and status 0, whichever way the game ends.
struct RecordFault {
    const char *name;
    const char *program;
    std::vector<std::string> arguments;
    std::string input;
};

void PrintTo(const RecordFault &c, std::ostream *os) { *os << c.name; }

class RobustRecordFile : public ::testing::TestWithParam<RecordFault> {
  protected:
    void SetUp() override { reset_program_state(); }
};

TEST_P(RobustRecordFile, UnwritableRecordEndsWithStatusZero) {
    const RecordFault &c = GetParam();
    if (!binary_exists(c.program)) GTEST_SKIP() << c.program << " is not built";
    ScratchDirectory dir;
    ASSERT_EQ(mkdir((dir.path / "chess.txt").c_str(), 0700), 0);
    const BinaryRun run = run_binary(c.program, c.arguments, c.input, dir.path, 60);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, RECORD_ERROR);
    const std::string last = "Writing moves to file \"chess.txt\"\n";
    ASSERT_GE(run.out.size(), last.size());
    EXPECT_EQ(run.out.substr(run.out.size() - last.size()), last);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path / "chess.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    RobustGameEnds, RobustRecordFile,
    ::testing::Values(RecordFault{"EndOfInputAtTheTimeQuestion", "corvsec", {}, "n\n"},
                      RecordFault{"EndOfInputAtTheDelayQuestion", "corv", {"black"}, "n\n"}),
    test_support::CaseName());

} // namespace
} // namespace robust_test
