// Files that cannot be read or written: the book's source and compiled files, and the game
// record, each replaced by something that is no regular file: a directory (CI runs as root,
// where permission bits stop nothing, while a directory refuses a write for everybody), a
// FIFO, or a link to a device. None of them may hang the program or be used as a file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "book/book.h"
#include "core/board.h"
#include "tests/robust/robust_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/test_engine.h"
#include "tests/ui/binary_runner.h"

namespace robust_test {
namespace {

constexpr const char *BOOK_SOURCE = "e2e4 e7e5\ng1f3 b8c6\n!\ne2e4 c7c5\n!\nd2d4 d7d5\n";
constexpr const char *RECORD_ERROR = "Couldn't open file \"chess.txt\" for writing!\n";

// What stands where a file of the program is expected.
enum class Fault {
    Directory,
    Fifo,       // a named pipe without a writer or reader: opening it plainly waits for one
    LinkToZero, // a link to /dev/zero: reads never end
    LinkToNull, // a link to /dev/null: an empty device
    LinkToFull, // a link to /dev/full: every write fails
};

const char *device_of(Fault fault) {
    switch (fault) {
    case Fault::LinkToZero: return "/dev/zero";
    case Fault::LinkToNull: return "/dev/null";
    case Fault::LinkToFull: return "/dev/full";
    default: return nullptr;
    }
}

// Puts the fault at path; true when it could be made.
bool make_fault(Fault fault, const std::string &path) {
    if (fault == Fault::Directory) return mkdir(path.c_str(), 0700) == 0;
    if (fault == Fault::Fifo) return mkfifo(path.c_str(), 0600) == 0;
    return symlink(device_of(fault), path.c_str()) == 0;
}

// The type bits of what stands at path, the path itself and not a link's target; 0 for
// nothing. Never opens it, so a FIFO is safe to look at.
mode_t kind_at(const std::string &path) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) return 0;
    return status.st_mode & S_IFMT;
}

mode_t kind_of(Fault fault) {
    if (fault == Fault::Directory) return S_IFDIR;
    if (fault == Fault::Fifo) return S_IFIFO;
    return S_IFLNK;
}

struct BookFault {
    const char *name;
    const char *argument; // command line word: nullptr plays White, "black" plays Black
    Fault fault;
    const char *faulty;   // the file that is the fault
    bool source;          // a readable "book.txt" is there
    const char *compiled; // the compiled book of the program's colour
};

void PrintTo(const BookFault &c, std::ostream *os) { *os << c.name; }

class RobustBookFiles : public RobustFixture, public ::testing::WithParamInterface<BookFault> {};

// The start-up compiles nothing usable and replays no line, the fault stays as it was and
// no compiled book is written through or beside it, and the first lookup finds no book and
// leaves it.
TEST_P(RobustBookFiles, MeanNoBook) {
    const BookFault &c = GetParam();
    ASSERT_TRUE(make_fault(c.fault, c.faulty));
    if (c.source) scratch.write("book.txt", BOOK_SOURCE);
    const ProgramRun run = start("n\n5\n", c.argument);
    ASSERT_FALSE(run.ended) << out();

    std::vector<int> initial(pos.board, pos.board + BOARD_SIZE);
    set_up_initial_position(pos);
    EXPECT_EQ(std::vector<int>(pos.board, pos.board + BOARD_SIZE), initial)
        << "a line was replayed";
    EXPECT_EQ(kind_at(c.faulty), kind_of(c.fault));
    if (std::string(c.faulty) != c.compiled) { EXPECT_EQ(kind_at(c.compiled), 0u); }

    doubles->console_double.out.clear();
    Move chosen{0, 0};
    EXPECT_EQ(book_lookup(pos, chosen), 0);
    EXPECT_EQ(out(), "\n NO BOOK!\n");
    EXPECT_EQ(pos.book_misses_left, 0);
}

INSTANTIATE_TEST_SUITE_P(RobustDirectories, RobustBookFiles,
                         ::testing::Values(BookFault{"SourceIsADirectoryWhite", nullptr,
                                                     Fault::Directory, "book.txt", false, "book.w"},
                                           BookFault{"SourceIsADirectoryBlack", "black",
                                                     Fault::Directory, "book.txt", false, "book.b"},
                                           BookFault{"CompiledWhiteIsADirectory", nullptr,
                                                     Fault::Directory, "book.w", true, "book.w"},
                                           BookFault{"CompiledBlackIsADirectory", "black",
                                                     Fault::Directory, "book.b", true, "book.b"}),
                         test_support::CaseName());

INSTANTIATE_TEST_SUITE_P(
    RobustSpecialFiles, RobustBookFiles,
    ::testing::Values(
        BookFault{"SourceIsAFifo", nullptr, Fault::Fifo, "book.txt", false, "book.w"},
        BookFault{"SourceLinksToDevZero", nullptr, Fault::LinkToZero, "book.txt", false, "book.w"},
        BookFault{"SourceLinksToDevNullBlack", "black", Fault::LinkToNull, "book.txt", false,
                  "book.b"},
        BookFault{"CompiledWhiteIsAFifo", nullptr, Fault::Fifo, "book.w", true, "book.w"},
        BookFault{"CompiledBlackIsAFifo", "black", Fault::Fifo, "book.b", true, "book.b"},
        BookFault{"CompiledWhiteLinksToDevZero", nullptr, Fault::LinkToZero, "book.w", true,
                  "book.w"},
        BookFault{"CompiledBlackLinksToDevNull", "black", Fault::LinkToNull, "book.b", true,
                  "book.b"},
        BookFault{"CompiledWhiteLinksToDevFull", nullptr, Fault::LinkToFull, "book.w", true,
                  "book.w"}),
    test_support::CaseName());

// The built program with each of those files: it never waits on them, plays without a
// book, and ends normally.
TEST_F(RobustBookFiles, SpecialBookFilesNeverHangTheProgram) {
    if (!binary_exists("corvsec")) GTEST_SKIP() << "corvsec is not built";
    for (Fault fault : {Fault::Fifo, Fault::LinkToZero}) {
        for (const char *faulty : {"book.txt", "book.w"}) {
            SCOPED_TRACE(std::string(faulty) + " fault " + std::to_string(static_cast<int>(fault)));
            ScratchDirectory dir;
            ASSERT_TRUE(make_fault(fault, (dir.path / faulty).string()));
            if (std::string(faulty) != "book.txt")
                std::ofstream(dir.path / "book.txt") << BOOK_SOURCE;
            const BinaryRun run = run_binary("corvsec", {}, "n\n0\nexit\n", dir.path, 30);
            EXPECT_FALSE(run.timed_out);
            EXPECT_EQ(run.status, 0);
            EXPECT_NE(run.out.find("\n NO BOOK!\n"), std::string::npos);
            EXPECT_EQ(kind_at((dir.path / "book.w").string()),
                      std::string(faulty) == "book.w" ? kind_of(fault) : 0u);
        }
    }
}

// An unreadable source once must not leave an empty compiled book behind that the next run
// takes as built and never rebuilds.
TEST_F(RobustBookFiles, UnreadableSourceLeavesNothingThatBlocksTheNextRun) {
    ASSERT_EQ(mkdir("book.txt", 0700), 0);
    ASSERT_FALSE(start("n\n5\n").ended);
    ASSERT_EQ(rmdir("book.txt"), 0);
    scratch.write("book.txt", BOOK_SOURCE);

    reset_program_state(pos);
    ASSERT_FALSE(start("n\n5\n").ended);
    set_up_initial_position(pos);
    pos.castling_allowed = 1;
    EXPECT_NE(scratch.read("book.w"), "");
    Move chosen{0, 0};
    EXPECT_EQ(book_lookup(pos, chosen), 1);
    EXPECT_EQ(pos.book_candidate_count, 3); // the three variations all start here
}

// The whole program with "chess.txt" no regular file: the one message on standard error,
// nothing written anywhere, and status 0, whichever way the game ends.
struct RecordFault {
    const char *name;
    const char *program;
    std::vector<std::string> arguments;
    std::string input;
    Fault fault;
    bool reader = false; // the FIFO has a reader, so that it opens for writing at once
};

void PrintTo(const RecordFault &c, std::ostream *os) { *os << c.name; }

class RobustRecordFile : public ::testing::TestWithParam<RecordFault> {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override { reset_program_state(pos); }
};

TEST_P(RobustRecordFile, UnwritableRecordEndsWithStatusZero) {
    const RecordFault &c = GetParam();
    if (!binary_exists(c.program)) GTEST_SKIP() << c.program << " is not built";
    ScratchDirectory dir;
    const std::string record = (dir.path / "chess.txt").string();
    ASSERT_TRUE(make_fault(c.fault, record));
    int reader = c.reader ? open(record.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    const BinaryRun run = run_binary(c.program, c.arguments, c.input, dir.path, 60);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, RECORD_ERROR);
    const std::string last = "Writing moves to file \"chess.txt\"\n";
    ASSERT_GE(run.out.size(), last.size());
    EXPECT_EQ(run.out.substr(run.out.size() - last.size()), last);
    EXPECT_EQ(kind_at(record), kind_of(c.fault));
    if (c.fault == Fault::Directory) { EXPECT_TRUE(std::filesystem::is_empty(record)); }
    if (reader >= 0) {
        char byte;
        EXPECT_LE(read(reader, &byte, 1), 0) << "nothing was written into the FIFO";
        close(reader);
    }
}

INSTANTIATE_TEST_SUITE_P(
    RobustGameEnds, RobustRecordFile,
    ::testing::Values(
        RecordFault{"EndOfInputAtTheTimeQuestion", "corvsec", {}, "n\n", Fault::Directory},
        RecordFault{"EndOfInputAtTheDelayQuestion", "corv", {"black"}, "n\n", Fault::Directory},
        RecordFault{"AFifo", "corvsec", {}, "n\n", Fault::Fifo},
        RecordFault{"AFifoWithAReader", "corvsec", {}, "n\n", Fault::Fifo, true},
        RecordFault{"ALinkToDevFull", "corvsec", {}, "n\n", Fault::LinkToFull},
        RecordFault{"ALinkToDevNull", "corv", {"black"}, "n\n20\nquit\n", Fault::LinkToNull}),
    test_support::CaseName());

} // namespace
} // namespace robust_test
