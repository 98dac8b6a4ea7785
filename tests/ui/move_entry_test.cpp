// The line parser with its commands and castling words, and the human's acceptable moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/board.h"
#include "core/game_moves.h"
#include "core/move_text.h"
#include "core/print.h"
#include "platform/doubles.h"
#include "platform/program_end.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/test_engine.h"
#include "ui/move_entry.h"
#include "ui/program_state.h"
#include "ui/record.h"

namespace {

// Turns typed text into moves and checks them against the list of moves open to the human.
// parse_move_text yields a from and a to square, or a castling code from 1 to 4 in both fields,
// and accepted looks that pair up. Parser and list both depend on pos.computer_colour, and the
// list is a snapshot of the board. Colour, board and list must therefore be set in that order
// before a move is judged. The list and human_move live outside the engine, so they are shared by
// the tests.
class MoveEntryTest : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override {
        reset_program_state(pos);
        set_up_initial_position(pos);
        rebuild_piece_lists(pos);
    }
    // Sets up the initial position of the colour and rebuilds the human's moves.
    void start(int colour, std::vector<int> emptied = {}) {
        // The colour comes first because it turns the board: a1 is square 21 for colour 1 and 98
        // for colour 2. Squares are emptied before the list is built, since later changes to the
        // board do not reach it.
        pos.computer_colour = colour;
        set_up_initial_position(pos);
        for (int s : emptied) pos.board[s] = 0;
        build_human_legal_moves(pos);
    }
    // The move is passed through the shared human_move, which is overwritten here. The answer
    // holds only for the position at the last build_human_legal_moves.
    bool accepted(Move m) {
        human_move = m;
        return is_legal_human_move() == 1;
    }
    PlatformDoubles platform;
};

struct ParseCase {
    const char *text;
    int colour;
    Move expected;
};

TEST_F(MoveEntryTest, CoordinatesAndCastlingWords) {
    // For colour 1 a square is 21 + file + 10 * rank, both counted from 0, so e2 is 21 + 4 + 10 =
    // 35; for colour 2 it is 119 minus that, 84. Short and long castling are 1 and 2 for colour 1,
    // 3 and 4 for colour 2. "O-O+" is read as coordinates instead: 'O' lies 18 below 'a' and '-'
    // lies 4 below '1', which gives 21 - 18 - 40 = -37.
    const ParseCase cases[] = {
        {"e2e4", 1, {35, 55}},    {"e2e4", 2, {84, 64}},  {"   e2e4", 1, {35, 55}},
        {"e2e4 ", 1, {35, 55}},   {"a1h8", 1, {21, 98}},  {"a1h8", 2, {98, 21}},
        {"O-O", 1, {1, 1}},       {"o-o", 1, {1, 1}},     {"OO", 1, {1, 1}},
        {"oo", 1, {1, 1}},        {"OO+", 1, {1, 1}},     {"  oo", 1, {1, 1}},
        {"O-O", 2, {3, 3}},       {"o-o", 2, {3, 3}},     {"OO", 2, {3, 3}},
        {"oo", 2, {3, 3}},        {"O-O-O", 1, {2, 2}},   {"o-o-o", 1, {2, 2}},
        {"OOO", 1, {2, 2}},       {"ooo", 1, {2, 2}},     {"O-O-O+", 1, {2, 2}},
        {"OOOO", 1, {2, 2}},      {"O-O-O", 2, {4, 4}},   {"o-o-o", 2, {4, 4}},
        {"OOO", 2, {4, 4}},       {"ooo", 2, {4, 4}},     {"O-O+", 1, {-37, -57}},
        {"O-O ", 1, {-37, -167}}, {"o-o-x", 1, {-5, -5}},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " colour " + std::to_string(c.colour));
        pos.computer_colour = c.colour;
        EXPECT_EQ(parse_move_text(pos, c.text), c.expected);
    }
}

TEST_F(MoveEntryTest, PromotionLetters) {
    const struct {
        const char *text;
        // Only the character right after the four coordinates counts, in either case. An unknown
        // letter, a blank or nothing there means a queen, so the n in "a7a8 n" has no effect.
        int piece;
    } cases[] = {
        {"a7a8n", BLACK_KNIGHT}, {"a7a8N", BLACK_KNIGHT}, {"a7a8r", BLACK_ROOK},
        {"a7a8R", BLACK_ROOK},   {"a7a8b", BLACK_BISHOP}, {"a7a8B", BLACK_BISHOP},
        {"a7a8q", BLACK_QUEEN},  {"a7a8Q", BLACK_QUEEN},  {"a7a8x", BLACK_QUEEN},
        {"a7a8", BLACK_QUEEN},   {"a7a8 n", BLACK_QUEEN},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Clearing the piece keeps the result of the previous case from passing for this one.
        pos.promotion_piece = 0;
        parse_move_text(pos, c.text);
        EXPECT_EQ(pos.promotion_piece, c.piece);
    }
    // Every coordinate move sets it again.
    parse_move_text(pos, "a7a8n");
    parse_move_text(pos, "e2e4");
    EXPECT_EQ(pos.promotion_piece, BLACK_QUEEN);
}

// Lines that name no move are refused with a message: their from-square is not 0.
TEST_F(MoveEntryTest, TextsThatAreNoMoveAreRefused) {
    // With castling codes 1 and 2 both in the list, "O-O+" and "O-O " can be refused only for
    // their text, not for the position.
    start(1, {96, 97, 92, 93, 94}); // both castlings open
    const char *texts[] = {"",
                           "e",
                           "e2",
                           "e2e",
                           "83",
                           "   ",
                           "  e2",
                           "Oo",
                           "O-O+",
                           "O-O ",
                           "o-o ",
                           "Exit",
                           "QUIT",
                           "exi",
                           "Help",
                           "e2e2",
                           "e9e8",
                           "i7i6",
                           "\xff\xff\xff\xff"};
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        Move m = parse_move_text(pos, text);
        // A from-square of 0 is what help yields, so a misread line must not share it.
        EXPECT_NE(m.from, 0);
        EXPECT_FALSE(accepted(m));
    }
    EXPECT_EQ(parse_move_text(pos, "e2"), UNREADABLE_MOVE);
}

TEST_F(MoveEntryTest, HelpPrintsItsLinesAndYieldsNoMove) {
    pos.quiet = 1; // the help is written whatever quiet says
    for (const char *text : {"help", "  help me"}) {
        SCOPED_TRACE(text);
        // The console double collects its output, and the comparison below is exact, so each text
        // starts with an empty one.
        platform.console_double.out.clear();
        Move m = parse_move_text(pos, text);
        EXPECT_EQ(m, (Move{0, 0}));
        EXPECT_FALSE(accepted(m));
        EXPECT_EQ(platform.console_double.out,
                  "\nEnter moves in algebraic notation, e.g e2e4\n"
                  "For kingside castling, enter O-O\n"
                  "For queenside castling, enter O-O-O\n\n"
                  "To quit game, enter exit. Corvida will then write the\n"
                  "current game into the files \"chess.txt\" and \"chess.pgn\", then exit\n"
                  "To take back your last move and my reply, enter undo or remove\n"
                  "To promote to another piece than a queen, add its letter (r, b, n): e7e8n\n"
                  "Standard notation works too: Nf3, exd5, Qxe7+, e8=Q, 0-0, e2-e4\n");
    }
}

// The platform doubles make end_program throw ProgramEnded instead of leaving.
TEST_F(MoveEntryTest, ExitAndQuitWriteTheRecordAndEnd) {
    // These words match by their beginning, after leading blanks, so "exitnow" ends the game too,
    // while "exi" and "Exit" are refused above.
    for (const char *text : {"exit", "quit", "exitnow", "quit!", "  exit"}) {
        SCOPED_TRACE(text);
        // A new directory for each text means that the chess.txt found was written by this very
        // command.
        ScratchDirectory scratch;
        int status = -1;
        try {
            parse_move_text(pos, text);
        } catch (const ProgramEnded &ended) { status = ended.status; }
        EXPECT_EQ(status, 0);
        EXPECT_EQ(scratch.read("chess.txt").substr(0, 12), "[Event \"\"]\n[");
    }
}

TEST_F(MoveEntryTest, CastlingEntriesFollowTheGeneratedMoves) {
    struct Case {
        const char *name;
        int colour;
        std::vector<int> emptied;
        std::vector<int> replaced; // squares that get a Black knight instead
        std::vector<int> castlings;
    };
    // For colour 1, squares 96 and 97 are f8 and g8, and 92 to 94 are b8 to d8. For colour 2, 92
    // and 93 are g1 and f1, and 95 to 97 are d1, c1 and b1. The castling towards the higher
    // squares is listed first, hence {1, 2} but {4, 3}.
    const Case cases[] = {
        {"InitialPosition", 1, {}, {}, {}},
        {"ShortOpen", 1, {96, 97}, {}, {1}},
        {"LongOpen", 1, {92, 93, 94}, {}, {2}},
        {"BothOpen", 1, {92, 93, 94, 96, 97}, {}, {1, 2}},
        {"RookGone", 1, {96, 97}, {98}, {}},
        {"KingGone", 1, {96, 97}, {95}, {}},
        {"ShortOpenAsBlack", 2, {95, 96, 97}, {}, {4}},
        {"LongOpenAsBlack", 2, {92, 93}, {}, {3}},
        {"BothOpenAsBlack", 2, {92, 93, 95, 96, 97}, {}, {4, 3}},
        {"OneSquareBlockedAsBlack", 2, {96, 97}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pos.computer_colour = c.colour;
        set_up_initial_position(pos);
        for (int s : c.emptied) pos.board[s] = 0;
        for (int s : c.replaced) pos.board[s] = BLACK_KNIGHT;
        build_human_legal_moves(pos);
        std::vector<int> castlings;
        // The count serves as "none found", which also suits the last check when no castling is
        // expected.
        int first_castling = human_legal_count;
        for (int i = 0; i < human_legal_count; ++i) {
            const Move &m = human_legal_moves[i];
            // Real squares start at 21, so a from of 1 to 4 can only be a castling code.
            if (m.from > 4) continue;
            castlings.push_back(m.from);
            EXPECT_EQ(m.to, m.from);
            if (first_castling == human_legal_count) first_castling = i;
        }
        EXPECT_EQ(castlings, c.castlings);
        // Castlings must fill the end of the list without a gap: with two of them, the first
        // stands at the count minus 2.
        EXPECT_EQ(first_castling, human_legal_count - static_cast<int>(c.castlings.size()));
    }
}

TEST_F(MoveEntryTest, InitialPositionAcceptsBlacksTwentyMoves) {
    start(1);
    // Eight pawns with two moves each and two knights with two each make 20.
    EXPECT_EQ(human_legal_count, 20);
    EXPECT_TRUE(accepted(parse_move_text(pos, "e7e5")));
    EXPECT_TRUE(accepted(parse_move_text(pos, "g8f6")));
    EXPECT_FALSE(accepted(parse_move_text(pos, "e2e4"))); // the program's pawn
    EXPECT_FALSE(accepted(parse_move_text(pos, "O-O")));
    start(2);
    EXPECT_EQ(human_legal_count, 20);
    EXPECT_TRUE(accepted(parse_move_text(pos, "e2e4")));
    EXPECT_FALSE(accepted(parse_move_text(pos, "e7e5")));
}

TEST_F(MoveEntryTest, OnlyTheLatestListCounts) {
    start(1);
    Move e7e5 = parse_move_text(pos, "e7e5");
    ASSERT_TRUE(accepted(e7e5));
    play_human_move(pos, e7e5.from, e7e5.to);
    // The list is built for the human even though the program has not replied. The pawn has left
    // e7, so the old move drops out and e5e4 comes in.
    build_human_legal_moves(pos);
    EXPECT_FALSE(accepted(e7e5));
    EXPECT_TRUE(accepted(parse_move_text(pos, "e5e4")));
}

TEST_F(MoveEntryTest, MovesOffTheBoardAreRefusedEvenWhenListed) {
    start(1, {96, 97});
    const Move moves[] = {{0, 0}, {200, 200}, {-37, -57}, {35, 200}, {1, 2}, {1, 0}, {0, 55}};
    for (Move m : moves) {
        SCOPED_TRACE(std::to_string(m.from) + "," + std::to_string(m.to));
        // Being found in the list is not enough: both squares must lie on the board, or both
        // fields must hold the same castling code, so {1, 2} and {1, 0} fail.
        human_legal_moves[0] = m; // as if a broken list had held it
        EXPECT_FALSE(accepted(m));
    }
    // Only entry 0 was overwritten, and castlings stand at the end, so the real one is still
    // there.
    EXPECT_TRUE(accepted({1, 1}));
}

TEST_F(MoveEntryTest, TakeBackWordsAreExact) {
    const struct {
        const char *text;
        // Unlike exit and help, these words allow no blanks around them, no further letters and no
        // mixed case.
        bool word;
    } cases[] = {
        {"undo", true},    {"UNDO", true},   {"remove", true}, {"REMOVE", true},
        {"Undo", false},   {"undo ", false}, {" undo", false}, {"undone", false},
        {"Remove", false}, {"", false},      {"und", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(is_take_back_word(c.text), c.word);
    }
    EXPECT_FALSE(is_take_back_word(nullptr));
}

} // namespace
