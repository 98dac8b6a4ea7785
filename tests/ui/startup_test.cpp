// Start-up: the command line, the banner, the colour and the time-control dialogues.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/board.h"
#include "platform/doubles.h"
#include "platform/program_end.h"
#include "search/keys.h"
#include "search/timecontrol.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/test_engine.h"
#include "ui/game.h"
#include "ui/program_state.h"

namespace {

// Calls the start-up code inside the test process, with PlatformDoubles supplying the typed input
// and collecting the printed text. Tests reset the program state first, then create the doubles
// with the complete input, then call ask_time_control, show_banner or start_up and look at the
// engine's fields. Output is mostly compared as a whole, so an extra or missing line fails. Where
// the real program would end, the code under test throws ProgramEnded, which the usage test
// catches.
const std::string BANNER = std::string(50, '\n') +
                           "***************************************\n"
                           "  Corvida (v0.68d) - console chess     \n"
                           "  Usage: corv [black]                  \n"
                           "***************************************\n\n\n\n\n\n\n\n";

const std::string USAGE = "Corvida 0.68d: a chess playing program\nUsage: corv [black]\n";

// Both time questions begin with a line end, so a blank line separates them from the set-up
// question.
const std::string DELAY_QUESTION = "\nEnter operator delay time per move in seconds (e.g. 20)\n";
const std::string SECONDS_QUESTION = "\nEnter number of seconds/ move\n";

// One typed line and its effects. The seconds are expected in both think_seconds and max_time.
struct TimeControlCase {
    const char *name;
    TimeControl control;
    const char *line;
    // The rows for seconds per move hold 0 here only to fill the field; the test does not compare
    // it.
    int delay;        // operator_delay afterwards (tournament build)
    int seconds;      // think_seconds afterwards
    const char *said; // everything printed after the question
};

void PrintTo(const TimeControlCase &c, std::ostream *os) { *os << c.name; }

class StartupTimeControl : public ::testing::TestWithParam<TimeControlCase> {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override { reset_program_state(pos); }
};

TEST_P(StartupTimeControl, SetsTheTimePerMove) {
    const TimeControlCase &c = GetParam();
    PlatformDoubles doubles(c.line);
    ask_time_control(pos, c.control);
    std::string question = c.control == TimeControl::Tournament ? DELAY_QUESTION : SECONDS_QUESTION;
    // The question and everything after it are compared in one piece, so a correction such as
    // "seems a bit long" must come before the "Okay" line.
    EXPECT_EQ(doubles.console_double.out, question + c.said) << c.line;
    EXPECT_EQ(pos.think_seconds, c.seconds);
    EXPECT_EQ(pos.max_time, c.seconds);
    if (c.control == TimeControl::Tournament) { EXPECT_EQ(operator_delay, c.delay); }
}

// In the tournament rows the delay is first brought into 5..30, then taken from 180, and the limit
// is one second less: 45 becomes 30, giving 150 and 149; 20 gives 160 and 159. Seconds per move
// are taken as typed, without bounds or deduction, so even -2 stays -2.
INSTANTIATE_TEST_SUITE_P(
    StartupAnswers, StartupTimeControl,
    ::testing::Values(
        TimeControlCase{"tournament delay above the range", TimeControl::Tournament, "45\n", 30,
                        149,
                        "45 seems a bit long. I've set the operator delay time to 30 seconds\n"
                        "Okay. Operator Delay is set to 30\n"
                        "Corvida's initial thinking time (per move) is now 150\n"
                        "max_time is 149.000000\n"},
        TimeControlCase{"tournament delay below the range", TimeControl::Tournament, "3\n", 5, 174,
                        "3 seems a bit short. I've set the operator delay time to 5 seconds\n"
                        "Okay. Operator Delay is set to 5\n"
                        "Corvida's initial thinking time (per move) is now 175\n"
                        "max_time is 174.000000\n"},
        TimeControlCase{"tournament delay in the range", TimeControl::Tournament, "20\n", 20, 159,
                        "Okay. Operator Delay is set to 20\n"
                        "Corvida's initial thinking time (per move) is now 160\n"
                        "max_time is 159.000000\n"},
        // The bounds themselves are kept.
        TimeControlCase{"tournament delay at the upper bound", TimeControl::Tournament, "30\n", 30,
                        149,
                        "Okay. Operator Delay is set to 30\n"
                        "Corvida's initial thinking time (per move) is now 150\n"
                        "max_time is 149.000000\n"},
        TimeControlCase{"tournament delay at the lower bound", TimeControl::Tournament, "5\n", 5,
                        174,
                        "Okay. Operator Delay is set to 5\n"
                        "Corvida's initial thinking time (per move) is now 175\n"
                        "max_time is 174.000000\n"},
        // No number counts as 0.
        TimeControlCase{"tournament delay without a number", TimeControl::Tournament, "soon\n", 5,
                        174,
                        "0 seems a bit short. I've set the operator delay time to 5 seconds\n"
                        "Okay. Operator Delay is set to 5\n"
                        "Corvida's initial thinking time (per move) is now 175\n"
                        "max_time is 174.000000\n"},
        TimeControlCase{"tournament negative delay", TimeControl::Tournament, "-40\n", 5, 174,
                        "-40 seems a bit short. I've set the operator delay time to 5 seconds\n"
                        "Okay. Operator Delay is set to 5\n"
                        "Corvida's initial thinking time (per move) is now 175\n"
                        "max_time is 174.000000\n"},
        TimeControlCase{"seconds per move", TimeControl::SecondsPerMove, "10\n", 0, 10,
                        "max_time is 10.000000\n"},
        TimeControlCase{"zero seconds per move", TimeControl::SecondsPerMove, "0\n", 0, 0,
                        "max_time is 0.000000\n"},
        TimeControlCase{"negative seconds per move", TimeControl::SecondsPerMove, "-2\n", 0, -2,
                        "max_time is -2.000000\n"},
        TimeControlCase{"seconds per move empty line", TimeControl::SecondsPerMove, "\n", 0, 0,
                        "max_time is 0.000000\n"}),
    test_support::CaseName());

// Runs start_up in a fresh directory (no book there) with the arguments and input.
class StartupProgram : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override { reset_program_state(pos); }

    // Builds an argument list as main would receive it. The arguments are taken by value because
    // argv needs writable characters that last until start_up returns.
    void start(std::vector<std::string> arguments, TimeControl control = TimeControl::Tournament) {
        // The program name must go in before the pointers are collected, since inserting can move
        // the strings and leave earlier pointers dangling.
        arguments.insert(arguments.begin(), "corv");
        std::vector<char *> argv;
        for (std::string &a : arguments) argv.push_back(a.data());
        // The closing null pointer is not counted: {"black"} gives an argument count of 2 and
        // three entries in argv.
        argv.push_back(nullptr);
        start_up(pos, static_cast<int>(arguments.size()), argv.data(), control);
    }
    ScratchDirectory dir;
};

TEST_F(StartupProgram, ArgumentsBeginningWithADashShowTheUsageAndEnd) {
    // A lone dash and "--black" are included because the first character alone decides; the word
    // behind it does not make the program play Black.
    for (const char *argument : {"-h", "-", "-x", "--black"}) {
        for (TimeControl control : {TimeControl::Tournament, TimeControl::SecondsPerMove}) {
            // Every round starts afresh, as the round before it was cut off by an exception.
            reset_program_state(pos);
            PlatformDoubles doubles("n\n20\n");
            try {
                start({argument}, control);
                // Reached only when start returns normally, which means the program would have
                // gone on.
                ADD_FAILURE() << argument << " did not end the program";
            } catch (const ProgramEnded &ended) { EXPECT_EQ(ended.status, 0); }
            EXPECT_EQ(doubles.console_double.out, USAGE) << argument;
            // The input "n\n20\n" is five characters long, so all of it must still be waiting.
            EXPECT_EQ(doubles.console_double.unread(), 5u) << "nothing was read";
        }
    }
}

TEST_F(StartupProgram, WithoutArgumentTheProgramPlaysWhite) {
    PlatformDoubles doubles("n\n20\n");
    start({});
    // The n is typed for the set-up question and the 20 for the delay. The expected text also
    // fixes the order: banner, colour, set-up, time control.
    EXPECT_EQ(doubles.console_double.out, BANNER + "Computer is to play WHITE\n" +
                                              "Setup a position? (y/n)\n" + DELAY_QUESTION +
                                              "Okay. Operator Delay is set to 20\n"
                                              "Corvida's initial thinking time (per move) is now "
                                              "160\nmax_time is 159.000000\n");
    EXPECT_EQ(pos.computer_colour, 1);
    // Squares of the program playing White are counted from 21 for a1, so e1 is 21 + 4 = 25 and e8
    // is 21 + 70 + 4 = 95.
    EXPECT_EQ(pos.board[25], WHITE_KING);
    EXPECT_EQ(pos.board[95], BLACK_KING);
    EXPECT_EQ(pos.castling_allowed, 1);
    EXPECT_EQ(pos.move_number, 0);
    EXPECT_NE(pos.position_key, 0u) << "the keys of the start position are computed";
}

TEST_F(StartupProgram, AnyOtherArgumentMakesItPlayBlack) {
    // Even "white" and an empty argument give Black: what counts is that there is an argument and
    // that it does not begin with a dash.
    for (const char *argument : {"black", "white", ""}) {
        reset_program_state(pos);
        PlatformDoubles doubles("n\n10\n");
        start({argument}, TimeControl::SecondsPerMove);
        EXPECT_EQ(doubles.console_double.out, BANNER + "Computer is to play BLACK\n" +
                                                  "Setup a position? (y/n)\n" + SECONDS_QUESTION +
                                                  "max_time is 10.000000\n")
            << argument;
        EXPECT_EQ(pos.computer_colour, 2);
        // The board is turned round for Black, real square s lying at 119 - s. The program's own
        // king on e8 is at 119 - 95 = 24 and carries the White code; the human's on e1 is at 119 -
        // 25 = 94.
        EXPECT_EQ(pos.board[24], WHITE_KING) << "internal board of the program playing Black";
        EXPECT_EQ(pos.board[94], BLACK_KING);
    }
}

TEST_F(StartupProgram, TheKeyPressedAtTheBannerAnswersTheSetUpQuestion) {
    PlatformDoubles doubles("y\n");
    doubles.console_double.hide_input_polls = 3; // the person presses the key a little later
    show_banner(pos);
    EXPECT_EQ(doubles.console_double.out, BANNER);
    // The count has run down to 0, so the banner went on polling until the key showed up.
    EXPECT_EQ(doubles.console_double.hide_input_polls, 0);
    // Both characters of "y\n" are left, so the y is there for the set-up question that comes
    // next.
    EXPECT_EQ(doubles.console_double.unread(), 2u) << "the banner reads no key";
}

TEST_F(StartupProgram, TheSetUpPositionIsTheOneTheGameStartsFrom) {
    // Two kings only, the human to move first: the keys follow the set-up board.
    std::string input = "y\n";
    // Squares are answered from a1 to h8: number 4 is e1 and number 60 is e8. An empty line leaves
    // its square empty.
    for (int i = 0; i < 64; ++i) input += i == 4 ? "wk\n" : i == 60 ? "bk\n" : "\n";
    // The answers after the board: the computer does not move first, the move number is 1, and the
    // operator delay is 20 seconds.
    input += "n\n1\n20\n";
    PlatformDoubles doubles(input);
    start({});
    EXPECT_EQ(pos.move_number, 1);
    EXPECT_EQ(pos.board[25], WHITE_KING);
    // In the initial position a rook stands on a1, so an empty square shows that the set-up
    // replaced that position.
    EXPECT_EQ(pos.board[21], 0);
    uint64_t key = pos.position_key;
    compute_keys(pos);
    // Computing the keys again from the final board must change nothing. Keys left over from the
    // initial position would differ here.
    EXPECT_EQ(pos.position_key, key);
    EXPECT_EQ(doubles.console_double.unread(), 0u);
    // The delay question still follows a set-up: 180 - 20 - 1 = 159.
    EXPECT_EQ(pos.think_seconds, 159);
}

} // namespace
