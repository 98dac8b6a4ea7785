// Reading lines and keys: the end of input at any prompt ends the game as quit does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/board.h"
#include "platform/doubles.h"
#include "platform/program_end.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/test_engine.h"
#include "ui/input.h"
#include "ui/program_state.h"
#include "ui/record.h"

namespace {

// Feeds scripted text to the line and key readers until it runs out, then checks the exit status
// and the record left behind. Each test hands its text to a PlatformDoubles, under which the end
// of the program arrives as a thrown ProgramEnded, so the test can go on and read chess.txt. SetUp
// has to store a move first, because the record is searched for it.
class RecordEndOfInputTest : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override {
        reset_program_state(pos);
        store_computer_move_text(1, "e2e4");
        pos.move_number = 1;
    }
    // The blank after e2e4 is the gap before a human reply that was never made.
    void expect_record_written_and_ended(int status) {
        EXPECT_EQ(status, 0);
        EXPECT_NE(scratch.read("chess.txt").find("1. e2e4 \n"), std::string::npos);
    }
    ScratchDirectory scratch;
};

TEST_F(RecordEndOfInputTest, LinesUntilTheEnd) {
    PlatformDoubles platform("e2e4\n  undo \n\n");
    // An empty line still counts as a line: the third read yields "", and only the fourth meets
    // the end.
    char line[LINE_BUFFER_SIZE];
    const char *expected[] = {"e2e4", "  undo ", ""};
    for (const char *text : expected) {
        read_input_line(pos, line, sizeof line);
        EXPECT_STREQ(line, text);
    }
    int status = -1;
    try {
        read_input_line(pos, line, sizeof line);
    } catch (const ProgramEnded &ended) { status = ended.status; }
    expect_record_written_and_ended(status);
}

TEST_F(RecordEndOfInputTest, LongLineStaysInsideTheBuffer) {
    PlatformDoubles platform(std::string(200, 'x') + "\ne2e4\n");
    char line[LINE_BUFFER_SIZE + 8];
    // The array is 8 bytes longer than the size passed on, so a write past that size would replace
    // a '#'.
    std::fill(line, line + sizeof line, '#');
    read_input_line(pos, line, LINE_BUFFER_SIZE);
    EXPECT_EQ(std::string(line), std::string(LINE_BUFFER_SIZE - 1, 'x'));
    EXPECT_EQ(line[LINE_BUFFER_SIZE], '#');
    // The tail of the long line must have been dropped, or this read would return more x's.
    read_input_line(pos, line, LINE_BUFFER_SIZE);
    EXPECT_STREQ(line, "e2e4");
}

TEST_F(RecordEndOfInputTest, KeysUntilTheEnd) {
    PlatformDoubles platform("yn");
    EXPECT_EQ(read_input_key(pos), 'y');
    EXPECT_EQ(read_input_key(pos), 'n');
    // The -1 stays, and fails the check, if the read returns instead of throwing.
    int status = -1;
    try {
        read_input_key(pos);
    } catch (const ProgramEnded &ended) { status = ended.status; }
    expect_record_written_and_ended(status);
}

} // namespace
