// Playing the program's and the human's moves, and the program's castling.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "core/board.h"
#include "core/board_sets.h"
#include "core/game_moves.h"
#include "tests/support/test_engine.h"
#include "ui/program_state.h"

namespace {

// Plays single moves on a slightly changed initial position and compares the whole board with an
// expected one. The fixture's prepare builds both: it sets up the engine, then applies the case's
// changes to a copy of its board. Squares count ten to a rank, from 21 to 98, and castling is
// given by codes instead of squares: 129 to 132 for the program, 1 to 4 for the human. The program
// has the White piece codes whichever colour it plays; with colour 2 its king starts on 24 instead
// of 25. The last tests make and unmake castling directly.
struct Square {
    int square, code;
};

using Board = std::array<int, BOARD_SIZE>;

// Copies the frame around the playing squares as well, so a stray write outside them also fails
// the comparison.
Board current_board(Engine &pos) {
    Board b;
    std::copy(pos.board, pos.board + BOARD_SIZE, b.begin());
    return b;
}

// One move played on the initial position of the colour after a few squares were changed.
struct MoveCase {
    const char *name;
    int colour;
    std::vector<Square> setup; // board changes before the move
    // Both hold the same code for castling in most cases; the human table also has halves that
    // differ.
    int from, to;
    int promotion;               // promotion_piece while the move is played
    std::vector<Square> changes; // every board entry that the move changes
    int castling_after;          // castling_allowed afterwards (it starts at 1)
};

// One engine serves all the rows of a test, so each row has to set up everything it depends on.
class GameMovesTest : public ::testing::Test {
  public:
    // Must stay above pos, which is bound to its engine: members are initialised in the order of
    // their declaration.
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override { reset_program_state(pos); }

    // Sets up the case's position and returns the board expected after its move.
    Board prepare(const MoveCase &c) {
        // Set before the board, because the colour decides where the kings and queens stand.
        pos.computer_colour = c.colour;
        set_up_initial_position(pos);
        for (Square s : c.setup) pos.board[s.square] = s.code;
        // The setup squares are written straight to the board, past the piece lists, so the lists
        // have to be rebuilt before a move uses them.
        rebuild_piece_lists(pos);
        pos.promotion_piece = c.promotion;
        pos.castling_allowed = 1;
        // Taken after the setup, so a row names only what the move itself changes; an empty list
        // means that the move must be ignored.
        Board expected = current_board(pos);
        for (Square s : c.changes) expected[s.square] = s.code;
        return expected;
    }
};

// Code 129 takes the king from 25 to 27 and the rook from 28 to 26. A king move clears
// castling_allowed, a rook move does not. The pawn reaching 95 becomes 12, the program's queen,
// although promotion_piece is 21. The routine does not check that a piece can move that way: 55 to
// 87 is three ranks up and two files across. Squares off the board or on the frame, such as 30,
// and the human's codes leave everything unchanged.
const std::vector<MoveCase> program_moves = {
    {"KingMoveGivesUpCastling", 1, {{26, 0}}, 25, 26, 21, {{25, 0}, {26, 13}}, 0},
    {"RookMoveKeepsCastling", 1, {{22, 0}}, 21, 22, 21, {{21, 0}, {22, 9}}, 1},
    {"CastleE1G1", 1, {{26, 0}, {27, 0}}, 129, 129, 21, {{25, 0}, {28, 0}, {27, 13}, {26, 9}}, 0},
    {"CastleE1C1",
     1,
     {{22, 0}, {23, 0}, {24, 0}},
     130,
     130,
     21,
     {{25, 0}, {21, 0}, {23, 13}, {24, 9}},
     0},
    {"CastleD1B1", 2, {{22, 0}, {23, 0}}, 131, 131, 21, {{24, 0}, {21, 0}, {22, 13}, {23, 9}}, 0},
    {"CastleD1F1",
     2,
     {{25, 0}, {26, 0}, {27, 0}},
     132,
     132,
     21,
     {{24, 0}, {28, 0}, {26, 13}, {25, 9}},
     0},
    {"PawnReachingRankEightQueens", 1, {{85, 14}, {95, 0}}, 85, 95, 21, {{85, 0}, {95, 12}}, 1},
    {"CaptureReplacesThePiece", 1, {{55, 10}}, 55, 87, 21, {{55, 0}, {87, 10}}, 1},
    {"NoMoveLeavesTheBoard", 1, {}, 0, 0, 21, {}, 1},
    {"HumanCastlingCodeIgnored", 1, {{96, 0}, {97, 0}}, 1, 1, 21, {}, 1},
    {"UnknownCodeAbove128Ignored", 1, {}, 133, 133, 21, {}, 1},
    {"ToSquareOffTheBoardIgnored", 1, {}, 35, 200, 21, {}, 1},
    {"ToSquareOnTheFrameIgnored", 1, {}, 35, 30, 21, {}, 1},
    {"FromSquareNegativeIgnored", 1, {}, -37, 55, 21, {}, 1},
    {"ToCastlingCodeIgnored", 1, {}, 35, 129, 21, {}, 1},
};

TEST_F(GameMovesTest, ProgramMoves) {
    for (const MoveCase &c : program_moves) {
        SCOPED_TRACE(c.name);
        Board expected = prepare(c);
        play_program_move(pos, c.from, c.to);
        EXPECT_EQ(current_board(pos), expected);
        // The board alone could be right while the sets kept beside it are stale.
        EXPECT_TRUE(board_sets_consistent(pos));
        EXPECT_EQ(pos.castling_allowed, c.castling_after);
    }
}

// The human's pieces promote on 21 to 28 to the chosen piece: 31 to 21 with promotion 19 gives a
// 19, while 41 to 31 stays a pawn. The routine also plays the program's moves when they come from
// the book. Its castling then clears castling_allowed, even with 129 and 1 as the two halves, but
// its plain king move keeps the flag, unlike in play_program_move.
const std::vector<MoveCase> human_moves = {
    {"CastleE8G8", 1, {{96, 0}, {97, 0}}, 1, 1, 21, {{95, 0}, {98, 0}, {97, 22}, {96, 18}}, 1},
    {"CastleE8C8",
     1,
     {{92, 0}, {93, 0}, {94, 0}},
     2,
     2,
     21,
     {{95, 0}, {91, 0}, {93, 22}, {94, 18}},
     1},
    {"CastleD8B8", 2, {{92, 0}, {93, 0}}, 3, 3, 21, {{94, 0}, {91, 0}, {92, 22}, {93, 18}}, 1},
    {"CastleD8F8",
     2,
     {{95, 0}, {96, 0}, {97, 0}},
     4,
     4,
     21,
     {{94, 0}, {98, 0}, {96, 22}, {95, 18}},
     1},
    {"PawnPromotesToChosenKnight", 1, {{31, 17}, {21, 0}}, 31, 21, 19, {{31, 0}, {21, 19}}, 1},
    {"PawnCapturePromotesToQueen", 1, {{32, 17}}, 32, 21, 21, {{32, 0}, {21, 21}}, 1},
    {"PawnOnRankThreeDoesNotPromote", 1, {{41, 17}}, 41, 31, 19, {{41, 0}, {31, 17}}, 1},
    {"WhitePawnThroughBookQueens", 1, {{85, 14}, {95, 0}}, 85, 95, 21, {{85, 0}, {95, 12}}, 1},
    {"WhiteKingMoveKeepsCastling", 1, {{26, 0}}, 25, 26, 21, {{25, 0}, {26, 13}}, 1},
    {"ProgramCastlingFromBook",
     1,
     {{26, 0}, {27, 0}},
     129,
     1,
     21,
     {{25, 0}, {28, 0}, {27, 13}, {26, 9}},
     0},
    {"ProgramCastlingBothHalves",
     2,
     {{22, 0}, {23, 0}},
     131,
     131,
     21,
     {{24, 0}, {21, 0}, {22, 13}, {23, 9}},
     0},
    {"NoMoveLeavesTheBoard", 1, {}, 0, 0, 21, {}, 1},
    {"ToCastlingCodeIgnored", 1, {}, 85, 1, 21, {}, 1},
    {"ShiftedUnreadableLineIgnored", 1, {}, 127, -1, 21, {}, 1},
    {"UnknownCodeAbove128Ignored", 1, {}, 133, 133, 21, {}, 1},
    {"FromSquareOffTheBoardIgnored", 1, {}, 300, 55, 21, {}, 1},
    {"ToSquareOffTheBoardIgnored", 1, {}, 85, -20, 21, {}, 1},
    {"CastlingWithGarbageToIgnored", 1, {{96, 0}, {97, 0}}, 1, 500, 21, {}, 1},
};

TEST_F(GameMovesTest, HumanMoves) {
    for (const MoveCase &c : human_moves) {
        SCOPED_TRACE(c.name);
        Board expected = prepare(c);
        // After code 1 the king stands on 97 while this field still holds its old square, so it
        // cannot be used to find the king straight after the human castles.
        int king_before = pos.black_king_square;
        play_human_move(pos, c.from, c.to);
        EXPECT_EQ(current_board(pos), expected);
        EXPECT_TRUE(board_sets_consistent(pos));
        EXPECT_EQ(pos.castling_allowed, c.castling_after);
        EXPECT_EQ(pos.black_king_square, king_before); // the human's castling leaves it alone
    }
}

// white_pieces_end is one past the last entry in use.
std::vector<int> listed_white_squares(Engine &pos) {
    return std::vector<int>(pos.white_pieces, pos.white_pieces + pos.white_pieces_end);
}

// Works on its own copy. Castling and taking it back may reorder the list, so only the contents
// are compared; a square listed twice would still show.
std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST_F(GameMovesTest, CastlingMakeAndUnmakeRestoreBoardListAndKing) {
    struct Case {
        int colour, code, king_to, rook_to;
        std::vector<int> emptied;
    };
    // For code 131 the king goes from 24 to 22 and the rook from 21 to 23. The last column lists
    // the squares between king and rook, which must be empty first.
    const Case cases[] = {
        {1, 129, 27, 26, {26, 27}},
        {1, 130, 23, 24, {22, 23, 24}},
        {2, 131, 22, 23, {22, 23}},
        {2, 132, 26, 25, {25, 26, 27}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // Starts each code from a fresh state, so a failed unmake cannot spoil the next one.
        reset_program_state(pos);
        pos.computer_colour = c.colour;
        set_up_initial_position(pos);
        for (int s : c.emptied) pos.board[s] = 0;
        rebuild_piece_lists(pos);
        // The snapshots are taken after the rebuild, so they describe a board and lists that
        // agree.
        Board before = current_board(pos);
        std::vector<int> list_before = sorted(listed_white_squares(pos));
        int king_before = pos.white_king_square;

        make_castling(pos, c.code);
        EXPECT_EQ(pos.white_king_square, c.king_to);
        EXPECT_EQ(pos.board[c.king_to], WHITE_KING);
        EXPECT_EQ(pos.board[c.rook_to], WHITE_ROOK);
        std::vector<int> list = listed_white_squares(pos);
        // The list has to follow both pieces, not only the king.
        EXPECT_NE(std::find(list.begin(), list.end(), c.king_to), list.end());
        EXPECT_NE(std::find(list.begin(), list.end(), c.rook_to), list.end());
        EXPECT_EQ(pos.castling_allowed, 1); // only the game-move routines clear it
        EXPECT_TRUE(board_sets_consistent(pos));

        // Needs the same code as the make, since the code tells which squares to restore.
        unmake_castling(pos, c.code);
        EXPECT_EQ(current_board(pos), before);
        EXPECT_TRUE(board_sets_consistent(pos));
        EXPECT_EQ(sorted(listed_white_squares(pos)), list_before);
        EXPECT_EQ(pos.white_king_square, king_before);
    }
}

TEST_F(GameMovesTest, CastlingRoutinesIgnoreOtherCodes) {
    set_up_initial_position(pos);
    rebuild_piece_lists(pos);
    Board before = current_board(pos);
    // 128 and 133 lie just outside the program's range of 129 to 132, 1 and 4 are the ends of the
    // human's range, and -129 is a valid code with its sign turned.
    for (int code : {0, 1, 4, 128, 133, -129}) {
        make_castling(pos, code);
        unmake_castling(pos, code);
    }
    EXPECT_EQ(current_board(pos), before);
    // 25 is the king's home square when the program plays colour 1.
    EXPECT_EQ(pos.white_king_square, 25);
}

} // namespace
