// The initial position of either colour, its frame, and the piece lists rebuilt from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/board.h"
#include "core/move_text.h"
#include "tests/support/diagram.h"
#include "tests/support/test_engine.h"
#include "ui/program_state.h"

namespace {

// Checks the board set-up and the piece lists on squares numbered ten to a rank, from a1 = 21 to
// h8 = 98. The fixtures reset the engine state, set up the initial position, then either rebuild
// the lists or clear the playing squares for a test's own pieces. The lists are derived from the
// board, so a test that places pieces must call rebuild_piece_lists before reading them. list_of
// copies a list out and expects -1 just past its last square.
std::vector<int> list_of(const int *pieces, int end) {
    EXPECT_EQ(pieces[end], -1);
    return std::vector<int>(pieces, pieces + end);
}

class StartupInitialPosition : public ::testing::TestWithParam<int> {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override {
        reset_program_state(pos);
        // The set-up places kings and queens by this colour, so it comes first; the lists come
        // last because they are read off the finished board.
        pos.computer_colour = GetParam();
        set_up_initial_position(pos);
        rebuild_piece_lists(pos);
    }
};

TEST_P(StartupInitialPosition, PieceListsBeginNearestTheOpponent) {
    std::vector<int> white, black;
    // White's squares fall from 38 to 21 and Black's rise from 81 to 98; the gaps at 29, 30, 89
    // and 90 are frame squares.
    for (int s = 38; s >= 31; --s) white.push_back(s);
    for (int s = 28; s >= 21; --s) white.push_back(s);
    for (int s = 81; s <= 88; ++s) black.push_back(s);
    for (int s = 91; s <= 98; ++s) black.push_back(s);
    EXPECT_EQ(list_of(pos.white_pieces, pos.white_pieces_end), white);
    EXPECT_EQ(list_of(pos.black_pieces, pos.black_pieces_end), black);
}

TEST_P(StartupInitialPosition, KingsAndQueensStandForTheColour) {
    // Playing Black the internal board is the real one turned: the kings are on e8 and e1.
    int white_king = GetParam() == 1 ? 25 : 24, black_king = GetParam() == 1 ? 95 : 94;
    EXPECT_EQ(pos.board[white_king], WHITE_KING);
    // The queen takes whichever of 24 and 25 the king leaves free: for parameter 2 the king is on
    // 24, the queen on 25.
    EXPECT_EQ(pos.board[white_king == 25 ? 24 : 25], WHITE_QUEEN);
    EXPECT_EQ(pos.board[black_king], BLACK_KING);
    EXPECT_EQ(pos.board[black_king == 95 ? 94 : 95], BLACK_QUEEN);
    EXPECT_EQ(pos.white_king_square, white_king);
    EXPECT_EQ(pos.black_king_square, black_king);
}

TEST_P(StartupInitialPosition, FrameHoldsOffBoard) {
    for (int s = 0; s < BOARD_SIZE; ++s) {
        if (is_playing_square(s)) continue;
        EXPECT_EQ(pos.board[s], OFF_BOARD) << s;
    }
    for (int s = 41; s <= 78; ++s) {
        if (!is_playing_square(s)) continue;
        EXPECT_EQ(pos.board[s], 0) << s;
    }
}

TEST_P(StartupInitialPosition, SetUpLeavesListsAndGameStateAlone) {
    pos.move_number = 7;
    pos.castling_allowed = 0;
    pos.promotion_piece = BLACK_KNIGHT;
    // SetUp left 38 here, so a 55 that survives shows that the set-up does not rebuild the list.
    pos.white_pieces[0] = 55;
    set_up_initial_position(pos);
    EXPECT_EQ(pos.move_number, 7);
    EXPECT_EQ(pos.castling_allowed, 0);
    EXPECT_EQ(pos.promotion_piece, BLACK_KNIGHT);
    EXPECT_EQ(pos.white_pieces[0], 55);
    EXPECT_EQ(pos.computer_colour, GetParam());
}

// The parameter is computer_colour.
INSTANTIATE_TEST_SUITE_P(StartupColours, StartupInitialPosition, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int> &each) {
                             return std::string(each.param == 1 ? "ProgramWhite" : "ProgramBlack");
                         });

class StartupPieceLists : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override {
        reset_program_state(pos);
        set_up_initial_position(pos);
        test_support::clear_playing_squares(pos);
    }
};

TEST_F(StartupPieceLists, AnAdvancedPawnComesBeforeTheBackRank) {
    pos.board[95] = WHITE_PAWN;
    pos.board[21] = WHITE_ROOK;
    pos.board[25] = WHITE_KING;
    pos.board[22] = BLACK_KING;
    rebuild_piece_lists(pos);
    // White's order is by falling square number, whatever the piece: 95, 25, 21.
    EXPECT_EQ(list_of(pos.white_pieces, pos.white_pieces_end), (std::vector<int>{95, 25, 21}));
    EXPECT_EQ(list_of(pos.black_pieces, pos.black_pieces_end), (std::vector<int>{22}));
    EXPECT_EQ(pos.black_king_square, 22);
}

TEST_F(StartupPieceLists, AMissingKingKeepsItsLastSquare) {
    // The cleared board has no king to find, so these values must outlive the rebuild.
    pos.white_king_square = 44;
    pos.black_king_square = 77;
    pos.board[50 + 3] = WHITE_QUEEN;
    rebuild_piece_lists(pos);
    EXPECT_EQ(pos.white_king_square, 44);
    EXPECT_EQ(pos.black_king_square, 77);
    EXPECT_EQ(list_of(pos.white_pieces, pos.white_pieces_end), (std::vector<int>{53}));
    EXPECT_EQ(pos.black_pieces_end, 0);
}

TEST_F(StartupPieceLists, ASideWithMoreThanThirtyOnePiecesStaysInsideItsList) {
    // Only a set-up position can hold so many; the list keeps 31 squares and its end mark.
    for (int s = 21; s <= 98; ++s) {
        // Squares 21 to 58 get 32 white pawns and 61 to 98 get 32 black ones, one more than each
        // list can take.
        if (is_playing_square(s)) pos.board[s] = s < 60 ? WHITE_PAWN : BLACK_PAWN;
    }
    rebuild_piece_lists(pos);
    EXPECT_EQ(pos.white_pieces_end, PIECE_LIST_SIZE - 1);
    EXPECT_EQ(pos.white_pieces[PIECE_LIST_SIZE - 1], -1);
    EXPECT_EQ(pos.black_pieces_end, PIECE_LIST_SIZE - 1);
    EXPECT_EQ(pos.black_pieces[0], 61);
}

TEST(StartupRealSquares, TurnedBoardNamesRealSquares) {
    TestEngine test_engine;
    Engine &pos = test_engine.engine;
    reset_program_state(pos);
    pos.computer_colour = 2;
    struct Case {
        int internal;
        const char *real;
    };
    // Turning maps square s to 119 - s: 35 becomes 84, which is d7. A move from a square to itself
    // prints that name twice.
    for (Case c : {Case{21, "h8h8"}, Case{98, "a1a1"}, Case{35, "d7d7"}, Case{24, "e8e8"},
                   Case{94, "e1e1"}}) {
        EXPECT_STREQ(move_to_text(pos, c.internal, c.internal), c.real) << c.internal;
    }
}

} // namespace
