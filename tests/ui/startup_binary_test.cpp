// The built programs started with piped input: usage, banner, colour, end of input.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "binary_runner.h"
#include "tests/support/case_name.h"
#include "tests/support/test_engine.h"
#include "ui/program_state.h"

namespace {

// Runs the built corv and corvsec as separate programs and checks them from outside, by exit
// status and by the text they print. Each test hands run_binary a program name, arguments and the
// whole input in advance, with a scratch directory to work in, then searches the captured output.
// Input that runs out must end a program with status 0 at whatever prompt it has reached, which is
// why many runs give no input at all. The end-of-input cases share the fixture, so its skip
// applies to them too.
const std::string USAGE = "Corvida 0.68d: a chess playing program\nUsage: corv [black]\n";

class StartupBinary : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    // Both programs must exist even for a test that runs only one of them. GTEST_SKIP returns from
    // SetUp, and gtest then leaves out the test body.
    void SetUp() override {
        reset_program_state(pos);
        for (const char *name : {"corv", "corvsec"}) {
            if (!binary_exists(name)) GTEST_SKIP() << name << " is not built";
        }
    }
    ScratchDirectory dir;
};

TEST_F(StartupBinary, DashArgumentsPrintTheUsageAndEndWithStatusZero) {
    for (const char *name : {"corv", "corvsec"}) {
        for (const char *argument : {"-h", "-", "-x"}) {
            BinaryRun run = run_binary(name, {argument}, "", dir.path);
            EXPECT_EQ(run.status, 0) << name << " " << argument;
            // Comparing the whole output also proves that neither the banner nor a question is
            // printed.
            EXPECT_EQ(run.out, USAGE) << name << " " << argument;
            EXPECT_EQ(run.err, "");
        }
    }
}

TEST_F(StartupBinary, BannerAndColour) {
    BinaryRun white = run_binary("corv", {}, "", dir.path);
    std::string banner = std::string(50, '\n') + "***************************************\n";
    // Only the beginning is compared: the banner must be the very first thing printed, whatever
    // follows it.
    EXPECT_EQ(white.out.substr(0, banner.size()), banner);
    // The stars behind the line end tie the usage line to the closing row of the box.
    EXPECT_NE(white.out.find("  Usage: corv [black]                  \n***"), std::string::npos);
    EXPECT_NE(white.out.find("Computer is to play WHITE\n"), std::string::npos);

    BinaryRun black = run_binary("corvsec", {"black"}, "", dir.path);
    EXPECT_EQ(black.status, 0);
    EXPECT_NE(black.out.find("Computer is to play BLACK\n"), std::string::npos);
}

// Under the banner, before the first question, each program says what it is for and what
// it asks; the banner itself stays as it is.
TEST_F(StartupBinary, TheFirstScreenSaysWhatTheProgramIsForAndWhatItAsks) {
    // The closing row ends with eight line ends, so seven blank lines follow it. The opening row
    // has only one line end and cannot match.
    const std::string box_end = "***************************************\n\n\n\n\n\n\n\n";
    const struct {
        const char *program;
        std::vector<std::string> words; // said under the banner, in this order
    } cases[] = {{"corvsec", {"corvsec", "Press n", "seconds", "5 makes a quick game", "exit"}},
                 {"corv", {"tournament", "Press n", "operator delay", "exit"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.program);
        BinaryRun run = run_binary(c.program, {}, "", dir.path);
        std::size_t banner = run.out.find("  Usage: corv [black]                  \n" + box_end);
        ASSERT_NE(banner, std::string::npos);
        // The search starts at the usage line and finds the closing row right behind it; adding
        // the length gives the first character under the banner.
        std::size_t note = run.out.find(box_end, banner) + box_end.size();
        std::size_t colour = run.out.find("Computer is to play WHITE\n");
        ASSERT_NE(colour, std::string::npos);
        // Cut at the colour line, so that a word printed later, in a question for instance, does
        // not count.
        std::string said = run.out.substr(note, colour - note);
        std::size_t at = 0;
        for (const std::string &word : c.words) {
            // Each search starts where the previous word was found, which checks the order. After
            // a miss the position is npos, so the words behind it are reported as missing too.
            at = said.find(word, at);
            EXPECT_NE(at, std::string::npos) << word << " in:\n" << said;
        }
    }
}

// Started where there is no book, the programs play from the book beside them, compiled
// into a private file: nothing is written here or beside the program.
TEST_F(StartupBinary, WithoutABookHereTheBookBesideTheProgramIsPlayed) {
    const std::filesystem::path beside =
        std::filesystem::path(binary_path("corvsec")).parent_path();
    ASSERT_TRUE(std::filesystem::exists(beside / "book.txt"));
    // Compiled books may already lie beside the program, so their presence is noted before the
    // runs and compared afterwards, not required to be false.
    const bool compiled_beside[2] = {std::filesystem::exists(beside / "book.w"),
                                     std::filesystem::exists(beside / "book.b")};
    const struct {
        std::vector<std::string> arguments;
        const char *input;
    } cases[] = {{{}, "n\n0\nexit\n"}, {{"black"}, "n\n0\ne2e4\nexit\n"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input);
        BinaryRun run = run_binary("corvsec", c.arguments, c.input, dir.path, 60);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out.find("FOUND IN BOOK....\n"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("NO BOOK"), std::string::npos);
    }
    for (const char *name : {"book.txt", "book.w", "book.b"})
        EXPECT_FALSE(std::filesystem::exists(dir.path / name)) << name;
    EXPECT_EQ(std::filesystem::exists(beside / "book.w"), compiled_beside[0]);
    EXPECT_EQ(std::filesystem::exists(beside / "book.b"), compiled_beside[1]);
}

// A book in the current directory comes first, compiled beside itself as always.
TEST_F(StartupBinary, ABookHereComesBeforeTheOneBesideTheProgram) {
    // Both lines begin with h2h4, so the expected move is the same whichever line is taken.
    dir.write("book.txt", "h2h4 a7a6\n!\nh2h4 h7h6\n!\n");
    BinaryRun run = run_binary("corvsec", {}, "n\n0\nexit\n", dir.path, 60);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("\n>>>> My move is h2h4 <<<<\n"), std::string::npos) << run.out;
    EXPECT_TRUE(std::filesystem::exists(dir.path / "book.w"));
}

struct EndOfInputCase {
    const char *name;
    const char *program;
    // A std::string, because some inputs are put together from generated line ends.
    std::string input;
    const char *last_prompt; // the prompt at which the input ran out
};

void PrintTo(const EndOfInputCase &c, std::ostream *os) { *os << c.name; }

class StartupBinaryEndOfInput : public StartupBinary,
                                public ::testing::WithParamInterface<EndOfInputCase> {};

TEST_P(StartupBinaryEndOfInput, EndsWithStatusZeroAtThePrompt) {
    const EndOfInputCase &c = GetParam();
    BinaryRun run = run_binary(c.program, {}, c.input, dir.path, 30);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 0);
    // The prompt must be near the end, within the last 200 characters. Sizes are unsigned, so
    // shorter output is taken from 0 instead of subtracting: 1000 characters start at 800, 150 at
    // 0.
    std::string tail = run.out.substr(run.out.size() > 200 ? run.out.size() - 200 : 0);
    EXPECT_NE(tail.find(c.last_prompt), std::string::npos) << tail;
}

// One empty answer for each square, which carries the dialogue past the whole board.
std::string empty_squares() { return std::string(64, '\n'); }

// The inputs reach further into the dialogue row by row. Ten empty lines answer a1 to h1, a2 and
// b2, so the eleventh question is for c2. The last two rows both decline the set-up and differ in
// the program, hence in the time question.
INSTANTIATE_TEST_SUITE_P(
    StartupPrompts, StartupBinaryEndOfInput,
    ::testing::Values(
        EndOfInputCase{"at the set-up question", "corv", "", "Setup a position? (y/n)\n"},
        EndOfInputCase{"at the first square", "corv", "y\n", "Piece for square a1a1\b\b ?"},
        EndOfInputCase{"at the eleventh square", "corv", "y\n" + std::string(10, '\n'),
                       "Piece for square c2c2\b\b ?"},
        EndOfInputCase{"at the first-move question", "corv", "y\n" + empty_squares(),
                       "Computer to move first? (y/n)\n"},
        EndOfInputCase{"at the move number", "corv", "y\n" + empty_squares() + "n\n",
                       "Enter move number\n"},
        EndOfInputCase{"at the delay question", "corv", "n\n",
                       "Enter operator delay time per move in seconds (e.g. 20)\n"},
        EndOfInputCase{"at the seconds question", "corvsec", "n\n",
                       "Enter number of seconds/ move\n"}),
    test_support::CaseName());

TEST_F(StartupBinary, ClosedStandardInputEndsTheProgram) {
    BinaryRun run = run_binary("corvsec", {}, "", dir.path, 30, true);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 0);
    // The question must still appear: a program that ended before asking it would fail here.
    EXPECT_NE(run.out.find("Setup a position? (y/n)\n"), std::string::npos);
}

} // namespace
