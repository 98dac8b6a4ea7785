// Tests of the board picture and of the move texts on the real board.
#include <gtest/gtest.h>

#include <string>

#include "core/board.h"
#include "core/move_text.h"
#include "core/print.h"
#include "platform/doubles.h"
#include "tests/support/test_engine.h"
#include "ui/display.h"
#include "ui/program_state.h"

namespace {

// Compares the output of print_board and move_to_text with exact strings, on a board array ten
// entries wide where a1 is 21 and h8 is 98 when computer_colour is 1. With colour 2 the same
// entries are seen from the other side, so 21 is h8. Each test starts from a reset engine, sets
// the colour or board entries directly, then checks the captured console output or the returned
// text. move_to_text can return a shared buffer, so the order of calls matters in the tests that
// look at leftover text.
class DisplayTest : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override { reset_program_state(pos); }
    PlatformDoubles doubles;
};

// Ten entries of two characters each: the picture shows a frame row above and below the board.
const std::string blank_line = std::string(20, ' ') + "\n";

TEST_F(DisplayTest, InitialPositionPictureForBothColours) {
    struct Case {
        int colour;
        const char *black_rank, *white_rank;
    };
    // For colour 2 the files run from h to a, which puts the king left of the queen.
    const Case cases[] = {
        {1, "  r n b q k b n r   \n", "  R N B Q K B N R   \n"},
        {2, "  r n b k q b n r   \n", "  R N B K Q B N R   \n"},
    };
    for (const Case &c : cases) {
        reset_program_state(pos);
        pos.computer_colour = c.colour;
        set_up_initial_position(pos);
        // Console output accumulates, so the first colour's picture would otherwise precede the
        // second.
        doubles.console_double.out.clear();
        print_board(pos);
        const std::string empty_rank = "  . . . . . . . .   \n";
        const std::string expected = blank_line + c.black_rank + "  p p p p p p p p   \n" +
                                     empty_rank + empty_rank + empty_rank + empty_rank +
                                     "  P P P P P P P P   \n" + c.white_rank + blank_line;
        EXPECT_EQ(doubles.console_double.out, expected) << "colour " << c.colour;
    }
}

TEST_F(DisplayTest, ValuesThatAreNoPieceShowNothing) {
    set_up_initial_position(pos);
    pos.board[44] = 5;    // no piece code
    pos.board[45] = -1;   // no piece code
    pos.board[46] = 1000; // no piece code
    pos.board[103] = 0;   // an empty entry of the top frame row shows as empty
    print_board(pos);
    const std::string empty_rank = "  . . . . . . . .   \n";
    // Entry 103 follows three frame entries, hence six spaces before its dot and twelve after.
    // Entries 44 to 46 print no characters at all, not even spaces, so their line shrinks from 20
    // characters to 14.
    const std::string expected = "      . " + std::string(12, ' ') + "\n" +
                                 "  r n b q k b n r   \n" + "  p p p p p p p p   \n" + empty_rank +
                                 empty_rank + empty_rank + "  . . . . .   \n" +
                                 "  P P P P P P P P   \n" + "  R N B Q K B N R   \n" + blank_line;
    EXPECT_EQ(doubles.console_double.out, expected);
}

TEST_F(DisplayTest, NothingWhileQuiet) {
    set_up_initial_position(pos);
    pos.quiet = 1;
    print_board(pos);
    pos.quiet = 0;
    EXPECT_EQ(doubles.console_double.out, "");
}

// For colour 1, 35 is file 5 (e) and rank 3 - 1 = 2; for colour 2 it is file 9 - 5 = 4 (d) and
// rank 10 - 3 = 7. Equal nonzero squares here are castling codes.
TEST_F(DisplayTest, MoveTexts) {
    struct Case {
        int colour, from, to;
        const char *text;
    };
    // The seventh case is a promotion, which reads like any pawn move.
    const Case cases[] = {
        {1, 35, 55, "e2e4"},  {2, 35, 55, "d7d5"},    {1, 31, 95, "a2e8"},    {2, 31, 95, "h7d1"},
        {1, 21, 98, "a1h8"},  {2, 21, 98, "h8a1"},    {1, 88, 98, "h7h8"},    {1, 129, 129, "O-O"},
        {1, 131, 131, "O-O"}, {1, 130, 130, "O-O-O"}, {2, 132, 132, "O-O-O"}, {1, 1, 1, "O-O"},
        {1, 3, 3, "O-O"},     {2, 2, 2, "O-O-O"},     {1, 4, 4, "O-O-O"},     {1, 0, 0, "?"},
        {2, 0, 55, "?"},
    };
    for (const Case &c : cases) {
        pos.computer_colour = c.colour;
        EXPECT_STREQ(move_to_text(pos, c.from, c.to), c.text)
            << c.colour << ": " << c.from << "-" << c.to;
    }
}

TEST_F(DisplayTest, NoMoveIsNotTheSharedText) {
    const char *text = move_to_text(pos, 35, 55);
    // Compares addresses, not characters: "?" must live outside the shared buffer and leave its
    // text intact.
    EXPECT_NE(move_to_text(pos, 0, 0), text);
    EXPECT_STREQ(text, "e2e4");
    // The next call overwrites the shared text.
    EXPECT_EQ(move_to_text(pos, 36, 56), text);
    EXPECT_STREQ(text, "f2f4");
}

TEST_F(DisplayTest, UnknownCodeOrColourKeepsThePreviousText) {
    struct Case {
        int colour, from, to;
    };
    const Case cases[] = {{1, 133, 133}, {1, 200, 35}, {3, 35, 55}, {0, 31, 41}};
    for (const Case &c : cases) {
        pos.computer_colour = 1;
        // Fills the buffer under a valid colour, so that an unchanged "f2f4" shows the next call
        // wrote nothing new.
        move_to_text(pos, 36, 56);
        pos.computer_colour = c.colour;
        EXPECT_STREQ(move_to_text(pos, c.from, c.to), "f2f4") << c.colour << ": " << c.from;
    }
}

TEST_F(DisplayTest, SquaresWithoutTwoDigitsHaveNoText) {
    // Square numbers that do not make four digits: a negative byte from the table, a
    // one-digit square, a three-digit square.
    const int cases[][2] = {{-127, -127}, {5, 55},   {35, 5},
                            {100, 35},    {35, 128}, {35, -2147483647}};
    for (const auto &c : cases)
        EXPECT_STREQ(move_to_text(pos, c[0], c[1]), "?") << c[0] << "-" << c[1];
}

} // namespace
