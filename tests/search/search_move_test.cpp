// Tests of playing and taking back moves inside the search, and of the debug consistency
// check that guards them.
#include <algorithm>
#include <array>
#include <vector>

#include "core/game_moves.h"
#include "search_fixture.h"

namespace {

using namespace search_test;

// Board, piece lists (as multisets), king squares and keys, for before/after comparisons.
struct Snapshot {
    std::array<int, BOARD_SIZE> squares;
    std::vector<int> white_list, black_list;
    int white_king, black_king;
    uint64_t key, pawns;
    bool operator==(const Snapshot &) const = default;
};

std::vector<int> sorted_list(const int *list, int end) {
    std::vector<int> v(list, list + end);
    std::sort(v.begin(), v.end());
    return v;
}

Snapshot snapshot() {
    Snapshot s;
    std::copy(board, board + BOARD_SIZE, s.squares.begin());
    s.white_list = sorted_list(white_pieces, white_pieces_end);
    s.black_list = sorted_list(black_pieces, black_pieces_end);
    s.white_king = white_king_square;
    s.black_king = black_king_square;
    s.key = position_key;
    s.pawns = pawn_key;
    return s;
}

// The keys compute_keys gives for the board, leaving the incremental ones in place.
std::pair<uint64_t, uint64_t> keys_from_board() {
    const uint64_t key = position_key, pawns = pawn_key;
    compute_keys();
    std::pair<uint64_t, uint64_t> fresh{position_key, pawn_key};
    position_key = key;
    pawn_key = pawns;
    return fresh;
}

using SearchMove = SearchFixture;

// Rooks on a1 and h1, a knight on c1, pawns about to capture, promote and capture-promote,
// for both sides.
constexpr const char *MOVES_DIAGRAM = "r3k1n1/7P/8/3p4/4P3/8/1p6/R1N1K2R";

TEST_F(SearchMove, MaterialBoardAndKeysFollowEachKindOfMove) {
    struct Case {
        int side;
        const char *from, *to;
        int material_change;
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
        place_diagram(MOVES_DIAGRAM);
        ply = 2;
        const Snapshot before = snapshot();
        const int from = sq(c.from), to = sq(c.to);
        const int mover = board[from], victim = board[to];
        MoveUndo undo;
        const int material = c.side == WHITE_TO_MOVE ? make_search_move_white(from, to, 40, undo)
                                                     : make_search_move_black(from, to, 40, undo);
        EXPECT_EQ(material, 40 + c.material_change);
        EXPECT_EQ(board[from], 0);
        EXPECT_EQ(board[to], c.piece_on_to);
        EXPECT_EQ(undo.moving, mover);
        EXPECT_EQ(undo.captured, victim);
        const auto [key, pawns] = keys_from_board();
        EXPECT_EQ(position_key, key);
        EXPECT_EQ(pawn_key, pawns);
        if (mover == WHITE_KING) { EXPECT_EQ(white_king_square, to); }
        if (mover == BLACK_KING) { EXPECT_EQ(black_king_square, to); }
        if (c.side == WHITE_TO_MOVE)
            unmake_search_move_white(undo);
        else
            unmake_search_move_black(undo);
        EXPECT_TRUE(snapshot() == before);
    }
}

TEST_F(SearchMove, CastlingMovesKingAndRookAndRecomputesTheKeys) {
    struct Case {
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
        computer_colour = c.colour;
        place_diagram(c.diagram);
        ply = 2;
        const Snapshot before = snapshot();
        MoveUndo undo;
        EXPECT_EQ(make_search_move_white(c.code, c.code, -70, undo), -70);
        EXPECT_EQ(board[sq(c.king_to)], WHITE_KING);
        EXPECT_EQ(board[sq(c.rook_to)], WHITE_ROOK);
        EXPECT_EQ(white_king_square, sq(c.king_to));
        EXPECT_EQ(undo.captured, 0);
        const auto [key, pawns] = keys_from_board();
        EXPECT_EQ(position_key, key);
        EXPECT_EQ(pawn_key, pawns);
        unmake_search_move_white(undo);
        EXPECT_TRUE(snapshot() == before);
    }
}

TEST_F(SearchMove, TakingBackARecaptureKeepsEveryPieceListed) {
    // White takes on d5, Black recaptures: d5 is listed twice in Black's list meanwhile.
    place_diagram("4k3/8/2n5/3p4/4P3/8/8/4K3");
    ply = 2;
    const Snapshot before = snapshot();
    MoveUndo first, second;
    const int m1 = make_search_move_white(sq("e4"), sq("d5"), 0, first);
    const int m2 = make_search_move_black(sq("c6"), sq("d5"), m1, second);
    EXPECT_EQ(m1, 100);
    EXPECT_EQ(m2, 0);
    EXPECT_EQ(std::count(black_pieces, black_pieces + black_pieces_end, sq("d5")), 2);
    unmake_search_move_black(second);
    unmake_search_move_white(first);
    EXPECT_TRUE(snapshot() == before);
}

#ifndef NDEBUG
TEST_F(SearchMove, ConsistencyCheckAbortsOnEachKindOfDifference) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char *what;
        void (*spoil)();
        int offset; // the material offset expected; the material passed is the board's
        const char *message;
    };
    const Case cases[] = {
        {"position key", [] { position_key ^= 1; }, 0, "position key"},
        {"pawn key", [] { pawn_key ^= 1; }, 0, "pawn key"},
        {"unlisted piece", [] { board[sq("d4")] = WHITE_KNIGHT; }, 0, "not listed"},
        {"listed square off the board", [] { white_pieces[0] = 19; }, 0, "holds square 19"},
        {"king square", [] { black_king_square = sq("d8"); }, 0, "king square"},
        {"material", [] {}, 5, "material"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        place_diagram("4k3/8/8/8/8/8/8/4K3");
        const int board_material = piece_value[WHITE_KING] - piece_value[BLACK_KING];
        c.spoil();
        EXPECT_DEATH(check_search_consistency(board_material, c.offset), c.message);
    }
}

TEST_F(SearchMove, ConsistencyCheckAcceptsSetUpsWithoutAKing) {
    place_diagram("8/8/8/3p4/8/8/8/4K3");
    black_king_square = 0; // never set: board[0] is off the board
    check_search_consistency(0);
    MoveUndo undo;
    make_search_move_black(sq("d5"), sq("d4"), 0, undo);
    unmake_search_move_black(undo);
    SUCCEED();
}

TEST_F(SearchMove, MakeAbortsWhenTheKeysWereAlreadyWrong) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    place_diagram("4k3/8/8/8/8/8/8/4K3");
    position_key ^= 2;
    MoveUndo undo;
    EXPECT_DEATH(make_search_move_white(sq("e1"), sq("e2"), 0, undo), "position key");
}
#endif

} // namespace
