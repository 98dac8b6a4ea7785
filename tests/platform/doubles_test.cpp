// The scripted console, the manual clock and the guard that installs the doubles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/doubles.h"
#include "platform/program_end.h"
#include "tests/support/case_name.h"
#include "tests/support/test_engine.h"
#include "ui/program_state.h"

namespace {

// Reads every line of the input with a buffer of the given size.
std::vector<std::string> read_all_lines(const std::string &input, int size) {
    ScriptedConsole console_double(input);
    std::vector<std::string> lines;
    // One byte more than read_line is told about. The '#' at index size must survive every read,
    // which shows that nothing was written beyond the stated size.
    std::vector<char> buffer(size + 1, '#');
    // The return value ends the loop, not an empty buffer, since an empty line is a valid result:
    // "\n\n" yields two of them.
    while (console_double.read_line(buffer.data(), size)) {
        EXPECT_EQ(buffer[size], '#') << "wrote past the buffer";
        lines.emplace_back(buffer.data());
    }
    // With no input at all, the failing call is the only one to touch the buffer, so it must store
    // the terminator itself.
    EXPECT_STREQ(buffer.data(), "") << "the end of input leaves an empty buffer";
    return lines;
}

struct ReadLineCase {
    const char *name;
    const char *input;
    // Buffer size including the terminating zero, so 4 leaves room for three characters.
    int size;
    std::vector<std::string> lines;
};

void PrintTo(const ReadLineCase &c, std::ostream *os) { *os << c.name; }

class PlatformScriptedReadLine : public ::testing::TestWithParam<ReadLineCase> {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override { reset_program_state(pos); }
};

TEST_P(PlatformScriptedReadLine, SplitsTheInputIntoLines) {
    EXPECT_EQ(read_all_lines(GetParam().input, GetParam().size), GetParam().lines);
}

// With size 4, "abc\r\n" fills the buffer before the carriage return, and the remaining line end
// must not turn into an extra empty line. In "ab\r\n" the carriage return still fits and has to be
// removed afterwards.
INSTANTIATE_TEST_SUITE_P(
    PlatformInputs, PlatformScriptedReadLine,
    ::testing::Values(ReadLineCase{"no input", "", 48, {}},
                      ReadLineCase{"one line", "e2e4\n", 48, {"e2e4"}},
                      ReadLineCase{
                          "carriage return and line feed", "e2e4\r\nundo\n", 48, {"e2e4", "undo"}},
                      ReadLineCase{"empty lines", "\n\n", 48, {"", ""}},
                      // A last line without its line end still counts.
                      ReadLineCase{"last line without its end", "quit", 48, {"quit"}},
                      // The rest of a long line is dropped, never spilled into the next read.
                      ReadLineCase{"long line cut", "abcdefghij\nok\n", 4, {"abc", "ok"}},
                      ReadLineCase{"full buffer before the line end", "abc\r\n", 4, {"abc"}},
                      ReadLineCase{"carriage return that fits the buffer", "ab\r\n", 4, {"ab"}},
                      ReadLineCase{"line that just fits", "abcdefg\n", 8, {"abcdefg"}},
                      ReadLineCase{"line one byte too long", "abcdefgh\n", 8, {"abcdefg"}}),
    test_support::CaseName());

class PlatformScriptedConsole : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override { reset_program_state(pos); }
};

TEST_F(PlatformScriptedConsole, KeysArePeekedAndReadInOrderThenTheEndIsReported) {
    ScriptedConsole c("y\xff");
    EXPECT_TRUE(c.key_waiting());
    EXPECT_EQ(c.peek_key(), 'y');
    EXPECT_EQ(c.read_key(), 'y');
    // As a signed char this byte would be -1 and look the same as the end of input, which is
    // reported as -1 below.
    EXPECT_EQ(c.peek_key(), 0xff) << "bytes read as unsigned";
    EXPECT_EQ(c.read_key(), 0xff);
    EXPECT_EQ(c.unread(), 0u);
    // A caller that polls before reading would otherwise never get to the read that returns -1.
    EXPECT_TRUE(c.key_waiting()) << "the end of input is waiting too";
    EXPECT_EQ(c.peek_key(), -1);
    EXPECT_EQ(c.read_key(), -1);
}

TEST_F(PlatformScriptedConsole, HiddenPollsAnswerFalseThenInputShows) {
    ScriptedConsole c("e2e4\n");
    // Counts polls, not time: the first two answer false and the third sees the input. All five
    // bytes, line end included, are still unread afterwards.
    c.hide_input_polls = 2;
    EXPECT_FALSE(c.key_waiting());
    EXPECT_FALSE(c.key_waiting());
    EXPECT_TRUE(c.key_waiting());
    EXPECT_EQ(c.unread(), 5u) << "polling reads nothing";
}

TEST_F(PlatformScriptedConsole, TypedInputFollowsTheRest) {
    ScriptedConsole c("a\n");
    char line[8];
    ASSERT_TRUE(c.read_line(line, sizeof line));
    EXPECT_FALSE(c.read_line(line, sizeof line));
    // Reaching the end is not final: after a failed read, newly typed text can be read as usual.
    c.type("b\n");
    ASSERT_TRUE(c.read_line(line, sizeof line));
    EXPECT_STREQ(line, "b");
}

TEST_F(PlatformScriptedConsole, KeepsBothOutputStreamsApart) {
    ScriptedConsole c;
    c.write_out("one", 3);
    c.write_err("two", 3);
    c.write_out("\n", 1);
    // The two pieces join up although a write to the other stream came between them.
    EXPECT_EQ(c.out, "one\n");
    EXPECT_EQ(c.err, "two");
}

TEST_F(PlatformScriptedConsole, ManualClockStepsOnEveryReading) {
    ManualClock clock;
    clock.reading = 100;
    clock.step_per_reading = 7;
    // A reading returns the current value and then adds the step: 100, then 107, leaving 114 for
    // the next one.
    EXPECT_EQ(clock.ticks(), 100);
    EXPECT_EQ(clock.ticks(), 107);
    EXPECT_EQ(clock.reading, 114);
}

TEST_F(PlatformScriptedConsole, DoublesAreInstalledAndThePlatformPutBack) {
    Console *real_console = console;
    TickClock *real_clock = tick_clock;
    Speaker *real_speaker = speaker;
    // The guard's effect on this switch can only be seen if it is off beforehand.
    ASSERT_FALSE(catch_program_end);
    {
        // The inner block sets the guard's lifetime. Its destructor runs at the closing brace,
        // before the checks that everything was put back.
        PlatformDoubles doubles("x");
        EXPECT_EQ(console, &doubles.console_double);
        EXPECT_EQ(tick_clock, &doubles.clock_double);
        EXPECT_EQ(speaker, &doubles.speaker_double);
        EXPECT_TRUE(catch_program_end);
        EXPECT_EQ(console->read_key(), 'x');
        speaker->tone(600);
        speaker->wait(100);
        EXPECT_EQ(doubles.speaker_double.tones, std::basic_string<int>{600});
        EXPECT_EQ(doubles.speaker_double.waited, 100);
    }
    EXPECT_EQ(console, real_console);
    EXPECT_EQ(tick_clock, real_clock);
    EXPECT_EQ(speaker, real_speaker);
    EXPECT_FALSE(catch_program_end);
    // Matching the saved pointers would not be enough if an earlier test had left a double
    // installed, so the globals are also compared with the real platform objects.
    EXPECT_EQ(console, &terminal_console());
    EXPECT_EQ(tick_clock, &monotonic_clock());
    EXPECT_EQ(speaker, &console_speaker());
}

TEST_F(PlatformScriptedConsole, EndOfProgramIsThrownWithItsStatus) {
    // The guard switches on catch_program_end, so the end of the program arrives as an exception
    // carrying the status.
    PlatformDoubles doubles;
    try {
        end_program(3);
        // Reached only if end_program comes back normally, which would otherwise let the test pass
        // without checking any status.
        FAIL() << "end_program returned";
    } catch (const ProgramEnded &ended) { EXPECT_EQ(ended.status, 3); }
}

} // namespace
