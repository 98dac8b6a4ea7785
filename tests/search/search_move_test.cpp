// Tests of playing and taking back moves inside the search, and of the debug consistency
// check that guards them.
#include <algorithm>
#include <array>
#include <vector>

#include "core/game_moves.h"
#include "search_fixture.h"
#include "tests/support/test_engine.h"

namespace {

using namespace search_test;

// Board, piece lists (as multisets), king squares and keys, for before/after comparisons.
struct Snapshot {
    // The whole array is compared, not just the 64 squares, so a stray write into the frame around
    // the board shows up too.
    std::array<int, BOARD_SIZE> squares;
    // Sorted copies of the live entries: a list that comes back in another order still counts as
    // equal, while a lost or extra entry does not. ListState below is the stricter form that also
    // compares order.
    std::vector<int> white_list, black_list;
    int white_king, black_king;
    uint64_t key, pawns;
    bool operator==(const Snapshot &) const = default;
};

// end is one past the last live entry, so slots beyond it are left out. Duplicates are kept, which
// matters because a square can be listed twice after a recapture.
std::vector<int> sorted_list(const int *list, int end) {
    std::vector<int> v(list, list + end);
    std::sort(v.begin(), v.end());
    return v;
}

Snapshot snapshot(Engine &pos) {
    Snapshot s;
    std::copy(pos.board, pos.board + BOARD_SIZE, s.squares.begin());
    s.white_list = sorted_list(pos.white_pieces, pos.white_pieces_end);
    s.black_list = sorted_list(pos.black_pieces, pos.black_pieces_end);
    s.white_king = pos.white_king_square;
    s.black_king = pos.black_king_square;
    s.key = pos.position_key;
    s.pawns = pos.pawn_key;
    return s;
}

// The keys compute_keys gives for the board, leaving the incremental ones in place.
std::pair<uint64_t, uint64_t> keys_from_board(Engine &pos) {
    // compute_keys writes its result into pos itself, so the incremental keys are set aside first
    // and put back below. Without that, callers would compare the recomputed keys with themselves
    // and the check could never fail.
    const uint64_t key = pos.position_key, pawns = pos.pawn_key;
    compute_keys(pos);
    std::pair<uint64_t, uint64_t> fresh{pos.position_key, pos.pawn_key};
    pos.position_key = key;
    pos.pawn_key = pawns;
    return fresh;
}

using SearchMove = SearchFixture;

// Rooks on a1 and h1, a knight on c1, pawns about to capture, promote and capture-promote,
// for both sides.
constexpr const char *MOVES_DIAGRAM = "r3k1n1/7P/8/3p4/4P3/8/1p6/R1N1K2R";

// Each case plays one move from a freshly placed diagram, compares board, material and undo record
// with the table, checks the incremental keys against recomputed ones, then takes the move back
// and expects the starting snapshot.
TEST_F(SearchMove, MaterialBoardAndKeysFollowEachKindOfMove) {
    struct Case {
        int side;
        const char *from, *to;
        // Counted from White's side, so Black's gains are negative. A promotion counts the queen
        // less the pawn it replaces, 850, and a capture adds the victim: h7xg8 gives 850 + 325 =
        // 1175.
        int material_change;
        // Differs from the moving piece only in promotions, where a queen replaces the pawn.
        int piece_on_to; // what stands on the to-square after the move
        const char *what;
    };
    const Case cases[] = {
        {WHITE_TO_MOVE, "e4", "e5", 0, WHITE_PAWN, "pawn push"},
        {WHITE_TO_MOVE, "e4", "d5", 100, WHITE_PAWN, "pawn takes pawn"},
        {WHITE_TO_MOVE, "a1", "a8", 500, WHITE_ROOK, "rook takes rook"},
        {WHITE_TO_MOVE, "e1", "f1", 0, WHITE_KING, "king move"},
        {WHITE_TO_MOVE, "h7", "h8", 850, WHITE_QUEEN, "promotion push"},
        {WHITE_TO_MOVE, "h7", "g8", 850 + 325, WHITE_QUEEN, "promotion by capture"},
        {BLACK_TO_MOVE, "d5", "e4", -100, BLACK_PAWN, "pawn takes pawn"},
        {BLACK_TO_MOVE, "a8", "a1", -500, BLACK_ROOK, "rook takes rook"},
        {BLACK_TO_MOVE, "e8", "d8", 0, BLACK_KING, "king move"},
        {BLACK_TO_MOVE, "b2", "b1", -850, BLACK_QUEEN, "promotion push"},
        {BLACK_TO_MOVE, "b2", "a1", -850 - 500, BLACK_QUEEN, "promotion by capture of a rook"},
        {BLACK_TO_MOVE, "b2", "c1", -850 - 325, BLACK_QUEEN, "promotion by capture of a knight"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.side == WHITE_TO_MOVE ? "White " : "Black ") + c.what);
        place_diagram(pos, MOVES_DIAGRAM);
        pos.ply = 2;
        const Snapshot before = snapshot(pos);
        const int from = sq(c.from), to = sq(c.to);
        // Read before the move, since making it overwrites both squares; they are what undo must
        // have recorded.
        const int mover = pos.board[from], victim = pos.board[to];
        MoveUndo undo;
        // Starting from 40 instead of 0 shows that the result is the running total and not just
        // the change: e4xd5 must return 140, and Black's d5xe4 must return -60.
        const int material = c.side == WHITE_TO_MOVE
                                 ? make_search_move_white(pos, from, to, 40, undo)
                                 : make_search_move_black(pos, from, to, 40, undo);
        EXPECT_EQ(material, 40 + c.material_change);
        EXPECT_EQ(pos.board[from], 0);
        EXPECT_EQ(pos.board[to], c.piece_on_to);
        // For a promotion this is still the pawn, although a queen now stands on the to-square;
        // taking back needs the pawn.
        EXPECT_EQ(undo.moving, mover);
        EXPECT_EQ(undo.captured, victim);
        const auto [key, pawns] = keys_from_board(pos);
        EXPECT_EQ(pos.position_key, key);
        EXPECT_EQ(pos.pawn_key, pawns);
        if (mover == WHITE_KING) { EXPECT_EQ(pos.white_king_square, to); }
        if (mover == BLACK_KING) { EXPECT_EQ(pos.black_king_square, to); }
        if (c.side == WHITE_TO_MOVE)
            unmake_search_move_white(pos, undo);
        else
            unmake_search_move_black(pos, undo);
        EXPECT_TRUE(snapshot(pos) == before);
    }
}

// A castling is passed as its code in both the from and the to argument, so the king and rook
// squares have to come from the code alone.
TEST_F(SearchMove, CastlingMovesKingAndRookAndRecomputesTheKeys) {
    struct Case {
        // colour goes into computer_colour and has to fit the code: with 1 the White king castles
        // from e1, with 2 from d1. In the latter case d1 to b1 brings the a1 rook to c1.
        int colour, code;
        const char *diagram;
        const char *king_to, *rook_to;
    };
    const Case cases[] = {
        {1, CASTLE_E1_G1, "4k3/8/8/8/8/8/8/R3K2R", "g1", "f1"},
        {1, CASTLE_E1_C1, "4k3/8/8/8/8/8/8/R3K2R", "c1", "d1"},
        {2, CASTLE_D1_B1, "3k4/8/8/8/8/8/8/R2K3R", "b1", "c1"},
        {2, CASTLE_D1_F1, "3k4/8/8/8/8/8/8/R2K3R", "f1", "e1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        pos.computer_colour = c.colour;
        place_diagram(pos, c.diagram);
        pos.ply = 2;
        const Snapshot before = snapshot(pos);
        MoveUndo undo;
        // Castling captures and promotes nothing, so the material passed in must come back
        // unchanged.
        EXPECT_EQ(make_search_move_white(pos, c.code, c.code, -70, undo), -70);
        EXPECT_EQ(pos.board[sq(c.king_to)], WHITE_KING);
        EXPECT_EQ(pos.board[sq(c.rook_to)], WHITE_ROOK);
        EXPECT_EQ(pos.white_king_square, sq(c.king_to));
        EXPECT_EQ(undo.captured, 0);
        const auto [key, pawns] = keys_from_board(pos);
        EXPECT_EQ(pos.position_key, key);
        EXPECT_EQ(pos.pawn_key, pawns);
        // Only undo is handed over, so it must hold enough to send both king and rook home.
        unmake_search_move_white(pos, undo);
        EXPECT_TRUE(snapshot(pos) == before);
    }
}

TEST_F(SearchMove, TakingBackARecaptureKeepsEveryPieceListed) {
    // White takes on d5, Black recaptures: d5 is listed twice in Black's list meanwhile.
    place_diagram(pos, "4k3/8/2n5/3p4/4P3/8/8/4K3");
    pos.ply = 2;
    const Snapshot before = snapshot(pos);
    MoveUndo first, second;
    // The running material is threaded through both moves: White wins a pawn for 100, then Black
    // wins one back for 0.
    const int m1 = make_search_move_white(pos, sq("e4"), sq("d5"), 0, first);
    const int m2 = make_search_move_black(pos, sq("c6"), sq("d5"), m1, second);
    EXPECT_EQ(m1, 100);
    EXPECT_EQ(m2, 0);
    // A capture leaves the victim's entry in its list. The pawn's d5 therefore stays, and the
    // knight's entry changes from c6 to d5 beside it.
    EXPECT_EQ(std::count(pos.black_pieces, pos.black_pieces + pos.black_pieces_end, sq("d5")), 2);
    // Moves must be taken back in reverse order. Black's undo turns one of the two d5 entries back
    // into c6, and the other is left for the pawn that White's undo restores.
    unmake_search_move_black(pos, second);
    unmake_search_move_white(pos, first);
    EXPECT_TRUE(snapshot(pos) == before);
}

// The piece lists exactly, in their order, and the king squares.
struct ListState {
    // Full arrays, including slots past the live end, so a write anywhere in a list is noticed.
    std::array<int, PIECE_LIST_SIZE> white, black;
    int white_king, black_king;
    bool operator==(const ListState &) const = default;
};

ListState list_state(Engine &pos) {
    ListState s;
    std::copy(pos.white_pieces, pos.white_pieces + PIECE_LIST_SIZE, s.white.begin());
    std::copy(pos.black_pieces, pos.black_pieces + PIECE_LIST_SIZE, s.black.begin());
    s.white_king = pos.white_king_square;
    s.black_king = pos.black_king_square;
    return s;
}

// The list ends are neither saved nor restored, so a state may only be put back into the set-up it
// was taken from.
void restore_lists(Engine &pos, const ListState &s) {
    std::copy(s.white.begin(), s.white.end(), pos.white_pieces);
    std::copy(s.black.begin(), s.black.end(), pos.black_pieces);
    pos.white_king_square = s.white_king;
    pos.black_king_square = s.black_king;
    // The copies above bypass the square index, which would otherwise still describe the old
    // order.
    index_piece_lists(pos);
}

// A move judged without playing it: its material is what make_search_move returns, and its
// trace in the lists is what playing and taking it back leaves, also when a stale entry of the
// to-square stands ahead of the mover's (after a recapture) and the lists' order changes.
TEST_F(SearchMove, AMoveJudgedUnplayedLeavesWhatPlayingAndTakingBackLeaves) {
    struct Case {
        int side;
        const char *diagram;
        const char *from, *to;
        bool recapture_first; // e4xd5 c6xd5 first: White's list keeps a stale d5
        // With a stale d5 ahead of the knight's b4, the entries go from d5, b4 to d5, d5 when the
        // move is played. Taking it back turns the first d5 into b4, leaving b4, d5: the same
        // entries, swapped. With the queen's entry in front, its own d5 is found first and the
        // order survives.
        bool order_changes;
        const char *what;
    };
    const Case cases[] = {
        {WHITE_TO_MOVE, MOVES_DIAGRAM, "e4", "d5", false, false, "pawn takes pawn"},
        {WHITE_TO_MOVE, MOVES_DIAGRAM, "h7", "g8", false, false, "promotion by capture"},
        {WHITE_TO_MOVE, MOVES_DIAGRAM, "h7", "h8", false, false, "promotion push"},
        {BLACK_TO_MOVE, MOVES_DIAGRAM, "b2", "c1", false, false, "promotion by capture"},
        {BLACK_TO_MOVE, MOVES_DIAGRAM, "e8", "d8", false, false, "king move"},
        {WHITE_TO_MOVE, "4k3/8/2n5/3p4/1N2P3/8/8/4K3", "b4", "d5", true, true,
         "knight listed behind a stale entry of its to-square"},
        {WHITE_TO_MOVE, "Q3k3/8/2n5/3p4/1N2P3/8/8/4K3", "a8", "d5", true, false,
         "queen listed ahead of a stale entry of its to-square"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        place_diagram(pos, c.diagram);
        pos.ply = 2;
        // With the opening exchange, material goes 40, 140, 40, so the capture of the knight on d5
        // is judged and played as 365.
        int material = 40;
        if (c.recapture_first) {
            MoveUndo first, second;
            material = make_search_move_white(pos, sq("e4"), sq("d5"), material, first);
            material = make_search_move_black(pos, sq("c6"), sq("d5"), material, second);
        }
        // Taken after the opening exchange, so the stale entry is part of the state to be
        // preserved.
        const Snapshot board_before = snapshot(pos);
        const ListState before = list_state(pos);
        const int from = sq(c.from), to = sq(c.to);
        const bool white = c.side == WHITE_TO_MOVE;
        // Must run before the move is played, because it reads the board as it stands with the
        // mover still on its from-square.
        const int judged = white ? material_after_move<Side::White>(pos, from, to, material)
                                 : material_after_move<Side::Black>(pos, from, to, material);
        MoveUndo undo;
        const int played = white ? make_search_move_white(pos, from, to, material, undo)
                                 : make_search_move_black(pos, from, to, material, undo);
        EXPECT_EQ(judged, played);
        if (white)
            unmake_search_move_white(pos, undo);
        else
            unmake_search_move_black(pos, undo);
        const ListState after_playing = list_state(pos);
        EXPECT_EQ(after_playing == before, !c.order_changes);
        // Puts the original order back, so that the list-only routine starts from the same lists
        // as the real move did. Otherwise a swapped order would be its starting point and the
        // comparison below would mean nothing.
        restore_lists(pos, before);
        if (white)
            play_and_take_back_in_list<Side::White>(pos, from, to);
        else
            play_and_take_back_in_list<Side::Black>(pos, from, to);
        EXPECT_TRUE(list_state(pos) == after_playing);
        EXPECT_TRUE(piece_list_index_consistent(pos));
        // The list-only routine must leave board and keys alone and may at most reorder the
        // entries.
        EXPECT_TRUE(snapshot(pos) == board_before);
    }
}

#ifndef NDEBUG
TEST_F(SearchMove, ConsistencyCheckAbortsOnEachKindOfDifference) {
    // In this style the death statement runs in a child process that starts the test binary anew,
    // instead of in a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char *what;
        void (*spoil)(Engine &);
        int offset; // the material offset expected; the material passed is the board's
        const char *message;
    };
    // Some spoils upset more than one thing: the unlisted knight on d4 also puts the keys out of
    // step with the board. The message still has to name the list. The last row spoils nothing and
    // fails only because the expected offset is 5 and the real one is 0.
    const Case cases[] = {
        {"position key", [](Engine &spoilt) { spoilt.position_key ^= 1; }, 0, "position key"},
        {"pawn key", [](Engine &spoilt) { spoilt.pawn_key ^= 1; }, 0, "pawn key"},
        {"unlisted piece", [](Engine &spoilt) { spoilt.board[sq("d4")] = WHITE_KNIGHT; }, 0,
         "not listed"},
        {"listed square off the board", [](Engine &spoilt) { spoilt.white_pieces[0] = 19; }, 0,
         "holds square 19"},
        {"list index", [](Engine &spoilt) { spoilt.white_entries_on[sq("e1")] = 0; }, 0,
         "square index"},
        {"king square", [](Engine &spoilt) { spoilt.black_king_square = sq("d8"); }, 0,
         "king square"},
        {"material", [](Engine &) {}, 5, "material"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // spoil also changes pos in the parent process, where the check's abort does not happen,
        // so the position must be rebuilt before the next case.
        place_diagram(pos, "4k3/8/8/8/8/8/8/4K3");
        // Kings count in the material, so their difference is read from the value table instead of
        // being assumed to be zero.
        const int board_material = pos.piece_value[WHITE_KING] - pos.piece_value[BLACK_KING];
        c.spoil(pos);
        EXPECT_DEATH(check_search_consistency(pos, board_material, c.offset), c.message);
    }
}

TEST_F(SearchMove, ConsistencyCheckAcceptsSetUpsWithoutAKing) {
    place_diagram(pos, "8/8/8/3p4/8/8/8/4K3");
    pos.black_king_square = 0; // never set: board[0] is off the board
    check_search_consistency(pos, 0);
    MoveUndo undo;
    // Making and taking back a move must also get by without a Black king, not just the direct
    // check above.
    make_search_move_black(pos, sq("d5"), sq("d4"), 0, undo);
    unmake_search_move_black(pos, undo);
    // Reaching this line is the result: a failed check would have aborted the whole test process.
    SUCCEED();
}

TEST_F(SearchMove, MakeAbortsWhenTheKeysWereAlreadyWrong) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    place_diagram(pos, "4k3/8/8/8/8/8/8/4K3");
    // Spoilt before an otherwise ordinary king move, so the wrong key is the only reason for the
    // abort.
    pos.position_key ^= 2;
    MoveUndo undo;
    EXPECT_DEATH(make_search_move_white(pos, sq("e1"), sq("e2"), 0, undo), "position key");
}
#endif

} // namespace
