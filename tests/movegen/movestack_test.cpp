// Capture scores and the piece-list updates that the search makes move by move.
#include <algorithm>

#include "movegen_fixture.h"
#include "tests/support/test_engine.h"

namespace movegen_test {
namespace {

using MovegenCaptureScore = MovegenFixture;

// Scores follow the victim first and the attacker second. Each step up in victim adds 1200 and
// each step up in attacker takes off 200, except that a king as attacker costs only 100 more than
// a queen. Queen takes knight is 23000 + 1200 - 4 * 200 = 23400, still above pawn takes pawn at
// 23000. A king as victim scores a flat 29000 whoever attacks.
TEST_F(MovegenCaptureScore, TableByAttackerAndVictimBothWays) {
    // Rows: attacker pawn, knight, bishop, rook, queen, king; columns: the same victims.
    const int expected[6][6] = {
        {23000, 24200, 25400, 26600, 27800, 29000}, {22800, 24000, 25200, 26400, 27600, 29000},
        {22600, 23800, 25000, 26200, 27400, 29000}, {22400, 23600, 24800, 26000, 27200, 29000},
        {22200, 23400, 24600, 25800, 27000, 29000}, {22100, 23300, 24500, 25700, 26900, 29000}};
    const int white[6] = {WHITE_PAWN, WHITE_KNIGHT, WHITE_BISHOP,
                          WHITE_ROOK, WHITE_QUEEN,  WHITE_KING};
    const int black[6] = {BLACK_PAWN, BLACK_KNIGHT, BLACK_BISHOP,
                          BLACK_ROOK, BLACK_QUEEN,  BLACK_KING};
    for (int a = 0; a < 6; ++a) {
        for (int v = 0; v < 6; ++v) {
            // One table serves both colours, so the two lookups must agree. A pair of the same
            // colour must give 0.
            EXPECT_EQ(capture_score[white[a]][black[v]], expected[a][v]) << a << "," << v;
            EXPECT_EQ(capture_score[black[a]][white[v]], expected[a][v]) << a << "," << v;
            EXPECT_EQ(capture_score[white[a]][white[v]], 0);
            EXPECT_EQ(capture_score[black[a]][black[v]], 0);
        }
    }
    // Index 0 is checked in both positions, because a lookup with it must not yield a capture
    // score.
    EXPECT_EQ(capture_score[0][BLACK_PAWN], 0);
    EXPECT_EQ(capture_score[WHITE_PAWN][0], 0);
}

class MovegenPieceList : public MovegenFixture {
  protected:
    // Copies the entries from 0 up to but not including end, so a later move cannot change a list
    // already taken. Pass end + 1 to include the -1 that closes the list.
    static std::vector<int> listed(const int *list, int end) { return {list, list + end}; }
};

TEST_F(MovegenPieceList, RecaptureListsTheSquareTwiceAndTakeBacksKeepEveryPiece) {
    set_up_diagram(pos, "3q3k/8/8/3p4/4P3/8/7K/8");
    // The order matters as well as the contents, since the later checks depend on which entry
    // comes first. The test stops here if it differs.
    ASSERT_EQ(listed(pos.black_pieces, pos.black_pieces_end),
              (std::vector<int>{sq("d5"), sq("d8"), sq("h8")}));
    // Capturing on d5 leaves Black's entry for that square in the list. When the queen recaptures,
    // her d8 entry becomes d5 too, which gives d5, d5, h8.
    const Played exd5 = play(pos, true, sq("e4"), sq("d5"));
    const Played qxd5 = play(pos, false, sq("d8"), sq("d5"));
    EXPECT_EQ(listed(pos.black_pieces, pos.black_pieces_end),
              (std::vector<int>{sq("d5"), sq("d5"), sq("h8")}));

    // The queen on d5 is expanded once although the square is listed twice.
    const std::vector<Entry> list = generate(pos, Gen::BlackFull);
    // From d5 the queen has 14 squares along rank and file and 13 on the diagonals, with neither
    // king in the way, which makes 27. Expanding both entries would give 54.
    const auto from_d5 =
        std::count_if(list.begin(), list.end(), [](const Entry &e) { return e.from == sq("d5"); });
    std::vector<Entry> sorted = list;
    // Sorting brings equal entries together, so adjacent_find reports a duplicate from any piece,
    // not just the queen.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_EQ(pos.black_captures_king, 0);
    EXPECT_EQ(from_d5, 27);

    // Taking back the recapture gives the first d5 entry the origin back.
    take_back(pos, false, qxd5);
    EXPECT_EQ(listed(pos.black_pieces, pos.black_pieces_end),
              (std::vector<int>{sq("d8"), sq("d5"), sq("h8")}));
    // Moves are taken back in reverse order. The d5 entry left over from the capture is valid
    // again once the pawn returns, so Black's list ends as d8, d5, h8: the same squares in another
    // order.
    take_back(pos, true, exd5);
    EXPECT_EQ(pos.board[sq("d5")], BLACK_PAWN);
    EXPECT_EQ(pos.board[sq("d8")], BLACK_QUEEN);
    EXPECT_EQ(listed(pos.white_pieces, pos.white_pieces_end),
              (std::vector<int>{sq("e4"), sq("h2")}));
}

TEST_F(MovegenPieceList, KingMoveCarriesTheKingSquareBothWays) {
    set_up_diagram(pos, "4k3/8/8/8/8/8/8/4K3");
    const Played white_king = play(pos, true, sq("e1"), sq("f2"));
    EXPECT_EQ(pos.white_king_square, sq("f2"));
    const Played black_king = play(pos, false, sq("e8"), sq("d7"));
    EXPECT_EQ(pos.black_king_square, sq("d7"));
    take_back(pos, false, black_king);
    take_back(pos, true, white_king);
    EXPECT_EQ(pos.white_king_square, sq("e1"));
    EXPECT_EQ(pos.black_king_square, sq("e8"));
    // The king is the only piece of its side, so it sits at index 0, and the list must agree with
    // the separate king square.
    EXPECT_EQ(pos.white_pieces[0], sq("e1"));
    EXPECT_EQ(pos.black_pieces[0], sq("e8"));
}

TEST_F(MovegenPieceList, UnlistedOriginChangesNothingPastTheEnd) {
    set_up_diagram(pos, "4k3/8/8/8/8/8/8/R3K3");
    // Entries behind the -1 must stay as they are.
    for (int i = pos.white_pieces_end + 1; i < PIECE_LIST_SIZE; ++i) pos.white_pieces[i] = sq("c3");
    for (int i = pos.black_pieces_end + 1; i < PIECE_LIST_SIZE; ++i) pos.black_pieces[i] = sq("c3");
    // Square c3 now occurs only behind the -1. A search running past the end would turn one of
    // those entries into c4.
    move_white_piece(pos, sq("c3"), sq("c4"));
    move_black_piece(pos, sq("c3"), sq("c4"));
    EXPECT_EQ(listed(pos.white_pieces, pos.white_pieces_end + 1),
              (std::vector<int>{sq("e1"), sq("a1"), -1}));
    EXPECT_EQ(listed(pos.black_pieces, pos.black_pieces_end + 1), (std::vector<int>{sq("e8"), -1}));
    for (int i = pos.white_pieces_end + 1; i < PIECE_LIST_SIZE; ++i)
        EXPECT_EQ(pos.white_pieces[i], sq("c3"));
    for (int i = pos.black_pieces_end + 1; i < PIECE_LIST_SIZE; ++i)
        EXPECT_EQ(pos.black_pieces[i], sq("c3"));
    EXPECT_EQ(pos.white_king_square, sq("e1"));
}

TEST_F(MovegenPieceList, FirstEqualEntryIsReplacedWhereverTheListPutsIt) {
    set_up_diagram(pos, "4k3/8/8/8/8/8/8/4K3");
    // List length, the entries holding the moved square (the rest distinct), and the index
    // expected to change, -1 for none: at group edges, past the end and at the last entry.
    struct Case {
        // Number of entries in use. With c3-style matches at 5 and 6, an end of 5 finds nothing,
        // while an end of 6 finds index 5.
        int end;
        std::vector<int> equal_at;
        int replaced;
    };
    const Case cases[] = {
        {31, {0, 1, 30}, 0}, {31, {3, 4}, 3}, {31, {4, 5}, 4},    {31, {27, 28}, 27},
        {31, {30}, 30},      {5, {5, 6}, -1}, {6, {5, 6}, 5},     {2, {3}, -1},
        {0, {0}, -1},        {31, {}, -1},    {29, {29, 30}, -1}, {30, {28, 29}, 28},
    };
    constexpr int MOVED = 99, TARGET = 77;
    for (const Case &c : cases) {
        // Fillers count up from 21, so index 30 gets 51, and none of the indexes used by the cases
        // collides with 77 or 99.
        for (int i = 0; i < PIECE_LIST_SIZE - 1; ++i) pos.black_pieces[i] = 21 + i;
        for (int i : c.equal_at) pos.black_pieces[i] = MOVED;
        pos.black_pieces[PIECE_LIST_SIZE - 1] = -1;
        // For a short list no -1 stands at this position, so the end value alone must stop the
        // search.
        pos.black_pieces_end = c.end;
        // The entries were written directly, so the index has to be rebuilt before a move relies
        // on it.
        index_piece_lists(pos);
        // Taken before the move and over the whole array, so a change to any other slot shows up
        // too.
        std::vector<int> expected(pos.black_pieces, pos.black_pieces + PIECE_LIST_SIZE);
        if (c.replaced >= 0) expected[c.replaced] = TARGET;
        move_black_piece(pos, MOVED, TARGET);
        EXPECT_EQ(listed(pos.black_pieces, PIECE_LIST_SIZE), expected) << "end " << c.end;
        EXPECT_TRUE(piece_list_index_consistent(pos)) << "end " << c.end;
    }
}

} // namespace
} // namespace movegen_test
