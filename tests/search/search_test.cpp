// Tests of the full-width search nodes and the transposition look-ahead.
#include <string>

#include "core/game_moves.h"
#include "eval/endgame.h"
#include "search_fixture.h"
#include "tests/support/test_engine.h"

namespace {

using namespace search_test;

// Used by the null-move test, where passing the turn leaves the position key unchanged, so the
// entry that answers the null move is filed under this side with the same key.
int other_side(int side) { return side == WHITE_TO_MOVE ? BLACK_TO_MOVE : WHITE_TO_MOVE; }

// The White king on e1 in check from a Black rook on a1.
constexpr const char *CHECKED = "4k3/8/8/8/8/8/8/r3K3";

class Search : public SearchFixture {
  protected:
    // A node at ply caller_ply + 1 whose null move is ruled out by a null move just before.
    void set_up_without_null(const std::string &diagram, int caller_ply, int dmax) {
        set_up(diagram, caller_ply, dmax);
        // The node reads the flag of the ply before its own, so it is set at caller_ply and not at
        // caller_ply + 1. Without it a null move could raise alpha or add a node, and tests that
        // count children or name the stored move would no longer measure the move loop alone. The
        // flag also turns off the material cut-off one ply above the horizon, though not the one
        // at the horizon.
        pos.null_move_made[caller_ply] = 1;
    }
};

// Mate scores depend on the ply and are not symmetric: White mated counts from -20000, Black mated
// from 10000. With caller_ply 1 the node is at ply 2, giving 7 * 3 - 20000 = -19979 and 10000 - 21
// = 9979; with caller_ply 6 they are -19944 and 9944. A later mate is thus milder for the side
// that suffers it, and two different plies show that the term follows the ply.
TEST_F(Search, MateAndStalemateScoreByTheMatedPly) {
    enum Kind { WHITE_STALEMATED, WHITE_MATED, BLACK_STALEMATED, BLACK_MATED };
    struct Position {
        Kind kind;
        const char *diagram;
        int side;
    };
    const Position positions[] = {
        // Every White king move walks into the queen; White is not in check.
        {WHITE_STALEMATED, "7k/8/8/8/8/8/2q5/K7", WHITE_TO_MOVE},
        {WHITE_MATED, "8/8/8/8/8/2k5/1q6/K7", WHITE_TO_MOVE},
        {BLACK_STALEMATED, "7k/5Q2/8/8/8/8/8/K7", BLACK_TO_MOVE},
        {BLACK_MATED, "7k/6Q1/5K2/8/8/8/8/8", BLACK_TO_MOVE},
    };
    for (int caller_ply : {1, 6}) {
        for (const Position &p : positions) {
            SCOPED_TRACE(std::string(p.diagram) + " from ply " + std::to_string(caller_ply));
            const int node_ply = caller_ply + 1;
            set_up(p.diagram, caller_ply, node_ply + 1);
            const int expected = p.kind == WHITE_MATED   ? 7 * (node_ply + 1) - 20000
                                 : p.kind == BLACK_MATED ? 10000 - 7 * (node_ply + 1)
                                                         : 0;
            // The node takes the bound its own side improves first, so White gets (-32000, 32000)
            // and Black (32000, -32000). A window this wide keeps material 0 from reaching the
            // cut-off margin and leaves the mate scores inside it.
            EXPECT_EQ(node(pos, p.side, -32000 * sign_of(p.side), 32000 * sign_of(p.side), 0),
                      expected);
            EXPECT_EQ(pos.ply, caller_ply);
            EXPECT_EQ(pos.DMAX, node_ply + 1);
        }
    }
}

// A position met before scores 0 ahead of any table answer. A full node also erases two entries:
// its own, and that of the parent position with the other side to move. The look-ahead leaves the
// table as it was.
TEST_F(Search, RepetitionErasesTheRightEntriesAndTheLookAheadNone) {
    enum Routine { WHITE_NODE, BLACK_NODE, WHITE_LOOKAHEAD, BLACK_LOOKAHEAD };
    struct Case {
        Routine routine;
        int plies_back; // the earlier occurrence of the position
    };
    const Case cases[] = {
        {WHITE_NODE, 4},      {WHITE_NODE, 6},      {BLACK_NODE, 4},
        {WHITE_LOOKAHEAD, 4}, {BLACK_LOOKAHEAD, 4}, {BLACK_LOOKAHEAD, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.routine) + " back " + std::to_string(c.plies_back));
        // With 4 plies back the caller is at ply 4 and the node at ply 5, so the earlier
        // occurrence lies at index 1. With 6 back the node is at ply 7 and the index is again 1.
        const int caller_ply = c.plies_back; // the node's ply minus plies_back is 1
        set_up(KNIGHT, caller_ply, 20);
        const uint64_t here = pos.position_key;
        // Any key that differs from the node's would do; the nonzero mask guarantees the
        // difference, so the two positions have separate entries.
        const uint64_t parent = here ^ 0x00000000ABCD0000ull;
        pos.key_history[1] = here;
        pos.key_history[caller_ply] = parent;
        // All four entries are deep enough to answer (draft 30 against at most 15 plies left) and
        // none scores 0. A result of 0 can therefore come only from the repetition test, and a
        // wrong entry used instead would show by its score.
        store(WHITE_TO_MOVE, here, EXACT, 11, 30);
        store(BLACK_TO_MOVE, here, EXACT, 22, 30);
        store(WHITE_TO_MOVE, parent, EXACT, 33, 30);
        store(BLACK_TO_MOVE, parent, EXACT, 44, 30);
        int r = 0;
        switch (c.routine) {
        case WHITE_NODE: r = search_white(pos, -100, 100, 0); break;
        case BLACK_NODE: r = search_black(pos, 100, -100, 0); break;
        case WHITE_LOOKAHEAD: r = lookahead_white(pos, -100, 100); break;
        case BLACK_LOOKAHEAD: r = lookahead_black(pos, 100, -100); break;
        }
        EXPECT_EQ(r, 0);
        EXPECT_EQ(pos.ply, caller_ply);
        // A bound of 0 means that the probe found no entry. The White node removes White's entry
        // for this position and Black's for the parent, since Black moved last; the Black node
        // removes the opposite pair. Checking all four also catches an erasure on the wrong side.
        const bool white_here_gone = c.routine == WHITE_NODE;
        const bool black_here_gone = c.routine == BLACK_NODE;
        EXPECT_EQ(probe(pos, WHITE_TO_MOVE, here).bound == 0, white_here_gone);
        EXPECT_EQ(probe(pos, BLACK_TO_MOVE, parent).bound == 0, white_here_gone);
        EXPECT_EQ(probe(pos, BLACK_TO_MOVE, here).bound == 0, black_here_gone);
        EXPECT_EQ(probe(pos, WHITE_TO_MOVE, parent).bound == 0, black_here_gone);
    }
}

// The ply limit is tested before the node is counted or any state changes. The second argument is
// beta for the White routines and alpha for the Black ones, because each routine takes its own
// side's bound first. The same literal pair serves all four, as the window is not examined.
TEST_F(Search, PastPlySixtyEveryRoutineReturnsItsSecondArgumentUncounted) {
    struct Case {
        const char *name;
        int (*routine)(SearchThread &, int, int, int);
    };
    const Case cases[] = {{"search_white", search_white},
                          {"search_black", search_black},
                          {"quiesce_white", quiesce_white},
                          {"quiesce_black", quiesce_black}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        set_up(KNIGHT, 61, 70);
        EXPECT_EQ(c.routine(pos, -7, 9, 0), 9);
        EXPECT_EQ(pos.node_count, 0);
        EXPECT_EQ(pos.ply, 61);
        EXPECT_EQ(pos.DMAX, 70);
    }
}

// Called from ply 60, the node itself is still searched, at ply 61. Its children are then called
// from ply 61, where they return their second argument uncounted. For a Black child that is
// White's alpha, -5, so no move improves on it and the node count stays 1.
TEST_F(Search, NodeAtPlySixtyOneSeesItsAlphaFromEveryChild) {
    set_up("4k3/8/8/8/8/8/8/4K2R", 60, 64); // castling included
    EXPECT_EQ(search_white(pos, -5, 5, 0), -5);
    EXPECT_EQ(pos.node_count, 1);
    EXPECT_EQ(pos.ply, 60);
}

// Each refused case differs from an accepted one in a single condition or sits on the other side
// of a limit. The material limit is strict: with material 0, alpha 150 gives 0 > 0 and no null
// move, while alpha 149 gives 0 > -1 and a null move. For Black the signs are turned.
TEST_F(Search, NullMoveIsTriedOnlyWhenEveryConditionHolds) {
    constexpr const char *QUEEN = "4k3/8/8/8/8/8/8/3QK3";
    constexpr const char *PAWNS = "4k3/4p3/8/8/8/8/4P3/4K3";
    constexpr const char *BISHOP = "4k3/8/8/8/8/8/8/2B1K3";
    constexpr const char *BISHOPS = "4k3/8/8/8/8/8/8/2B1KB2";
    constexpr const char *ROOK = "4k3/8/8/8/8/8/8/R3K3";
    struct Case {
        const char *what;
        int side;
        const char *diagram; // White's view; Black cases use the mirror
        int remaining;       // DMAX - ply at the node
        int endgame;
        int null_before; // the parent searched a null move
        int own;         // the bound the side improves, White-positive
        bool tried;
    };
    const Case cases[] = {
        {"plain", WHITE_TO_MOVE, QUEEN, 3, 0, 0, -100, true},
        {"twice in a row", WHITE_TO_MOVE, QUEEN, 3, 0, 1, -100, false},
        {"in check", WHITE_TO_MOVE, CHECKED, 3, 0, 0, -100, false},
        {"at the horizon", WHITE_TO_MOVE, QUEEN, 0, 0, 0, -100, false},
        {"one ply above the horizon", WHITE_TO_MOVE, QUEEN, 1, 0, 0, -100, true},
        {"material at alpha - 150", WHITE_TO_MOVE, QUEEN, 3, 0, 0, 150, false},
        {"material above alpha - 150", WHITE_TO_MOVE, QUEEN, 3, 0, 0, 149, true},
        {"endgame, pawns only", WHITE_TO_MOVE, PAWNS, 3, 1, 0, -100, false},
        {"pawns only outside the endgame", WHITE_TO_MOVE, PAWNS, 3, 0, 0, -100, true},
        {"endgame, one bishop, 7 left", WHITE_TO_MOVE, BISHOP, 7, 1, 0, -100, false},
        {"endgame, one bishop, 6 left", WHITE_TO_MOVE, BISHOP, 6, 1, 0, -100, true},
        {"endgame, a rook is not more than a rook", WHITE_TO_MOVE, ROOK, 7, 1, 0, -100, false},
        {"endgame, two bishops, 7 left", WHITE_TO_MOVE, BISHOPS, 7, 1, 0, -100, true},
        {"Black plain", BLACK_TO_MOVE, QUEEN, 3, 0, 0, 100, true},
        {"Black material at beta + 150", BLACK_TO_MOVE, QUEEN, 3, 0, 0, -150, false},
        {"Black material below beta + 150", BLACK_TO_MOVE, QUEEN, 3, 0, 0, -149, true},
        {"Black in check", BLACK_TO_MOVE, CHECKED, 3, 0, 0, 100, false},
        {"Black endgame, one bishop, 7 left", BLACK_TO_MOVE, BISHOP, 7, 1, 0, 100, false},
        {"Black endgame, one bishop, 6 left", BLACK_TO_MOVE, BISHOP, 6, 1, 0, 100, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Near ply 61 the tree below the node stays a few plies deep whatever DMAX says.
        const int caller_ply = 57;
        // DMAX is the node's ply plus the plies left, so 3 left at ply 58 means 61.
        set_up(for_side(c.side, c.diagram), caller_ply, caller_ply + 1 + c.remaining);
        pos.endgame_mode = c.endgame;
        pos.null_move_made[caller_ply] = c.null_before;
        // The null move hands the same position to the other side, whose entry settles it.
        const int settled = 5000 * sign_of(c.side);
        store(other_side(c.side), pos.position_key, EXACT, settled, 40);
        const int r = node(pos, c.side, c.own, c.own + 200 * sign_of(c.side), 0);
        EXPECT_EQ(r == settled, c.tried) << r;
        // The node must clear its own flag after the null move; left set, it would forbid a null
        // move to the children of the ordinary moves that follow. DMAX must likewise be back at
        // its value, whatever depth the null move was searched to.
        EXPECT_EQ(pos.null_move_made[caller_ply + 1], 0);
        EXPECT_EQ(pos.DMAX, caller_ply + 1 + c.remaining);
    }
}

// The null move returns 30, which is above alpha -100 but below beta 100, so it does not cut and
// the move loop runs with alpha 30. All children score -50 and fail to beat it. The node then
// stores 30 as exact, with from-square 0 because no move produced the score.
TEST_F(Search, NullMoveScoreInsideTheWindowRaisesAlphaWithoutAMove) {
    set_up("4k3/8/8/8/8/8/8/3QK3", 1, 5);
    store(BLACK_TO_MOVE, pos.position_key, EXACT, 30, 40);
    // Taken while the root position is on the board; the same key serves Black's entry above,
    // which the null move reaches, and White's entry, which the search writes.
    const uint64_t here = pos.position_key;
    score_children(pos, WHITE_TO_MOVE, -50);
    EXPECT_EQ(search_white(pos, -100, 100, 0), 30);
    const Probe p = probe(pos, WHITE_TO_MOVE, here);
    EXPECT_EQ(p.bound, EXACT);
    EXPECT_EQ(p.score, 30);
    EXPECT_EQ(p.from, 0);
}

// The node returns its material unsearched when that beats the bound by a margin: 150 at the
// horizon, then 50, 500 and 900 with 1, 2 and 3 plies left, and no such cut at 4. The margin
// itself is enough: with bound 0 and 1 ply left, 50 cuts and 49 does not. For Black the material
// must lie below the bound by as much.
TEST_F(Search, NearHorizonCutOffsUseTheirMarginsAndFlags) {
    struct Case {
        int side;
        const char *diagram; // White's view; Black cases use the mirror
        int remaining;
        int material; // White-positive
        int null_before;
        int other; // the bound the side cuts at, White-positive
        bool cut;
    };
    const Case cases[] = {
        {WHITE_TO_MOVE, KNIGHT, 0, 150, 0, 0, true},
        {WHITE_TO_MOVE, KNIGHT, 0, 149, 0, 0, false},
        {WHITE_TO_MOVE, KNIGHT, 0, 150, 1, 0, true}, // the horizon ignores the flags
        {WHITE_TO_MOVE, KNIGHT, 1, 50, 0, 0, true},
        {WHITE_TO_MOVE, KNIGHT, 1, 49, 0, 0, false},
        {WHITE_TO_MOVE, KNIGHT, 1, 50, 1, 0, false},
        {WHITE_TO_MOVE, KNIGHT, 2, 500, 0, 0, true},
        {WHITE_TO_MOVE, KNIGHT, 2, 499, 0, 0, false},
        {WHITE_TO_MOVE, KNIGHT, 3, 900, 0, 0, true},
        {WHITE_TO_MOVE, KNIGHT, 3, 899, 0, 0, false},
        {WHITE_TO_MOVE, KNIGHT, 4, 5000, 0, 0, false},
        // In check (without extension, being more than 500 behind) there is no cut-off.
        {WHITE_TO_MOVE, CHECKED, 1, -501, 0, -600, false},
        {BLACK_TO_MOVE, KNIGHT, 1, -50, 0, 0, true},
        {BLACK_TO_MOVE, KNIGHT, 1, -49, 0, 0, false},
        {BLACK_TO_MOVE, KNIGHT, 0, -150, 0, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.remaining) + " left, material " + std::to_string(c.material));
        set_up(for_side(c.side, c.diagram), 1, 2 + c.remaining);
        pos.null_move_made[1] = c.null_before;
        // A node that gets past the cut-offs is settled by its own table entry.
        store(c.side, pos.position_key, EXACT, 1234, 40);
        const int r = node(pos, c.side, -32000 * sign_of(c.side), c.other, c.material);
        EXPECT_EQ(r, c.cut ? c.material : 1234);
        EXPECT_EQ(pos.node_count, 1);
    }
}

// The killer stage skips a killer that shares its from-square or to-square with the hash move,
// even if the moves differ. The skipped move must still be searched later among the quiet moves,
// which the last case proves: only knight_f3 scores 60 there, and the node returns 60.
TEST_F(Search, KillerSharingASquareWithTheHashMoveWaitsForTheQuietStage) {
    const Move knight_f3{sq("g1"), sq("f3")}, knight_h3{sq("g1"), sq("h3")};
    struct Case {
        const char *what;
        Move hash; // never a move of the position, so only its squares matter
        int killer_child, other_children;
        int result;
        Move first_cut; // the move stored and left in the killer slot
    };
    const Case cases[] = {
        {"no hash move", {0, 0}, 200, 200, 200, knight_f3},
        {"hash shares the from-square", {sq("g1"), sq("g2")}, 200, 200, 200, knight_h3},
        {"hash shares the to-square", {sq("e1"), sq("f3")}, 200, 200, 200, knight_h3},
        {"hash shares no square", {sq("e1"), sq("e3")}, 200, 200, 200, knight_f3},
        {"skipped killer found by the quiet stage", {sq("g1"), sq("g2")}, 60, -50, 60, knight_f3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        set_up_without_null(KNIGHT, 1, 6);
        pos.castling_allowed = 0;
        const uint64_t here = pos.position_key;
        // Draft 0 is too shallow for a node with 4 plies left, so the entry supplies its move but
        // no score. A from-square of 0 stands for no hash move here.
        if (c.hash.from != 0) store(WHITE_TO_MOVE, here, EXACT, 0, 0, c.hash.from, c.hash.to);
        pos.killer_from[2] = knight_f3.from;
        pos.killer_to[2] = knight_f3.to;
        // With children at 200 and beta at 100 the first move searched cuts off. The stored move
        // therefore tells the order: knight_f3 if the killer stage ran it, knight_h3 if the killer
        // was skipped and the quiet stage began with its highest history value.
        pos.history_table[knight_h3.from][knight_h3.to] = 100; // first among the quiet moves
        score_children(pos, WHITE_TO_MOVE, c.other_children, {{knight_f3, c.killer_child}});
        EXPECT_EQ(search_white(pos, -100, 100, 0), c.result);
        const Probe p = probe(pos, WHITE_TO_MOVE, here);
        EXPECT_EQ(p.from, c.first_cut.from);
        EXPECT_EQ(p.to, c.first_cut.to);
        EXPECT_EQ(pos.killer_from[2], c.first_cut.from);
        EXPECT_EQ(pos.killer_to[2], c.first_cut.to);
    }
}

// A castling move is held as one code in both the from and the to field, so it is not a pair of
// squares. The turned board uses another code, chosen by computer_colour.
TEST_F(Search, CastlingThatRaisesAlphaGoesToKillerAndPvButNotHistory) {
    struct Case {
        const char *what;
        int colour;
        const char *diagram;
        int allowed;
        int castle_child;
        int result;
        int code;  // the castling expected in killer slot and PV, 0 for none
        int bound; // of the node's stored entry
    };
    const Case cases[] = {
        {"short castling raises alpha", 1, "4k3/8/8/8/8/8/8/4K2R", 1, 50, 50, CASTLE_E1_G1, EXACT},
        {"castling cuts", 1, "4k3/8/8/8/8/8/8/4K2R", 1, 500, 500, CASTLE_E1_G1, LOWER},
        {"turned board", 2, "3k4/8/8/8/8/8/8/R2K4", 1, 50, 50, CASTLE_D1_B1, EXACT},
        {"castling not allowed", 1, "4k3/8/8/8/8/8/8/4K2R", 0, 50, -100, 0, EXACT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        set_up_without_null(c.diagram, 1, 6);
        pos.computer_colour = c.colour;
        const uint64_t here = pos.position_key;
        pos.castling_allowed = 1; // to give the castling child its entry
        const int code = c.colour == 1 ? CASTLE_E1_G1 : CASTLE_D1_B1;
        score_children(pos, WHITE_TO_MOVE, -100, {{Move{code, code}, c.castle_child}});
        // In the last case the castling child keeps its entry of 50 although castling is now
        // forbidden. A result of -100 proves that the node did not look at it.
        pos.castling_allowed = c.allowed;
        EXPECT_EQ(search_white(pos, -200, 200, 0), c.result);
        const Probe p = probe(pos, WHITE_TO_MOVE, here);
        EXPECT_EQ(p.bound, c.bound);
        if (c.code != 0) {
            EXPECT_EQ(pos.killer_from[2], c.code);
            EXPECT_EQ(pos.killer_to[2], c.code);
            // The table's signed bytes give the code back as a negative number.
            EXPECT_EQ(p.from, c.code - 256);
            EXPECT_EQ(p.to, c.code - 256);
            if (c.bound == EXACT) {
                EXPECT_EQ(pos.pv_from[2][0], c.code);
                EXPECT_EQ(pos.pv_to[2][0], c.code);
            }
        } else {
            // Board squares lie below this value, so an ordinary move was left in the killer slot.
            EXPECT_LT(pos.killer_from[2], 129);
        }
        // The window starts at -200 and other moves score -100, so an ordinary move searched
        // before castling would raise alpha and add to the history. A sum of 0 thus shows that
        // castling came first and earned nothing itself. Without castling the first quiet move
        // raises alpha once, worth the increment for 4 plies left; the others only equal it.
        long history_sum = 0;
        for (const auto &row : pos.history_table)
            for (int v : row) history_sum += v;
        EXPECT_EQ(history_sum, c.code != 0 ? 0 : history_increment[4]);
    }
}

// A side in check gets one more ply unless it is more than 500 behind. The node is at ply 2 with
// DMAX 6, so it needs draft 4, or 5 when extended. The entry of draft 4 answers 777 in the first
// case only when there is no extension; otherwise the children decide with -20.
TEST_F(Search, CheckExtensionNeedsMaterialOfAtLeastMinus500AndDeepensTheProbe) {
    struct Case {
        int side;
        int material; // White-positive
        bool extended;
    };
    const Case cases[] = {
        {WHITE_TO_MOVE, -500, true},
        {WHITE_TO_MOVE, -501, false},
        {BLACK_TO_MOVE, 500, true},
        {BLACK_TO_MOVE, 501, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.material);
        const int s = sign_of(c.side);
        set_up(for_side(c.side, CHECKED), 1, 6);
        // An entry exactly as deep as the node without extension: usable only unextended.
        store(c.side, pos.position_key, EXACT, 777 * s, 4);
        score_children(pos, c.side, -20 * s);
        const int r = node(pos, c.side, -100 * s, 100 * s, c.material);
        EXPECT_EQ(r, c.extended ? -20 * s : 777 * s);
        // The check is recorded at the node's ply whether or not it extends, while DMAX must be
        // restored so that the extension does not leak into sibling moves.
        EXPECT_EQ(pos.in_check[2], 1);
        EXPECT_EQ(pos.DMAX, 6);
        EXPECT_EQ(pos.ply, 1);
    }
}

// When nothing settles the node, the Black look-ahead returns -32000 and the White one 32000. The
// illegal-move step needs the parent's in_check flag and a White king still attacked after White's
// move; it then returns the score of a mated White, 7 * 4 - 20000 = -19972. A Black move that
// leaves its king attacked gets no such answer.
TEST_F(Search, LookAheadExtendsChecksRefutesOnlyWhiteIllegalMovesAndCountsItself) {
    constexpr const char *BLACK_CHECKED = "4k3/8/8/8/8/8/8/4R1K1";
    struct Case {
        const char *what;
        int side; // to move in the look-ahead node
        const char *diagram;
        int parent_in_check;
        int stored; // exact entry of the node, as deep as it needs unextended; 0 none
        int result;
    };
    const int caller_ply = 3, dmax = 10;
    const Case cases[] = {
        {"Black in check: the extension makes the entry too shallow", BLACK_TO_MOVE, BLACK_CHECKED,
         0, 300, -32000},
        {"Black not in check: the entry answers", BLACK_TO_MOVE, KNIGHT, 0, 300, 300},
        {"White's move left its king in check", BLACK_TO_MOVE, CHECKED, 1, 0,
         7 * (caller_ply + 1) - 20000},
        {"no illegal-move step after a Black move", WHITE_TO_MOVE, BLACK_CHECKED, 1, 0, 32000},
        {"White in check: the extension makes the entry too shallow", WHITE_TO_MOVE, CHECKED, 0,
         -300, 32000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        set_up(c.diagram, caller_ply, dmax);
        pos.in_check[caller_ply] = c.parent_in_check;
        // The node is at ply 4 with 6 plies left, and draft 6 just suffices. An extension for
        // check raises the need to 7, so the same entry no longer answers.
        if (c.stored != 0) store(c.side, pos.position_key, EXACT, c.stored, dmax - caller_ply - 1);
        const int r = c.side == WHITE_TO_MOVE ? lookahead_white(pos, -100, 100)
                                              : lookahead_black(pos, 100, -100);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(pos.node_count, 1);
        EXPECT_EQ(pos.ply, caller_ply);
        EXPECT_EQ(pos.DMAX, dmax);
    }
}

// The stop flag is looked at after a move has been searched, so the node still returns the score
// of that one move, -50. The result of an interrupted loop is incomplete and must not enter the
// table, where later searches would take it for a full one. The run without a stop is the control:
// all moves are counted and an exact entry is stored.
TEST_F(Search, StopEndsTheQuietLoopAfterOneMoveAndNothingIsStored) {
    for (int side : {WHITE_TO_MOVE, BLACK_TO_MOVE}) {
        for (SearchStop stop : {SEARCH_GOES_ON, STOP_AND_PLAY, STOP_AND_TAKE_BACK}) {
            SCOPED_TRACE(std::to_string(side) + " stop " + std::to_string(stop));
            const int s = sign_of(side);
            set_up_without_null(for_side(side, KNIGHT), 1, 6);
            pos.castling_allowed = 0;
            const uint64_t here = pos.position_key;
            const int moves = static_cast<int>(all_moves(pos, side).size());
            score_children(pos, side, -50 * s);
            pos.search_stop = stop;
            EXPECT_EQ(node(pos, side, -100 * s, 100 * s, 0), -50 * s);
            EXPECT_EQ(pos.node_count, stop ? 2 : 1 + moves); // the node and its searched children
            EXPECT_EQ(probe(pos, side, here).bound, stop ? 0 : EXACT);
        }
    }
}

// The node's own entry is too weak to answer but narrows the window. An upper bound of 60 lowers
// beta from 100 to 60, so a child of 80 cuts: the node returns 80 but stores the bound 60 as
// LOWER. A lower bound of 20 lifts alpha from -100; no child beats it, yet 20 is stored as EXACT
// because it is compared with the alpha the node was called with.
TEST_F(Search, StoresPassTheEntryBoundFirstAndTheProbedBoundSecond) {
    struct Case {
        const char *what;
        int side;
        int entry_bound, entry_score; // the node's own entry, narrowing the window
        int children;
        int result;
        int stored_bound, stored_score;
    };
    const Case cases[] = {
        {"White cut against a lowered beta", WHITE_TO_MOVE, UPPER, 60, 80, 80, LOWER, 60},
        {"White alpha raised by the table only", WHITE_TO_MOVE, LOWER, 20, -50, 20, EXACT, 20},
        {"Black cut against a raised alpha", BLACK_TO_MOVE, LOWER, -60, -80, -80, UPPER, -60},
        {"Black beta lowered by the table only", BLACK_TO_MOVE, UPPER, -20, 50, -20, EXACT, -20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int s = sign_of(c.side);
        set_up_without_null(for_side(c.side, KNIGHT), 1, 6);
        pos.castling_allowed = 0;
        const uint64_t here = pos.position_key;
        store(c.side, here, c.entry_bound, c.entry_score, 4); // the node's own draft
        score_children(pos, c.side, c.children);
        EXPECT_EQ(node(pos, c.side, -100 * s, 100 * s, 0), c.result);
        const Probe p = probe(pos, c.side, here);
        EXPECT_EQ(p.bound, c.stored_bound);
        EXPECT_EQ(p.score, c.stored_score);
    }
}

TEST_F(Search, HorizonHashMoveMayBeAPromotionPushAndTakesTheKillerSlot) {
    set_up("k7/6P1/8/8/8/8/8/K7", 1, 2); // a horizon node
    const Move push{sq("g7"), sq("g8")};
    const uint64_t here = pos.position_key;
    // A horizon node needs draft 0, so -1 keeps the score 0 from being used. The child's entry of
    // 300 then settles the push, and the node shows that a quiet promotion is accepted as hash
    // move even where only captures would otherwise be searched.
    store(WHITE_TO_MOVE, here, EXACT, 0, -1, push.from, push.to); // hands back only its move
    store(BLACK_TO_MOVE, key_after(pos, WHITE_TO_MOVE, push.from, push.to), EXACT, 300, 40);
    pos.history_table[push.from][push.to] = 7;
    EXPECT_EQ(search_white(pos, -32000, 32000, 0), 300);
    EXPECT_EQ(pos.killer_from[2], push.from);
    EXPECT_EQ(pos.killer_to[2], push.to);
    EXPECT_EQ(pos.history_table[push.from][push.to], 7); // raised by the increment of depth 0
    EXPECT_EQ(pos.pv_from[2][0], push.from);
    EXPECT_EQ(pos.node_count, 2); // the capture stage skips the push it already searched
}

TEST_F(Search, TableMoveOfTheWrongSideOrOffTheBoardIsNotTried) {
    set_up_without_null(KNIGHT, 1, 6);
    pos.castling_allowed = 0;
    const uint64_t here = pos.position_key;
    const Move black_king_move{sq("e8"), sq("d8")};
    for (Move hash : {black_king_move, Move{sq("g1"), -50}}) {
        SCOPED_TRACE(hash.to);
        // The table must be emptied before the children get their scores, or the clearing would
        // remove them too. It is needed because the first pass stores an exact entry for this
        // node, which would answer the second pass without a search.
        tt_clear();
        score_children(pos, WHITE_TO_MOVE, -50);
        store(WHITE_TO_MOVE, here, EXACT, 0, 0, hash.from, hash.to);
        // The position is set up once for both passes, so the count would otherwise carry over. A
        // bad hash move that was tried would make it one higher than the node plus its real moves.
        pos.node_count = 0;
        EXPECT_EQ(search_white(pos, -100, 100, 0), -50);
        EXPECT_EQ(pos.node_count, 1 + static_cast<int>(all_moves(pos, WHITE_TO_MOVE).size()));
    }
}

// At the horizon the margin is 150. In the first case 150 is short of 200 + 150, but the table
// lowers beta to 0 and the repeated test cuts before evaluation. In the second, material 0 is not
// above 150 - 150, so alpha comes back unevaluated; with alpha 149 it is, and 1000 is returned.
// The last case returns the evaluation 40 itself, not beta 30.
TEST_F(Search, HorizonNodeStandsPatAndRechecksItsMarginAfterTheProbe) {
    struct Case {
        const char *what;
        int material, own, other; // White's view; Black cases are the mirror
        int entry_bound, entry_score;
        int evaluation;
        int result;
    };
    const Case cases[] = {
        {"beta lowered by the table", 150, -32000, 200, UPPER, 0, 1000, 150},
        {"too far below alpha to evaluate", 0, 150, 400, 0, 0, 1000, 150},
        {"evaluation raises alpha", 0, 149, 2000, 0, 0, 1000, 1000},
        {"evaluation at beta", 0, -100, 30, 0, 0, 40, 40},
    };
    for (int side : {WHITE_TO_MOVE, BLACK_TO_MOVE}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(side == WHITE_TO_MOVE ? "White " : "Black ") + c.what);
            const int s = sign_of(side);
            set_up(for_side(side, KNIGHT), 1, 2);
            if (c.entry_bound != 0) {
                // Turning the board negates scores, which makes an upper bound a lower one.
                // Subtracting from the sum of the two constants swaps them.
                const int bound =
                    side == WHITE_TO_MOVE ? c.entry_bound : UPPER + LOWER - c.entry_bound;
                store(side, pos.position_key, bound, c.entry_score * s, 0);
            }
            fix_evaluation(pos, c.evaluation * s);
            EXPECT_EQ(node(pos, side, c.own * s, c.other * s, c.material * s), c.result * s);
        }
    }
}

TEST_F(Search, HorizonHashCaptureShortOfAlphaScoresItsMaterialUnsearched) {
    // Material 0 plus 330 for the bishop plus the margin of 150 makes 480. That does not exceed
    // alpha 480, so the capture is passed over; it does exceed 479, so the capture is searched.
    for (int alpha : {480, 479}) {
        SCOPED_TRACE(alpha);
        set_up("6k1/8/8/3b4/4P3/8/8/K7", 1, 2); // one capture: pawn takes bishop, +330
        store(WHITE_TO_MOVE, pos.position_key, EXACT, 0, -1, sq("e4"), sq("d5"));
        const int r = search_white(pos, alpha, 32000, 0);
        // At 479 the score depends on the real evaluation after the capture, so only the node
        // count is checked there.
        if (alpha == 480) { EXPECT_EQ(r, 480); }
        EXPECT_EQ(pos.node_count, alpha == 480 ? 1 : 2); // the node, and the searched capture
    }
}

TEST_F(Search, HashAndKillerMovesAreSearchedOnlyOnce) {
    set_up_without_null(KNIGHT, 1, 6);
    pos.castling_allowed = 0;
    store(WHITE_TO_MOVE, pos.position_key, EXACT, 0, 0, sq("g1"), sq("h3"));
    pos.killer_from[2] = sq("e1"); // shares no square with the hash move
    pos.killer_to[2] = sq("d2");
    const int moves = static_cast<int>(all_moves(pos, WHITE_TO_MOVE).size());
    // The hash move fails low, so it does not take the killer slot before the killer stage.
    score_children(pos, WHITE_TO_MOVE, -50, {{Move{sq("g1"), sq("h3")}, -150}});
    // The killer raises alpha to -50 and the remaining moves merely equal it, so nothing cuts off
    // and nothing replaces the killer. A move repeated in the quiet stage would push the count
    // above 1 + moves.
    EXPECT_EQ(search_white(pos, -100, 100, 0), -50);
    EXPECT_EQ(pos.node_count, 1 + moves);
    EXPECT_EQ(pos.killer_from[2], sq("e1"));
}

TEST_F(Search, QuietLoopKeepsTheLengthItsListHadWhenGenerated) {
    // Each child stands pat, and the evaluation's bishop mobility count moves Black's
    // cursor; the Black node must still take each of its moves once.
    set_up_without_null("b3k3/8/8/8/8/8/8/4K3", 1, 3);
    const int moves = static_cast<int>(all_moves(pos, BLACK_TO_MOVE).size());
    // The full window keeps any child from cutting off, so the count covers the whole list. The
    // score is ignored, since it comes from the real evaluation and not from prepared entries.
    search_black(pos, 32000, -32000, 0);
    EXPECT_EQ(pos.node_count, 1 + moves);
}

} // namespace
