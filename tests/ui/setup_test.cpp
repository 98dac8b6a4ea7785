// The position set-up dialogue driven through the scripted console.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "core/board.h"
#include "platform/doubles.h"
#include "tests/support/case_name.h"
#include "tests/support/test_engine.h"
#include "ui/program_state.h"
#include "ui/setup.h"

namespace {

// The dialogue's input: 'y' with its line end, one answer per square of the real board a1..h8, the
// answer to "Computer to move first?" and the move number line.
std::string set_up_input(const std::array<std::string, 64> &answers, const std::string &first,
                         const std::string &number) {
    std::string input = "y\n";
    for (const std::string &answer : answers) input += answer + "\n";
    return input + first + number;
}

// Internal square of real square number i (0 = a1, 63 = h8).
int internal_square(int i, int colour) {
    int s = 21 + (i / 8) * 10 + i % 8;
    return colour == 2 ? 119 - s : s;
}

class SetupDialogue : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    // Starts from the initial position of the colour and runs the dialogue on the input.
    void run(int colour, const std::string &input) {
        reset_program_state(pos);
        pos.computer_colour = colour;
        set_up_initial_position(pos);
        doubles.reset();
        doubles = std::make_unique<PlatformDoubles>(input);
        set_up_position(pos);
    }
    std::string output() const { return doubles->console_double.out; }
    std::unique_ptr<PlatformDoubles> doubles;
};

struct AnswerCase {
    int colour;
    const char *answer; // given for real a1
    int code;           // expected on the internal square of a1
};

void PrintTo(const AnswerCase &c, std::ostream *os) {
    *os << (c.colour == 1 ? "program white" : "program black") << ", answer " << c.answer;
}

// "ProgramWhite_wr": the program's colour and the answer.
std::string answer_case_name(const ::testing::TestParamInfo<AnswerCase> &info) {
    return std::string(info.param.colour == 1 ? "ProgramWhite_" : "ProgramBlack_") +
           info.param.answer;
}

class SetupAnswerCodes : public SetupDialogue, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(SetupAnswerCodes, PutsTheInternalCodeOnTheFirstSquare) {
    const AnswerCase &c = GetParam();
    std::array<std::string, 64> answers{};
    answers[0] = c.answer;
    run(c.colour, set_up_input(answers, "n", "0\n"));
    int first = internal_square(0, c.colour);
    EXPECT_EQ(pos.board[first], c.code) << c.answer;
    for (int i = 1; i < 64; ++i) EXPECT_EQ(pos.board[internal_square(i, c.colour)], 0) << i;
    EXPECT_EQ(output().find("eh?"), std::string::npos);
}

// The program's colour gets the internal White codes; other two-letter answers empty the
// square without a word.
INSTANTIATE_TEST_SUITE_P(
    SetupBothColours, SetupAnswerCodes,
    ::testing::Values(AnswerCase{1, "wr", 9}, AnswerCase{1, "wn", 10}, AnswerCase{1, "wb", 11},
                      AnswerCase{1, "wq", 12}, AnswerCase{1, "wk", 13}, AnswerCase{1, "wp", 14},
                      AnswerCase{1, "br", 18}, AnswerCase{1, "bn", 19}, AnswerCase{1, "bb", 20},
                      AnswerCase{1, "bq", 21}, AnswerCase{1, "bk", 22}, AnswerCase{1, "bp", 17},
                      AnswerCase{2, "wr", 18}, AnswerCase{2, "wn", 19}, AnswerCase{2, "wb", 20},
                      AnswerCase{2, "wq", 21}, AnswerCase{2, "wk", 22}, AnswerCase{2, "wp", 17},
                      AnswerCase{2, "br", 9}, AnswerCase{2, "bn", 10}, AnswerCase{2, "bb", 11},
                      AnswerCase{2, "bq", 12}, AnswerCase{2, "bk", 13}, AnswerCase{2, "bp", 14},
                      AnswerCase{1, "xy", 0}, AnswerCase{1, "WK", 0}, AnswerCase{1, "kw", 0},
                      AnswerCase{2, "bx", 0}),
    answer_case_name);

TEST_F(SetupDialogue, AnswersOfAnotherLengthAreAskedAgain) {
    std::array<std::string, 64> answers{};
    answers[0] = "wkk\nw\nwkwkwkwkwkwkwk\nwq"; // three refused answers, then wq
    answers[1] = "bk";
    run(1, set_up_input(answers, "n", "0\n"));
    EXPECT_EQ(pos.board[21], WHITE_QUEEN);
    EXPECT_EQ(pos.board[22], BLACK_KING) << "the rest of a long answer must not reach b1";
    const std::string a1_prompt = "Piece for square a1a1\b\b ? e.g. wr, bb, bk\n";
    std::string expected_start = "Setup a position? (y/n)\ncomputer is playing white\n" +
                                 a1_prompt + "eh?\n" + a1_prompt + "eh?\n" + a1_prompt + "eh?\n" +
                                 a1_prompt + "Piece for square b1b1\b\b ? e.g. wr, bb, bk\n";
    EXPECT_EQ(output().substr(0, expected_start.size()), expected_start);
}

TEST_F(SetupDialogue, SquaresAreVisitedInTheOrderOfTheRealBoard) {
    std::array<std::string, 64> answers{};
    for (int i = 0; i < 64; ++i) answers[i] = i % 2 ? "bp" : "wp";
    for (int colour : {1, 2}) {
        run(colour, set_up_input(answers, "y", "4\n"));
        std::string expected = "Setup a position? (y/n)\n";
        expected += colour == 1 ? "computer is playing white\n" : "computer is playing black\n";
        for (int i = 0; i < 64; ++i) {
            std::string name = {static_cast<char>('a' + i % 8), static_cast<char>('1' + i / 8)};
            expected += "Piece for square " + name + name + "\b\b ? e.g. wr, bb, bk\n";
            int programs_pawn = WHITE_PAWN, humans_pawn = BLACK_PAWN;
            int expected_code = (i % 2 == 0) == (colour == 1) ? programs_pawn : humans_pawn;
            EXPECT_EQ(pos.board[internal_square(i, colour)], expected_code) << colour << " " << i;
        }
        expected += "Computer to move first? (y/n)\nEnter move number\n";
        EXPECT_EQ(output(), expected) << colour;
        EXPECT_EQ(pos.move_number, 4);
        for (int s = 0; s < BOARD_SIZE; ++s) {
            if (is_playing_square(s)) continue;
            EXPECT_EQ(pos.board[s], s == 129 || s == 131 ? 0 : 128) << s;
        }
    }
}

TEST_F(SetupDialogue, NoLeavesTheBoardAndMoveNumberAsTheyWere) {
    reset_program_state(pos);
    pos.computer_colour = 2;
    set_up_initial_position(pos);
    std::array<int, BOARD_SIZE> before;
    std::copy(pos.board, pos.board + BOARD_SIZE, before.begin());
    // Keys other than y and n are ignored before the answer.
    run(2, "x\nYn");
    EXPECT_TRUE(std::equal(before.begin(), before.end(), pos.board));
    EXPECT_EQ(pos.move_number, 0);
    EXPECT_EQ(output(), "Setup a position? (y/n)\n");
    EXPECT_EQ(doubles->console_double.unread(), 0u);
}

TEST_F(SetupDialogue, EveryUnansweredSquareEndsEmpty) {
    std::array<std::string, 64> answers{};
    answers[4] = "wk";
    answers[60] = "bk";
    run(1, set_up_input(answers, "y", "0\n"));
    for (int s = 21; s <= 98; ++s) {
        if (!is_playing_square(s)) continue;
        int expected = s == 25 ? WHITE_KING : s == 95 ? BLACK_KING : 0;
        EXPECT_EQ(pos.board[s], expected) << s;
    }
    EXPECT_EQ(pos.castling_allowed, 1);
}

struct MoveNumberCase {
    const char *name;
    const char *first; // answer to "Computer to move first?", with what follows it
    const char *line;  // the move number line
    int expected;
};

void PrintTo(const MoveNumberCase &c, std::ostream *os) { *os << c.name; }

class SetupMoveNumber : public SetupDialogue,
                        public ::testing::WithParamInterface<MoveNumberCase> {};

TEST_P(SetupMoveNumber, IsTheNumberEnteredWithinTheRecord) {
    run(1, set_up_input({}, GetParam().first, GetParam().line));
    EXPECT_EQ(pos.move_number, GetParam().expected) << GetParam().line;
    EXPECT_EQ(doubles->console_double.unread(), 0u);
}

// A line end typed right behind y or n is part of the answer, so scripts may end it with
// "\n" or "\r\n"; numbers outside 0..511 keep their parity, which decides who moves first.
INSTANTIATE_TEST_SUITE_P(
    SetupNumbers, SetupMoveNumber,
    ::testing::Values(MoveNumberCase{"yes without a line end", "y", "7\n", 7},
                      MoveNumberCase{"no with a line end", "n\n", "7\n", 7},
                      MoveNumberCase{"yes with carriage return", "y\r\n", "8\n", 8},
                      MoveNumberCase{"other key before yes", "qy", "9", 9},
                      MoveNumberCase{"empty line", "n\n", "\n", 0},
                      MoveNumberCase{"letters", "n", "abc\n", 0},
                      MoveNumberCase{"last move of the record", "n", "511\n", 511},
                      MoveNumberCase{"even number above the record", "n", "512\n", 510},
                      MoveNumberCase{"odd number above the record", "n", "601\n", 511},
                      MoveNumberCase{"odd negative number", "n", "-3\n", 1},
                      MoveNumberCase{"even negative number", "n", "-4\n", 0},
                      MoveNumberCase{"number beyond int", "n", "99999999999\n", 511},
                      MoveNumberCase{"smallest int", "n", "-2147483648\n", 0},
                      MoveNumberCase{"line longer than the buffer", "n", "12345678901234\n",
                                     511} /* keeps "1234567" */),
    test_support::CaseName());

} // namespace
